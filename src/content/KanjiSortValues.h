#pragma once
// The three sort values of a kanji — radical (a character), stroke count and grade (numbers) —
// reached by the indexes KanjiInstant::RadicalType, StrokeType and GradeType; each prints as text.

#include <string>

struct KanjiSortValues {
    std::string Radical;
    int Stroke = 0;
    int Grade = 0;

    // The value at `type` as text: the radical itself, or the number in decimal; "" for an index
    // outside 0..2.
    std::string Text(int type) const {
        switch (type) {
            case 0:
                return Radical;
            case 1:
                return std::to_string(Stroke);
            case 2:
                return std::to_string(Grade);
            default:
                return {};
        }
    }
    // The number at `type` (stroke count or grade); the radical is not a number and gives 0.
    int Number(int type) const {
        switch (type) {
            case 1:
                return Stroke;
            case 2:
                return Grade;
            default:
                return 0;
        }
    }
};
