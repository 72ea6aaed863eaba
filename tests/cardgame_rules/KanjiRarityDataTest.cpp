/*
 * Builds a match's kanji pool with KanjiRarityData::ParseRarities and checks the rarities, partner
 * texts and word maps it leaves in KanjiBoardGameManager. Called without an argument it works from
 * the unlocked kanji, cut and reordered in focus mode; called with a grade it works from the
 * installed grade tables. Content and results live in static members, so a test that needs a
 * second start calls ResetAll and LoadFixture, then unlocks kanji or installs tables, and parses
 * last. The final test reads the same word tables to find the grades that hold the weekly word.
 */
#include <gtest/gtest.h>

#include "cardgame/rules/GradeTableWriter.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiRarityData.h"
#include "content/TableText.h"
#include "core/GameManager.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

using namespace rules_test;
using KB = KanjiBoardGameManager;

namespace {

// Tests here overwrite KanjiRarityData's static texts, which outlive a single test, so the class
// keeps the texts found at the start and puts them back at the end.
class PoolTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The positions in saved are matched by hand in TearDown: 0 rarities, 1 partner texts, 2
        // tango words, 3 yoji words. Reordering one side alone would restore texts into the wrong
        // table.
        saved = {KanjiRarityData::RarityMap, KanjiRarityData::ExtraInfoMap, KanjiRarityData::TangoWordList,
                 KanjiRarityData::YojiWordList};
    }
    void TearDown() override {
        KanjiRarityData::RarityMap = saved[0];
        KanjiRarityData::ExtraInfoMap = saved[1];
        KanjiRarityData::TangoWordList = saved[2];
        KanjiRarityData::YojiWordList = saved[3];
        RulesTest::TearDown();
    }
    // Being unlocked is the presence of a key: indexing creates a default entry, and nothing has
    // to be stored in it. Call this before ParseRarities, which reads the list.
    static void Unlock(const std::vector<std::string>& kanji) {
        for (const auto& k : kanji)
            DataBaseManager::UserData_KanjiList[k];
    }
    // The fixture's grade tables by the table rules, installed for the table builder.
    void UseFixtureTables() {
        for (int g = 0; g < 6; ++g)
            tables[static_cast<std::size_t>(g)] = GradeTableWriter::Build(g);
        for (std::size_t g = 0; g < 6; ++g) {
            KanjiRarityData::RarityMap[g] = tables[g].RarityMap;
            KanjiRarityData::ExtraInfoMap[g] = tables[g].ExtraInfoMap;
            KanjiRarityData::TangoWordList[g] = tables[g].TangoWordList;
            KanjiRarityData::YojiWordList[g] = tables[g].YojiWordList;
        }
    }
    std::array<KanjiRarityData::GradeTexts, 4> saved;
    std::array<GradeTable, 6> tables;
};

// Slot r - 1 counts rarity r, so rarities must lie in 1 to 5; a 0 would turn into a huge index
// through the unsigned cast.
std::vector<int> RarityCounts() {
    std::vector<int> counts(5, 0);
    for (const auto& [k, r] : KB::RarityMap)
        ++counts[static_cast<std::size_t>(r - 1)];
    return counts;
}

bool Listed(const KB::WordList& list, std::string_view id) {
    return std::any_of(list.begin(), list.end(), [&](const WordRef& w) { return w->ID == id; });
}

TEST_F(PoolTest, RaritiesByThePercentileRule) {
    std::vector<std::string> twenty;
    for (std::size_t i = 0; i < 20; ++i)
        twenty.push_back(DataBaseManager::KanjiList[i]->Kanji());
    Unlock(twenty);
    KanjiRarityData::ParseRarities();
    ASSERT_EQ(KB::KanjiList.size(), 20u);
    // With 20 kanji the shares are 30, 30, 20, 10 and 10 percent. Positions 0 to 5 get rarity 1
    // and 6 to 11 rarity 2, so the checks below sit on both sides of the first boundary and on the
    // last kanji.
    EXPECT_EQ(RarityCounts(), (std::vector<int>{6, 6, 4, 2, 2}));
    EXPECT_EQ(*KB::RarityMap.Find(twenty[5]), 1);
    EXPECT_EQ(*KB::RarityMap.Find(twenty[6]), 2);
    EXPECT_EQ(*KB::RarityMap.Find(twenty[19]), 5);
    EXPECT_EQ(KB::ExtraInfoMap.size(), 20u);

    ResetAll();
    LoadFixture();
    Unlock({"日"});
    KanjiRarityData::ParseRarities();
    EXPECT_EQ(*KB::RarityMap.Find("日"), 5) << "a pool of one";
}

