// The platform without a display, a sound card or fonts: it must fall back, never exit or crash.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/sdl/SdlPlatform.h"
#include "tests/platform/TempDir.h"

namespace engine {
namespace {

TEST(SdlPlatform, WindowWithoutADisplayFallsBackToOffscreen) {
    // The tests run with SDL_VIDEODRIVER=dummy: no window can be shown.
    SdlPlatform platform(PlatformOptions{320, 480, DisplayMode::Window, "test", Color{0, 0, 0, 1}});
    ASSERT_TRUE(platform.Ok());
    EXPECT_TRUE(platform.Headless());
    EXPECT_EQ(platform.ScreenSize(), (Vec2{320, 480}));
    Painter& p = platform.BeginFrame();
    EXPECT_EQ(p.TargetSize(), (Vec2{320, 480}));
    p.FillRect({0, 0, 10, 10}, Color{1, 0, 0, 1});
    platform.EndFrame();
    const auto pixels = platform.ReadPixels();
    ASSERT_EQ(pixels.size(), 320u * 480u);
    EXPECT_EQ(pixels[0], 0xFF0000u);
    EXPECT_EQ(pixels[20], 0x000000u) << "frames start cleared";
    InputEvent e;
    EXPECT_FALSE(platform.PollEvent(e)) << "no input arrives off-screen";
    platform.StartTextInput();
    platform.StopTextInput();
}

TEST(SdlPlatform, MissingFontsDrawNothingAndReportNoGlyphs) {
    testing::TempDir empty;
    ::setenv("MIRELO_FONT_DIR", empty.Path().c_str(), 1);
    LogCapture log;
    {
        SdlPlatform platform(PlatformOptions{200, 100, DisplayMode::Headless, "test", Color{0, 0, 0, 1}});
        ::unsetenv("MIRELO_FONT_DIR");
        EXPECT_FALSE(platform.GetFonts().Ok());
        EXPECT_FALSE(platform.GetFonts().HasGlyph(U'漢'));
        Painter& p = platform.BeginFrame();
        p.DrawText("漢字", {0, 0, 200, 100}, TextStyle{});
        EXPECT_EQ(p.MeasureText("漢字", TextStyle{}, 0), (Vec2{0, 0}));
        platform.EndFrame();
        for (std::uint32_t px : platform.ReadPixels())
            ASSERT_EQ(px, 0u);
    }
    EXPECT_GE(log.CountContaining("main font missing"), 1);
}

}  // namespace
}  // namespace engine
