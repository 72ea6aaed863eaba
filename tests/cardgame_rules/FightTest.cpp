// The fight pre-calculation: exact replay commands of small boards with set stats.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

namespace rules_test {
namespace {

using Lines = std::vector<std::string>;
using Fight = KanjiBoardGameFight;

KanjiCardRef Stat(std::string_view kanji, float hp, float atk, float arm = 0, int rarity = 1, int star = 1) {
    auto card = Card(kanji);
    card->HP = hp;
    card->ATK = atk;
    card->ARM = arm;
    card->Rarity = rarity;
    card->Star = star;
    return card;
}

PlayerInfo& P(int seat) {
    return *KanjiBoardGameManager::AllPlayerInfo[static_cast<std::size_t>(seat)];
}

void Idiom(const KanjiCardRef& card, std::string_view id) {
    card->BonusSpell4List->push_back(W(id));
}

void Tango(const KanjiCardRef& card, const KanjiCardRef& partner, std::string_view id) {
    (*card->BonusSpell2List)[partner.get()].push_back(W(id));
}

class FightTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        SeatPlayers(2);
    }
    Lines Run() { return Fight::PreCalculateRound(0, 1, LocalSeat::No).commands; }
};

TEST_F(FightTest, OneTurnFightGivesTheDocumentedArray) {
    P(0).CardsOnBoard = {Stat("会", 20, 10, 0, 5)};
    P(1).CardsOnBoard = {Stat("同", 10, 6)};
    EXPECT_EQ(Run(), (Lines{";;;;00", "1", "0;0", "00 0 10 0;10 0 6 0;", "0 2"}));
    EXPECT_EQ(P(0).CardsOnBoard[0]->HP, 20);  // the real cards are untouched
    EXPECT_EQ(P(1).CardsOnBoard[0]->HP, 10);
}

TEST_F(FightTest, EmptyBoards) {
    P(1).CardsOnBoard = {Stat("同", 10, 6, 0, 5, 2), Stat("会", 10, 6, 0, 5)};  // 4 + 2 player damage
    EXPECT_EQ(Run(), (Lines{"", "6 0"}));
    P(1).CardsOnBoard.clear();
    EXPECT_EQ(Run(), (Lines{"", "0 0"}));
}

TEST_F(FightTest, SpellsOnDeadDefendersAreCutAndKilledCardsStillCast) {
    const auto one = Stat("一", 30, 10);
    const auto heart = Stat("心", 30, 10);
    Idiom(one, "202");
    Idiom(heart, "202");
    Idiom(one, "203");
    Tango(one, heart, "100");
    Tango(one, heart, "103");
    P(0).CardsOnBoard = {one, heart};
    const auto talk = Stat("話", 4, 50);
    const auto meet = Stat("会", 4, 50);
    Tango(talk, meet, "100");
    P(1).CardsOnBoard = {talk, meet};
    // 202: (10 + 10) x 0.2 = 4 kills both (100 x 0.3 is 30.000002 in float32); 203 finds nobody; my first
    // tango is cut and ends my section; his dead cards still cast their tango (the only living target is my
    // card 0 or 1).
    RuleRandom::SetScript([](int, int) { return 1; });
    const Lines lines = Run();
    RuleRandom::SetScript({});
    EXPECT_EQ(lines, (Lines{"202$0%4$1%4$#203$#;100$;;100$1%30.000002$#;00", "0 1"}));
}

TEST_F(FightTest, SpellPhaseWipingMySideGoesStraightToTheResult) {
    const auto talk = Stat("話", 10, 50, 0, 5);
    const auto meet = Stat("会", 10, 50, 0, 5);
    Tango(talk, meet, "100");
    P(1).CardsOnBoard = {talk, meet};
    P(0).CardsOnBoard = {Stat("同", 30, 1)};
    RuleRandom::SetScript([](int, int) { return 0; });
    EXPECT_EQ(Run(), (Lines{";;;100$0%30.000002$#;00", "4 0"}));
    RuleRandom::SetScript({});
}

TEST_F(FightTest, SpellDamageFactors) {
    struct Case {
        const char* what;
        int defence;
        bool boosted;
        const char* line;
    };
    // An idiom of one card with 10 attack: 10 x boost x (0.2 x defence factor).
    const Case cases[] = {
        {"plain", 0, false, "202$0%2$#;;;;00"},
        {"boosted word x1.3", 0, true, "202$0%2.6000001$#;;;;00"},
        {"three defence levels", 3, false, "202$0%1.4$#;;;;01"},
        {"eleven defence levels deal 0", 11, false, "202$0%0$#;;;;01"},
    };
    for (const auto& c : cases) {
        const auto one = Stat("一", 30, 10);
        Idiom(one, "202");
        P(0).CardsOnBoard = {one};
        P(0).BoostedWords = c.boosted ? std::vector<std::string>{"202"} : std::vector<std::string>{};
        P(1).CardsOnBoard = {Stat("同", 30, 0)};
        P(1).Buffers = {0, 0, c.defence};
        const Lines lines = Fight::PreCalculateRound(0, 1, LocalSeat::No).commands;
        EXPECT_EQ(lines.at(0), c.line) << c.what;
    }
    EXPECT_EQ(Fight::SpellDefence(11), 0.0f);
    EXPECT_EQ(Fight::SpellDefence(10), 0.0f);
}

