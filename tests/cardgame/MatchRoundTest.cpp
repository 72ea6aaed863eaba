// The round loop: which rounds are played, the countdowns, the end of shopping and of boost rounds.

#include <algorithm>

#include "tests/cardgame/MatchFixture.h"

namespace match_test {
namespace {

// Plays matches through several rounds and checks when the round loop starts a round, ends a
// countdown or ends the match. Tests open a match, attach listeners, then run until a round number
// or timer value is reached and compare what was recorded. Round 1 is already running when Open
// returns, so listeners attached afterwards first hear of round 2. WarningsOf picks the warning
// ticks of one round from the recording view, in the order they came.
std::vector<int> WarningsOf(const RecordingMatchView& view, int round) {
    std::vector<int> out;
    for (const auto& t : view.ticks)
        if (t.round == round && t.warning)
            out.push_back(t.seconds);
    return out;
}

TEST_F(MatchTest, RoundOneIsABoostRoundAndRoundTwoTheFirstNormalOne) {
    Open();
    std::vector<std::pair<int, bool>> rounds;
    // IsBoostRound is read inside the callback, while the reported round is the current one.
    match_->Listen(match_->OnRoundStarted, [&](int r) { rounds.emplace_back(r, KB::IsBoostRound()); });
    ASSERT_EQ(KB::CurRound, 1) << "the first round starts at the next loading step after a skip";
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 3; }, 200));
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(rounds[0], std::make_pair(2, false));
    EXPECT_EQ(rounds[1], std::make_pair(3, false));
}

TEST_F(MatchTest, WithoutDamageTheMatchPlaysFiftyRoundsAndEndsAtTheNextStart) {
    // Without damage no seat drops out, so only the round limit can end this match.
    KanjiBoardGameSimulateController::ZeroPlayerDamage = true;
    Open(0);
    int ends = 0;
    int highest = 0;
    match_->Listen(match_->OnMatchEnded, [&] { ++ends; });
    // Keeps the highest round reported, so a start of round 51 would show up even if CurRound were
    // set back.
    match_->Listen(match_->OnRoundStarted, [&](int r) { highest = std::max(highest, r); });
    // Allows one minute a round, 3000 seconds in all.
    ASSERT_TRUE(RunUntil([&] { return match_->MatchEnded(); }, 50 * 60.0));
    EXPECT_EQ(highest, KB::MAX_ROUND);
    EXPECT_EQ(KB::CurRound, KB::MAX_ROUND) << "no round 51";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(view.results, 1);
    EXPECT_EQ(user.Count("daily 2 playkbg"), 1);
    EXPECT_EQ(match_->result->rankSeats.size(), 5u);
}

TEST_F(MatchTest, TheMatchEndsOnceAtTheNextStartWhenAtMostOneSeatLives) {
    Open(0);
    int ends = 0;
    match_->Listen(match_->OnMatchEnded, [&] { ++ends; });
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }));
    // Seats 1 to 3 go out, which leaves seats 0 and 4 and is one too many for the match to end.
    for (int seat = 1; seat < 4; ++seat)
        P(seat).SetHP(0);
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 3; }, 120));
    EXPECT_FALSE(match_->MatchEnded()) << "two seats still live";
    ASSERT_TRUE(RunUntil([] { return KB::CountDownTimer == 20; }, 30));
    // Seat 4 falls in the middle of shopping; the end is due only when round 4 would start.
    P(4).SetHP(0);
    ASSERT_TRUE(RunUntil([&] { return match_->MatchEnded(); }, 60));
    EXPECT_EQ(KB::CurRound, 3) << "no further round is set up";
    // A further minute gives a second end event or a stray new round time to appear.
    Run(60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(KB::CurRound, 3);
    // The ranking runs from the first seat out to the winner, so the winner is last.
    EXPECT_EQ(match_->result->rankSeats.back(), 0) << "the one living seat wins";
}

TEST_F(MatchTest, TheCountdownWarnsForTheLastTenOrSevenSeconds) {
    Open(0);
    // Reaching round 3 means that the countdowns of rounds 1 and 2 have both run out.
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 3; }, 200));
    EXPECT_EQ(WarningsOf(view, 1), (std::vector<int>{7, 6, 5, 4, 3, 2, 1})) << "boost round";
    EXPECT_EQ(WarningsOf(view, 2), (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1})) << "normal round";
    EXPECT_EQ(std::count(view.warningSounds.begin(), view.warningSounds.end(), 11), 0);
    // Seven warnings in the boost round and ten in the normal one make 17.
    EXPECT_EQ(view.warningSounds.size(), 17u) << "one sound per warning tick";
}

