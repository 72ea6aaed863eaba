// A fight on the match screen (trails in flight, floating damage, the spell band) and the local
// seat's result panel, drawn off-screen by the real renderer in both languages at 540x960 and on a
// 3:4 screen, saved under <build>/screenshots/match/ for a look; the checks read the texts drawn.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/GameManager.h"
#include "engine/Files.h"
#include "engine/sdl/SdlPlatform.h"
#include "tests/match/MatchEffectsFixture.h"
#include "tests/support/ScreenShot.h"

namespace match_test {
namespace {

using Lines = std::vector<std::string>;

struct Shape {
    int width, height;
    const char* name;
};

class MatchFxScreenshot : public EffectsTest,
                          public ::testing::WithParamInterface<std::tuple<Languages, Shape>> {
protected:
    std::string Name(const std::string& what) const {
        const auto [language, shape] = GetParam();
        return what + "-" + (language == Languages::English ? "en" : "vi") + "-" + shape.name;
    }
};

TEST_P(MatchFxScreenshot, AFightWithTrailsAndFloatingDamageThenTheResult) {
    const auto [language, shape] = GetParam();
    engine::Files::SetShareDir(MIRELO_SHARE_DIR);
    engine::SdlPlatform platform(
        engine::PlatformOptions{shape.width, shape.height, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    GameManager::GameLanguage = language;
    beforeAttach = [this] { P(1).Name = "<b>Kaito</b>"; };
    OpenScreen();
    engine_->SetMeasurePainter(&platform.GetPainter());
    engine_->SetScreenSize({static_cast<float>(shape.width), static_cast<float>(shape.height)});
    Run(4.5);
    for (const char* k : {"一", "心", "同", "体", "会"})
        Shown(0, k);
    for (const char* k : {"話", "時", "休", "今", "海"})
        Shown(1, k);
    P(0).SetLevel(4);
    P(0).SetGold(25);
    const Lines commands{"202$0%3$1%3$#;;;;00",
                         "1",
                         "0;0",
                         "00 0 7.5 1;01 1 4 0;02 2 6 0;10 3 5 0;11 4 3 0;",
                         "03 3 2 0;04 4 4 0;12 0 6 1;",
                         "2",
                         "0;0",
                         "00 1 3 0;",
                         "3 0"};
    Seat(0).PlayNewRound(commands, 1);
    Run(4.6);
    bool saved = false;
    std::string texts = testsupport::SaveShot(platform, *engine_, "match", Name("fight"), &saved);
    EXPECT_TRUE(saved);
    EXPECT_GE(effects->Playback(0).ActiveTrails().size(), 3u);
    EXPECT_NE(texts.find("-8"), std::string::npos) << "the critical 7.5 floats as -8";
    EXPECT_NE(texts.find("<\u2060b>Kaito"), std::string::npos) << "the opponent's badge, escaped";

    ASSERT_TRUE(RunUntil([&] { return Seat(0).panels.waveResult; }, 10));
    Step(2);
    texts = testsupport::SaveShot(platform, *engine_, "match", Name("result"), &saved);
    EXPECT_TRUE(saved);
    EXPECT_NE(texts.find("-3HP    +9$"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, MatchFxScreenshot,
    ::testing::Combine(::testing::Values(Languages::Vietnamese, Languages::English),
                       ::testing::Values(Shape{540, 960, "540x960"}, Shape{720, 960, "3x4"})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == Languages::English ? "English" : "Vietnamese") + "_" +
               (std::get<1>(info.param).width == 540 ? "Tall" : "ThreeByFour");
    });

}  // namespace
}  // namespace match_test
