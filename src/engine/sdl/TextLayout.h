#pragma once
// Lays UTF-8 (rich) text out in lines of font spans: font fallback per code point, word wrap at
// spaces and between any two CJK characters (never before closing punctuation or small kana),
// alignment offsets left to the painter. Main thread only, like the fonts it measures with.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Fonts.h"
#include "engine/Painter.h"

namespace engine {

// A stretch of one line drawn with one font and one colour.
struct TextSpan {
    std::string text;
    TTF_Font* font = nullptr;
    Color color;
    float x = 0;  // from the line's left edge
    float width = 0;
    float ascent = 0;  // of the font
};

struct TextLine {
    std::vector<TextSpan> spans;
    float width = 0;
    float height = 0;  // line advance (line spacing applied)
    float ascent = 0;  // largest font ascent on the line
};

struct TextBlock {
    std::vector<TextLine> lines;
    Vec2 size;  // widest line, sum of line heights
};

class TextLayout {
public:
    explicit TextLayout(Fonts& fonts) : fonts_(fonts) {}

    // maxWidth <= 0 or style.wrap false: break only at "\n".
    TextBlock LayOut(std::string_view text, const TextStyle& style, float maxWidth);

    // Characters between which a line may break with no space (kana, kanji, full-width forms).
    static bool IsCjk(char32_t cp);
    // Characters that must not start a line (closing brackets, "。", "、", small kana, "ー", ...).
    static bool NoBreakBefore(char32_t cp);

private:
    float Advance(TTF_Font* font, char32_t cp);

    Fonts& fonts_;
    std::unordered_map<TTF_Font*, std::unordered_map<char32_t, float>> advances_;
};

}  // namespace engine