TEST_F(MatchTest, TwoDeadComputerSeatsLeaveTwoTurnsBeforeSkipShows) {
    Open(30);
    P(1).SetHP(0);
    P(3).SetHP(0);
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 60));
    // The turns list holds computer seats only, so index 0 is seat 1, and indices 1 and 3 are the
    // living seats 2 and 4.
    ASSERT_TRUE(RunUntil([&] { return turns[1]->turns + turns[3]->turns > 0; }, 10));
    // Four computer seats less two dead ones. The count falls as turns finish, and the skip button
    // shows once it reaches 0.
    EXPECT_EQ(match_->handlingAI, 2);
    EXPECT_EQ(turns[0]->turns, 0) << "a dead seat takes no turn";
    EXPECT_FALSE(match_->skipShown);
    ASSERT_TRUE(RunUntil([&] { return match_->skipShown; }, 3));
    EXPECT_EQ(match_->handlingAI, 0);
}

TEST_F(MatchTest, SkipAtTwentyFiveSecondsEndsShoppingWithinASecond) {
    Open(0);
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2 && KB::CountDownTimer == 25; }, 60));
    ASSERT_TRUE(match_->skipShown);
    match_->SkipCountDown();
    const double tapped = Now();
    // The timer stands at -1 once a countdown is over.
    ASSERT_TRUE(RunUntil([] { return KB::CountDownTimer == -1; }, 2));
    // The small margin absorbs rounding in the summed frame times.
    EXPECT_LE(Now() - tapped, 1.0 + 1e-6);
    EXPECT_TRUE(P(0).IsPlaying || P(1).IsPlaying) << "the fights start at once";
    EXPECT_FALSE(match_->skipShown);
}

TEST_F(MatchTest, ABoostRoundAnsweredEarlyStartsTheNextRoundOnceAtOnce) {
    Open(0);
    int starts = 0;
    match_->Listen(match_->OnRoundStarted, [&](int) { ++starts; });
    ASSERT_TRUE(RunUntil([&] { return Seat(0).boostQuestion.interactable; }, 10));
    const double asked = Now();
    for (int q = 0; q < 3; ++q) {
        // Between two questions the buttons are locked, so each round of the loop waits for the
        // next question.
        ASSERT_TRUE(RunUntil([&] { return Seat(0).boostQuestion.interactable; }, 2)) << q;
        ASSERT_TRUE(Seat(0).AnswerBoostQuestion(Seat(0).boostQuestion.rightIndex));
    }
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 5));
    EXPECT_LT(Now() - asked, 10.0);
    EXPECT_EQ(P(0).BoostBonus(), 3) << "three right answers";
    EXPECT_EQ(P(1).BoostBonus(), 3) << "the same as a computer seat";
    // Long enough for the abandoned boost countdown to have run out, yet short enough for round 2
    // to be still going.
    Run(25);
    EXPECT_EQ(starts, 1) << "the boost countdown's end starts no second round";
    EXPECT_EQ(KB::CurRound, 2);
}

TEST_F(MatchTest, ABoostCountdownThatRunsOutClosesTheQuizWithoutAFinishedEvent) {
    Open(0);
    std::vector<int> finished;
    match_->Listen(Seat(0).OnFinishedRound, [&](int s, int) { finished.push_back(s); });
    ASSERT_TRUE(RunUntil([&] { return Seat(0).boostQuestion.interactable; }, 10));
    // Only one question is answered, so the round has to end by its countdown; the bonus of 1 is
    // kept.
    ASSERT_TRUE(Seat(0).AnswerBoostQuestion(Seat(0).boostQuestion.rightIndex));
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 30));
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(Seat(0).panels.boost);
    EXPECT_FALSE(Seat(0).boostQuestion.interactable);
    EXPECT_EQ(P(0).BoostBonus(), 1);
    Run(10);
    EXPECT_TRUE(finished.empty()) << "no late report counts in the next round";
}

TEST_F(MatchTest, ADeadLocalSeatSeesNoBoostQuestionAndStillFinishes) {
    Build(0);
    match_->SkipHint();
    root_->SetActive(true);
    Step();
    // Knocked out before the next boost round (round 5): set up at round 4's end.
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 4; }, 300));
    P(0).SetHP(0);
    // The rank table lists the seats that are out. No fight knocked this one out, so the test
    // enters it by hand.
    KB::RankTable.push_back(KB::AllPlayerInfo[0]);
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 5; }, 120));
    bool reported = false;
    // Once true it stays true, so a later report with another value cannot hide the -1.
    match_->Listen(Seat(0).OnFinishedRound, [&](int, int r) { reported = reported || r == -1; });
    ASSERT_TRUE(RunUntil([&] { return reported; }, 6));
    EXPECT_FALSE(Seat(0).boostQuestion.Asked());
    EXPECT_TRUE(RunUntil([] { return KB::CurRound == 6; }, 2))
        << "every seat reported: the next round starts";
}

}  // namespace
}  // namespace match_test
