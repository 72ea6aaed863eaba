// The tutorial's gates in the round loop and its flag transitions.

#include "tests/cardgame/MatchFixture.h"

namespace match_test {
namespace {

// Walks the tutorial through its stages and checks that the countdown waits where it should and
// that the stage flags change hands. Each stage has a static flag in GameManager, and the overlay
// is shown while the match waits for the player. The waiting ends through an action, such as a
// tapped copy or a card on the board, and not through time. EndStageOne builds on the state that
// OpenInStageOne leaves behind. TicksOf lists a round's countdown ticks, so an empty list means
// that the countdown has not begun.
std::vector<int> TicksOf(const RecordingMatchView& view, int round) {
    std::vector<int> out;
    for (const auto& t : view.ticks)
        if (t.round == round)
            out.push_back(t.seconds);
    return out;
}

class TutorialTest : public MatchTest {
protected:
    // A match opened in the first stage, through its boost round (answered with the overlay's copy).
    void OpenInStageOne() {
        // Set before the match opens, because the set-up looks at this flag.
        GameManager::IsOpenKBGFirstTime = true;
        Open(0);
        ASSERT_TRUE(RunUntil([&] { return match_->tutorialController.shown; }, 10));
        // Three seconds in which an unheld countdown would have ticked.
        Run(3);
        EXPECT_TRUE(TicksOf(view, 1).empty()) << "the boost countdown waits for the tutorial's answer";
        ASSERT_TRUE(match_->tutorialController.Tap(TutorialCopyKind::RightAnswer));
        EXPECT_EQ(P(0).BoostBonus(), 1) << "the copy counts as a right answer";
        EXPECT_FALSE(match_->tutorialController.shown);
        // One of the three boost questions has been answered, so the rest of the round is left to
        // its countdown.
        ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 40));
    }
    // Waits for round 2's shopping gate, then puts a bench card on the board: the end of stage 1.
    void EndStageOne() {
        ASSERT_TRUE(RunUntil([&] { return match_->tutorialController.shown; }, 6));
        ASSERT_GE(P(0).Level(), 1);
        // Without the third argument the card goes to the bench, so the move to the board is a
        // step of its own.
        const KanjiCardRef card = Own(0, "日");
        ASSERT_TRUE(Seat(0).rows.AddCardMember(card, -1));
        // The flags are read straight after the move: the stage changes inside AddCardMember and
        // needs no further frame.
        EXPECT_FALSE(GameManager::IsOpenKBGFirstTime);
        EXPECT_TRUE(GameManager::IsOpenKBGSecondTime);
        EXPECT_FALSE(match_->tutorialController.shown);
    }
};

TEST_F(TutorialTest, StageOneHoldsTheShoppingCountdownUntilACardIsOnTheBoard) {
    OpenInStageOne();
    ASSERT_TRUE(RunUntil([&] { return match_->tutorialController.shown; }, 6));
    Run(20);
    EXPECT_TRUE(TicksOf(view, 2).empty()) << "held";
    EXPECT_EQ(match_->tutorialController.countDownCopy, KB::SHOPPING_TIME);
    EndStageOne();
    const double released = Now();
    // The timer alone could still hold -1 from the countdown before, so ticks of round 2 are
    // required as well.
    ASSERT_TRUE(RunUntil([&] { return !TicksOf(view, 2).empty() && KB::CountDownTimer == -1; }, 6));
    // After the release only the last three seconds are counted, not the full shopping time.
    EXPECT_EQ(TicksOf(view, 2), (std::vector<int>{3, 2, 1}));
    EXPECT_NEAR(Now() - released, 3.0, 0.1);
}

TEST_F(TutorialTest, StageOneUpgradeStepMergesThroughTheCopyAndLeadsToTheBoard) {
    OpenInStageOne();
    ASSERT_TRUE(RunUntil([&] { return match_->tutorialController.shown; }, 6));
    const KanjiCardRef keeper = Own(0, "木");
    const KanjiCardRef partner = Own(0, "林");
    keeper->HasBonusInit = partner->HasBonusInit = true;
    // Cards handed out by the test have not been evaluated yet; this finds 木 and 林 to be partners
    // before the candidates are read.
    Seat(0).rows.CalculateOnWaitTeamAttributes(NeedUpdate::No);
    Seat(0).rows.selectedCard = keeper.get();
    ASSERT_FALSE(Seat(0).rows.UpgradeCandidates(*keeper).empty()) << "the fixture's 林 holds 木";
    Seat(0).rows.ShowUpgradeButtonList(*keeper);
    KanjiBoardGameTutorialController& overlay = match_->tutorialController;
    EXPECT_TRUE(overlay.shown);
    ASSERT_TRUE(overlay.Tap(TutorialCopyKind::UpgradeButton));
    // The keeper had one star and gains one from the partner, which then leaves the seat's cards.
    EXPECT_EQ(keeper->Star, 2) << "the copy merged the first partner";
    EXPECT_EQ(std::count(P(0).AllCards.begin(), P(0).AllCards.end(), partner), 0);
    EXPECT_EQ(overlay.textKey, "kanjiboard.intro.teamup") << "the drag-to-board step follows";
    EXPECT_FALSE(overlay.panelBackdrop);
    EXPECT_TRUE(overlay.panelWrapperTango);
    EXPECT_TRUE(overlay.cursorDragShown);
}

TEST_F(TutorialTest, StageTwoEndsWhenTheFirstBoardCardCompletesAnIdiom) {
    OpenInStageOne();
    EndStageOne();
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 3; }, 60));
    ASSERT_TRUE(RunUntil([&] { return match_->tutorialController.shown; }, 6));
    // The double negative passes only when the flag is true, which means that the shop step is
    // holding the countdown.
    ASSERT_FALSE(match_->isWaitingShopStepTutorial == false);
    // Clears the board, so that the four cards of the idiom stand there alone.
    ASSERT_TRUE(Seat(0).rows.DrawCardMember(P(0).CardsOnBoard.at(0), -1)) << "stage 1's card to the bench";
    rules_test::UseContentWordMaps();  // the tutorial's N5 tables name words the fixture lacks
    for (const char* k : {"一", "心", "同", "体"})
        Own(0, k, true);
    // Own only places the cards. This evaluation finds the idiom 一心同体 and ends the stage within
    // the call.
    Seat(0).rows.CalculateTeamAttributes(NeedUpdate::No);
    EXPECT_FALSE(GameManager::IsOpenKBGSecondTime);
    EXPECT_TRUE(GameManager::IsOpenKBGThirdTime);
    EXPECT_FALSE(match_->tutorialController.shown);
    EXPECT_FALSE(match_->isWaitingShopStepTutorial) << "the countdown is released";
}

TEST_F(TutorialTest, FinishingClearsEveryFlagAndSaves) {
    OpenInStageOne();
    // Moves the flags by hand to the last stage, so that stage 2 need not be played.
    GameManager::IsOpenKBGFirstTime = false;
    GameManager::IsOpenKBGThirdTime = true;
    // Forgets earlier calls, so the one save counted below comes from FinishTutorial.
    user.calls.clear();
    match_->FinishTutorial();
    EXPECT_FALSE(GameManager::IsOpenKBGFirstTime);
    EXPECT_FALSE(GameManager::IsOpenKBGSecondTime);
    EXPECT_FALSE(GameManager::IsOpenKBGThirdTime);
    EXPECT_EQ(user.Count("save"), 1);
    EXPECT_FALSE(match_->isWaitingShopStepTutorial);
    EXPECT_TRUE(Shop(0).panels.shopping) << "the shop opens";
}

}  // namespace
}  // namespace match_test
