#pragma once
// A study plan: the days per grade and the parse of a plan table into rows. The two built-in plans
// derive from it and only set their table and day counts, so a plan reached through this type
// reports its own MaxDayByGrade.
//
// Plan table: rows of 3 tab-separated cells, each trimmed: the kanji; the day within the grade
// (empty: the day of the row before); the grade 1..5 (empty: the grade of the row before).

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class KanjiProgressInstant;

class ProgressData {
public:
    // Days of each grade, index = grade - 1 (index 4 is N5).
    std::array<int, 5> MaxDayByGrade{1, 1, 1, 1, 1};

    // The rows of a plan table, in table order: one per row whose kanji is in
    // DataBaseManager::KanjiDict (other rows still move the current day and grade). Throws
    // ContentTableError at a row without 3 cells or with a day or grade that is not decimal.
    std::vector<std::shared_ptr<KanjiProgressInstant>> GetProgressDataWithRaw(std::string_view Raw) const;
};
