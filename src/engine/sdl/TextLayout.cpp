/*
 * Turns styled text into positioned lines in three steps. Runs of text become one cell per code
 * point, each with its font and advance; a greedy pass over the cells then chooses where lines
 * end; the emit lambda builds each line from a range of cells and grows the block's size. Widths
 * are plain sums of glyph advances, so kerning plays no part. Advances are remembered per font
 * pointer and shared by later calls on the same object.
 */
#include "engine/sdl/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/RichText.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

// The kind steers wrapping: Ink can push a line over the limit, Space cannot and is trimmed at a
// line's end, Newline forces a break.
enum class CellKind { Ink, Space, Newline };

// One code point with all that wrapping needs. A Newline cell keeps an empty utf8 and a zero
// advance; its font only gives a blank line its height.
struct Cell {
    char32_t cp;
    std::string utf8;
    TTF_Font* font;
    Color color;
    float advance;
    CellKind kind;
};

// Opening brackets and quotes stay with the character they open, so "「日" is not split after the
// bracket.
bool NoBreakAfter(char32_t cp) {
    switch (cp) {
        case U'「':
        case U'『':
        case U'（':
        case U'(':
        case U'［':
        case U'【':
        case U'〈':
        case U'《':
        case U'“':
        case U'‘':
            return true;
        default:
            return false;
    }
}

// Rounds to whole pixels, at least 1: 17.5 gives 18 and 0.3 gives 1.
int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

}  // namespace

bool TextLayout::IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF)     // radicals, kana, CJK symbols, ideographs
           || (cp >= 0xF900 && cp <= 0xFAFF)  // compatibility ideographs
           || (cp >= 0xFF00 && cp <= 0xFFEF)  // full-width and half-width forms
           || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// LayOut asks this only when no space stands before the character; after a space a line may start
// with any of these.
bool TextLayout::NoBreakBefore(char32_t cp) {
    switch (cp) {
        case U'。':
        case U'、':
        case U'，':
        case U'．':
        case U'」':
        case U'』':
        case U'）':
        case U')':
        case U'］':
        case U'】':
        case U'〉':
        case U'》':
        case U'！':
        case U'？':
        case U'：':
        case U'；':
        case U'ー':
        case U'・':
        case U'…':
        case U'ぁ':
        case U'ぃ':
        case U'ぅ':
        case U'ぇ':
        case U'ぉ':
        case U'っ':
        case U'ゃ':
        case U'ゅ':
        case U'ょ':
        case U'ゎ':
        case U'ァ':
        case U'ィ':
        case U'ゥ':
        case U'ェ':
        case U'ォ':
        case U'ッ':
        case U'ャ':
        case U'ュ':
        case U'ョ':
        case U'ヮ':
        case U'ヵ':
        case U'ヶ':
        case U'々':
        case U'゛':
        case U'゜':
        case U'!':
        case U'?':
        case U'.':
        case U',':
        case U':':
        case U';':
        case U'”':
        case U'’':
            return true;
        default:
            return false;
    }
}

// A glyph whose metrics cannot be read is remembered with advance 0, so the font is asked once per
// code point.
float TextLayout::Advance(TTF_Font* font, char32_t cp) {
    if (!font)
        return 0;
    auto& perFont = advances_[font];
    if (auto it = perFont.find(cp); it != perFont.end())
        return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    float a = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0)
        a = static_cast<float>(advance);
    perFont.emplace(cp, a);
    return a;
}

