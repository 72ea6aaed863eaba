/*
 * Checks the conversion between a volume and its stored text in both directions. Reading accepts
 * one number from 0 to 1, clamps what lies outside and falls back to the default for text it
 * cannot use; writing clamps as well and rounds to seven digits. The global locale must not
 * influence either.
 */
#include "shell/VolumeText.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>

namespace {

struct ParseCase {
    const char* text;
    float expected;
    const char* why;
};

TEST(VolumeText, ParsesStoredTextsAndFallsBackOnDamagedOnes) {
    const ParseCase cases[] = {
        {"0.5", 0.5f, "the default"},
        {"1", 1.0f, "full volume"},
        {"0", 0.0f, "silence stays silence"},
        {"0.25", 0.25f, "a plain fraction"},
        {" 0.75\n", 0.75f, "blanks around the number are ignored"},
        {"1e-1", 0.1f, "exponent form"},
        {"1.5", 1.0f, "above the range clamps to 1"},
        {"-0.2", 0.0f, "below the range clamps to 0"},
        {"0,5", DEFAULT_VOLUME, "a comma is not a decimal point here"},
        {"", DEFAULT_VOLUME, "empty"},
        {"loud", DEFAULT_VOLUME, "not a number"},
        {"0.5x", DEFAULT_VOLUME, "trailing garbage"},
        {"nan", DEFAULT_VOLUME, "not a number, though it parses"},
    };
    for (const ParseCase& c : cases)
        EXPECT_FLOAT_EQ(ParseVolume(c.text), c.expected) << '"' << c.text << "\": " << c.why;
}

struct FormatCase {
    float volume;
    const char* expected;
};

TEST(VolumeText, WritesAPointAndAtMostSevenSignificantDigits) {
    const FormatCase cases[] = {
        {0.5f, "0.5"}, {1.0f, "1"},  {0.0f, "0"}, {0.1f, "0.1"}, {0.123456789f, "0.1234568"},
        {2.0f, "1"},   {-1.0f, "0"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatVolume(c.volume), c.expected) << c.volume;
}

// A locale that writes and reads a comma as decimal point, as a Vietnamese device does.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(VolumeText, TheGlobalLocaleChangesNothing) {
    // The locale object takes ownership of the new facet, so nothing deletes it here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    // Created after the switch, because a stream takes the global locale at construction.
    std::ostringstream probe;
    probe << 0.5;
    const std::string written = FormatVolume(0.25f);
    const float read = ParseVolume("0.25");
    // Restored before the assertions: a failing ASSERT leaves the function at once and would
    // otherwise pass the comma on to later tests.
    std::locale::global(previous);
    ASSERT_EQ(probe.str(), "0,5") << "the test locale is in effect";
    EXPECT_EQ(written, "0.25");
    EXPECT_FLOAT_EQ(read, 0.25f);
}

TEST(VolumeText, EverySliderValueReadsBackAsWritten) {
    for (int i = 0; i <= 1000; ++i) {
        // Steps of a thousandth need at most three decimals, well within the seven digits that are
        // written.
        const float v = static_cast<float>(i) / 1000.0f;
        EXPECT_NEAR(ParseVolume(FormatVolume(v)), v, 1e-7f) << FormatVolume(v);
    }
}

}  // namespace
