/*
 * Checks the parser that splits marked-up text into runs of one style each, together with
 * StripRichText and ParseColor. The tests hand a base style and a string to ParseRichText, compare
 * the run borders first and then the colour, size, bold and italic of single runs. Markup that
 * cannot be understood has to stay visible as text. Tables of cases cover that rule and the
 * accepted ways to write a colour.
 */
#include "engine/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Black, size 30, neither bold nor italic: what text outside tags must look like.
const RunStyle BASE{Color{0, 0, 0, 1}, 30, false, false};
const Color RED = Color::FromBytes(255, 0, 0);
const Color BLUE = Color::FromBytes(0, 0, 255);

// Puts each run in brackets so that its borders show: "[b][c]" and "[bc]" hold the same text but
// are different results.
std::string Texts(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& r : runs)
        out += "[" + r.text + "]";
    return out;
}

TEST(RichText, NestedTagsStackAndUnwind) {
    const auto runs = ParseRichText("a<color=red>b<size=60><b>c<i>d</i></b>e</size>f</color>g", BASE);
    // An ASSERT, because the checks below index into the runs and would read past the end if there
    // were fewer.
    ASSERT_EQ(Texts(runs), "[a][b][c][d][e][f][g]");
    EXPECT_EQ(runs[0].color, BASE.color);
    EXPECT_EQ(runs[1].color, RED);
    // Run "c" sits inside red, size 60 and bold at once; each closing tag then takes away its own
    // layer and leaves the others.
    EXPECT_EQ(runs[2].size, 60);
    EXPECT_TRUE(runs[2].bold);
    EXPECT_FALSE(runs[2].italic);
    EXPECT_TRUE(runs[3].bold && runs[3].italic) << "italic nested in bold keeps bold";
    EXPECT_EQ(runs[4].size, 60);
    EXPECT_FALSE(runs[4].bold) << "</b> ends bold";
    EXPECT_EQ(runs[5].size, 30) << "</size> returns to the enclosing size";
    EXPECT_EQ(runs[5].color, RED);
    EXPECT_EQ(runs[6].color, BASE.color) << "</color> returns to the base colour";
}

TEST(RichText, InnerColourWinsAndOuterReturns) {
    const auto runs = ParseRichText("<color=red>x<color=blue>y</color>z</color>", BASE);
    ASSERT_EQ(Texts(runs), "[x][y][z]");
    EXPECT_EQ(runs[1].color, BLUE);
    // Closing blue brings back red, not the base colour, so colours must be kept as a stack and
    // not as a single saved value.
    EXPECT_EQ(runs[2].color, RED);
}

TEST(RichText, MalformedMarkupIsShownAsText) {
    // A tag that is unknown, unfinished or has an unusable value is shown in full, and so is its
    // closing tag, which then has nothing to close. In "<<b>bold</b>" the first bracket is plain
    // text and the tag after it still works, giving "<bold". A good tag that is never closed is
    // accepted and runs to the end.
    struct Case {
        const char* markup;
        const char* shown;
    } cases[] = {
        {"3 < 5", "3 < 5"},
        {"a<b", "a<b"},
        {"x <color=red y", "x <color=red y"},
        {"<<b>bold</b>", "<bold"},
        {"<unknown>t</unknown>", "<unknown>t</unknown>"},
        {"<color=notacolour>t</color>", "<color=notacolour>t</color>"},
        {"<size=abc>t", "<size=abc>t"},
        {"<size=-3>t", "<size=-3>t"},
        {"stray </b> and </color>", "stray </b> and </color>"},
        {"<b>open to the end", "open to the end"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripRichText(c.markup), c.shown) << "markup: " << c.markup;
    }
}

TEST(RichText, ColourForms) {
    // After "#" there may be 3, 4, 6 or 8 hex digits, the 4 and 8 forms adding alpha. Short forms
    // double each digit: in "#F80" the 8 becomes 0x88, or 136. Names ignore case, and hex digits
    // without "#" are refused.
    struct Case {
        const char* text;
        std::optional<Color> expected;
    } cases[] = {
        {"#FF8000", Color::FromBytes(255, 128, 0)},
        {"#ff800080", Color::FromBytes(255, 128, 0, 128)},
        {"#F80", Color::FromBytes(255, 136, 0)},
        {"#F808", Color::FromBytes(255, 136, 0, 136)},
        {"white", Color::FromBytes(255, 255, 255)},
        {"Yellow", Color::FromBytes(255, 255, 0)},
        {"grey", Color::FromBytes(128, 128, 128)},
        {"gray", Color::FromBytes(128, 128, 128)},
        {"orange", Color::FromBytes(255, 165, 0)},
        {"#GG0000", std::nullopt},
        {"#12345", std::nullopt},
        {"#123456789", std::nullopt},
        {"FF0000", std::nullopt},
        {"reddish", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseColor(c.text), c.expected) << "colour: " << c.text;
    }
}

TEST(RichText, TagValuesAndScaling) {
    auto runs = ParseRichText("<color=\"#00F\">q</color><size=50%>h</size><size=20>s</size>", BASE, 2.0f);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].color, BLUE) << "quoted values are accepted";
    // Half of the enclosing 30 is 15. The unit scale of 2 is not applied again, whereas the
    // absolute 20 below becomes 40.
    EXPECT_EQ(runs[1].size, 15) << "percent sizes are relative to the enclosing size";
    EXPECT_EQ(runs[2].size, 40) << "absolute sizes are scaled by the caller's unit scale";

    const RunStyle faded{Color{0, 0, 0, 0.5f}, 30, false, false};
    runs = ParseRichText("<color=#FF000080>x</color>", faded);
    ASSERT_EQ(runs.size(), 1u);
    // The tag's alpha is multiplied by that of the base: 128/255 times 0.5 is about 0.251.
    EXPECT_NEAR(runs[0].color.a, 0.5f * 128 / 255, 1e-6) << "fading a label fades its coloured words too";
}

TEST(RichText, EqualStylesMergeAndTagsAreCaseInsensitive) {
    const auto runs = ParseRichText("a<B>b</B><b>c</b><COLOR=RED>d</COLOR>", BASE);
    // Here "b" and "c" come from separate tags but end up with the same style side by side, so
    // they form one run.
    EXPECT_EQ(Texts(runs), "[a][bc][d]");
}

}  // namespace
}  // namespace engine
