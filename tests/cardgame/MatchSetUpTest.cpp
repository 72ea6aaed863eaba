// The match's opening and set-up: seats, the pool check, the tutorial clean-up.

#include <set>

#include "engine/Log.h"
#include "tests/cardgame/MatchFixture.h"

namespace match_test {
namespace {

// Checks what is in place once a match has opened: seats, boost question groups, kanji pool and
// tutorial flags. Where a case needs its own pool or flags, it uses Build, makes its changes and
// then activates the root, which starts the set-up; changes made later would miss it. The table
// tests build a new match for each row and drop the engine at the end, so no row meets the match
// of the one before.
TEST_F(MatchTest, SeatsAreTheLocalUserAndFourBots) {
    Open();
    ASSERT_EQ(KB::AllPlayerInfo.size(), 5u);
    EXPECT_EQ(P(0).Name, "Me") << "the local seat is seat 0";
    EXPECT_EQ(P(0).Avatar, 7);
    EXPECT_TRUE(Seat(0).IsMainPlayer);
    EXPECT_TRUE(Shop(0).IsMainPlayer);
    EXPECT_FALSE(Shop(0).IsAI);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(P(i).Name, "Bot " + std::to_string(i));
        // Bots carry no user ID, and -1 marks that.
        EXPECT_EQ(P(i).ID, -1);
        // The picture may be any from 1 to 54, so only the range is checked.
        EXPECT_GE(P(i).Avatar, 1);
        EXPECT_LE(P(i).Avatar, 54);
        EXPECT_TRUE(Shop(i).IsAI);
        EXPECT_EQ(Seat(i).Role, SeatRole::Computer);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(P(i).Gold(), KB::INIT_GOLD);
        EXPECT_EQ(P(i).HP(), KB::MAX_PLAYER_HP);
    }
    EXPECT_EQ(turns.size(), 4u) << "a computer player for each computer seat only";
}

TEST_F(MatchTest, BoostSetHasTenDistinctGroupsOfThreeKunKanji) {
    Open();
    ASSERT_EQ(match_->allBoostQuestionList.size(), KB::BOOST_ROUND.size());
    std::set<std::string> seen;
    for (const auto& group : match_->allBoostQuestionList) {
        ASSERT_EQ(group.size(), 3u);
        for (const KanjiRef& k : group) {
            // The boost question asks for the kun reading, so a kanji without one could not be
            // used.
            EXPECT_FALSE(k->GetKunYomi().empty()) << k->Kanji();
            // insert reports false for a kanji already seen, which catches a repeat inside a group
            // as well as between groups.
            EXPECT_TRUE(seen.insert(k->Kanji()).second) << k->Kanji() << " is in two groups";
        }
    }
}

TEST_F(MatchTest, APoolTooSmallForTheBoostRoundsFallsBackToN5AndSaysSo) {
    struct Case {
        const char* what;
        std::vector<std::string> kanji;
        bool fallback;
    };
    // Thirty kanji are exactly enough: ten boost rounds with three questions each.
    const std::vector<std::string> many = {"会", "同", "休", "体", "今", "木", "本", "林", "森", "日",
                                           "明", "時", "田", "男", "思", "力", "口", "語", "言", "話",
                                           "水", "海", "池", "植", "値", "付", "一", "心", "刻", "善"};
    // Leaves out the last entry, 善, which makes 29 and is one too few.
    std::vector<std::string> fewer(many.begin(), many.end() - 1);
    const Case cases[] = {
        {"30 kun kanji, many readings", many, false},
        {"29 kun kanji", fewer, true},
        {"30 kanji, one of them (寸) without a kun reading",
         [&] {
             // 寸 brings the list back to 30, but only 29 of them have a kun reading, so the pool
             // is still too small.
             auto v = fewer;
             v.push_back("寸");
             return v;
         }(),
         true},
        {"an empty pool", {}, true},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that a message from an earlier row is not counted.
        engine::LogCapture log;
        Build();
        // Replaced between Build and SetActive, because the pool is filled during the set-up. The
        // row is captured by reference, which holds because the match ends within the same pass of
        // the loop.
        match_->BuildOfflinePool = [&c] {
            for (const std::string& k : c.kanji) {
                KB::KanjiList.push_back(rules_test::K(k));
                KB::RarityMap.Insert(k, 1);
            }
        };
        match_->SkipHint();
        root_->SetActive(true);
        Step();
        EXPECT_EQ(match_->usedFallbackPool, c.fallback) << c.what;
        bool logged = false;
        for (const auto& line : log.Lines())
            logged = logged || line.find("the N5 pool is used") != std::string::npos;
        EXPECT_EQ(logged, c.fallback) << c.what;
        if (!c.fallback) {
            // Checked only without the fallback, since the N5 pool has a size of its own.
            EXPECT_EQ(KB::KanjiList.size(), c.kanji.size()) << c.what;
        }
        engine_.reset();
    }
}

TEST_F(MatchTest, OpeningAfterALeftTutorialClearsTheLaterStagesAndSavesOnce) {
    struct Case {
        const char* what;
        bool first, second, third;
        bool secondAfter, thirdAfter;
        int saves;
    };
    // Opening saves once even when no flag was on. Only a running stage 1 skips the clean-up, and
    // with it the save.
    const Case cases[] = {
        {"left in stage 2", false, true, false, false, false, 1},
        {"left in stage 3", false, false, true, false, false, 1},
        {"no tutorial", false, false, false, false, false, 1},
        {"stage 1 goes on", true, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all rows, so its calls are cleared for the count to cover one
        // opening.
        user.calls.clear();
        GameManager::IsOpenKBGFirstTime = c.first;
        GameManager::IsOpenKBGSecondTime = c.second;
        GameManager::IsOpenKBGThirdTime = c.third;
        Build();
        root_->SetActive(true);
        // Read right after SetActive with no step between, so the clean-up has to happen during
        // activation.
        EXPECT_EQ(GameManager::IsOpenKBGSecondTime, c.secondAfter) << c.what;
        EXPECT_EQ(GameManager::IsOpenKBGThirdTime, c.thirdAfter) << c.what;
        EXPECT_EQ(user.Count("save"), c.saves) << c.what;
        engine_.reset();
    }
}

}  // namespace
}  // namespace match_test
