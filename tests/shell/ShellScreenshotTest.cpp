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

namespace {

using shelltest::ShellApp;

// Records the texts drawn, delegating every call to the real painter.
class TextRecorder : public engine::Painter {
public:
    explicit TextRecorder(engine::Painter& inner) : inner_(inner) {}
    engine::Vec2 TargetSize() const override { return inner_.TargetSize(); }
    void FillRect(const engine::RectPx& r, engine::Color c) override { inner_.FillRect(r, c); }
    void DrawSprite(const engine::Sprite& s, const engine::RectPx& r, const engine::ImageStyle& st) override {
        inner_.DrawSprite(s, r, st);
    }
    void DrawText(const std::string& t, const engine::RectPx& r, const engine::TextStyle& st) override {
        texts += t + "\n";
        inner_.DrawText(t, r, st);
    }
    engine::Vec2 MeasureText(const std::string& t, const engine::TextStyle& st, float w) override {
        return inner_.MeasureText(t, st, w);
    }
    void DrawLines(const std::vector<engine::Vec2>& p, float w, engine::Color c, bool loop) override {
        inner_.DrawLines(p, w, c, loop);
    }
    void PushClip(const engine::RectPx& r) override { inner_.PushClip(r); }
    void PopClip() override { inner_.PopClip(); }
    std::string texts;

private:
    engine::Painter& inner_;
};

enum class View { YesNoWithPrice, ConfirmCancel, CloseOnly, WatchAds, Loading };

struct ShotCase {
    const char* name;
    View view;
    Languages language;
    int width, height;
    std::vector<std::string> texts;  // drawn somewhere in the picture
};

class OverlayScreenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(OverlayScreenshot, DrawsTheOverlayWithItsTexts) {
    const ShotCase& c = GetParam();
    engine::SdlPlatform platform(engine::PlatformOptions{c.width, c.height, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    engine::EngineSettings settings;
    settings.screenSize = {static_cast<float>(c.width), static_cast<float>(c.height)};
    ShellApp app(settings);
    app.engine.SetMeasurePainter(&platform.GetPainter());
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
            GameManager::ShowConfirmation(LanguageManager::GetText("kanjilist.confirmation.reset"), 2);
            break;
        case View::CloseOnly:
            GameManager::IsFinishTutorial = true;
            GameManager::ShowConfirmation(LanguageManager::GetText("share.error.internet"), 3);
            break;
        case View::WatchAds: {
            std::string message = LanguageManager::GetText("share.watchads.unlock");
            message.replace(message.find("{0}"), 3, "日");
            GameManager::ShowWatchAdsConfirmation(message);
            break;
        }
        case View::Loading:
            LoadingAnimationController::Instance()->StartAnimation(true);
            break;
    }
    app.Step(12);  // the hidden panels' labels are translated on their first frame

    TextRecorder painter(platform.BeginFrame());
    app.engine.Draw(painter);
    platform.EndFrame();
    const std::filesystem::path dir = std::filesystem::path(MIRELO_SHARE_DIR).parent_path() / "screenshots" / "shell";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform.SaveScreenshot((dir / (std::string(c.name) + ".png")).string()));

    for (const std::string& text : c.texts)
        EXPECT_NE(painter.texts.find(text), std::string::npos) << "\"" << text << "\" in:\n" << painter.texts;
    const std::vector<std::uint32_t> pixels = platform.ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.width) * c.height);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * c.width + x]; };
    const auto brightness = [](std::uint32_t p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF); };
    EXPECT_LT(brightness(at(4, c.height - 4)), 3u * 140) << "the screen under the overlay is dimmed";
    if (c.view != View::Loading) {
        // Inside the card, left of every text.
        const std::uint32_t card = at(c.width / 10, c.height / 2);
        EXPECT_GT(brightness(card), 3u * 230) << "the dialog's card is drawn above the dimming";
    }
}

std::vector<ShotCase> Cases() {
    std::vector<ShotCase> out;
    const struct {
        const char* tag;
        int w, h;
    } sizes[] = {{"540", 540, 960}, {"1080", 1080, 1920}};
    for (const auto& s : sizes) {
        const std::string n = s.tag;
        out.push_back({nullptr, View::YesNoWithPrice, Languages::Vietnamese, s.w, s.h, {"Đồng ý", "Không", "5", "Dùng vàng"}});
        out.push_back({nullptr, View::YesNoWithPrice, Languages::English, s.w, s.h, {"Agree", "No", "5", "Use Gold"}});
        out.push_back({nullptr, View::ConfirmCancel, Languages::Vietnamese, s.w, s.h, {"Xác nhận", "Hủy bỏ"}});
        out.push_back({nullptr, View::ConfirmCancel, Languages::English, s.w, s.h, {"Confirm", "Cancel"}});
        out.push_back({nullptr, View::CloseOnly, Languages::Vietnamese, s.w, s.h, {"Đóng"}});
        out.push_back({nullptr, View::CloseOnly, Languages::English, s.w, s.h, {"Close"}});
        out.push_back({nullptr, View::WatchAds, Languages::Vietnamese, s.w, s.h, {"Mở khóa Kanji", "日", "Đóng"}});
        out.push_back({nullptr, View::WatchAds, Languages::English, s.w, s.h, {"Unlock Kanji", "日", "Close"}});
        out.push_back({nullptr, View::Loading, Languages::Vietnamese, s.w, s.h, {}});
        out.push_back({nullptr, View::Loading, Languages::English, s.w, s.h, {}});
    }
    static std::vector<std::string> names;
    names.clear();
    for (const ShotCase& c : out) {
        const char* view[] = {"YesNoPrice", "ConfirmCancel", "CloseOnly", "WatchAds", "Loading"};
        names.push_back(std::string(view[static_cast<int>(c.view)]) +
                        (c.language == Languages::Vietnamese ? "_vi_" : "_en_") + std::to_string(c.width));
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].name = names[i].c_str();
    return out;
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayScreenshot, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

}  // namespace
