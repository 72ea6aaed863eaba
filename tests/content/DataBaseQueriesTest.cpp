/*
 * Runs the database's lookups on small hand-written data and compares ids or kanji in exact order.
 * The first two tests work on plain inputs without the fixture: the words common to several kanji,
 * and the removal of colour tags. The others share a table of four kanji and five words plus a
 * user's progress on them, and check levels, unlocked lists, learnt words, plan state and the
 * kanji of a word. Most expected lists depend on the order in which the fixture enters its data.
 */
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "content/KanjiData.h"
#include "content/VocabularyData.h"

namespace {

using content_test::ContentTest;
using content_test::KanjiRow;
using content_test::Table;
using content_test::WordRow;

// Comparing ids instead of word pointers keeps the order in the check and makes a failure
// readable.
std::vector<std::string> Ids(const std::vector<WordRef>& words) {
    std::vector<std::string> ids;
    for (const auto& w : words)
        ids.push_back(w->ID);
    return ids;
}

std::vector<std::string> Kanji(const std::vector<KanjiRef>& kanji) {
    std::vector<std::string> out;
    for (const auto& k : kanji)
        out.push_back(k->Kanji());
    return out;
}

// Words with the same id share one object across all lists, so the result is the same whether
// common words are matched by pointer or by id.
WordsByKanji ListsOf(std::initializer_list<std::pair<const char*, std::vector<const char*>>> lists) {
    WordsByKanji source;
    OrderedMap<std::string, WordRef> words;
    for (const auto& [kanji, ids] : lists) {
        // The entry is created even when no ids follow, which separates a kanji with an empty list
        // from one that is missing in the map.
        auto& list = source[kanji];
        for (const char* id : ids) {
            if (!words.contains(id)) {
                auto w = std::make_shared<WordInstant>();
                w->ID = id;
                words.Insert(id, w);
            }
            list.push_back(*words.Find(id));
        }
    }
    return source;
}

TEST(PairWords, CommonWordsInTheOrderOfTheLongestList) {
    struct Case {
        const char* name;
        WordsByKanji source;
        const char* kanjiList;
        std::vector<std::string> ids;
    };
    // In the first case a and c both have five words, and the order of c, the later one, decides:
    // 3, 9, 5, 1, 8 loses 9 and 8, which the others lack, and gives 3, 5, 1. In "aba" the list of
    // b is the longest, so 2, 3, 1 becomes 2, 1, and the repeated a changes nothing.
    const Case cases[] = {
        {"5, 3 and 5 words: the third character's order",
         ListsOf(
             {{"a", {"1", "2", "3", "4", "5"}}, {"b", {"5", "3", "1"}}, {"c", {"3", "9", "5", "1", "8"}}}),
         "abc",
         {"3", "5", "1"}},
        {"one character: a copy of its list", ListsOf({{"a", {"2", "1"}}}), "a", {"2", "1"}},
        {"a character without words", ListsOf({{"a", {"1"}}}), "ab", {}},
        {"an empty list", ListsOf({{"a", {"1"}}, {"b", {}}}), "ab", {}},
        {"a character twice", ListsOf({{"a", {"1", "2"}}, {"b", {"2", "3", "1"}}}), "aba", {"2", "1"}},
        {"nothing in common", ListsOf({{"a", {"1"}}, {"b", {"2"}}}), "ab", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ids(DataBaseManager::GetPairWords(c.source, c.kanjiList)), c.ids) << c.name;
}

TEST(Highlight, ColourTagsAreRemovedFromWordTexts) {
    struct Case {
        const char* text;
        const char* clean;
    };
    // A tag runs from a "<" to the next ">" and may be empty. In "<<b>>" it starts at the first
    // "<" and ends at the first ">", which leaves one ">" behind. A "<" that is not closed stays
    // in the text.
    const Case cases[] = {
        {"<color=#FFAE00>日</color>本", "日本"},
        {"日本", "日本"},
        {"a < b", "a < b"},
        {"<b\n>x", "<b\n>x"},  // a tag never runs over a line break
        {"x<>y<i>z</i>", "xyz"},
        {"<<b>>", ">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataBaseManager::ReplaceHighlight(c.text), c.clean) << c.text;

    // This test runs without the fixture, so it clears the database itself and empties the list
    // again at the end.
    content_test::ResetDataBase();
    auto word = std::make_shared<WordInstant>();
    word->Word = "<color=#FFAE00>日</color>本";
    DataBaseManager::VocabList = {word};
    DataBaseManager::CleanAllWordsHighlight();
    EXPECT_EQ(word->Word, "日本");
    DataBaseManager::VocabList = {};
}

class UserQueries : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        KanjiData::GetKanjiData(
            Table({KanjiRow("日").Ids("1,2,3").Grade("5").Line(), KanjiRow("本").Ids("1,4").Grade("4").Line(),
                   KanjiRow("一").Ids("5").Grade("5").Line(), KanjiRow("二").Ids("").Grade("5").Line()}));
        VocabularyData::ParseRaw(Table({WordRow("1", "日本", "日本").Line(), WordRow("2", "日", "日").Line(),
                                        WordRow("3", "日日", "日").Line(), WordRow("4", "本", "本").Line(),
                                        WordRow("5", "一", "一").Line()}));
        auto& user = DataBaseManager::UserData_KanjiList;
        // The keys are the kanji, then the word id, then the field; an "l" of 1 marks the word as
        // learnt under that kanji. 本 is entered before 日 although the table has them the other way
        // round, so the tests can tell user order from table order.
        user["本"]["4"] = {{"l", 1}, {"m", 1}};
        user["本"]["1"] = {{"l", 0}, {"m", 1}};
        user["猫"]["9"] = {{"l", 1}};  // not a table kanji: skipped everywhere
        user["日"]["1"] = {{"l", 1}, {"m", 1}};
        user["日"]["2"] = {{"l", 1}, {"m", 1}};
        user["日"]["3"] = {{"l", 0}, {"m", 1}};
        user["日"]["s"] = {{"d", 1}};
        // Access alone creates the entry: 二 is unlocked but has no words.
        user["二"];
        user["一"]["5"] = {{"l", 1}};
    }
};

TEST_F(UserQueries, LevelsCountLearntWordsOfUnlockedKanji) {
    DataBaseManager::GetAllKanjiLevels();
    struct Case {
        const char* kanji;
        int level;
    };
    // 日 has words 1 and 2 learnt and 3 not, which gives 2; its "s" entry adds nothing. Word 1
    // counts for 日 but not for 本, where its "l" is 0, so 本 stays at 1.
    for (const Case& c : {Case{"日", 2}, Case{"本", 1}, Case{"一", 1}, Case{"二", 0}})
        EXPECT_EQ((*DataBaseManager::KanjiDict.Find(c.kanji))->Level(), c.level) << c.kanji;

    DataBaseManager::UserData_KanjiList = {};
    KanjiData::GetKanjiData(Table({KanjiRow("日").Ids("1").Line()}));
    DataBaseManager::GetAllKanjiLevels();
    EXPECT_EQ(DataBaseManager::KanjiList[0]->Level(), 0) << "no user data: every level 0";
}

TEST_F(UserQueries, UnlockedListsSkipKanjiTheTableLacks) {
    DataBaseManager::GetAllKanjiLevels();
    // The plain list keeps every key of the user data, 猫 included; the lists of kanji objects can
    // only hold what the table has.
    EXPECT_EQ(DataBaseManager::GetUnlockedKanjiList(),
              (std::vector<std::string>{"本", "猫", "日", "二", "一"}));
    EXPECT_EQ(Kanji(DataBaseManager::GetUnlockedKanjiInstantList()),
              (std::vector<std::string>{"本", "日", "二", "一"}));
    EXPECT_EQ(Kanji(DataBaseManager::GetUnlockedUnlearntKanjiList()), (std::vector<std::string>{"本", "日"}))
        << "一 has every word learnt, 二 has no word at all";
    // The grade list follows the table's order and does not look at the user data.
    EXPECT_EQ(Kanji(DataBaseManager::GetKanjiListByGrade(5)), (std::vector<std::string>{"日", "一", "二"}));
}

TEST_F(UserQueries, LearnedWordsOnceInTheOrderOfFirstEntry) {
    // An entry is enough for a word to be listed, whatever its "l": word 3 is included with 0.
    // Word 1 comes second because 本 is entered before 日.
    EXPECT_EQ(Ids(DataBaseManager::GetLearnedWords()), (std::vector<std::string>{"4", "1", "2", "3", "5"}))
        << "word 1 under 本 and 日 stands once; 9 and the plan marker are not words";
}

TEST_F(UserQueries, PlanDoneNeedsAnUnlockedKanjiWithDOne) {
    DataBaseManager::UserData_KanjiList["本"]["s"] = {{"d", 2}};
    DataBaseManager::UserData_KanjiList["一"]["s"] = {{"x", 1}};
    struct Case {
        const char* kanji;
        bool done;
    };
    // 本 has a "d" other than 1, 一 has the marker without "d", 二 has no marker and 三 is not
    // unlocked; each of these gives false rather than an error.
    for (const Case& c :
         {Case{"日", true}, Case{"本", false}, Case{"一", false}, Case{"二", false}, Case{"三", false}})
        EXPECT_EQ(DataBaseManager::CheckKanjiProgress("s", c.kanji), c.done) << c.kanji;
}

TEST_F(UserQueries, PairKanjiAreTheTableKanjiOfTheWord) {
    WordInstant word;
    word.Word = "一日本";
    // The result is in table order, 日, 本, 一, not in the order of the characters in the word.
    EXPECT_EQ(Kanji(DataBaseManager::GetPairKanji(word)), (std::vector<std::string>{"日", "本", "一"}));
}

}  // namespace
