#pragma once
// Parses the radical table into RadicalDict (variants point at their radical's record unless already a key).
// Each call builds a new container and replaces the field; rows before a malformed one stay in it.

#include <string_view>

class RadicalData {
public:
    RadicalData() = delete;

    // The built-in table.
    static void GetKanjiRadicalData();
    // A table text of the same form; throws ContentTableError at the first malformed row.
    static void GetKanjiRadicalData(std::string_view raw);
};
