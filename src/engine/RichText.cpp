/*
 * Splits text with bold, italic, color and size tags into runs of uniform style. ParseRichText
 * scans the markup once, collecting plain characters in a pending string; ParseTag judges what
 * stands between angle brackets, and an accepted tag first flushes the pending text under the old
 * style, then changes the open-tag state. Anything not accepted as a tag stays in the text as
 * typed. StripRichText reuses the same scan, so both agree on what counts as a tag.
 */
#include "engine/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    // Packed as 0xRRGGBBAA, so opaque colours end in FF.
    std::uint32_t rgba;
};

// The size is written out, so adding a name means raising 24 as well.
constexpr std::array<NamedColor, 24> NAMED_COLORS{{
    {"white", 0xFFFFFFFF},   {"black", 0x000000FF},    {"red", 0xFF0000FF},       {"green", 0x008000FF},
    {"blue", 0x0000FFFF},    {"yellow", 0xFFFF00FF},   {"orange", 0xFFA500FF},    {"grey", 0x808080FF},
    {"gray", 0x808080FF},    {"purple", 0x800080FF},   {"cyan", 0x00FFFFFF},      {"aqua", 0x00FFFFFF},
    {"magenta", 0xFF00FFFF}, {"fuchsia", 0xFF00FFFF},  {"brown", 0xA52A2AFF},     {"lime", 0x00FF00FF},
    {"maroon", 0x800000FF},  {"navy", 0x000080FF},     {"olive", 0x808000FF},     {"silver", 0xC0C0C0FF},
    {"teal", 0x008080FF},    {"darkblue", 0x0000A0FF}, {"lightblue", 0xADD8E6FF}, {"pink", 0xFFC0CBFF},
}};

char Lower(char c) {
    // tolower is undefined for negative values, which bytes of non-ASCII text are where char is
    // signed.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The narrowing casts keep the low 8 bits of each shift: 0xFFA500FF gives 255, 165, 0, 255.
Color FromRgba(std::uint32_t v) {
    return Color::FromBytes(static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v));
}

std::string_view Unquote(std::string_view v) {
    // Removes one matching pair only. The length check keeps a lone quote from counting as both
    // its own start and end.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseNumber(std::string_view v) {
    float out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole text must be a finite number above 0: "12px", "0", "-3" and an empty string are
    // all refused.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out) || out <= 0)
        return std::nullopt;
    return out;
}

// One recognised tag.
struct Tag {
    enum class Kind { Bold, Italic, Color, Size, EndBold, EndItalic, EndColor, EndSize };
    Kind kind;
    Color color;
    // For Size tags only: a percentage when relative is set, otherwise a size still to be
    // multiplied by sizeScale.
    float size = 0;
    bool relative = false;
};

// The body must match in full apart from letter case, so "b " with a trailing space is no tag.
// Returning nullopt, also for a bad colour or size value, makes the caller show the tag as text.
std::optional<Tag> ParseTag(std::string_view body) {
    using K = Tag::Kind;
    if (EqualsNoCase(body, "b"))
        return Tag{K::Bold, {}, 0, false};
    if (EqualsNoCase(body, "i"))
        return Tag{K::Italic, {}, 0, false};
    if (EqualsNoCase(body, "/b"))
        return Tag{K::EndBold, {}, 0, false};
    if (EqualsNoCase(body, "/i"))
        return Tag{K::EndItalic, {}, 0, false};
    if (EqualsNoCase(body, "/color"))
        return Tag{K::EndColor, {}, 0, false};
    if (EqualsNoCase(body, "/size"))
        return Tag{K::EndSize, {}, 0, false};
    if (StartsWithNoCase(body, "color=")) {
        if (auto c = ParseColor(Unquote(body.substr(6))))
            return Tag{K::Color, *c, 0, false};
        return std::nullopt;
    }
    if (StartsWithNoCase(body, "size=")) {
        std::string_view v = Unquote(body.substr(5));
        bool relative = false;
        // Checked after unquoting, so "150%" in quotes works and yields 150 with relative set.
        if (!v.empty() && v.back() == '%') {
            relative = true;
            v.remove_suffix(1);
        }
        if (auto n = ParseNumber(v))
            return Tag{K::Size, {}, *n, relative};
    }
    return std::nullopt;
}

}  // namespace

