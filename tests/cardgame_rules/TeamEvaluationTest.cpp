/*
 * Evaluates one seat's board and bench and checks which words, radical partners and weekly pairs
 * become bonuses, hints or stats. The fixture binds the evaluator to seat 2, Team() fills the rows
 * and Evaluate() runs the bench pass before the board pass. Both passes read and write the same
 * shared card objects and seat counters, so their order shows in the results. Later tests change
 * the rows by hand and call the passes singly, then check the callbacks for the selected card and
 * the tutorial step.
 */
#include <gtest/gtest.h>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/TeamEvaluation.h"
#include "core/GameManager.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

using namespace rules_test;
using KB = KanjiBoardGameManager;

namespace {

class EvaluationTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        UseContentWordMaps();
        SeatPlayers();
        // The raw pointer is valid only as long as this entry of AllPlayerInfo is not replaced.
        // MyIndex must name the same seat, or the evaluator would work on another player than the
        // checks read.
        seat = KB::AllPlayerInfo[2].get();
        eval.MyIndex = 2;
    }
    void TearDown() override {
        // The tutorial flags are static and would carry over into the next test.
        GameManager::IsOpenKBGSecondTime = false;
        GameManager::IsOpenKBGThirdTime = false;
        RulesTest::TearDown();
    }
    // Places the kanji on the board and the bench (AllCards: board first) and evaluates both rows.
    void Team(std::vector<const char*> board, std::vector<const char*> bench) {
        seat->CardsOnBoard.clear();
        seat->CardsOnWait.clear();
        seat->AllCards.clear();
        for (const char* k : board)
            seat->CardsOnBoard.push_back(Card(k));
        for (const char* k : bench)
            seat->CardsOnWait.push_back(Card(k));
        // AllCards holds references to the same card objects as the two rows, so a change made
        // through one list is seen through the others.
        seat->AllCards = seat->CardsOnBoard;
        seat->AllCards.insert(seat->AllCards.end(), seat->CardsOnWait.begin(), seat->CardsOnWait.end());
        Evaluate();
    }
    // The bench goes first, so its cards are calculated before the board pass finds the weekly
    // word. They get the new strength only when the bench pass runs again.
    void Evaluate() {
        eval.CalculateOnWaitTeamAttributes(NeedUpdate::No);
        eval.CalculateTeamAttributes(NeedUpdate::No);
    }
    // at() throws on an index outside the board, so a wrong index fails the test instead of
    // reading past the row.
    KanjiCard& Board(std::size_t i) { return *seat->CardsOnBoard.at(i); }
    PlayerInfo* seat = nullptr;
    TeamEvaluation eval;
};

TEST_F(EvaluationTest, OneBoardCardHasNoBonusesOnlyBenchHints) {
    Team({"休"}, {"日"});
    EXPECT_EQ(seat->ActiveTangos, 0);
    EXPECT_EQ(seat->ActiveYojis, 0);
    EXPECT_FALSE(seat->HasWeeklyBonusWord);
    EXPECT_TRUE(Board(0).BonusSpell2List->empty());
    EXPECT_TRUE(Board(0).BonusHPList->empty());
    EXPECT_EQ(Board(0).HintSpell2List->size(), 1u) << "休日 with the bench card";
    EXPECT_EQ(Board(0).HP, 10);
    EXPECT_EQ(Board(0).ATK, 5);
}

TEST_F(EvaluationTest, TheWeeklyPairStrengthensEveryCardOfTheSeat) {
    Team({"休", "日", "森"}, {"木"});
    EXPECT_TRUE(seat->HasWeeklyBonusWord);
    EXPECT_EQ(seat->ActiveTangos, 1);
    // The plain attack is 5, and 5 times 1.2 gives 6. 森 is not part of 休日 but gains as well,
    // because the bonus belongs to the seat.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Board(i).ATK, 6) << Board(i).Kanji() << ": 1.2 strength of attack";
    eval.CalculateOnWaitTeamAttributes(NeedUpdate::No);
    EXPECT_EQ(seat->CardsOnWait[0]->ATK, 6) << "a bench card gains it at its next recalculation";

    Team({"休", "森"}, {"日"});
    EXPECT_FALSE(seat->HasWeeklyBonusWord) << "the pair is broken";
    EXPECT_EQ(Board(1).ATK, 5);
}

