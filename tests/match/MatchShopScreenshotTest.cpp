// The match screen while shopping with the shop open, drawn headless by the real renderer in both
// languages on a 9:16 phone window and a 3:4 tablet window, saved under <build>/screenshots/match/.
#include <string>
#include <tuple>

#include "core/GameManager.h"
#include "engine/Files.h"
#include "engine/sdl/SdlPlatform.h"
#include "tests/match/MatchBoardFixture.h"
#include "tests/support/ScreenShot.h"

namespace match_test {
namespace {

struct Window {
    const char* name;
    int width, height;
};

class MatchShopScreenshot : public MatchBoardTest,
                            public ::testing::WithParamInterface<std::tuple<Languages, Window>> {};

TEST_P(MatchShopScreenshot, ShoppingWithTheShopOpen) {
    const auto [language, window] = GetParam();
    engine::Files::SetShareDir(MIRELO_SHARE_DIR);
    engine::SdlPlatform platform(
        engine::PlatformOptions{window.width, window.height, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    GameManager::GameLanguage = language;
    OpenScreen({static_cast<float>(window.width), static_cast<float>(window.height)});
    engine_->SetMeasurePainter(&platform.GetPainter());
    ASSERT_TRUE(RunToShopping());
    P(0).SetLevel(4);
    P(0).SetGold(12);
    Own(0, "休", true);
    Own(0, "体", true);
    Own(0, "今", false);
    Own(0, "会", false);
    Seat(0).rows.CalculateTeamAttributes(NeedUpdate::Yes);
    Seat(0).rows.CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
    Shop(0).ReRenderShoppingPanel();
    Step(8);
    ASSERT_TRUE(Find("panelShopping")->ActiveInHierarchy());

    bool saved = false;
    const std::string lang = language == Languages::English ? "en" : "vi";
    const std::string texts =
        testsupport::SaveShot(platform, *engine_, "match", "shop-open-" + lang + "-" + window.name, &saved);
    EXPECT_TRUE(saved);
    for (const auto& label : Shop(0).offerLabels) {
        EXPECT_NE(texts.find(label.card->Kanji()), std::string::npos)
            << label.card->Kanji() << " is on offer";
        EXPECT_NE(texts.find(label.price), std::string::npos) << label.price;
    }
    EXPECT_NE(texts.find("休"), std::string::npos) << "the board is drawn under the shop";
}

INSTANTIATE_TEST_SUITE_P(Shots, MatchShopScreenshot,
                         ::testing::Combine(::testing::Values(Languages::Vietnamese, Languages::English),
                                            ::testing::Values(Window{"540x960", 540, 960},
                                                              Window{"768x1024", 768, 1024})),
                         [](const auto& info) {
                             const Languages language = std::get<0>(info.param);
                             return std::string(language == Languages::English ? "English" : "Vietnamese") +
                                    "_" + (std::get<1>(info.param).width == 540 ? "Phone" : "Tablet");
                         });

}  // namespace
}  // namespace match_test