TEST_F(PoolTest, FocusModeKeepsKanjiUpToTheThirtiethWithAKunReading) {
    ResetAll();
    // Even positions get the hiragana reading か beside the katakana one, odd positions have no kun
    // reading. The 30th even position is 58, and positions 0 to 58 make 59 kanji.
    for (int i = 0; i < 100; ++i) {
        std::string kanji;
        TableText::AppendUtf8(kanji, static_cast<char32_t>(0x4E00 + i));
        auto record = std::make_shared<KanjiInstant>(
            kanji, "m", "m", i % 2 == 0 ? "カ、か" : "カ", "", 3, std::vector<std::string>{},
            std::array<std::string, 3>{}, KanjiSortValues{}, std::vector<std::string>{}, 4, "", "", "");
        DataBaseManager::KanjiList.push_back(record);
        DataBaseManager::KanjiDict.Insert(kanji, record);
        DataBaseManager::UserData_KanjiList[kanji];
    }
    KB::GameMode = GameBoardMode::VSBotsFocus;
    KanjiRarityData::ParseRarities();
    ASSERT_EQ(KB::KanjiList.size(), 59u) << "the 59th is the 30th with a kun reading";
    EXPECT_EQ(KB::KanjiList[58], DataBaseManager::KanjiList[58]);
    KB::GameMode = GameBoardMode::VSBotsNormal;
}

TEST_F(PoolTest, FocusModePutsTheStudyPlanFirstEvenWhenNotUnlocked) {
    Unlock({"日", "本", "木"});
    K("本")->SetLevel(2);
    K("刻")->SetLevel(1);
    // 刻 is in the plan but not unlocked, and 木 is in both lists yet must appear once. With 刻 at
    // level 1 and 本 at level 2, the kanji without a set level come first within their group.
    KB::ReferKanjiList = {K("刻"), K("木")};
    KB::GameMode = GameBoardMode::VSBotsFocus;
    KanjiRarityData::ParseRarities();
    std::vector<std::string> pool;
    for (const auto& k : KB::KanjiList)
        pool.push_back(k->Kanji());
    EXPECT_EQ(pool, (std::vector<std::string>{"木", "刻", "日", "本"}))
        << "the plan's kanji by learning share, then the rest by learning share";
    KB::GameMode = GameBoardMode::VSBotsNormal;
}

TEST_F(PoolTest, ComputedWordMapsHoldOnlyWordsOfThePool) {
    Unlock({"日", "本", "一", "心", "同", "体", "休"});
    KanjiRarityData::ParseRarities();
    EXPECT_TRUE(Listed(KB::TangoList, "103")) << "日本";
    EXPECT_FALSE(Listed(KB::TangoList, "108")) << "日本語: 語 is outside the pool";
    for (const auto& [kanji, words] : KB::TangoDictByKanji)
        EXPECT_FALSE(Listed(words, "108")) << kanji;
    for (const auto& [rarity, words] : KB::TangoDictByMaxRarity)
        EXPECT_FALSE(Listed(words, "108")) << rarity;
    EXPECT_FALSE(KB::WordMaxRarity.contains("108"));
    EXPECT_TRUE(Listed(KB::YojiList, "202"));
    EXPECT_TRUE(Listed(*KB::YojiDictByKanji.Find("同"), "203"));
    // A kanji left without words here has no entry in the map, so Find gives null and not an empty
    // list.
    EXPECT_EQ(KB::Yoji2WordDictByKanji.Find("日"), nullptr) << "時時刻刻 is not in the pool";
    // The highest rarity is the match's, not written into the shared records.
    const int expected = std::max(*KB::RarityMap.Find("日"), *KB::RarityMap.Find("本"));
    EXPECT_EQ(*KB::WordMaxRarity.Find("103"), expected);
    EXPECT_TRUE(Listed(*KB::TangoDictByMaxRarity.Find(expected), "103"));
    for (const auto& w : DataBaseManager::VocabList) {
        EXPECT_EQ(w->MaxRarity, 0) << w->ID;
        EXPECT_EQ(w->AvarageRarity, 0) << w->ID;
    }
    EXPECT_EQ(DataBaseManager::TangoDictByKanji.Find("日")->size(), 7u) << "the content index is untouched";
}

