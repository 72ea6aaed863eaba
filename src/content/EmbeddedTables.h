#pragma once
// The built-in table texts, embedded into the program at build time (EmbeddedTables.S). A table
// whose file did not exist when the build was configured is the empty text.

#include <string_view>

namespace EmbeddedTables {

std::string_view KanjiData();
std::string_view KanjiExtraData();
std::string_view RadicalData();
std::string_view KanjiComponentData();
std::string_view YojiJukuGoData();
std::string_view SoumatomeData();
std::string_view KanjiMasterData();
std::string_view VideoData();

}  // namespace EmbeddedTables