TextBlock TextLayout::LayOut(std::string_view text, const TextStyle& style, float maxWidth) {
    const RunStyle base{style.color, style.size, style.bold, style.italic};
    std::vector<TextRun> runs;
    if (style.richText) {
        runs = ParseRichText(text, base, style.markupScale);
    } else if (!text.empty()) {
        runs.push_back(TextRun{std::string(text), style.color, style.size, style.bold, style.italic});
    }

    std::vector<Cell> cells;
    for (const TextRun& run : runs) {
        const int px = PixelSize(run.size);
        for (std::size_t i = 0; i < run.text.size();) {
            char32_t cp = NextCodepoint(run.text, i);
            // Dropping "\r" makes "\r\n" count as one line break.
            if (cp == '\r')
                continue;
            if (cp == '\t')
                cp = ' ';
            Cell cell{cp, {}, nullptr, run.color, 0, CellKind::Ink};
            if (cp == '\n') {
                cell.kind = CellKind::Newline;
                cell.font = fonts_.Get(run.bold ? FontFace::MainBold : FontFace::Main, px, run.italic);
            } else {
                // The ideographic space U+3000 counts as a space too. A no-break space stays Ink
                // and so offers no break.
                cell.kind = (cp == ' ' || cp == 0x3000) ? CellKind::Space : CellKind::Ink;
                cell.font = fonts_.Get(fonts_.FaceFor(cp, run.bold), px, run.italic);
                cell.advance = Advance(cell.font, cp);
                AppendUtf8(cell.utf8, cp);
            }
            cells.push_back(std::move(cell));
        }
    }

    // Needs i above the start of the line, so that prev belongs to the same line. The order of the
    // tests matters: a space before the character wins over the punctuation rules. In "日本。" a
    // break is allowed before "本" but not before "。"; in "ab" there is none, as neither side is
    // CJK.
    const auto canBreakBefore = [&](std::size_t i) {
        const Cell& prev = cells[i - 1];
        const Cell& cur = cells[i];
        if (cur.kind == CellKind::Space)
            return false;
        if (prev.kind == CellKind::Space)
            return true;
        if (NoBreakBefore(cur.cp) || NoBreakAfter(prev.cp))
            return false;
        return IsCjk(cur.cp) || IsCjk(prev.cp);
    };

    TTF_Font* baseFont =
        fonts_.Get(style.bold ? FontFace::MainBold : FontFace::Main, PixelSize(style.size), style.italic);
    TextBlock block;
    const auto emit = [&](std::size_t from, std::size_t to, TTF_Font* lineFont) {
        // Trailing spaces count neither in the spans nor in the width, so they do not shift
        // centred or right-aligned lines.
        std::size_t end = to;
        while (end > from && cells[end - 1].kind == CellKind::Space)
            --end;
        TextLine line;
        float maxSkip = 0;
        const auto measureFont = [&](TTF_Font* f) {
            if (!f)
                return;
            line.ascent = std::max(line.ascent, static_cast<float>(TTF_FontAscent(f)));
            maxSkip = std::max(maxSkip, static_cast<float>(TTF_FontLineSkip(f)));
        };
        float x = 0;
        for (std::size_t i = from; i < end; ++i) {
            const Cell& c = cells[i];
            if (line.spans.empty() || line.spans.back().font != c.font ||
                !(line.spans.back().color == c.color)) {
                TextSpan span;
                span.font = c.font;
                span.color = c.color;
                span.x = x;
                // Kept per span because fonts of different ascent share one line.
                span.ascent = c.font ? static_cast<float>(TTF_FontAscent(c.font)) : 0;
                line.spans.push_back(std::move(span));
                measureFont(c.font);
            }
            line.spans.back().text += c.utf8;
            line.spans.back().width += c.advance;
            x += c.advance;
        }
        // A line without ink still needs a height: it takes the font of its newline, or the base
        // font.
        if (line.spans.empty())
            measureFont(lineFont ? lineFont : baseFont);
        line.width = x;
        // The tallest font sets the line: skips of 20 and 26 with a spacing of 1.5 give 39.
        line.height = maxSkip * style.lineSpacing;
        block.size.x = std::max(block.size.x, line.width);
        block.size.y += line.height;
        block.lines.push_back(std::move(line));
    };

    const bool wrap = style.wrap && maxWidth > 0;
    constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    std::size_t start = 0, lastBreak = NONE;
    float x = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        if (c.kind == CellKind::Newline) {
            emit(start, i, c.font);
            start = i + 1;
            x = 0;
            lastBreak = NONE;
            continue;
        }
        // Recorded before the overflow test, so a break right before the current character can be
        // used at once.
        if (i > start && canBreakBefore(i))
            lastBreak = i;
        // The small slack keeps a box sized to a measured width from wrapping on rounding.
        if (wrap && c.kind != CellKind::Space && i > start && x + c.advance > maxWidth + 0.01f) {
            // Without a break point the word is cut before the current character. With advances of
            // 10 and a limit of 45, "ab cde" overflows at "d" (40 + 10); the last break is before
            // "c", so "ab" is emitted with width 20 and "c" moves to the next line.
            const std::size_t at = lastBreak != NONE ? lastBreak : i;
            emit(start, at, nullptr);
            start = at;
            x = 0;
            // The cells carried over are measured again; in the example above x restarts at 10 for
            // "c".
            for (std::size_t k = start; k < i; ++k)
                x += cells[k].advance;
            lastBreak = i > start && canBreakBefore(i) ? i : NONE;
        }
        x += c.advance;
    }
    // Text ending in a newline gets a blank last line, so "a\n" has two. Cells may be empty here,
    // as for a lone "\r", and the lines.empty() test must come before cells.back().
    if (start < cells.size() || block.lines.empty() || cells.back().kind == CellKind::Newline)
        emit(start, cells.size(), nullptr);
    // Empty text takes no room at all, not even the height of a blank line.
    if (text.empty())
        block = TextBlock{};
    return block;
}

}  // namespace engine
