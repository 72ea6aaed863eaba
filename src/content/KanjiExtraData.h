#pragma once
// Parses the extra-kanji table into KanjiExtraDict.
// Each call builds a new container and replaces the field; rows before a malformed one stay in it.

#include <string_view>

class KanjiExtraData {
public:
    KanjiExtraData() = delete;

    // The built-in table.
    static void GetKanjiExtraData();
    // A table text of the same form; throws ContentTableError at the first malformed row.
    static void GetKanjiExtraData(std::string_view raw);
};
