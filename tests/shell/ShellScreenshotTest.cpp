// The overlays drawn headless by the real renderer, in both languages and at both portrait sizes.
// Each picture is saved under <build>/screenshots/shell/ for a look; the checks read its pixels
// and the texts that were drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/UI.h"
#include "engine/sdl/SdlPlatform.h"
#include "localization/LanguageManager.h"
#include "shell/ConfirmationController.h"
#include "shell/WatchAdsConfirmationController.h"
#include "tests/support/TextRecorder.h"

namespace {

using shelltest::ShellApp;

using testsupport::TextRecorder;

// Each value picks one overlay to open in the switch below and one row of expected texts in
// Cases().
enum class View { YesNoWithPrice, ConfirmCancel, CloseOnly, WatchAds, Loading };

struct ShotCase {
    std::string name;
    View view;
    Languages language;
    int width, height;
    std::vector<std::string> texts;  // drawn somewhere in the picture
};

class OverlayScreenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(OverlayScreenshot, DrawsTheOverlayWithItsTexts) {
    const ShotCase& c = GetParam();
    // Declared before the app so that it is destroyed after it, because the engine keeps a pointer
    // to this platform's painter for measuring text.
    engine::SdlPlatform platform(
        engine::PlatformOptions{c.width, c.height, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    engine::EngineSettings settings;
    settings.screenSize = {static_cast<float>(c.width), static_cast<float>(c.height)};
    ShellApp app(settings);
    app.engine.SetMeasurePainter(&platform.GetPainter());
    // Set after the app is built, whose constructor calls GameManager::Reset(), and before the
    // screen that carries the overlays is loaded.
    GameManager::GameLanguage = c.language;
    app.Switch(ScreenName::KanjiList);
    // A light screen under the overlay, so the dimming shows.
    engine::Object* screen = app.engine.Scenes().GetSceneAt(0)->GetRoot(0);
    screen->AddComponent<engine::Image>()->color = engine::Color{0.93f, 0.95f, 0.98f, 1};

    switch (c.view) {
        case View::YesNoWithPrice:
            GameManager::IsFinishTutorial = false;
            GameManager::ShowPriceConfirmation(LanguageManager::GetText("kanjilist.unlock.confirm"), 5);
            break;
        case View::ConfirmCancel:
            GameManager::IsFinishTutorial = true;
            // The 2 gives a Confirm and Cancel pair and the 3 in the next case a single Close
            // button, as the expected texts in Cases() show.
            GameManager::ShowConfirmation(LanguageManager::GetText("kanjilist.confirmation.reset"), 2);
            break;
        case View::CloseOnly:
            GameManager::IsFinishTutorial = true;
            GameManager::ShowConfirmation(LanguageManager::GetText("share.error.internet"), 3);
            break;
        case View::WatchAds: {
            std::string message = LanguageManager::GetText("share.watchads.unlock");
            // The placeholder is three characters long. If a translation lacks it, find returns
            // npos and replace throws, so the test fails.
            message.replace(message.find("{0}"), 3, "日");
            GameManager::ShowWatchAdsConfirmation(message);
            break;
        }
        case View::Loading:
            LoadingAnimationController::Instance()->StartAnimation(true);
            break;
    }
    app.Step(12);  // the hidden panels' labels are translated on their first frame

    // The recorder wraps the painter of the current frame, so it has to be used between BeginFrame
    // and EndFrame. The texts it gathered stay readable afterwards.
    TextRecorder painter(platform.BeginFrame());
    app.engine.Draw(painter);
    platform.EndFrame();
    const std::filesystem::path dir =
        std::filesystem::path(MIRELO_SHARE_DIR).parent_path() / "screenshots" / "shell";
    std::filesystem::create_directories(dir);
    // The picture is saved before the checks on texts and pixels, so a failing case can still be
    // looked at.
    EXPECT_TRUE(platform.SaveScreenshot((dir / (c.name + ".png")).string()));

    for (const std::string& text : c.texts)
        EXPECT_NE(painter.texts.find(text), std::string::npos) << "\"" << text << "\" in:\n" << painter.texts;
    const std::vector<std::uint32_t> pixels = platform.ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.width) * c.height);
    // Pixels are stored row by row from the top, so a point is found at y * width + x. The cast
    // keeps the product from being computed in int.
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * c.width + x]; };
    // The sum of three 8-bit channels, from 0 to 765. The limits below are written as 3 * the
    // average channel value.
    const auto brightness = [](std::uint32_t p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF); };
    // The light screen alone would give about 237 + 242 + 250 = 729, far above the limit of 420,
    // so a missing dimming is noticed.
    EXPECT_LT(brightness(at(4, c.height - 4)), 3u * 140) << "the screen under the overlay is dimmed";
    if (c.view != View::Loading) {
        // Inside the card, left of every text.
        const std::uint32_t card = at(c.width / 10, c.height / 2);
        EXPECT_GT(brightness(card), 3u * 230) << "the dialog's card is drawn above the dimming";
    }
}

