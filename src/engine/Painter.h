#pragma once
// The drawing and platform seam of the engine. The scene layer (objects, components, UI controls)
// computes pixel rectangles and calls a Painter; the SDL backend implements it for a window and
// for an off-screen surface. Nothing above this file knows SDL.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;  // each 0..1
    bool operator==(const Color&) const = default;
    static Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

// Pixels, origin at the top left of the target, y downwards.
struct RectPx {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// A decoded picture (a resource or a downloaded image). Created by the backend's resource layer;
// the scene layer only holds and passes it on.
class Sprite {
public:
    virtual ~Sprite() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual const std::string& Name() const = 0;
};

// A decoded sound clip, created by the audio layer.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    virtual double Length() const = 0;  // seconds
    virtual const std::string& Name() const = 0;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct TextStyle {
    float size = 36;  // pixels (the scene layer has already scaled canvas units)
    Color color{0, 0, 0, 1};
    bool bold = false;
    bool italic = false;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;        // wrap at the box width; false: one line per "\n", overflowing
    bool richText = true;    // interpret <color>, <size>, <b>, <i>
    float lineSpacing = 1.0f;
    float markupScale = 1.0f;  // pixels per unit of <size=N> (the canvas scale the size was given in)
};

// Widths of the four edges of a rectangle.
struct Edges {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Edges&) const = default;
    bool Empty() const { return left <= 0 && right <= 0 && top <= 0 && bottom <= 0; }
};

struct ImageStyle {
    Color tint{1, 1, 1, 1};
    float fillAmount = 1.0f;  // 0..1, the part of the picture drawn (progress bars, radial timers)
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;
    // Nine-slice: edges of the picture (its own pixels) that keep their size, drawn `sliceScale`
    // target pixels per picture pixel, while the middle stretches. Empty: the picture stretches
    // whole. A sliced picture ignores fillAmount and preserveAspect.
    Edges slice;
    float sliceScale = 1.0f;
};

// One piece of a nine-slice drawing: a part of the picture and where it lands.
struct SlicePiece {
    RectPx src, dst;  // src in picture pixels
};
// The pieces of a picture of `pictureSize` sliced at `border` and drawn into `dst`; pieces of zero
// size are left out. The border keeps its size times `scale`; where the destination is smaller than
// two borders, both shrink by the same factor so that they meet and never overlap.
std::vector<SlicePiece> NineSlice(Vec2 pictureSize, const Edges& border, const RectPx& dst, float scale);

class Painter {
public:
    virtual ~Painter() = default;
    virtual Vec2 TargetSize() const = 0;  // pixels

    virtual void FillRect(const RectPx& rect, Color color) = 0;
    virtual void DrawSprite(const Sprite& sprite, const RectPx& rect, const ImageStyle& style) = 0;
    // Draws UTF-8 text, laid out in the box. Glyphs missing from the main font come from the
    // fallback fonts.
    virtual void DrawText(const std::string& text, const RectPx& box, const TextStyle& style) = 0;
    // Size the text takes when laid out at most maxWidth wide (maxWidth <= 0: no wrapping).
    virtual Vec2 MeasureText(const std::string& text, const TextStyle& style, float maxWidth) = 0;
    // A polyline through the points (pixels); loop joins the last point to the first.
    virtual void DrawLines(const std::vector<Vec2>& points, float width, Color color, bool loop) = 0;
    // A ribbon through the points (pixels) whose width and colour change from point to point and
    // blend along each segment: trails that thin and fade towards their tail. The three lists have
    // one entry per point (extra entries are ignored). This default draws each segment as a line of
    // its first point's width and colour; a backend that can blend per vertex overrides it.
    virtual void DrawRibbon(const std::vector<Vec2>& points, const std::vector<float>& widths,
                            const std::vector<Color>& colors) {
        const std::size_t n = std::min({points.size(), widths.size(), colors.size()});
        for (std::size_t i = 0; i + 1 < n; ++i)
            DrawLines({points[i], points[i + 1]}, widths[i], colors[i], false);
    }
    // Clipping for masked scroll views; nested clips intersect.
    virtual void PushClip(const RectPx& rect) = 0;
    virtual void PopClip() = 0;
};

// What the platform reports each frame, in pixels of the target.
struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, Wheel, TextInput, KeyDown, Quit };
    Kind kind = Kind::PointerMove;
    float x = 0, y = 0;   // pointer position; for Wheel, x/y are the scroll amounts
    std::string text;     // TextInput: UTF-8 text typed (kana and Vietnamese through the IME)
    int key = 0;          // KeyDown: one of the Key values below
};

namespace Key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Delete = 127;
inline constexpr int Left = 1001;
inline constexpr int Right = 1002;
inline constexpr int Home = 1003;
inline constexpr int End = 1004;
}  // namespace Key

// The window (or the off-screen target in headless mode) and its event source.
class Platform {
public:
    virtual ~Platform() = default;
    virtual bool PollEvent(InputEvent& event) = 0;
    virtual Painter& BeginFrame() = 0;  // clears the target
    virtual void EndFrame() = 0;        // presents (a window) or keeps the pixels (headless)
    // Writes the last drawn frame as a PNG. Must be called after drawing and before the next
    // BeginFrame; returns false with a logged reason on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual Vec2 ScreenSize() const = 0;
    virtual RectPx SafeArea() const = 0;
    virtual void StartTextInput() = 0;
    virtual void StopTextInput() = 0;
};

}  // namespace engine
