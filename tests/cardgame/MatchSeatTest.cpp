// One seat's round flow: experience at a new round, the fight start of a dead seat and of a seat
// whose team is being changed.

#include <optional>

#include "engine/Log.h"
#include "tests/cardgame/MatchFixture.h"

namespace match_test {
namespace {

// Calls InitNewRound and StartNewRound on single seats and checks experience, fights and the
// report that ends a seat's round. A fight is computed into replayCommands, played back while
// IsPlaying is set, and closed by OnFinishedRound, where -1 stands for no fight. The opponent has
// to be set before StartNewRound, and a ModifyingTeamScope on the seat holds the fight back. Tests
// that must keep the round loop away use Build and activate the root themselves, so that they work
// inside the loading wait.
TEST_F(MatchTest, ANewRoundGivesOneExperienceAndLevelsUpAtTheTableValue) {
    struct Case {
        int level, exp;
        int levelAfter, expAfter;
        bool levelEvent;
    };
    // The first row is one point short at level 9, so the new point lifts it to 10 and clears the
    // experience. At level 10 no point is added, but a full bar is still reset and raises the
    // event although the level stays.
    const Case cases[] = {
        {9, KB::LEVEL_EXP[9] - 1, 10, 0, true},
        {10, 0, 10, 0, false},
        {10, KB::LEVEL_EXP[10], 10, 0, true},  // bought up to the table value: reset, level kept
        {3, 0, 3, 1, false},
        {0, 0, 1, 0, true},
    };
    Open(0);
    int levelEvents = 0;
    match_->Listen(Seat(2).OnUpdateLevel, [&](int) { ++levelEvents; });
    for (const Case& c : cases) {
        // Cleared before the setters run, so an event raised by SetLevel itself would be counted
        // as well.
        levelEvents = 0;
        P(2).SetLevel(c.level);
        P(2).SetExp(c.exp);
        Seat(2).InitNewRound(3, false);
        EXPECT_EQ(P(2).Level(), c.levelAfter) << "from level " << c.level << " exp " << c.exp;
        EXPECT_EQ(P(2).Exp(), c.expAfter) << "from level " << c.level << " exp " << c.exp;
        EXPECT_EQ(levelEvents, c.levelEvent ? 1 : 0) << "from level " << c.level << " exp " << c.exp;
    }
}

TEST_F(MatchTest, ADeadSeatReportsNoFightAndComputesNothing) {
    Open(0);
    // Stays empty until a report comes, which tells no report apart from a report of -1.
    std::optional<int> reported;
    match_->Listen(Seat(2).OnFinishedRound, [&](int, int r) { reported = r; });
    Own(2, "日", true);
    P(2).SetHP(0);
    // With a valid opponent set, only the seat's death can explain the missing fight.
    Seat(2).opponentIndex = 3;
    Seat(2).StartNewRound();
    // Checked without a step in between: the report has to come from inside StartNewRound.
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(*reported, -1);
    EXPECT_TRUE(Seat(2).replayCommands.empty());
    EXPECT_FALSE(P(2).IsPlaying);
    EXPECT_TRUE(KB::LearntKanjiList.empty());
}

TEST_F(MatchTest, AFightWaitsForATeamChangeAndUsesTheCardsAsTheyThenStand) {
    Open(0);
    Seat(1).opponentIndex = 2;
    // Held by pointer so that the test can end the change at a chosen moment with reset.
    auto change = std::make_unique<KanjiBoardGameSimulateController::ModifyingTeamScope>(Seat(1));
    Seat(1).StartNewRound();
    Step(10);
    EXPECT_TRUE(Seat(1).replayCommands.empty()) << "no fight while the change runs";
    EXPECT_FALSE(P(1).IsPlaying);
    Own(1, "日", true);  // the change puts a card on the board
    change.reset();
    Step();
    ASSERT_FALSE(Seat(1).replayCommands.empty()) << "computed in the first frame after the change";
    EXPECT_TRUE(P(1).IsPlaying);
    // A last command of "0 0" would mean no damage, as if the card added during the change had
    // been missed.
    EXPECT_NE(Seat(1).replayCommands.back(), "0 0") << "the new board card deals damage to the empty board";
}

TEST_F(MatchTest, AFightStopsWaitingForATeamChangeAfterFiveSeconds) {
    Build(0);  // the loading panel's 5 s keep the round loop away from the seat
    root_->SetActive(true);
    Step();
    engine::LogCapture log;
    Seat(1).opponentIndex = 2;
    // Lives to the end of the test, so only the time limit can let the fight go.
    KanjiBoardGameSimulateController::ModifyingTeamScope change(Seat(1));
    Seat(1).StartNewRound();
    Run(4.9);
    EXPECT_TRUE(Seat(1).replayCommands.empty());
    // Brings the wait to 5.1 s, just past the limit; the check before it stood at 4.9 s.
    Run(0.2);
    EXPECT_FALSE(Seat(1).replayCommands.empty()) << "the fight starts with the cards as they stand";
    bool logged = false;
    for (const std::string& line : log.Lines())
        logged = logged || line.find("team change still running after 5 s") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(MatchTest, ALivingSeatWithoutAnOpponentStillEndsItsRound) {
    Open(0);
    std::optional<int> reported;
    match_->Listen(Seat(2).OnFinishedRound, [&](int, int r) { reported = r; });
    Seat(2).opponentIndex = -1;
    Seat(2).StartNewRound();
    ASSERT_TRUE(reported.has_value()) << "else the round loop would wait for this seat for ever";
    EXPECT_EQ(*reported, -1);
    EXPECT_FALSE(P(2).IsPlaying);
}

TEST_F(MatchTest, APlaybackLeavesTheRealCardsForFightsComputedLater) {
    Build(0);  // during the loading wait: no round loop around the seats
    root_->SetActive(true);
    Step();
    const KanjiCardRef mine = Own(1, "日", true);
    const KanjiCardRef his = Own(2, "木", true);
    // The attributes are computed first, so that the hit points noted below are those a fight
    // would start from.
    Seat(1).rows.CalculateTeamAttributes(NeedUpdate::No);
    Seat(2).rows.CalculateTeamAttributes(NeedUpdate::No);
    const float myHP = mine->HP, hisHP = his->HP;
    Seat(2).opponentIndex = 1;
    Seat(2).StartNewRound();  // seat 2's playback hits its copy of seat 1's card
    Seat(1).opponentIndex = 2;
    // Holds seat 1 back while seat 2's playback runs. The 4.8 s below lie after the first hits and
    // before the 5 s limit.
    KanjiBoardGameSimulateController::ModifyingTeamScope change(Seat(1));
    Seat(1).StartNewRound();
    Run(4.8);  // the first hits land at 3.75 s; seat 1 still waits for its change
    EXPECT_TRUE(Seat(1).replayCommands.empty());
    EXPECT_EQ(mine->HP, myHP);
    EXPECT_EQ(his->HP, hisHP);
}

TEST_F(MatchTest, ALostFightIsReportedWithTheSeatAlreadyOut) {
    Build(0);
    root_->SetActive(true);
    Step();
    Own(2, "木", true);
    Seat(2).rows.CalculateTeamAttributes(NeedUpdate::No);
    // With one hit point and no card on the board, the seat cannot survive a hit from 木.
    P(1).SetHP(1);
    bool outWhenReported = false;
    // The rank table is read inside the event. A look after the fight would pass even if the seat
    // were entered too late.
    match_->Listen(Seat(1).OnFinishedRound, [&](int, int r) {
        outWhenReported =
            r == 2 && std::count(KB::RankTable.begin(), KB::RankTable.end(), KB::AllPlayerInfo[1]) == 1;
    });
    Seat(1).opponentIndex = 2;
    Seat(1).StartNewRound();
    ASSERT_TRUE(RunUntil([&] { return !P(1).IsPlaying; }, 10));
    EXPECT_EQ(P(1).HP(), 0);
    EXPECT_TRUE(outWhenReported)
        << "the round loop, which may end the match on this report, sees the seat out";
}

}  // namespace
}  // namespace match_test
