#pragma once
// The card game's grade tables embedded at build time (CardGameTables.S), by grade index 0 (all
// kanji) and 1..5 (N1..N5). Text forms: see KanjiRarityData.h. Empty before the tables were
// generated.

#include <array>
#include <string_view>

namespace CardGameTables {

using GradeTexts = std::array<std::string_view, 6>;
GradeTexts RarityMap();
GradeTexts ExtraInfoMap();
GradeTexts TangoWordList();
GradeTexts YojiWordList();

}  // namespace CardGameTables
