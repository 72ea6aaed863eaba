#pragma once
// One row of a study plan: a kanji of the kanji table on a day of a grade.

#include <memory>
#include <utility>

class KanjiInstant;

class KanjiProgressInstant {
public:
    KanjiProgressInstant(std::shared_ptr<::KanjiInstant> kanjiInstant, int grade, int day, bool done)
        : KanjiInstant(std::move(kanjiInstant)), Day(day), Done(done), Grade(grade) {}

    std::shared_ptr<::KanjiInstant> KanjiInstant;  // the same record as in DataBaseManager::KanjiDict
    int Day;                                       // from 1 within the grade
    bool Done;                                     // the user's "s" record of the kanji holds "d" = 1
    int Grade;                                     // 5 = N5

    // 1 when the kanji is unlocked or skipped in the current plan, else 0; asked live.
    int GetUnlockedOrSkipped() const;
};
