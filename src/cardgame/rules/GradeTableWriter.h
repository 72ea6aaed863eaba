#pragma once
// Writes the card game's grade tables from the content database by the pool rules, so that the
// tables are content these rules produce, not typed in. Used by tools/cardgame-tables (run by
// `make content`) and by the test that checks the shipped tables are what the rules give.
//
// Decisions (also in tools/cardgame-tables/README.md; text forms: KanjiRarityData.h):
//   - kanji rows: the grade's kanji (all kanji for index 0) in kanji-table order, rarity by the
//     percentile rule over that order;
//   - partner texts: A merge partners within the grade, B same-radical partners only, C the
//     partners of A without the same radical, D kanji sharing an on-reading, where a reading in
//     parentheses counts without them;
//   - a tango word is in a grade when at least two of its distinct kanji are; its row lists those
//     kanji in word order and the highest rarity among them; an idiom is in a grade when all its
//     kanji are;
//   - word rows in vocabulary order; index 0 lists every tango word (empty kanji column) and every
//     idiom, with the highest rarity among their table kanji (1 when none is a table kanji).

#include <array>
#include <string>

struct GradeTable {
    std::string RarityMap, ExtraInfoMap, TangoWordList, YojiWordList;
    std::array<int, 4> rows{};  // rows of the four texts, in that order
};

class GradeTableWriter {
public:
    GradeTableWriter() = delete;
    static constexpr std::array<const char*, 4> ARRAY_NAMES{"RarityMap", "ExtraInfoMap", "TangoWordList",
                                                            "YojiWordList"};
    // The four texts of grade index 0..5 from the loaded content database.
    static GradeTable Build(int grade);
};
