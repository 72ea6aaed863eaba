#pragma once
// Parses the part-outline table into KanjiComponentDict.
// Each call builds a new container and replaces the field; rows before a malformed one stay in it.

#include <string_view>

class KanjiComponentData {
public:
    KanjiComponentData() = delete;

    // The built-in table.
    static void GetKanjiComponentData();
    // A table text of the same form; throws ContentTableError at the first malformed row.
    static void GetKanjiComponentData(std::string_view raw);
};
