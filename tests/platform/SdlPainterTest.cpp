// Pixels drawn by the painter on the off-screen target: blending, clipping, sprite fills, lines.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlSprite.h"

namespace engine {
namespace {

// Draws frames on a headless 200x200 target through the platform's painter and checks single
// pixels, or, in the last test, the painter's cache counts. A frame runs in a fixed order: Begin
// starts it and paints it white, the test issues its draw calls, and End finishes it and copies
// the target into the fixture's pixel vector. At reads that copy, so a probe sees the frame
// captured by the latest End and means nothing before the first one. Colours are compared as
// 0xRRGGBB with no alpha bits, so white reads 0xFFFFFF.
constexpr int W = 200, H = 200;
const Color WHITE{1, 1, 1, 1};

class PainterTest : public ::testing::Test {
protected:
    Painter& Begin() {
        Painter& p = platform.BeginFrame();
        // The blending checks rely on this opaque white base: a half-transparent fill only gives a
        // known result over a known colour.
        p.FillRect({0, 0, W, H}, WHITE);
        return p;
    }
    void End() {
        platform.EndFrame();
        pixels = platform.ReadPixels();
        // At indexes without a bounds check, so it relies on exactly W * H pixels being read back.
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(W * H));
    }
    // Rows follow one another from the top: At(150, 50) reads index 50 * 200 + 150 = 10150.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * W + x]; }
    int CountNot(std::uint32_t colour, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(x, y) != colour;
        return n;
    }
    // A solid sprite of one ARGB colour.
    static std::shared_ptr<SdlSprite> Solid(int w, int h, std::uint32_t argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // A null rectangle fills the whole surface. ARGB8888 keeps alpha in the top byte, so
        // 0xFFFF0000 is opaque red.
        SDL_FillRect(s, nullptr, argb);
        return SdlSprite::FromSurface(s, "solid");
    }

