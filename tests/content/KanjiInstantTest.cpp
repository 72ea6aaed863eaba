/*
 * Checks how a kanji record derives readings, Han Viet text and named parts from its raw cells,
 * and how kanji and word records draw on the global tables, the user data and the current
 * language. Tests of plain text handling build a lone record through WithReading. The others use a
 * fixture that parses small kanji and vocabulary tables into the DataBaseManager statics before
 * each test, so records and assertions look at the same shared state.
 */
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "content/KanjiData.h"
#include "content/KanjiInstant.h"
#include "content/VocabularyData.h"
#include "content/WordInstant.h"

namespace {

using content_test::ContentTest;
using content_test::KanjiRow;
using content_test::Table;

// The constructor takes the Vietnamese meaning before the reading, the reverse of this helper's
// order. The other cells stay fixed, so a result can only come from the three arguments.
KanjiInstant WithReading(std::string reading, std::string vi = "[x] x", std::vector<std::string> parts = {}) {
    return KanjiInstant("上", "above", std::move(vi), std::move(reading), "", 0, std::move(parts), {}, {}, {},
                        0, "", "", "");
}

// Pieces between "、" go to on when katakana and to kun when hiragana, joined again with ",". On
// pieces lose their brackets, half or full width, while kun pieces keep them: "(ショウ)" becomes
// "ショウ" but "(うわ)" stays.
TEST(KanjiInstantReadings, KunAndOnReadingsAreSplitByScript) {
    struct Case {
        const char* reading;
        const char* kun;
        const char* on;
    };
    const Case cases[] = {
        {"ジョウ、(ショウ)、うえ、(うわ)、かみ", "うえ,(うわ),かみ", "ジョウ,ショウ"},
        {"チュウ、(ジュウ)、なか", "なか", "チュウ,ジュウ"},
        {"ゴ、かた-る、かた-らう", "かた-る,かた-らう", "ゴ"},
        {"コウ", "", "コウ"},
        {"ジョウ、うえ、", "うえ", "ジョウ"},  // a trailing "、" leaves an empty kun piece
        {"（ホン）、もと", "もと", "ホン"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const KanjiInstant k = WithReading(c.reading);
        EXPECT_EQ(k.GetKunYomi(), c.kun) << "kun of " << c.reading;
        EXPECT_EQ(k.GetOnYomi(), c.on) << "on of " << c.reading;
    }
}

// The text from a leading "[" to the first "," or "]" is upper-cased, including marked letters
// beyond ASCII such as "ư". A bracket later in the cell or one never closed gives an empty string.
TEST(KanjiInstantReadings, HanVietIsTheFirstReadingInUpperCase) {
    struct Case {
        const char* meaningVi;
        const char* hanViet;
    };
    const Case cases[] = {
        {"[trường, trưởng] trường giang, sở trường", "TRƯỜNG"},
        {"[nhật] ngày", "NHẬT"},
        {"[đơn] một", "ĐƠN"},
        {"[ưu, ơ] hơn", "ƯU"},
        {"no bracket [x]", ""},
        {"[unclosed", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithReading("", c.meaningVi).GetHanViet(), c.hanViet) << c.meaningVi;
}

// "?" stands for a part without a name. GetComponents drops it, whereas Components still returns
// it as parsed.
TEST(KanjiInstantReadings, ComponentsLeaveOutUnnamedParts) {
    EXPECT_EQ(WithReading("", "", {"冂", "?"}).GetComponents(), std::vector<std::string>{"冂"});
    EXPECT_TRUE(WithReading("", "", {}).GetComponents().empty());
}

class KanjiInstantWithTables : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // Two rows prepare edge cases: 日 lists word id 404, which has no vocabulary row, and the
        // empty brackets of 畑 make a table kanji without a Han Viet reading.
        KanjiData::GetKanjiData(Table({KanjiRow("日").Vi("[nhật] ngày").Ids("10,11,12,404").Line(),
                                       KanjiRow("本").Vi("[bản, bổn] gốc").Ids("10").Line(),
                                       KanjiRow("畑").Vi("[] ruộng khô").Line()}));
        VocabularyData::ParseRaw(Table({content_test::WordRow("10", "日本", "日本").Line(),
                                        content_test::WordRow("11", "日の出", "日出").Line(),
                                        content_test::WordRow("12", "毎日", "日").Line()}));
        day = *DataBaseManager::KanjiDict.Find("日");
    }
    KanjiRef day;
};

TEST_F(KanjiInstantWithTables, WordHanVietTakesOnlyTableKanji) {
    struct Case {
        const char* word;
        const char* hanViet;
    };
    const Case cases[] = {
        {"日本", "(NHẬT BẢN)"},
        {"日の本", "(NHẬT BẢN)"},  // kana between table kanji add nothing
        {"毎日", "(NHẬT)"},        // 毎 is not a table kanji here
        {"ひらがな", ""},          // no table kanji at all: no brackets around nothing
        {"日本畑", "(NHẬT BẢN)"},  // a kanji without a reading adds no space
        {"畑", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KanjiInstant::GetHanViet(c.word), c.hanViet) << c.word;
}

TEST_F(KanjiInstantWithTables, UserDataDecidesUnlockLevelsAndLastPractice) {
    EXPECT_EQ(day->GetUnlock(), 0);
    EXPECT_EQ(day->GetModifiedDay(), 0) << "a locked kanji was never practised";
    // Indexing alone inserts an empty entry, and the presence of the key is what unlocks the
    // kanji.
    DataBaseManager::UserData_KanjiList["日"];
    EXPECT_EQ(day->GetUnlock(), 1) << "unlocked even with no word entries";
    EXPECT_EQ(day->GetModifiedDay(), 0);

    auto& words = DataBaseManager::UserData_KanjiList["日"];
    words["11"] = {{"l", 0}, {"m", 2026010112}};
    words["12"] = {{"l", 1}, {"m", 2026020309}};
    words["s"] = {{"d", 1}};  // the plan marker has no "m"
    EXPECT_EQ(day->GetModifiedDay(), 2026020309);
    EXPECT_EQ(day->GetWordLevel("12"), 1);
    EXPECT_EQ(day->GetWordLevel("11"), 0);
    EXPECT_EQ(day->GetWordLevel("10"), 0) << "a word without an entry";

    std::vector<std::string> order;
    // Word 11 has an entry at level 0 and word 10 has none; both count as not learnt, so neither
    // moves ahead of the other.
    for (const auto& w : day->GetPairWordList())
        order.push_back(w->ID);
    EXPECT_EQ(order, (std::vector<std::string>{"12", "10", "11"}))
        << "the learnt word first, then table order; the id the vocabulary lacks (404) is skipped";
}

TEST_F(KanjiInstantWithTables, MeaningsFollowTheLanguageAtEveryRead) {
    const auto& word = *DataBaseManager::VocabDict.Find("10");
    // The language is a global read on each call, so the records parsed in SetUp change their text
    // without another parse.
    GameManager::GameLanguage = Languages::Vietnamese;
    EXPECT_EQ(day->Meaning(), "[nhật] ngày");
    EXPECT_EQ(word->Meaning(), "(NHẬT BẢN) meaning");
    GameManager::GameLanguage = Languages::English;
    EXPECT_EQ(day->Meaning(), "meaning of 日");
    EXPECT_EQ(word->Meaning(), "meaning");
}

// Only the FFAE00 tags count, so the 33CC33 tag around 語 leaves the result at 2 of 3.
TEST(WordInstantHighlight, CountsOnlyPrimaryColourTags) {
    struct Case {
        const char* word;
        int count;
    };
    const Case cases[] = {
        {"日本", 0},
        {"<color=#FFAE00>日</color><color=#FFAE00>本</color><color=#33CC33>語</color>", 2},
    };
    for (const auto& c : cases) {
        WordInstant w;
        w.Word = c.word;
        EXPECT_EQ(w.HighlightedKanjiNumber(), c.count) << c.word;
    }
}

}  // namespace
