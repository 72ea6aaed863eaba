#pragma once
// Parses the inline markup of labels (<color>, <size>, <b>, <i>, nested) into runs of uniformly
// styled UTF-8 text. Anything that is not a well-formed known tag is kept as literal text, so a
// stray "<" typed by a user never disappears from the screen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Painter.h"

namespace engine {

struct TextRun {
    std::string text;  // UTF-8
    Color color;
    float size = 36;  // in the units of the base size given to the parser
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

struct RunStyle {
    Color color{0, 0, 0, 1};
    float size = 36;
    bool bold = false;
    bool italic = false;
};

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("white", "grey"/"gray", ...),
// case-insensitive. Anything else: nullopt.
std::optional<Color> ParseColor(std::string_view text);

// Splits markup into runs. Adjacent runs with equal style are merged; empty runs are dropped.
// <size=N> sets N units (sizeScale converts them, for callers whose base size is already scaled);
// <size=N%> is relative to the enclosing size. A tag's colour alpha is multiplied by the base alpha
// so that fading a label also fades its coloured words.
std::vector<TextRun> ParseRichText(std::string_view markup, const RunStyle& base, float sizeScale = 1.0f);

// The markup with every recognised tag removed (what a reader sees).
std::string StripRichText(std::string_view markup);

}  // namespace engine