TEST_F(PoolTest, TableBuilderReadsTheGradeTables) {
    UseFixtureTables();
    EXPECT_EQ(tables[5].rows[0], static_cast<int>(DataBaseManager::KanjiDictByGrade.Find(5)->size()));
    KanjiRarityData::ParseRarities(5);
    EXPECT_EQ(KB::KanjiList, *DataBaseManager::KanjiDictByGrade.Find(5));
    EXPECT_EQ(KB::RarityMap.size(), KB::KanjiList.size());
    EXPECT_EQ(KB::ExtraInfoMap.size(), KB::KanjiList.size());
    // The grade builder admits tango words by a looser rule than the unlocked pool: 日本語 is kept
    // here although 語 is outside, while an idiom still needs its full set of kanji in the grade.
    EXPECT_TRUE(Listed(KB::TangoList, "18618")) << "休 and 日 are both N5";
    EXPECT_FALSE(Listed(KB::TangoList, "107")) << "言語: neither kanji is N5";
    EXPECT_TRUE(Listed(KB::TangoList, "108")) << "日本語: two of its kanji are N5";
    EXPECT_EQ(KB::TangoDictByKanji.Find("語"), nullptr) << "only the grade's kanji of a word list it";
    EXPECT_TRUE(KB::YojiList.empty()) << "no fixture idiom has all its kanji in N5";

    ResetAll();
    LoadFixture();
    UseFixtureTables();
    KanjiRarityData::ParseRarities(0);
    EXPECT_EQ(KB::KanjiList.size(), DataBaseManager::KanjiList.size());
    EXPECT_EQ(KB::TangoDictByKanji, DataBaseManager::TangoDictByKanji) << "every tango word by kanji";
    EXPECT_EQ(KB::TangoList.size(), DataBaseManager::TangoList.size());
    EXPECT_EQ(KB::YojiList.size(), DataBaseManager::YojiList.size());
    // Emptying the match's list shows that the equality above comes from a copy; shared lists
    // would damage the content index for later matches.
    KB::TangoDictByKanji.Find("日")->clear();
    EXPECT_FALSE(DataBaseManager::TangoDictByKanji.Find("日")->empty()) << "the match holds its own copy";
}

TEST_F(PoolTest, PartnerTextsOfTheTableRules) {
    UseFixtureTables();
    KanjiRarityData::ParseRarities(0);
    // 男 reads (ナン): the tables count it as an on-reading, the cards do not.
    const std::string* man = KB::ExtraInfoMap.Find("男");
    ASSERT_NE(man, nullptr);
    // The text has four groups split by tabs, so what follows the last tab is the fourth group.
    const std::string d = man->substr(man->rfind('\t') + 1);
    EXPECT_NE(d.find("南"), std::string::npos) << *man;
    EXPECT_EQ(KanjiCard::CheckARMBonus(K("男"), K("南")), "");
    // Every partner at position p has rarity p + 1.
    for (const auto& [kanji, text] : KB::ExtraInfoMap) {
        // Within a group '#' moves on to the next rarity: a group 今##体 would put 今 at rarity 1 and
        // 体 at rarity 3. NextCodePoint advances pos itself, hence the loop without an increment.
        std::size_t group = 0, position = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            const std::string_view c = TableText::NextCodePoint(text, pos);
            if (c == "\t") {
                ++group;
                position = 0;
            } else if (c == "#") {
                ++position;
            } else {
                ASSERT_NE(KB::RarityMap.Find(c), nullptr) << kanji << " " << c;
                EXPECT_EQ(*KB::RarityMap.Find(c), static_cast<int>(position) + 1)
                    << kanji << " partner " << c;
            }
        }
        EXPECT_EQ(group, 3u) << kanji;
    }
    // 休 and 今: merge partners of different radical texts (C), same radical record (B too).
    const std::string rest = *KB::ExtraInfoMap.Find("休");
    const auto cells = [&](const std::string& t) {
        std::vector<std::string> out(4);
        std::size_t g = 0;
        // Splitting byte by byte works because a tab byte never occurs inside a multi-byte UTF-8
        // character.
        for (char ch : t)
            ch == '\t' ? void(++g) : void(out[g] += ch);
        return out;
    };
    const auto restGroups = cells(rest);
    EXPECT_NE(restGroups[0].find("今"), std::string::npos) << "A";
    EXPECT_NE(restGroups[1].find("今"), std::string::npos) << "B: the same radical record";
    EXPECT_EQ(restGroups[2].find("今"), std::string::npos) << "C leaves out the same radical";
    EXPECT_NE(restGroups[1].find("体"), std::string::npos) << "B: the same radical text";
}

TEST_F(PoolTest, WeeklyWordGrades) {
    for (std::size_t g = 0; g < 6; ++g)
        KanjiRarityData::TangoWordList[g] = KanjiRarityData::YojiWordList[g] = "\r\n";
    KanjiRarityData::YojiWordList[0] = "\r\n1\t1\r\n900\t2\r\n";
    KanjiRarityData::YojiWordList[3] = "\r\n900\t2\r\n";
    // 1900 ends in 900, so this row catches a search that compares part of an id. Grade 4 must
    // stay out of the result.
    KanjiRarityData::TangoWordList[4] = "\r\n1900\t2\t日本\r\n";
    GameManager::WeeklyBonusWord = "900";
    EXPECT_EQ(KanjiRarityData::GetWeeklyWordGrades(), (std::vector<int>{0, 3}));
    GameManager::WeeklyBonusWord = "901";
    EXPECT_TRUE(KanjiRarityData::GetWeeklyWordGrades().empty());

    UseFixtureTables();
    GameManager::WeeklyBonusWord = std::string(WEEKLY_WORD);
    EXPECT_EQ(KanjiRarityData::GetWeeklyWordGrades(), (std::vector<int>{0, 5})) << "休日 in the N5 tables";
}

}  // namespace
