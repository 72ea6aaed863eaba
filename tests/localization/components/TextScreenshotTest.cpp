// Draws one screen of long texts in both languages off-screen, keeps the picture for a look, and
// checks that every label put ink on the screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "engine/sdl/SdlPlatform.h"
#include "localization/LanguageManager.h"

TEST(TextScreenshot, LongTextsOfBothLanguagesAreDrawn) {
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    engine::SdlPlatform platform({kWidth, kHeight, engine::DisplayMode::Headless, "texts", {0, 0, 0, 1}});
    ASSERT_TRUE(platform.Ok());
    engine::Engine engine;
    // Engine and platform use the same size, so layout positions can be compared with pixel rows
    // below.
    engine.SetScreenSize({kWidth, kHeight});
    engine::Scene* scene = engine.Scenes().CreateScene("texts");
    engine::Object* root = scene->CreateRoot("Canvas");
    auto* background = root->CreateChild("Background")->AddComponent<engine::Image>();
    background->Rect().SetAnchors({0, 0}, {1, 1});
    // The same colour, as 0x22222A, is what the ink count treats as empty; the two must be changed
    // together.
    background->color = engine::Color::FromBytes(0x22, 0x22, 0x2A);

    struct Line {
        Languages language;
        const char* key;
    } lines[] = {
        {Languages::Vietnamese, "kanjiboard.intro.extrayoji"},
        {Languages::Vietnamese, "helper.answer.earngold"},
        {Languages::English, "kanjiboard.intro.goldicon"},
        {Languages::English, "kanjilist.learn.hinhthanh4.1.2"},
    };
    constexpr int kLines = 4;
    for (int i = 0; i < kLines; ++i) {
        // The language is set before the lookup because GetText returns a finished text. That lets
        // labels of both languages stand on one screen, and resetting the language after the loop
        // does not change them.
        GameManager::GameLanguage = lines[i].language;
        auto* label = root->CreateChild(lines[i].key)->AddComponent<engine::Text>();
        label->text = LanguageManager::GetText(lines[i].key);
        label->color = engine::Color{1, 1, 1, 1};
        label->fontSize = 34;
        // Four bands from the top, 40 units of margin at the sides.
        const float top = 1.0f - static_cast<float>(i) / kLines;
        label->Rect().SetAnchors({0, top - 1.0f / kLines}, {1, top}, {40, 20}, {-40, -20});
    }
    GameManager::GameLanguage = Languages::English;

    engine::Painter& painter = platform.BeginFrame();
    engine.Step(1.0f / 30, painter);
    platform.EndFrame();
    // The picture is saved before the ink check, so it exists when a label turns out to be
    // missing.
    const std::string path = ::testing::TempDir() + "localization_texts.png";
    EXPECT_TRUE(platform.SaveScreenshot(path)) << path;

    const std::vector<std::uint32_t> pixels = platform.ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
    for (int i = 0; i < kLines; ++i) {
        int ink = 0;
        // Band i covers 240 rows: rows 0 to 239 for the first label, 240 to 479 for the second.
        // The mask drops the top byte, so only the colour is compared.
        for (int y = i * kHeight / kLines; y < (i + 1) * kHeight / kLines; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((pixels[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFF) != 0x22222A)
                    ++ink;
        // A band has 540 x 240 = 129600 pixels, so 2000 is about 1.5 percent: more than a few
        // stray pixels, less than a long text draws.
        EXPECT_GT(ink, 2000) << lines[i].key << " drew (almost) nothing; picture: " << path;
    }
}