TEST_F(FightTest, CriticalLevels) {
    P(0).CardsOnBoard = {Stat("会", 100, 10)};
    P(1).CardsOnBoard = {Stat("同", 100, 4)};
    P(0).Buffers = {0, 10, 0};
    RuleRandom::StartLog();
    Lines lines = Run();
    RuleRandom::StopLog();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "00 0 15 1;10 0 4 0;");  // every hit of mine critical, none of his
    EXPECT_EQ(RuleRandom::Log().size(), 101u * (lines.size() - 2) / 3);  // one shuffle + pick per my hit
    P(0).Buffers = {0, 0, 0};
    RuleRandom::StartLog();
    lines = Run();
    RuleRandom::StopLog();
    EXPECT_TRUE(RuleRandom::Log().empty());  // no level, no draw
    EXPECT_EQ(lines[3], "00 0 10 0;10 0 4 0;");
}

// Without a log the hits' draws are taken from the generator directly: the same fight, and the
// stream left where the logged fight leaves it.
TEST_F(FightTest, CriticalHitsDrawTheSameWithAndWithoutTheLog) {
    P(0).CardsOnBoard = {Stat("会", 300, 10), Stat("同", 200, 7, 2)};
    P(1).CardsOnBoard = {Stat("時", 250, 9, 1), Stat("話", 300, 6)};
    P(0).Buffers = {1, 3, 0};
    P(1).Buffers = {0, 7, 0};
    auto fight = [&](bool logged) {
        RuleRandom::Stream(RandomStream::Rules).Seed(20240611);
        if (logged)
            RuleRandom::StartLog();
        Lines lines = Run();
        RuleRandom::StopLog();
        lines.push_back(std::to_string(RuleRandom::Range(0, 1 << 30)));  // where the stream was left
        return lines;
    };
    const Lines direct = fight(false);
    const Lines logged = fight(true);
    EXPECT_EQ(direct, logged);
    EXPECT_EQ(RuleRandom::Log().size() % 101, 0u) << "a shuffle and a pick per hit";
    const auto crits = std::count_if(direct.begin(), direct.end(),
                                     [](const std::string& l) { return l.find(" 1;") != std::string::npos; });
    EXPECT_GT(crits, 0) << "some hits critical";
}

TEST_F(FightTest, HealHasNoCapAndTurnsEndAtThirty) {
    P(0).CardsOnBoard = {Stat("会", 10, 1)};
    P(1).CardsOnBoard = {Stat("同", 1000, 1)};
    P(0).Buffers = {5, 0, 0};
    const auto fight = Fight::PreCalculateRound(0, 1, LocalSeat::No);
    ASSERT_EQ(fight.commands.size(), 1u + 30u * 3u + 1u);
    EXPECT_EQ(fight.commands[2], "10;0");
    EXPECT_EQ(fight.myCopies[0]->HP, 10 + 30 * 10 - 30);
    EXPECT_EQ(fight.commands.back(), "0 0");  // both alive: equal player damage, a draw
}

TEST_F(FightTest, BothFirstCardsDieInOneStepAndTheTurnGoesOn) {
    P(0).CardsOnBoard = {Stat("会", 5, 10), Stat("話", 50, 3)};
    P(1).CardsOnBoard = {Stat("同", 5, 10), Stat("時", 50, 2)};
    const Lines lines = Run();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3], "00 0 10 0;10 0 10 0;");
    EXPECT_EQ(lines[4], "01 1 3 0;11 1 2 0;");
    EXPECT_EQ(lines[5], "2");  // the next turn: the step after that found both lists done
}

TEST_F(FightTest, ArmourReducesAndIndexesNameTheFullBoard) {
    // My first card is dead before the turns: the living attacker is index 1.
    P(0).CardsOnBoard = {Stat("会", 0, 10), Stat("話", 50, 10)};
    P(1).CardsOnBoard = {Stat("同", 100, 4, 5)};
    const Lines lines = Run();
    EXPECT_EQ(lines[3], "01 0 5 0;10 1 4 0;");
}

}  // namespace
}  // namespace rules_test
