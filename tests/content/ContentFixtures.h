#pragma once
// Small hand-written tables for the content tests, and a clean database for each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DataBaseManager.h"
#include "core/GameManager.h"

namespace content_test {

// One row of the kanji table, every cell named; Line() joins the 18 cells with tabs.
struct KanjiRow {
    std::string kanji;
    std::string vi = "[x] x";
    std::string reading;
    std::string parts;
    std::string ids;
    std::string grade = "5";
    std::string form = "4";
    std::string pictures;
    std::string count;  // empty: the number of ids

    std::string Line() const {
        std::size_t n = 0;
        for (std::size_t at = 0; !ids.empty() && at != std::string::npos; at = ids.find(',', at + 1)) ++n;
        const std::vector<std::string> cells{kanji, "一", "3", grade, "meaning of " + kanji, vi, reading, "", parts,
                                             "", "", "", count.empty() ? std::to_string(n) : count, ids, form, "",
                                             "", pictures};
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
        return line;
    }
};

// A table text in the shipped form: a leading line break, "\r\n" after every row.
inline std::string Table(const std::vector<std::string>& rows) {
    std::string text = "\r\n";
    for (const auto& r : rows) text += r + "\r\n";
    return text;
}

// One row of the vocabulary table.
struct WordRow {
    std::string id, word, kanji, type = "1", vi, en = "meaning";
    std::string Line() const {
        return id + "\t" + word + "\t" + kanji + "\tかな\tkana\t" + en + "\t" + vi + "\t" + type + "\t7\t";
    }
};

inline void ResetDataBase() {
    DataBaseManager::KanjiList = {};
    DataBaseManager::KanjiDict = {};
    DataBaseManager::KanjiDictByGrade = {};
    DataBaseManager::VocabList = {};
    DataBaseManager::VocabDict = {};
    DataBaseManager::TangoList = {};
    DataBaseManager::TangoDict = {};
    DataBaseManager::YojiList = {};
    DataBaseManager::YojiDict = {};
    DataBaseManager::VocabDictByKanji = {};
    DataBaseManager::TangoDictByKanji = {};
    DataBaseManager::YojiDictByKanji = {};
    DataBaseManager::Yoji2WordDictByKanji = {};
    DataBaseManager::Yoji3WordDictByKanji = {};
    DataBaseManager::KanjiProgressData = nullptr;
    DataBaseManager::KanjiProgressList.reset();
    DataBaseManager::IsSetProgress = false;
    DataBaseManager::IsFinishedLoading = false;
    DataBaseManager::Options = {};
    DataBaseManager::OptionWriter = nullptr;
    DataBaseManager::UserData_KanjiList = {};
    DataBaseManager::UserData_ProgressSkippedKanjiList = {};
    GameManager::GameLanguage = Languages::English;
}

// Every test starts from an empty database in English.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDataBase(); }
    void TearDown() override { ResetDataBase(); }
};

}  // namespace content_test