    SdlPlatform platform{PlatformOptions{W, H, DisplayMode::Headless, "test", {}}};
    std::vector<std::uint32_t> pixels;
};

TEST_F(PainterTest, FillRectBlendsByAlpha) {
    Painter& p = Begin();
    // Over white, green and blue become 0 * 0.5 + 255 * 0.5 = 127.5 while red stays 255; the
    // tolerance of 2 below absorbs rounding.
    p.FillRect({0, 0, 100, 100}, Color{1, 0, 0, 0.5f});
    p.FillRect({100, 0, 100, 100}, Color{0, 0, 1, 1});
    p.FillRect({0, 100, 100, 100}, Color{0, 0, 0, 0});
    End();
    const std::uint32_t half = At(50, 50);
    // Shift binds tighter than &, so this is (half >> 16) & 0xFF, the red byte.
    EXPECT_EQ(half >> 16 & 0xFF, 255u);
    EXPECT_NEAR(static_cast<int>(half >> 8 & 0xFF), 128, 2) << "half-transparent red over white is pink";
    EXPECT_EQ(At(150, 50), 0x0000FFu);
    EXPECT_EQ(At(50, 150), 0xFFFFFFu) << "a fully transparent fill leaves the background";
}

TEST_F(PainterTest, ClipsNestIntersectAndUnwind) {
    Painter& p = Begin();
    p.PushClip({0, 0, 100, 100});
    p.PushClip({50, 50, 100, 100});  // intersects to 50..100
    // The fill covers the whole target, so the clip alone decides what turns black. The point
    // 120,120 lies inside the second rectangle as pushed but outside the first, so it stays white
    // only if the two were intersected and not replaced.
    p.FillRect({0, 0, W, H}, Color{0, 0, 0, 1});
    p.PopClip();
    // This and the next fill show that one pop brings back the outer clip, neither keeping the
    // inner one nor dropping both.
    p.FillRect({0, 0, 20, 20}, Color{0, 1, 0, 1});      // inside the outer clip
    p.FillRect({150, 150, 20, 20}, Color{0, 1, 0, 1});  // outside it: not drawn
    p.PopClip();
    p.PopClip();  // unbalanced pop is harmless
    p.FillRect({180, 0, 20, 20}, Color{0, 0, 1, 1});
    End();
    EXPECT_EQ(At(75, 75), 0x000000u);
    EXPECT_EQ(At(25, 75), 0xFFFFFFu) << "outside the inner clip";
    EXPECT_EQ(At(120, 120), 0xFFFFFFu) << "outside the outer clip";
    EXPECT_EQ(At(10, 10), 0x00FF00u);
    EXPECT_EQ(At(160, 160), 0xFFFFFFu);
    EXPECT_EQ(At(190, 10), 0x0000FFu) << "after the last pop nothing is clipped";
}

TEST_F(PainterTest, SpriteFillsTintAndAspect) {
    // The picture is twice as wide as it is high, which the aspect case needs: fitted into 100x100
    // it becomes 100x50, covering y 25 to 75, so the probes at y 10 and 90 must stay white.
    auto red = Solid(40, 20, 0xFFFF0000);
    struct Case {
        const char* name;
        // The brace lists give, in order, the tint, the filled fraction, the fill method, the
        // keep-aspect flag, the slice borders and the slice scale. A vertical fill of 0.25 covers
        // y 75 to 100, so 50,90 is drawn and 50,60 is not.
        ImageStyle style;
        // probes inside the 0,0..100,100 destination: expected drawn (red-ish) or background
        std::vector<std::pair<Vec2, bool>> probes;
    } cases[] = {
        {"full", {}, {{{5, 5}, true}, {{95, 95}, true}}},
        {"horizontal half",
         {{1, 1, 1, 1}, 0.5f, FillMethod::Horizontal, false, {}, 1},
         {{{25, 50}, true}, {{75, 50}, false}}},
        {"vertical quarter fills from the bottom",
         {{1, 1, 1, 1}, 0.25f, FillMethod::Vertical, false, {}, 1},
         {{{50, 90}, true}, {{50, 60}, false}, {{50, 10}, false}}},
        {"radial quarter from twelve o'clock clockwise",
         {{1, 1, 1, 1}, 0.25f, FillMethod::Radial360, false, {}, 1},
         {{{75, 25}, true}, {{95, 5}, true}, {{25, 25}, false}, {{75, 75}, false}, {{25, 75}, false}}},
        {"radial three quarters",
         {{1, 1, 1, 1}, 0.75f, FillMethod::Radial360, false, {}, 1},
         {{{75, 25}, true}, {{75, 75}, true}, {{25, 75}, true}, {{25, 25}, false}}},
        {"preserve aspect letterboxes",
         {{1, 1, 1, 1}, 1, FillMethod::Horizontal, true, {}, 1},
         {{{50, 50}, true}, {{50, 10}, false}, {{50, 90}, false}}},
        {"empty fill draws nothing",
         {{1, 1, 1, 1}, 0, FillMethod::Horizontal, false, {}, 1},
         {{{50, 50}, false}}},
    };
    for (const auto& c : cases) {
        Painter& p = Begin();
        p.DrawSprite(*red, {0, 0, 100, 100}, c.style);
        End();
        for (const auto& [at, drawn] : c.probes) {
            const std::uint32_t px = At(static_cast<int>(at.x), static_cast<int>(at.y));
            // Only exact red counts as drawn, so a blended edge pixel would count as background;
            // the probes keep clear of the fill's edges.
            EXPECT_EQ(px == 0xFF0000u, drawn)
                << c.name << " at " << at.x << "," << at.y << " = " << std::hex << px;
        }
    }
    // Tint multiplies, alpha blends.
    auto white = Solid(10, 10, 0xFFFFFFFF);
    Painter& p = Begin();
    // White times the tint gives the tint itself, so this square is pure green. The next one is
    // black at half alpha over white, about 128 in each channel.
    p.DrawSprite(*white, {0, 0, 50, 50}, {{0, 1, 0, 1}, 1, FillMethod::Horizontal, false, {}, 1});
    p.DrawSprite(*white, {50, 0, 50, 50}, {{0, 0, 0, 0.5f}, 1, FillMethod::Horizontal, false, {}, 1});
    End();
    EXPECT_EQ(At(25, 25), 0x00FF00u);
    EXPECT_NEAR(static_cast<int>(At(75, 25) & 0xFF), 128, 2);
}

TEST_F(PainterTest, SlicedSpriteKeepsItsCornersUnscaled) {
    // A 9x9 picture: red 3x3 corners, green elsewhere; border 3, drawn two pixels per picture pixel.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 9, 9, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF00FF00);
    // Offsets 0 and 6 put the four 3x3 corners at pixels 0..2 and 6..8 of the picture.
    for (int cx : {0, 6})
        for (int cy : {0, 6}) {
            SDL_Rect corner{cx, cy, 3, 3};
            SDL_FillRect(s, &corner, 0xFFFF0000);
        }
    auto picture = SdlSprite::FromSurface(s, "corners");
    ImageStyle style;
    style.slice = {3, 3, 3, 3};
    // A border of 3 at scale 2 makes 6-pixel corners: the top left one covers x and y 10..15, so
    // 14,14 is red and 18,11 green. Plain stretching would widen the picture 20 times, make the
    // corner 60 pixels wide and turn 18,11 red.
    style.sliceScale = 2;
    Painter& p = Begin();
    p.DrawSprite(*picture, {10, 10, 180, 60}, style);
    End();
    const std::uint32_t red = 0xFF0000, green = 0x00FF00;
    struct Probe {
        int x, y;
        std::uint32_t want;
        const char* what;
    } probes[] = {
        {11, 11, red, "top left corner"},      {14, 14, red, "top left corner, 6 pixels wide"},
        {18, 11, green, "beside the corner"},  {11, 18, green, "below the corner"},
        {188, 68, red, "bottom right corner"}, {184, 64, red, "bottom right corner, 6 pixels tall"},
        {100, 40, green, "the middle"},        {180, 68, green, "the bottom edge left of the corner"},
        {5, 5, 0xFFFFFF, "outside the box"},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(At(probe.x, probe.y), probe.want) << probe.what << " at " << probe.x << "," << probe.y;
}

TEST_F(PainterTest, LinesHaveWidthAndLoopsClose) {
    Painter& p = Begin();
    // The width is centred on the path: 6 pixels around y 20 reach 3 to each side, so row 22 is
    // black and row 26 is white.
    p.DrawLines({{20, 20}, {180, 20}, {180, 180}}, 6, Color{0, 0, 0, 1}, false);
    End();
    EXPECT_EQ(At(100, 20), 0u);
    EXPECT_EQ(At(100, 22), 0u) << "a 6 px line covers 2 px beside its centre";
    EXPECT_EQ(At(100, 26), 0xFFFFFFu);
    EXPECT_EQ(At(180, 100), 0u);
    EXPECT_EQ(At(100, 100), 0xFFFFFFu) << "an open polyline does not join its ends";

    Painter& q = Begin();
    // The closing segment runs from 180,180 back to 20,20 and passes through 100,100, the same
    // point that had to stay white for the open line.
    q.DrawLines({{20, 20}, {180, 20}, {180, 180}}, 6, Color{0, 0, 0, 1}, true);
    End();
    EXPECT_EQ(At(100, 100), 0u) << "a loop joins the last point to the first";
}

TEST_F(PainterTest, CachesStayBounded) {
    Painter& p = Begin();
    for (std::size_t i = 0; i < SdlPainter::MAX_SPRITE_TEXTURES + 50; ++i) {
        auto sprite = Solid(2, 2, 0xFF00FF00);  // freed at once: its texture must not pile up
        p.DrawSprite(*sprite, {0, 0, 2, 2}, {});
    }
    TextStyle style;
    style.size = 12;
    // The number makes each label a different text, so none can reuse an earlier one's texture and
    // the count is pushed 100 past the limit.
    for (std::size_t i = 0; i < SdlPainter::MAX_TEXT_TEXTURES + 100; ++i)
        p.DrawText("label " + std::to_string(i), {0, 0, 200, 50}, style);
    End();
    // The counts are kept in a local copy, so the last check still sees the first frame's numbers
    // after the empty frame below.
    const auto counts = platform.GetPainter().Counts();
    EXPECT_LE(counts.textTextures, SdlPainter::MAX_TEXT_TEXTURES);
    EXPECT_LE(counts.layouts, SdlPainter::MAX_LAYOUTS);
    EXPECT_LE(counts.spriteTextures, SdlPainter::MAX_SPRITE_TEXTURES);
    EXPECT_LE(counts.textureBytes, SdlPainter::MAX_TEXTURE_BYTES);

    platform.BeginFrame();
    platform.EndFrame();
    EXPECT_EQ(platform.GetPainter().Counts().spriteTextures, 0u)
        << "textures of freed sprites go at the next frame";
    // Without this the upper limits above would also hold for a painter that cached no text at
    // all.
    EXPECT_GT(counts.textTextures, 0u);
}

}  // namespace
}  // namespace engine
