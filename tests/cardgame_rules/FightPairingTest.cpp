// Opponent pairing, walked over every sequence of choices the draws can make.

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/OpponentPairing.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

namespace rules_test {
namespace {

using Pairing = std::vector<int>;

// Every pairing the draw can give for the living seats, with its probability (as a fraction of
// the product of the range sizes drawn, kept exact as a double of small denominators).
std::map<Pairing, double> Enumerate(const std::vector<int>& living) {
    SeatPlayers();
    for (int i = 0; i < KanjiBoardGameManager::MAX_PLAYER; ++i)
        KanjiBoardGameManager::AllPlayerInfo[static_cast<std::size_t>(i)]->SetHP(
            std::find(living.begin(), living.end(), i) != living.end() ? 50 : 0);
    std::map<Pairing, double> seen;
    std::vector<int> path;
    // A depth-first walk that works like an odometer: path holds the choice taken at each draw, a
    // pass replays it from the start and takes 0 for draws past its end, and the tail of the loop
    // moves on to the next path. It relies on GetRandomOpponents making the same draws whenever it
    // gets the same answers.
    for (;;) {
        std::vector<int> sizes;
        std::size_t at = 0;
        double chance = 1;
        RuleRandom::SetScript([&](int min, int max) {
            EXPECT_EQ(min, 0);
            const int choice = at < path.size() ? path[at] : 0;
            if (at >= path.size())
                path.push_back(0);
            sizes.push_back(max - min);
            chance /= max - min;
            ++at;
            return choice;
        });
        seen[OpponentPairing::GetRandomOpponents()] += chance;
        // The script refers to locals of this pass, so it is replaced before they go out of scope.
        RuleRandom::SetScript({});
        path.resize(at);
        // Drops trailing draws that have no choice left, after which the last remaining one moves
        // on: with sizes 3, 2, 2 the path 0,1,1 becomes 1. An empty path means that all choices
        // were tried or that nothing was drawn.
        while (!path.empty() && path.back() + 1 >= sizes[path.size() - 1]) {
            path.pop_back();
        }
        if (path.empty())
            return seen;
        ++path.back();
    }
}

bool IsDerangementOfLiving(const Pairing& p, const std::vector<int>& living) {
    std::vector<int> drawn;
    for (int s = 0; s < 5; ++s) {
        const bool alive = std::find(living.begin(), living.end(), s) != living.end();
        if (!alive) {
            if (p[static_cast<std::size_t>(s)] != -1)
                return false;
            continue;
        }
        const int o = p[static_cast<std::size_t>(s)];
        // A living seat left at -1 fails here too, since -1 is in none of the lists passed in.
        if (o == s || std::find(living.begin(), living.end(), o) == living.end())
            return false;
        drawn.push_back(o);
    }
    std::sort(drawn.begin(), drawn.end());
    return std::adjacent_find(drawn.begin(), drawn.end()) == drawn.end();
}

class PairingTest : public RulesTest {};

TEST_F(PairingTest, FourLivingSeatsGiveTheNineResultsWithTheirOdds) {
    const auto seen = Enumerate({0, 1, 2, 3});
    // If seat 0 draws 1, seat 1 picks among three and the rest is forced: 1/9 each. If it draws 2,
    // seat 1 takes either 0, which forces the rest (1/6), or 3, which leaves seat 2 a choice of
    // two (1/12 each).
    const std::map<Pairing, double> expected{
        {{1, 0, 3, 2, -1}, 1.0 / 9},  {{1, 2, 3, 0, -1}, 1.0 / 9},  {{1, 3, 0, 2, -1}, 1.0 / 9},
        {{2, 0, 3, 1, -1}, 1.0 / 6},  {{3, 0, 1, 2, -1}, 1.0 / 6},  {{2, 3, 0, 1, -1}, 1.0 / 12},
        {{2, 3, 1, 0, -1}, 1.0 / 12}, {{3, 2, 0, 1, -1}, 1.0 / 12}, {{3, 2, 1, 0, -1}, 1.0 / 12}};
    ASSERT_EQ(seen.size(), expected.size());
    for (const auto& [pairing, chance] : expected) {
        ASSERT_TRUE(seen.contains(pairing)) << ::testing::PrintToString(pairing);
        EXPECT_NEAR(seen.at(pairing), chance, 1e-12) << ::testing::PrintToString(pairing);
    }
}

TEST_F(PairingTest, EveryResultIsADerangementOfTheLivingSeats) {
    struct Case {
        std::vector<int> living;
        std::size_t results;
    };
    // Two, three, four and five living seats have 1, 2, 9 and 44 derangements, wherever the dead
    // seats lie.
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, 44}, {{0, 1}, 1},    {{3, 4}, 1},       {{1, 4}, 1},
        {{0, 2, 3}, 2},        {{1, 2, 4}, 2}, {{0, 1, 2, 4}, 9},
    };
    for (const auto& c : cases) {
        const auto seen = Enumerate(c.living);
        EXPECT_EQ(seen.size(), c.results) << ::testing::PrintToString(c.living);
        double total = 0;
        for (const auto& [pairing, chance] : seen) {
            EXPECT_TRUE(IsDerangementOfLiving(pairing, c.living)) << ::testing::PrintToString(pairing);
            total += chance;
        }
        EXPECT_NEAR(total, 1.0, 1e-12);
        if (c.living.size() == 3) {
            for (const auto& [pairing, chance] : seen)
                EXPECT_NEAR(chance, 0.5, 1e-12);
        }
    }
}

TEST_F(PairingTest, WorkedExampleWithTwoDeadSeats) {
    SeatPlayers();
    KanjiBoardGameManager::AllPlayerInfo[1]->SetHP(0);
    // Negative hit points must count as dead, just like seat 1's 0. Seat 0 then chooses between 2
    // and 3, and answer 1 gives it 3; seat 2 cannot face itself and takes 0, which leaves 2 for
    // seat 3.
    KanjiBoardGameManager::AllPlayerInfo[4]->SetHP(-3);
    RuleRandom::StartLog();
    RuleRandom::SetScript([](int, int) { return 1; });
    EXPECT_EQ(OpponentPairing::GetRandomOpponents(), (Pairing{3, -1, 0, 2, -1}));
    RuleRandom::SetScript({});
    RuleRandom::StopLog();
    ASSERT_EQ(RuleRandom::Log().size(), 1u);  // only seat 0 draws; the rest follows by pruning
    EXPECT_EQ(RuleRandom::Log()[0].max, 2);
}

}  // namespace
}  // namespace rules_test
