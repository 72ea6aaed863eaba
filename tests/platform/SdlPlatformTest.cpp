// The platform without a display, a sound card or fonts: it must fall back, never exit or crash.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/sdl/SdlPlatform.h"
#include "tests/platform/TempDir.h"

namespace engine {
namespace {

// Checks that the platform still starts, draws and answers calls when a display or the fonts are
// absent, and that SDL events come out of PollEvent as the engine's own input events. Each test
// builds its own SdlPlatform, while SDL's event queue and the process environment are shared
// between them, so tests drain the queue before use and restore the environment after it. Drawing
// is checked by reading the finished frame back.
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
    // Pixel 20 is in the top row, to the right of the 10-pixel red square, so it shows the colour
    // the frame was cleared to.
    EXPECT_EQ(pixels[20], 0x000000u) << "frames start cleared";
    InputEvent e;
    EXPECT_FALSE(platform.PollEvent(e)) << "no input arrives off-screen";
    platform.StartTextInput();
    platform.StopTextInput();
}

TEST(SdlPlatform, SdlEventsBecomeInputEvents) {
    SdlPlatform platform(PlatformOptions{320, 480, DisplayMode::Headless, "test", Color{0, 0, 0, 1}});
    InputEvent drained;
    // Events left over from start-up would shift the comparison below, which matches events
    // strictly by position.
    while (platform.PollEvent(drained)) {
    }
    // The event is passed by value and SDL copies it into its queue, so e can be changed and
    // pushed again at once. SDL_PushEvent returns 1 when the event was queued.
    const auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    e.button.button = SDL_BUTTON_RIGHT;  // only the left button is the pointer
    push(e);
    // SDL_Event is a union, so it is cleared before another member is filled; otherwise bytes of
    // the previous event would show through.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 40;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 31;
    e.button.y = 41;
    push(e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "ベト");
    push(e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_BACKSPACE;
    push(e);
    e.key.keysym.sym = SDLK_F5;  // no meaning to the app: dropped
    push(e);
    e.key.keysym.sym = SDLK_RETURN;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    push(e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    push(e);

    using K = InputEvent::Kind;
    // Ten events are pushed and eight are expected: the right button and F5 leave no entry. A
    // wheel step arrives in y, here -2, with x at 0.
    struct Expected {
        K kind;
        float x, y;
        std::string text;
        int key;
    } expected[] = {
        {K::PointerDown, 10, 20, "", 0},
        {K::PointerMove, 30, 40, "", 0},
        {K::PointerUp, 31, 41, "", 0},
        {K::TextInput, 0, 0, "ベト", 0},
        {K::KeyDown, 0, 0, "", Key::Backspace},
        {K::KeyDown, 0, 0, "", Key::Enter},
        {K::Wheel, 0, -2, "", 0},
        {K::Quit, 0, 0, "", 0},
    };
    for (const auto& want : expected) {
        InputEvent got;
        ASSERT_TRUE(platform.PollEvent(got)) << "missing event of kind " << static_cast<int>(want.kind);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.key, want.key);
    }
    InputEvent extra;
    // An empty queue here shows that the dropped events were not merely delivered late.
    EXPECT_FALSE(platform.PollEvent(extra));
}

TEST(SdlPlatform, MissingFontsDrawNothingAndReportNoGlyphs) {
    testing::TempDir empty;
    ::setenv("MIRELO_FONT_DIR", empty.Path().c_str(), 1);
    // The capture starts before the platform is built so that it also holds messages logged during
    // construction.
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
