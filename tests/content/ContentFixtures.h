/*
 * Builds table texts row by row in memory and puts the static database back to empty around each
 * test. A test chains the setters of a kanji row or constructs a vocabulary row, turns each into a
 * line, joins the lines into a table text and hands that to a loader. The content lives in static
 * members, so the reset runs both before and after every test of the fixture.
 */
#pragma once
// Small hand-written tables for the content tests, and a clean database for each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DataBaseManager.h"
#include "content/TableText.h"
#include "core/GameManager.h"

namespace content_test {

// One row of the kanji table with plain cells unless set; Line() joins the 18 cells with tabs.
class KanjiRow {
public:
    // Only the kanji is required; the setters return the row itself, so a test names just the
    // cells it cares about.
    explicit KanjiRow(std::string kanji) : kanji_(std::move(kanji)) {}
    KanjiRow& Vi(std::string v) { return Set(vi_, std::move(v)); }
    KanjiRow& Reading(std::string v) { return Set(reading_, std::move(v)); }
    KanjiRow& Parts(std::string v) { return Set(parts_, std::move(v)); }
    KanjiRow& Ids(std::string v) { return Set(ids_, std::move(v)); }
    KanjiRow& Grade(std::string v) { return Set(grade_, std::move(v)); }
    KanjiRow& Form(std::string v) { return Set(form_, std::move(v)); }
    KanjiRow& Pictures(std::string v) { return Set(pictures_, std::move(v)); }

    std::string Line() const {
        // The word count cell is derived from the id cell, so the two always agree: "1,2,3" gives
        // 3, and an empty text gives 0 because empty pieces are dropped.
        const std::size_t n = TableText::SplitNonEmpty(ids_, ',').size();
        // The position of a cell is its meaning to the loader. Unused cells must stay as empty
        // texts, since leaving one out would shift all cells after it.
        const std::vector<std::string> cells{
            kanji_, "一",     "3", grade_, "meaning of " + kanji_, vi_,  reading_, "",
            parts_, "",       "",  "",     std::to_string(n),      ids_, form_,    "",
            "",     pictures_};
        std::string line;
        // The tab goes before every cell but the first, so empty cells at the end still keep their
        // place.
        for (std::size_t i = 0; i < cells.size(); ++i)
            line += (i ? "\t" : "") + cells[i];
        return line;
    }

private:
    KanjiRow& Set(std::string& field, std::string value) {
        field = std::move(value);
        return *this;
    }
    std::string kanji_, vi_ = "[x] x", reading_, parts_, ids_, grade_ = "5", form_ = "4", pictures_;
};

// A table text in the shipped form: a leading line break, "\r\n" after every row.
inline std::string Table(const std::vector<std::string>& rows) {
    // An empty list of rows still gives the leading line break, not an empty text.
    std::string text = "\r\n";
    for (const auto& r : rows)
        text += r + "\r\n";
    return text;
}

// One row of the vocabulary table.
struct WordRow {
    // The parameters have the same names as the members; inside the initialisers the names mean
    // the parameters, so each text is moved into its member.
    WordRow(std::string id, std::string word, std::string kanji, std::string type = "1", std::string vi = "",
            std::string en = "meaning")
        : id(std::move(id)),
          word(std::move(word)),
          kanji(std::move(kanji)),
          type(std::move(type)),
          vi(std::move(vi)),
          en(std::move(en)) {}
    std::string id, word, kanji, type, vi, en;
    std::string Line() const {
        // The trailing tab adds an empty tenth cell to the row.
        return id + "\t" + word + "\t" + kanji + "\tかな\tkana\t" + en + "\t" + vi + "\t" + type + "\t7\t";
    }
};

// Every static container, flag and pointer that a test may fill has to be listed here. One that is
// left out would carry its content into the next test and make results depend on the order of the
// tests.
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
    DataBaseManager::KanjiExtraDict = {};
    DataBaseManager::RadicalDict = {};
    DataBaseManager::KanjiComponentDict = {};
    DataBaseManager::VideoDict = {};
    DataBaseManager::KanjiProgressData = nullptr;
    DataBaseManager::KanjiProgressList.reset();
    DataBaseManager::IsSetProgress = false;
    DataBaseManager::IsFinishedLoading = false;
    DataBaseManager::Options = {};
    DataBaseManager::OptionWriter = nullptr;
    DataBaseManager::UserData_KanjiList = {};
    DataBaseManager::UserData_ProgressSkippedKanjiList = {};
    DataBaseManager::LoadError.clear();
    // The language is static as well, so a test that switches it would otherwise affect the texts
    // read by later ones.
    GameManager::GameLanguage = Languages::English;
}

// Every test starts from an empty database in English.
class ContentTest : public ::testing::Test {
protected:
    // The reset before the test removes what tests without this fixture left behind; the one after
    // it leaves an empty database for them.
    void SetUp() override { ResetDataBase(); }
    void TearDown() override { ResetDataBase(); }
};

}  // namespace content_test
