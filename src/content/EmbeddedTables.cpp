/*
 * Turns each pair of linker symbols around an embedded table into a string_view over that table's
 * bytes. One macro declares the begin and end symbols, Between measures the distance between them,
 * and a second macro defines the accessor that joins the two, so no table text is copied.
 */
#include "content/EmbeddedTables.h"

#include <cstddef>
#include <cstdint>

#define MIRELO_TABLE_SYMBOLS(name)                   \
    extern const char mirelo_table_##name##_begin[]; \
    extern const char mirelo_table_##name##_end[];

extern "C" {
// A table needs the same name here and in the accessor list below, since both macros build the
// symbol names from it.
MIRELO_TABLE_SYMBOLS(KanjiData)
MIRELO_TABLE_SYMBOLS(KanjiExtraData)
MIRELO_TABLE_SYMBOLS(RadicalData)
MIRELO_TABLE_SYMBOLS(KanjiComponentData)
MIRELO_TABLE_SYMBOLS(YojiJukuGoData)
MIRELO_TABLE_SYMBOLS(SoumatomeData)
MIRELO_TABLE_SYMBOLS(KanjiMasterData)
MIRELO_TABLE_SYMBOLS(VideoData)
}

namespace EmbeddedTables {
namespace {

// The two symbols belong to different objects as far as C++ knows, so measure by address.
std::string_view Between(const char* begin, const char* end) {
    const auto size = reinterpret_cast<std::uintptr_t>(end) - reinterpret_cast<std::uintptr_t>(begin);
    return {begin, static_cast<std::size_t>(size)};
}

}  // namespace

#define MIRELO_TABLE_TEXT(name)                                                 \
    std::string_view name() {                                                   \
        return Between(mirelo_table_##name##_begin, mirelo_table_##name##_end); \
    }

MIRELO_TABLE_TEXT(KanjiData)
MIRELO_TABLE_TEXT(KanjiExtraData)
MIRELO_TABLE_TEXT(RadicalData)
MIRELO_TABLE_TEXT(KanjiComponentData)
MIRELO_TABLE_TEXT(YojiJukuGoData)
MIRELO_TABLE_TEXT(SoumatomeData)
MIRELO_TABLE_TEXT(KanjiMasterData)
MIRELO_TABLE_TEXT(VideoData)

}  // namespace EmbeddedTables
