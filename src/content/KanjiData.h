#pragma once
// Parses the main kanji table into KanjiList, KanjiDict and KanjiDictByGrade.
// Each call builds a new container and replaces the field; rows before a malformed one stay in it.

#include <string_view>

class KanjiData {
public:
    KanjiData() = delete;

    // The built-in table.
    static void GetKanjiData();
    // A table text of the same form; throws ContentTableError at the first malformed row.
    static void GetKanjiData(std::string_view raw);
};
