// Text drawn off-screen through the real fonts: glyph coverage, fallback, wrapping, screenshots.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/Fonts.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/TextLayout.h"
#include "tests/platform/TempDir.h"

namespace engine {
namespace {

// Renders text off-screen with the installed fonts and judges the result by its pixels, and also
// checks text measuring, line breaking, saved screenshots and the parsing of a size option. Render
// draws one text on a white 540x300 frame and returns a copy of its pixels; InkPixels,
// DifferingPixels and InkBox then reduce such copies to numbers that can be compared. The checks
// use thresholds and ratios instead of exact images, so small changes in glyph shapes do not break
// them. The layout and option tests need no platform object.
const char* const JAPANESE = "日本語の漢字";
const char* const VIETNAMESE = "Tiếng Việt: đường, quốc";

// Holds its own copy of the pixels, so frames rendered one after another can be compared. The
// height is not stored: the helpers take it to be 300.
struct Frame {
    std::vector<std::uint32_t> pixels;
    int width;
};

// Draws one text in black on white into the top-left 540x200 box and returns the frame.
Frame Render(SdlPlatform& platform, const std::string& text, TextStyle style = {}) {
    Painter& painter = platform.BeginFrame();
    // White must cover the whole frame, because the helpers count whatever is not exactly white as
    // ink.
    painter.FillRect({0, 0, 540, 300}, Color{1, 1, 1, 1});
    painter.DrawText(text, {10, 10, 520, 200}, style);
    platform.EndFrame();
    return {platform.ReadPixels(), 540};
}

// Counts soft glyph edges as well as solid strokes. The range is half-open, so the defaults cover
// the full frame.
int InkPixels(const Frame& f, int x0 = 0, int y0 = 0, int x1 = 540, int y1 = 300) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (f.pixels[static_cast<std::size_t>(y) * f.width + x] != 0xFFFFFF)
                ++n;
    return n;
}

int DifferingPixels(const Frame& a, const Frame& b) {
    int n = 0;
    // Both frames must have the same size: the length of the first one alone bounds the loop.
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

class TextRender : public ::testing::Test {
protected:
    // The size must agree with the 540 and 300 written into Render, InkPixels and InkBox.
    SdlPlatform platform{PlatformOptions{540, 300, DisplayMode::Headless, "test", {}}};
};

TEST_F(TextRender, FontsCoverJapaneseAndVietnamese) {
    Fonts& fonts = platform.GetFonts();
    ASSERT_TRUE(fonts.Ok()) << "Noto Sans CJK must be installed";
    for (const char* text : {JAPANESE, VIETNAMESE, "ひらがな カタカナ ăâêôơưđ ẮẰẲẴẶ ỨỪỬỮỰ"}) {
        char32_t missing = 0;
        // On failure the missing code point is printed as a number in hex, since a character
        // without a glyph may not be readable in the message.
        EXPECT_TRUE(fonts.HasGlyphs(text, &missing))
            << text << ": no glyph for U+" << std::hex << static_cast<std::uint32_t>(missing);
    }
    EXPECT_FALSE(fonts.HasGlyph(0x10FFFD)) << "a private-use code point has no glyph";
}

TEST_F(TextRender, JapaneseAndVietnameseTextIsDrawnAndDistinct) {
    ASSERT_TRUE(platform.Ok());
    const Frame blank = Render(platform, "");
    const Frame japanese = Render(platform, JAPANESE);
    const Frame vietnamese = Render(platform, VIETNAMESE);
    // The empty text sets the baseline: with no ink here, the ink counted below can only come from
    // glyphs.
    EXPECT_EQ(InkPixels(blank), 0);
    EXPECT_GT(InkPixels(japanese), 300) << "the kanji left no ink";
    EXPECT_GT(InkPixels(vietnamese), 300) << "the Vietnamese line left no ink";
    EXPECT_GT(DifferingPixels(japanese, vietnamese), 300);

    // Diacritics stack above and below the letters: "Việt" must differ from "Viet" in the picture.
    const Frame plain = Render(platform, "Tieng Viet: duong, quoc");
    EXPECT_GT(DifferingPixels(plain, vietnamese), 50) << "the diacritics were not drawn";
}

TEST_F(TextRender, MissingGlyphsComeFromTheFallbackFace) {
    Fonts& fonts = platform.GetFonts();
    // Noto Sans CJK has no Georgian; DejaVu Sans does.
    const char32_t georgian = U'ა';
    EXPECT_EQ(fonts.FaceFor(georgian, false), FontFace::Fallback);
    EXPECT_EQ(fonts.FaceFor(U'漢', false), FontFace::Main);
    EXPECT_TRUE(fonts.HasGlyph(georgian));
    // Finding the face is not enough; the drawing path must pick it too, so the glyph is also
    // rendered.
    const Frame shown = Render(platform, "ა");
    EXPECT_GT(InkPixels(shown), 20) << "a glyph from the fallback face was not drawn";
}

TEST_F(TextRender, WrappingKeepsLinesInsideTheBox) {
    Painter& painter = platform.GetPainter();
    const TextStyle style;
    struct Case {
        const char* name;
        const char* text;
        float width;
    } cases[] = {
        {"kanji with no spaces", "日本語の漢字を毎日勉強します日本語の漢字を毎日勉強します", 200},
        {"latin words", "the quick brown fox jumps over the lazy dog again", 200},
        {"vietnamese", "Tôi đang học tiếng Nhật mỗi ngày ở trường", 220},
        {"one long word", "supercalifragilisticexpialidocious", 150},
    };
    for (const auto& c : cases) {
        // A width of 0 means no limit, which gives the size of the text on a single line.
        const Vec2 oneLine = painter.MeasureText(c.text, style, 0);
        const Vec2 wrapped = painter.MeasureText(c.text, style, c.width);
        // Guards the case itself: text that already fits would pass the width check below without
        // any wrapping.
        EXPECT_GT(oneLine.x, c.width) << c.name << ": the case must need wrapping";
        EXPECT_LE(wrapped.x, c.width) << c.name;
        EXPECT_GE(wrapped.y, 2 * oneLine.y) << c.name << ": expected several lines";
    }
    // A box exactly as wide as the measured text must not wrap it.
    const Vec2 size = painter.MeasureText("Tiếng Việt", style, 0);
    // The measured width is fed back as the limit. If layout were stricter than measuring, the
    // last word would move down and the height would grow.
    EXPECT_EQ(painter.MeasureText("Tiếng Việt", style, size.x).y, size.y);
}

// The bounding box of the non-white pixels of a frame.
RectPx InkBox(const Frame& f) {
    // The starting values lie outside the frame on the far side, so the first ink pixel replaces
    // all four. A frame without ink keeps them and gives a negative size, so callers must pass a
    // frame with text.
    int x0 = f.width, y0 = 300, x1 = -1, y1 = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.pixels[static_cast<std::size_t>(y) * f.width + x] != 0xFFFFFF) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // Both ends are inclusive, hence the + 1: a single ink pixel gives a box of 1x1.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

TEST_F(TextRender, AlignmentPlacesTextInTheBox) {
    // The box is x 10..530, y 10..210.
    struct Case {
        HAlign h;
        VAlign v;
        const char* where;
        // The centre of the box is 270,110, so the middle case allows 40 pixels to either side and
        // 30 up or down.
        float minX, maxX, minY, maxY;  // bounds the ink's centre must fall in
    } cases[] = {
        {HAlign::Left, VAlign::Top, "top left", 10, 120, 10, 60},
        {HAlign::Center, VAlign::Middle, "centre", 230, 310, 80, 140},
        {HAlign::Right, VAlign::Bottom, "bottom right", 420, 530, 160, 210},
    };
    for (const auto& c : cases) {
        TextStyle style;
        style.halign = c.h;
        style.valign = c.v;
        const RectPx ink = InkBox(Render(platform, "Việt 漢字", style));
        const float cx = ink.x + ink.w / 2, cy = ink.y + ink.h / 2;
        EXPECT_TRUE(cx >= c.minX && cx <= c.maxX && cy >= c.minY && cy <= c.maxY)
            << c.where << ": ink centred at " << cx << "," << cy;
    }
}

TEST_F(TextRender, StylesChangeTheGlyphs) {
    const Frame regular = Render(platform, "漢字 Việt");
    const Frame bold = Render(platform, "<b>漢字 Việt</b>");
    const Frame italic = Render(platform, "<i>漢字 Việt</i>");
    const Frame big = Render(platform, "<size=72>漢字 Việt</size>");
    // Integer arithmetic for at least a tenth more ink: 1000 regular pixels require more than 1100
    // bold ones.
    EXPECT_GT(InkPixels(bold), InkPixels(regular) * 11 / 10) << "bold draws heavier strokes";
    EXPECT_GT(DifferingPixels(regular, italic), 200) << "italic slants";
    EXPECT_GT(InkBox(big).h, InkBox(regular).h * 1.6f) << "<size=72> is twice the 36 px default";

    TextStyle plain;
    plain.richText = false;
    const Frame literal = Render(platform, "<b>漢字</b>", plain);
    // Shown literally, the tags add seven characters to two kanji, enough to more than double the
    // ink's width.
    EXPECT_GT(InkBox(literal).w, InkBox(Render(platform, "漢字")).w * 2)
        << "tags show as text without rich text";

    Painter& painter = platform.GetPainter();
    TextStyle doubled;
    doubled.lineSpacing = 2;
    // Line spacing scales the height of the whole block, so two lines at spacing 2 are as high as
    // four at spacing 1.
    EXPECT_FLOAT_EQ(painter.MeasureText("a\nb", doubled, 0).y,
                    2 * painter.MeasureText("a\nb", TextStyle{}, 0).y);
}

TEST(TextLayoutRules, CjkBreaksAvoidClosingPunctuation) {
    Fonts fonts;
    ASSERT_TRUE(fonts.Ok());
    TextLayout layout(fonts);
    TextStyle style;
    style.size = 20;
    // Width for about four kanji: "。" must never open a line.
    const float kanji = layout.LayOut("漢", style, 0).size.x;
    // Room for 4.5 kanji means four fit and the fifth character, the full stop, would open the
    // second line if breaks went by width alone.
    const TextBlock block = layout.LayOut("漢字漢字。漢字漢字漢字。", style, kanji * 4.5f);
    ASSERT_GT(block.lines.size(), 1u);
    for (const TextLine& line : block.lines) {
        ASSERT_FALSE(line.spans.empty());
        // Searching backwards from position 0 can only match at the very start, so the result is 0
        // exactly when the line begins with the full stop.
        EXPECT_NE(line.spans.front().text.rfind("。", 0), 0u) << "a line starts with 。";
    }
    // Spaces at a wrap are not counted in the line's width (right alignment stays flush).
    const TextBlock words = layout.LayOut("aaaa bbbb", style, layout.LayOut("aaaa b", style, 0).size.x);
    // The limit fits "aaaa b" but not the second word whole, so the break falls at the space.
    ASSERT_EQ(words.lines.size(), 2u);
    EXPECT_EQ(words.lines[0].width, layout.LayOut("aaaa", style, 0).size.x);
}

TEST_F(TextRender, RichTextColoursTheTaggedWords) {
    const Frame f = Render(platform, "<color=#FF0000>赤</color><color=blue>青</color>");
    int red = 0, blue = 0;
    for (std::uint32_t p : f.pixels) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Only nearly pure colour counts. An edge pixel halfway between red and white, about
        // 255,128,128, belongs to neither total.
        red += r > 200 && g < 60 && b < 60;
        blue += b > 200 && r < 60 && g < 60;
    }
    EXPECT_GT(red, 30);
    EXPECT_GT(blue, 30);
}

TEST_F(TextRender, ScreenshotIsAnOpaquePngOfTheFrame) {
    TextStyle style;
    style.size = 40;
    Render(platform, std::string(JAPANESE) + "\n" + VIETNAMESE, style);
    const testing::TempDir dir;
    const auto path = dir / "text-render.png";
    ASSERT_TRUE(platform.SaveScreenshot(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // The loaded picture may have another pixel layout; converting it fixes 32 bits per pixel with
    // alpha on top, which the loop below depends on. The result is a new surface, so the loaded
    // one is freed separately.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->w, 540);
    EXPECT_EQ(rgb->h, 300);
    int dark = 0, translucent = 0;
    const auto* px = static_cast<const std::uint32_t*>(rgb->pixels);
    // Walks the rows as one run, which needs them stored without gaps: 540 pixels of 4 bytes each.
    for (int i = 0; i < rgb->w * rgb->h; ++i) {
        dark += (px[i] & 0xFF) < 128;
        translucent += (px[i] >> 24) != 0xFF;
    }
    SDL_FreeSurface(rgb);
    EXPECT_GT(dark, 500) << "the saved picture has no text";
    EXPECT_EQ(translucent, 0) << "text edges must not leave alpha in the picture";
    EXPECT_FALSE(platform.SaveScreenshot("/nonexistent-dir/shot.png")) << "a failed save reports failure";
}

TEST(PlatformOptionsParsing, SizeFlag) {
    struct Case {
        const char* text;
        // A capital X is accepted. "10x10" and "99999x960" are well formed but refused, so the
        // parser also limits the range of the sizes.
        bool ok;
        int w, h;
    } cases[] = {
        {"540x960", true, 540, 960},  {"1080X1920", true, 1080, 1920}, {"540", false, 0, 0},
        {"x960", false, 0, 0},        {"540x", false, 0, 0},           {"10x10", false, 0, 0},
        {"540x960junk", false, 0, 0}, {"-540x960", false, 0, 0},       {"99999x960", false, 0, 0},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(SdlPlatform::ParseSize(c.text, w, h), c.ok) << c.text;
        // The sizes are compared only after success; what a refused text leaves in w and h is not
        // laid down here.
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

}  // namespace
}  // namespace engine
