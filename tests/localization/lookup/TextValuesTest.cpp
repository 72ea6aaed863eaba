/*
 * Checks how numbers are written as text and how table lines are parsed with named values put into
 * them. The number test runs under a global locale with a decimal comma and restores the old one
 * afterwards. The parse test fills a TextValues first, since Parse resolves names against it, and
 * shows that a bad line costs one error and no entry.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "localization/TextTable.h"
#include "localization/TextValues.h"

namespace {

// A locale that writes fractions with a comma, as many devices do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

}  // namespace

TEST(TextValues, FractionsUseThePointAndNoTrailingZerosInEveryLocale) {
    // The locale takes ownership of the facet and deletes it, hence the bare new.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Six decimals are kept at most: 1.2345678 rounds to 1.234568, and 2.0 loses its point along
    // with its zeros.
    struct Case {
        float value;
        const char* expected;
    } cases[] = {{0.1f, "0.1"},   {1.5f, "1.5"},           {2.0f, "2"}, {0.3f, "0.3"}, {6.0f, "6"},
                 {0.25f, "0.25"}, {1.2345678f, "1.234568"}};
    for (const auto& c : cases)
        EXPECT_EQ(TextValues::FormatFraction(c.value), c.expected) << c.expected;
    std::locale::global(previous);
}

TEST(TextTableParse, BrokenLinesAreReportedAndLeftOut) {
    TextValues values;
    values.Set("N", "7");
    values.Set("game", "trò chơi", "game");
    struct Case {
        const char* name;
        std::string line;
        bool accepted;
    } cases[] = {
        {"a sound entry", "a.b\tmột\tone", true},
        {"escapes", "a.b\tx\\ny\\t\\\\\tz", true},
        {"built-in values", "a.b\t${N} ${game}\t${N} ${game}", true},
        {"two cells", "a.b\tmột", false},
        {"four cells", "a.b\tmột\tone\tmore", false},
        {"upper-case key", "A.b\tmột\tone", false},
        {"key too long", std::string(47, 'a') + "\tmột\tone", false},
        {"empty English text", "a.b\tmột\t", false},
        {"unknown value", "a.b\t${M}\tone", false},
        {"unclosed value", "a.b\t${N\tone", false},
        {"unknown escape", "a.b\t\\q\tone", false},
    };
    for (const auto& c : cases) {
        // The comment and the blank line in front must count neither as entries nor as errors.
        const TextTable table = TextTable::Parse("# comment\n\n" + c.line + "\n", values);
        EXPECT_EQ(table.Size(), c.accepted ? 1u : 0u) << c.name;
        EXPECT_EQ(table.Errors().size(), c.accepted ? 0u : 1u) << c.name;
    }
    // The second line ends in \r\n; the exact comparison with "7 game" below shows that the \r is
    // dropped.
    const TextTable table =
        TextTable::Parse("a.b\tx\\ny\\t\\\\\tz\nc.d\t${N} ${game}\t${N} ${game}\r\n", values);
    EXPECT_EQ((*table.Find("a.b"))[0], "x\ny\t\\");
    EXPECT_EQ((*table.Find("c.d"))[0], "7 trò chơi");
    EXPECT_EQ((*table.Find("c.d"))[1], "7 game");

    const TextTable repeated = TextTable::Parse("a.b\tmột\tone\na.b\thai\ttwo\n", values);
    EXPECT_EQ(repeated.Size(), 1u);
    EXPECT_EQ((*repeated.Find("a.b"))[1], "one") << "the first entry of a repeated key stays";
    EXPECT_EQ(repeated.Errors().size(), 1u);
}
