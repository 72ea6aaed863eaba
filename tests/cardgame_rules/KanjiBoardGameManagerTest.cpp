#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"

using KB = KanjiBoardGameManager;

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
    for (int level = 1; level <= KB::MAX_LEVEL; ++level)
        EXPECT_EQ(std::accumulate(KB::ROLL_RATIO[level].begin(), KB::ROLL_RATIO[level].end(), 0), 100)
            << "shop odds of level " << level;
    for (std::size_t i = 0; i < KB::BOOST_BONUS_TANGO.size(); ++i)
        EXPECT_EQ(KB::BOOST_BONUS_TANGO[i], static_cast<int>(i + 1) * KB::BOOST_BONUS_TANGO_STEP) << i;
    for (std::size_t i = 0; i < KB::BOOST_BONUS_YOJI.size(); ++i)
        EXPECT_EQ(KB::BOOST_BONUS_YOJI[i], static_cast<int>(i + 1) * KB::BOOST_BONUS_YOJI_STEP) << i;
    for (std::size_t i = 0; i < KB::INTEREST_GOLD.size(); ++i)
        EXPECT_EQ(KB::INTEREST_GOLD[i], static_cast<int>(i + 1) * KB::INTEREST_GOLD_STEP) << i;
    EXPECT_EQ(KB::LEVEL_EXP.size(), static_cast<std::size_t>(KB::MAX_LEVEL + 1));
    EXPECT_EQ(KB::KANJI_RATIO.front(), 0);
    EXPECT_EQ(KanjiCard::BONUS_RARITY.size(), 5u);
    // The online modes are sent as their position here: the grade index 0 (all) to 5 (N5).
    for (std::size_t i = 0; i < KB::MultiPlayerMode.size(); ++i)
        EXPECT_EQ(static_cast<int>(KB::MultiPlayerMode[i]),
                  static_cast<int>(GameBoardMode::VSPlayers0) + static_cast<int>(i));
}