// Builds 2 widths * 5 views * 2 languages = 20 cases. The loading overlay has empty text lists, so
// only its dimming is checked.
std::vector<ShotCase> Cases() {
    struct Texts {
        View view;
        const char* name;
        std::vector<std::string> vi, en;
    };
    const Texts views[] = {
        {View::YesNoWithPrice,
         "YesNoPrice",
         {"Đồng ý", "Không", "5", "Dùng vàng"},
         {"Agree", "No", "5", "Use Gold"}},
        {View::ConfirmCancel, "ConfirmCancel", {"Xác nhận", "Hủy bỏ"}, {"Confirm", "Cancel"}},
        {View::CloseOnly, "CloseOnly", {"Đóng"}, {"Close"}},
        {View::WatchAds, "WatchAds", {"Mở khóa Kanji", "日", "Đóng"}, {"Unlock Kanji", "日", "Close"}},
        {View::Loading, "Loading", {}, {}},
    };
    std::vector<ShotCase> out;
    for (int width : {540, 1080})
        for (const Texts& v : views) {
            // The width becomes part of the name, as in WatchAds_en_1080, because the name serves
            // both as the test's name and as the picture's file name, and must be unique for each.
            // GoogleTest allows only letters, digits and underscores in it.
            const std::string size = "_" + std::to_string(width);
            out.push_back({std::string(v.name) + "_vi" + size, v.view, Languages::Vietnamese, width,
                           width * 16 / 9, v.vi});
            // Multiplying before dividing keeps the height exact in integers: 540 * 16 / 9 = 960
            // and 1080 * 16 / 9 = 1920.
            out.push_back({std::string(v.name) + "_en" + size, v.view, Languages::English, width,
                           width * 16 / 9, v.en});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayScreenshot, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

TEST(DialogLayout, ALongMessageGrowsTheCardInsteadOfRunningUnderTheButtons) {
    engine::SdlPlatform platform(
        engine::PlatformOptions{540, 960, engine::DisplayMode::Headless, "shot", {}});
    engine::EngineSettings settings;
    settings.screenSize = {540, 960};
    ShellApp app(settings);
    // Real font measurements are needed here, since the card's height follows from how the message
    // wraps.
    app.engine.SetMeasurePainter(&platform.GetPainter());
    GameManager::GameLanguage = Languages::Vietnamese;
    GameManager::IsFinishTutorial = true;
    app.Switch(ScreenName::Settings);
    auto* dialog = app.One<ConfirmationController>();
    // One() returns null for none and for several alike, so this also rules out a second dialog.
    ASSERT_NE(dialog, nullptr);

    GameManager::ShowConfirmation("?", 2);
    app.Step(2);
    // The height for a one-character message is the base that the long message has to exceed.
    const float shortHeight = dialog->panelConfirmation->Size().y;
    GameManager::ShowConfirmation(LanguageManager::GetText("setting.confirmation.setlevel.upgraded"), 2);
    // The layout needs frames to take in the new text, so sizes read right after ShowConfirmation
    // could still be those of the short one.
    app.Step(2);
    const engine::Object* message = dialog->textMessage->GetObject();
    const engine::Object* buttons = dialog->panelConfirmation->Find("Buttons");
    EXPECT_GT(dialog->panelConfirmation->Size().y, shortHeight);
    // World coordinates are y-up, so the lower edge of the text is its min.y and the upper edge of
    // the buttons their max.y.
    EXPECT_GE(message->WorldRect().min.y, buttons->WorldRect().max.y) << "the text ends above the buttons";
    // One unit of slack for rounding between the laid-out height and the preferred one.
    EXPECT_GE(message->Size().y, dialog->textMessage->PreferredHeight() - 1) << "the whole text fits";
    EXPECT_LE(dialog->panelConfirmation->WorldRect().max.y, app.engine.CanvasSize().y) << "still on screen";
}

}  // namespace
