/*
 * Checks the match-wide rule tables and static helpers: text highlighting, prices, seat lookup,
 * shuffling, object pools, answer feedback and the match reset. The helpers work on static state,
 * so a test first fills the seats, maps or hooks it needs and then compares the outcome with
 * hand-written values. Highlighting and its removal are tied together: text coloured by one helper
 * must come back unchanged through the other. The shuffle and pool tests build their own engine,
 * one to seed the random streams, the other to have real scene objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "cardgame/rules/CardGameSounds.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "localization/LanguageManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

using KB = KanjiBoardGameManager;

// A tag runs from a '<' to the nearest '>' on the same line, with anything or nothing between. In
// "a<b<c>d>e" the match is "<b<c>", which leaves "ad>e". A '<' without a partner before the line
// break stays, and the search goes on behind it.
TEST(KanjiBoardGameManager, ReplaceHighlightRemovesTagsWithinALine) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    } cases[] = {
        {"no tags", "日本語", "日本語"},
        {"one highlight", "<color=#FFAE00>日</color>本", "日本"},
        {"nested highlights of a repeated kanji", "<color=#aaa><color=#aaa>人</color></color>人", "人人"},
        {"other tags too", "<b><size=20>a</size></b>", "a"},
        {"the nearest closing bracket ends a tag", "a<b<c>d>e", "ad>e"},
        {"an unclosed tag stays", "a<b", "a<b"},
        {"a tag does not span lines", "a<b\nc>d", "a<b\nc>d"},
        {"a tag after a line break still goes", "<x\n<i>y</i>", "<x\ny"},
        {"empty brackets", "a<>b", "ab"},
        {"empty text", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KB::ReplaceHighlight(c.input), c.expected) << c.name;
}

TEST(KanjiBoardGameManager, RuleTablesAreConsistent) {
    EXPECT_EQ(std::accumulate(KB::ROLL_RATIO[0].begin(), KB::ROLL_RATIO[0].end(), 0), 0)
        << "level 0 has no rarity weight";
    // The level itself is the row index. Each row splits 100 percent over the rarities, so a
    // weight can only be changed together with another one in its row.
    for (int level = 1; level <= KB::MAX_LEVEL; ++level)
        EXPECT_EQ(std::accumulate(KB::ROLL_RATIO[level].begin(), KB::ROLL_RATIO[level].end(), 0), 100)
            << "shop odds of level " << level;
    // Entry i is (i + 1) x step in this table and the two after it, so a table and its step
    // constant must change together.
    for (std::size_t i = 0; i < KB::BOOST_BONUS_TANGO.size(); ++i)
        EXPECT_EQ(KB::BOOST_BONUS_TANGO[i], static_cast<int>(i + 1) * KB::BOOST_BONUS_TANGO_STEP) << i;
    for (std::size_t i = 0; i < KB::BOOST_BONUS_YOJI.size(); ++i)
        EXPECT_EQ(KB::BOOST_BONUS_YOJI[i], static_cast<int>(i + 1) * KB::BOOST_BONUS_YOJI_STEP) << i;
    for (std::size_t i = 0; i < KB::INTEREST_GOLD.size(); ++i)
        EXPECT_EQ(KB::INTEREST_GOLD[i], static_cast<int>(i + 1) * KB::INTEREST_GOLD_STEP) << i;
    // One entry more than the highest level, so a level can be used as the index as it is.
    EXPECT_EQ(KB::LEVEL_EXP.size(), static_cast<std::size_t>(KB::MAX_LEVEL + 1));
    EXPECT_EQ(KB::KANJI_RATIO.front(), 0);
    EXPECT_EQ(KanjiCard::BONUS_RARITY.size(), 5u);
    // The online modes are sent as their position here: the grade index 0 (all) to 5 (N5).
    for (std::size_t i = 0; i < KB::MultiPlayerMode.size(); ++i)
        EXPECT_EQ(static_cast<int>(KB::MultiPlayerMode[i]),
                  static_cast<int>(GameBoardMode::VSPlayers0) + static_cast<int>(i));
}

namespace {

using namespace rules_test;

class ManagerTest : public RulesTest {};

TEST_F(ManagerTest, BoostRoundsAreExactlyTheListedOnes) {
    const std::vector<int> boost{1, 5, 10, 15, 20, 25, 30, 35, 40, 45};
    for (int round = 0; round <= KB::MAX_ROUND; ++round) {
        // Going through all rounds catches an extra boost round as well as a missing one. Round 0,
        // for example, divides by 5 but must not count.
        KB::CurRound = round;
        EXPECT_EQ(KB::IsBoostRound(), std::find(boost.begin(), boost.end(), round) != boost.end()) << round;
    }
}

TEST_F(ManagerTest, ModeTitlesFromTheTextTable) {
    const struct {
        int mode;
        const char* title;
    } cases[] = {
        {0, "Versus computer players - Normal"},
        {1, "Versus computer players - Hard"},
        {2, "Versus other online players - All"},
        {3, "Versus other online players - N1"},
        {4, "Versus other online players - N2"},
        {5, "Versus other online players - N3"},
        {6, "Versus other online players - N4"},
        {7, "Versus other online players - N5"},
        {8, ""},
        {-1, ""},
    };
    // The titles are fetched through this hook, so it is set before the first call. It is static
    // and is cleared at the end so that it does not stay for later tests.
    KB::TextOf = [](std::string_view key) { return LanguageManager::GetText(key); };
    for (const auto& c : cases) {
        // The cast also produces 8 and -1, which are no modes and must give an empty title.
        KB::GameMode = static_cast<GameBoardMode>(c.mode);
        EXPECT_EQ(KB::GetGameModeTitle(), c.title) << "mode " << c.mode;
    }
    KB::TextOf = nullptr;
}

TEST_F(ManagerTest, PlayerIndexOfSeatedIdsOnly) {
    KB::PlayerIDIndexMap.Insert(7, 0);
    KB::PlayerIDIndexMap.Insert(KB::AI_ID_BUFF + 3, 3);
    EXPECT_EQ(KB::GetPlayerIndex(7), 0);
    EXPECT_EQ(KB::GetPlayerIndex(10003), 3);
    // The answer for an unknown ID is -1, so a caller has to test for it before using the result
    // as a seat index.
    EXPECT_EQ(KB::GetPlayerIndex(8), -1) << "an ID that is not seated";
    EXPECT_EQ(KB::GetPlayerIndex(-1), -1);
}

TEST_F(ManagerTest, IdiomPackPricesCountCharactersOutsideThePoolAsZero) {
    KB::RarityMap.Insert("一", 1);
    KB::RarityMap.Insert("心", 3);
    KB::RarityMap.Insert("同", 5);
    // The word form adds up the pool rarities of its characters: 1 + 3 + 5 + 0 = 9.
    EXPECT_EQ(KB::GetYojiPackPrice(*W("202")), 9) << "体 is not in the pool";
    std::vector<KanjiCardRef> cards{std::make_shared<KanjiCard>(K("一")),
                                    std::make_shared<KanjiCard>(K("心"))};
    // The card form takes the rarity from the cards, 2 + 4 = 6. The pool map would give 1 + 3 = 4.
    cards[0]->Rarity = 2;
    cards[1]->Rarity = 4;
    EXPECT_EQ(KB::GetYojiPackPrice(cards), 6);
}

TEST_F(ManagerTest, HighlightColoursPoolAndOwnedKanjiWithoutTouchingTheWord) {
    SeatPlayers();
    KB::RarityMap.Insert("日", 2);
    KB::RarityMap.Insert("本", 5);
    KB::AllPlayerInfo[1]->AllKanji = "本語";
    // Rarities start at 1 and the colour table at 0, so rarity 2 uses entry 1.
    const std::string r2 = "<color=" + ColorManager::Hex_KanjiCardRarityColors[1] + ">";
    const std::string r5 = "<color=" + ColorManager::Hex_KanjiCardRarityColors[4] + ">";
    const std::string own = "<color=" + ColorManager::Hex_Primary + ">";
    WordInstant word;
    word.Word = "日本語";
    // With owned kanji shown, 本 is both in the pool and owned, and the owned colour wins; 語 is
    // owned without being in the pool. That makes the two primary-coloured kanji expected in the
    // last column.
    const struct {
        const char* name;
        const char* text;
        int seat;
        HighlightOwned owned;
        std::string expected;
        int primary;
    } cases[] = {
        {"pool kanji in their rarity colours, the rest plain", "日本語", 1, HighlightOwned::No,
         r2 + "日</color>" + r5 + "本</color>語", 0},
        {"owned kanji in the primary colour, even when in the pool", "日本語", 1, HighlightOwned::Yes,
         r2 + "日</color>" + own + "本</color>" + own + "語</color>", 2},
        {"a doubled kanji is wrapped twice", "日日", 1, HighlightOwned::No,
         r2 + r2 + "日</color></color>" + r2 + r2 + "日</color></color>", 0},
        {"a seat that does not exist owns nothing", "日本語", 9, HighlightOwned::Yes,
         r2 + "日</color>" + r5 + "本</color>語", 0},
    };
    for (const auto& c : cases) {
        word.Word = c.text;
        const std::string shown = KB::HighlightKanjiInWord(word, c.seat, c.owned);
        EXPECT_EQ(shown, c.expected) << c.name;
        EXPECT_EQ(word.Word, c.text) << c.name << ": the word record is left alone";
        // Only tags in the primary colour are counted, so kanji in a rarity colour add nothing.
        EXPECT_EQ(KB::HighlightedKanjiNumber(shown), c.primary) << c.name;
        // Stripping must undo the double wrapping of a repeated kanji as well, not just one layer.
        EXPECT_EQ(KB::ReplaceHighlight(shown), c.text) << c.name;
    }
}

TEST_F(ManagerTest, ShuffleDrawsOncePerEntryOverTheRestOfTheList) {
    engine::Engine engine;
    engine.Seed(42);
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6};
    RuleRandom::StartLog();
    KB::ShuffleListInt(list);
    RuleRandom::StopLog();
    const auto& log = RuleRandom::Log();
    // Seven entries take seven draws, even the last one, which has a single choice left. Dropping
    // that draw would keep the order of this list but shift the stream for whatever is drawn next.
    ASSERT_EQ(log.size(), list.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].stream, RandomStream::Rules);
        // The lower bound is included and the upper one is not: entry i trades places with itself
        // or a later entry, never with one already settled.
        EXPECT_EQ(log[i].min, static_cast<int>(i));
        EXPECT_EQ(log[i].max, 7);
    }
    // Replaying the logged draws on the untouched list gives the same order.
    std::vector<int> replay{0, 1, 2, 3, 4, 5, 6};
    for (std::size_t i = 0; i < log.size(); ++i)
        std::swap(replay[i], replay[static_cast<std::size_t>(log[i].result)]);
    EXPECT_EQ(list, replay);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    engine.Seed(42);
    std::vector<int> again{0, 1, 2, 3, 4, 5, 6};
    KB::ShuffleListInt(again);
    EXPECT_EQ(again, list) << "the same seed gives the same shuffle";
    // Comparing addresses proves that the rule streams are the engine's own named generators,
    // which is why seeding the engine repeats a shuffle.
    EXPECT_EQ(&RuleRandom::Stream(RandomStream::Rules), &engine.GetRandom("cardgame.rules"));
    EXPECT_EQ(&RuleRandom::Stream(RandomStream::Cosmetic), &engine.GetRandom("cardgame.cosmetic"));
}

TEST_F(ManagerTest, PoolsHandOutPooledObjectsOrNewOnes) {
    engine::Engine engine;
    engine::Scene* scene = engine.Scenes().CreateScene("match");
    engine::Object* root = scene->CreateRoot("Canvas");
    engine::Object* templ = root->CreateChild("CardTemplate");
    // The template is inactive, so an active copy shows that the flag passed in decides the state,
    // not the template.
    templ->SetActive(false);
    ObjectPool pool;

    engine::Object* made = KB::CollectCardObjectFromPool(pool, *templ, true);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, templ) << "an empty pool makes a new object";
    EXPECT_TRUE(made->ActiveSelf());
    pool.Push(made);
    EXPECT_EQ(KB::CollectCardObjectFromPool(pool, *templ, false), made) << "a pooled object is reused";
    EXPECT_FALSE(made->ActiveSelf());
    EXPECT_EQ(pool.Count(), 0u);

    pool.Push(made);
    // The object is destroyed while the pool still holds it. The count of 0 further down shows
    // that the dead entry is also removed, not only passed over.
    engine::Destroy(made);
    engine::Object* fresh = KB::CollectCardObjectFromPool(pool, *templ, true);
    EXPECT_NE(fresh, made) << "a destroyed top object is not handed out";
    EXPECT_EQ(pool.Count(), 0u);

    engine::Object* list = root->CreateChild("Answers");
    engine::Object* a = list->CreateChild("A");
    engine::Object* b = list->CreateChild("B");
    // This child is pooled while it is still in the list, so clearing meets it a second time. A
    // double entry would let the pool hand out one object twice.
    pool.Push(a);
    KB::ClearButtonList(*list, pool);
    EXPECT_EQ(pool.Count(), 2u) << "each child once, even one already pooled";
    EXPECT_TRUE(pool.Contains(a));
    EXPECT_TRUE(pool.Contains(b));
    EXPECT_EQ(list->ChildCount(), 0);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
}

// Each call overwrites the text, so only the last one shows: a time reset after the mark would
// leave "none".
struct Marks : AnswerMarks {
    std::string shown;
    void ResetTime() override { shown = "none"; }
    void ShowCorrect() override { shown = "right"; }
    void ShowWrong() override { shown = "wrong"; }
};
struct Sounds : CardGameSounds {
    std::vector<std::string> played;
    void PlayCorrect() override { played.push_back("correct"); }
    void PlayIncorrect() override { played.push_back("incorrect"); }
    void PlayLevelUp() override { played.push_back("levelup"); }
};

TEST_F(ManagerTest, AnswerAnimationPlaysItsSoundAndMarks) {
    Marks marks;
    KB::AnimateAnswer(marks, AnswerResult::Right);  // silent without sounds
    EXPECT_EQ(marks.shown, "right");
    Sounds sounds;
    // The first answer ran before this line, so the list must hold just the two later sounds, in
    // order.
    KB::Sounds = &sounds;
    KB::AnimateAnswer(marks, AnswerResult::Wrong);
    KB::AnimateAnswer(marks, AnswerResult::Right);
    EXPECT_EQ(marks.shown, "right");
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"incorrect", "correct"}));
}

TEST_F(ManagerTest, ResetStartsANewMatch) {
    SeatPlayers();
    KB::PlayerIDIndexMap.Insert(7, 0);
    KB::CurRound = 12;
    KB::RarityMap.Insert("日", 1);
    KB::LearntKanjiList["日"].push_back("103");
    KB::ReferKanjiList = {K("日")};
    // The mode is set before the reset because the reset derives IsMultiplayMode from it: an
    // online mode gives true, a bot mode false.
    KB::GameMode = GameBoardMode::VSPlayers3;
    KB::ResetMatchState();
    EXPECT_TRUE(KB::IsMultiplayMode);
    EXPECT_TRUE(KB::AllPlayerInfo.empty());
    EXPECT_TRUE(KB::PlayerIDIndexMap.empty());
    EXPECT_TRUE(KB::RarityMap.empty());
    EXPECT_TRUE(KB::LearntKanjiList.empty());
    EXPECT_EQ(KB::CurRound, 0);
    EXPECT_EQ(KB::ReferKanjiList.size(), 1u) << "the study plan's list is never cleared here";
    KB::GameMode = GameBoardMode::VSBotsFocus;
    KB::ResetMatchState();
    EXPECT_FALSE(KB::IsMultiplayMode);
}

}  // namespace