// Accepts # with 3, 4, 6 or 8 hex digits, or a listed name in any letter case. Without alpha
// digits the colour is opaque.
std::optional<Color> ParseColor(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    if (text.front() == '#') {
        std::string_view hex = text.substr(1);
        std::array<int, 8> d{};
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // The index test must come first: it stops a ninth digit from being written past the
            // array.
            if (i >= d.size() || (d[i] = HexDigit(hex[i])) < 0)
                return std::nullopt;
        }
        switch (hex.size()) {
            case 3:
            case 4: {
                // One digit stands for itself doubled: 8 * 17 = 136 = 0x88, and F gives 255.
                auto nib = [&](std::size_t i) { return static_cast<std::uint8_t>(d[i] * 17); };
                return Color::FromBytes(nib(0), nib(1), nib(2), hex.size() == 4 ? nib(3) : 255);
            }
            case 6:
            case 8: {
                // Takes the digit pair starting at i, hence the steps of 2: "1F" is 1 * 16 + 15 =
                // 31.
                auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(d[i] * 16 + d[i + 1]); };
                return Color::FromBytes(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 255);
            }
            default:
                return std::nullopt;
        }
    }
    for (const auto& named : NAMED_COLORS)
        if (EqualsNoCase(text, named.name))
            return FromRgba(named.rgba);
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view markup, const RunStyle& base, float sizeScale) {
    std::vector<TextRun> runs;
    // Colours and sizes need stacks, because closing a tag must bring back the enclosing value;
    // for bold and italic a depth count is enough. Since each kind is tracked apart, tags of
    // different kinds may overlap, as in <b><i></b></i>.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int boldDepth = 0, italicDepth = 0;
    std::string pending;

    auto current = [&] {
        TextRun r;
        r.color = colors.empty() ? base.color : colors.back();
        r.size = sizes.empty() ? base.size : sizes.back();
        // Tags can add bold or italic to the base style but never take it away.
        r.bold = base.bold || boldDepth > 0;
        r.italic = base.italic || italicDepth > 0;
        return r;
    };
    auto flush = [&] {
        if (pending.empty())
            return;
        TextRun r = current();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // Joins text whose style equals the previous run's, so "a<b></b>b" yields a single run
            // "ab" and neighbouring runs always differ in style.
            if (last.color == r.color && last.size == r.size && last.bold == r.bold &&
                last.italic == r.italic) {
                last.text += pending;
                pending.clear();
                return;
            }
        }
        r.text = std::move(pending);
        // A moved-from string has unspecified content, so it is emptied before being reused.
        pending.clear();
        runs.push_back(std::move(r));
    };

    std::size_t i = 0;
    while (i < markup.size()) {
        const char c = markup[i];
        if (c != '<') {
            // Copying byte by byte keeps UTF-8 intact, as "<" never occurs inside a multi-byte
            // character.
            pending += c;
            ++i;
            continue;
        }
        // A tag is "<" up to the first ">"; another "<" first means this one is literal.
        const std::size_t close = markup.find_first_of("<>", i + 1);
        std::optional<Tag> tag;
        if (close != std::string_view::npos && markup[close] == '>')
            tag = ParseTag(markup.substr(i + 1, close - i - 1));
        bool applied = false;
        if (tag) {
            using K = Tag::Kind;
            // An end tag counts only while a tag of its kind is open. This also guards the
            // pop_back calls and decrements below, which would otherwise act on empty stacks or go
            // negative.
            switch (tag->kind) {
                case K::Bold:
                case K::Italic:
                case K::Color:
                case K::Size:
                    applied = true;
                    break;
                case K::EndBold:
                    applied = boldDepth > 0;
                    break;
                case K::EndItalic:
                    applied = italicDepth > 0;
                    break;
                case K::EndColor:
                    applied = !colors.empty();
                    break;
                case K::EndSize:
                    applied = !sizes.empty();
                    break;
            }
            if (applied) {
                // Must come before the state changes, or the text ahead of the tag would take on
                // the new style.
                flush();
                switch (tag->kind) {
                    case K::Bold:
                        ++boldDepth;
                        break;
                    case K::Italic:
                        ++italicDepth;
                        break;
                    case K::EndBold:
                        --boldDepth;
                        break;
                    case K::EndItalic:
                        --italicDepth;
                        break;
                    case K::EndColor:
                        colors.pop_back();
                        break;
                    case K::EndSize:
                        sizes.pop_back();
                        break;
                    case K::Color: {
                        Color col = tag->color;
                        // Keeps tagged text fading along with the base: alpha 0.5 in both gives
                        // 0.25. It multiplies by the base alpha, not by that of an enclosing color
                        // tag.
                        col.a *= base.color.a;
                        colors.push_back(col);
                        break;
                    }
                    case K::Size: {
                        // Percentages refer to the enclosing size and so compound: in a base of
                        // 20, 150% gives 30, and 50% inside that gives 15. Only absolute sizes are
                        // multiplied by sizeScale; base.size is used as passed.
                        const float enclosing = sizes.empty() ? base.size : sizes.back();
                        sizes.push_back(tag->relative ? enclosing * tag->size / 100.0f
                                                      : tag->size * sizeScale);
                        break;
                    }
                }
                i = close + 1;
            }
        }
        // Only the "<" becomes text and the scan resumes right behind it, so in "<<b>" the second
        // "<" still opens a tag.
        if (!applied) {
            pending += c;
            ++i;
        }
    }
    // Text after the last tag has nothing else to flush it. Tags left open simply last to the end.
    flush();
    return runs;
}

// Removes only what ParseRichText applies as a tag: "<b>y</b> <foo>" becomes "y <foo>".
std::string StripRichText(std::string_view markup) {
    std::string out;
    for (const auto& run : ParseRichText(markup, RunStyle{}))
        out += run.text;
    return out;
}

}  // namespace engine
