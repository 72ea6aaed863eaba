// A fight on the opened match screen (trails in flight, floating damage) and the local seat's
// result panel, drawn headless by the real renderer in both languages on a 9:16 phone window and a
// 3:4 tablet window, saved under <build>/screenshots/match/ for a look; the checks read the texts
// drawn.
#include <string>

#include "screens/match/FightPlayback.h"
#include "screens/match/MatchEffects.h"
#include "tests/match/MatchBoardFixture.h"
#include "tests/support/ScreenShot.h"

namespace match_test {
namespace {

class MatchFxScreenshot : public MatchShotTest {};

TEST_P(MatchFxScreenshot, AFightWithTrailsAndFloatingDamageThenTheResult) {
    ASSERT_TRUE(OpenOnRenderer());
    ASSERT_TRUE(RunToShopping());
    P(0).SetLevel(5);
    P(0).SetGold(25);
    for (const char* k : {"一", "心", "同", "体", "会"})
        Own(0, k, true);
    Own(0, "休", false);
    // Every other seat may be the opponent: each gets a board.
    const char* others[4][3] = {
        {"話", "時", "海"}, {"今", "木", "森"}, {"水", "池", "火"}, {"日", "男", "思"}};
    for (int seat = 1; seat < 5; ++seat)
        for (const char* k : others[seat - 1])
            Own(seat, k, true);
    for (int seat = 0; seat < 5; ++seat)
        Seat(seat).rows.CalculateTeamAttributes(NeedUpdate::Yes);
    Step(8);
    ASSERT_TRUE(RunUntil([&] { return match_->skipShown; }, 10));
    match_->SkipCountDown();
    auto* effects = root_->GetComponent<MatchEffects>();
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] {
            return effects->Playback(0).ActiveTrails().size() >= 2 &&
                   !effects->Playback(0).ActiveTexts().empty();
        },
        40));
    Step(3);
    bool saved = false;
    std::string texts = testsupport::SaveShot(*platform, *engine_, "match", "fight-" + ShotSuffix(), &saved);
    EXPECT_TRUE(saved);
    EXPECT_NE(texts.find("一"), std::string::npos);
    EXPECT_NE(texts.find("\n-"), std::string::npos) << "a floating damage is drawn";

    ASSERT_TRUE(RunUntil([&] { return Seat(0).panels.waveResult; }, 60));
    Step(2);
    texts = testsupport::SaveShot(*platform, *engine_, "match", "result-" + ShotSuffix(), &saved);
    EXPECT_TRUE(saved);
    EXPECT_NE(texts.find(Seat(0).lastWaveResult.calculateText), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shots, MatchFxScreenshot, ShotCases(), ShotCaseName);

}  // namespace
}  // namespace match_test