TEST_F(EvaluationTest, AWordFormedByTwoPairsCountsOnce) {
    Team({"日", "本", "語"}, {});
    // 日本, 日本語 and 本日; 日本語 is formed by all three pairs.
    EXPECT_EQ(seat->ActiveTangos, 3);
    EXPECT_EQ(Board(0).BonusSpell2List->size(), 2u) << "both partners, each with its words";
    EXPECT_EQ(Board(0).HP, 13) << "three active tango words";

    Team({"一", "心", "同", "体"}, {});
    // Two ids with the same text count as one idiom, so neither the seat's counter nor the card's
    // list may go by id.
    EXPECT_EQ(seat->ActiveYojis, 1) << "一心同体 is listed twice under two ids";
    EXPECT_EQ(Board(2).BonusSpell4List->size(), 1u);
}

TEST_F(EvaluationTest, MovingACardToTheBenchTurnsItsListsIntoHints) {
    Team({"休", "体", "日"}, {});
    EXPECT_EQ(Board(0).BonusHPList->size(), 1u);
    EXPECT_EQ(Board(0).BonusSpell2List->size(), 1u);
    // AllCards needs no change for this move: the card stays in the seat, and as the last board
    // card it already stands where the bench begins.
    KanjiCardRef day = seat->CardsOnBoard[2];
    seat->CardsOnBoard.pop_back();
    seat->CardsOnWait.push_back(day);
    // Board first, so that the bench card's reset already sees the seat without the weekly word.
    eval.CalculateTeamAttributes(NeedUpdate::No);
    eval.CalculateOnWaitTeamAttributes(NeedUpdate::No);
    EXPECT_TRUE(Board(0).BonusSpell2List->empty()) << "the board lost the tango word";
    EXPECT_EQ(Board(0).HintSpell2List->size(), 1u) << "it is a hint now";
    EXPECT_FALSE(seat->HasWeeklyBonusWord);
    EXPECT_TRUE(day->BonusSpell2List->empty());
    EXPECT_EQ(day->HintSpell2List->size(), 1u) << "the bench card shows what it could form";
    EXPECT_EQ(day->HP, 10) << "bench cards keep their plain stats, whatever their hints";
}

TEST_F(EvaluationTest, TeamHintAfterABenchPurchaseKeepsBoardStats) {
    Team({"休", "体"}, {});
    const float hp = Board(0).HP;
    // The plain 10 HP plus 5 for the partner 体.
    EXPECT_EQ(hp, 15) << "one same-radical partner";
    EXPECT_TRUE(Board(0).BonusStarList->size() == 1u) << "体 shares the radical";
    KanjiCardRef bought = Card("今");
    seat->CardsOnWait.push_back(bought);
    seat->AllCards.push_back(bought);
    // This call only brings the merge partners up to date. The board keeps its HP and its other
    // lists, although 今 shares the radical too, because a bench card gives no bonus.
    eval.CalculateTeamHint();
    EXPECT_EQ(Board(0).HP, hp);
    EXPECT_EQ(Board(0).BonusHPList->size(), 1u) << "the other lists stay";
    ASSERT_EQ(Board(0).BonusStarList->size(), 2u);
    EXPECT_EQ(Board(0).BonusStarList->back(), bought.get()) << "今 can be merged into 休 (radical 人)";
}

TEST_F(EvaluationTest, SelectedCardAndTutorialCallbacks) {
    std::vector<std::string> calls;
    eval.SelectCard = [&](KanjiCard& c) { calls.push_back("select " + c.Kanji()); };
    eval.EmptySelectedCardInfo = [&] { calls.push_back("empty"); };
    eval.FinishedShopStepTutorial = [&] { calls.push_back("tutorial"); };
    Team({"一", "心", "同", "体"}, {});
    eval.selectedCard = &Board(1);
    eval.CalculateTeamAttributes(NeedUpdate::Yes);
    // This card belongs to no row of the seat, so the update has to clear the selected card's info
    // instead of selecting it again.
    KanjiCard stranger(K("日"));
    eval.selectedCard = &stranger;
    eval.CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
    EXPECT_EQ(calls, (std::vector<std::string>{"select 心", "empty"}));

    calls.clear();
    GameManager::IsOpenKBGSecondTime = true;
    // The selection still points to the stranger, but with NeedUpdate::No neither selection
    // callback is made.
    eval.CalculateTeamAttributes(NeedUpdate::No);
    EXPECT_TRUE(calls.empty()) << "not the local user's seat";
    eval.IsMainPlayer = true;
    // Finishing the step switches the flags from the second stage to the third. That change is
    // what keeps the next evaluation from reporting the step again.
    eval.CalculateTeamAttributes(NeedUpdate::No);
    EXPECT_EQ(calls, (std::vector<std::string>{"tutorial"}));
    EXPECT_FALSE(GameManager::IsOpenKBGSecondTime);
    EXPECT_TRUE(GameManager::IsOpenKBGThirdTime);
    eval.CalculateTeamAttributes(NeedUpdate::No);
    EXPECT_EQ(calls.size(), 1u) << "the step ends once";
}

}  // namespace
