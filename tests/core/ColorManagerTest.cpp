/*
 * Checks that the colour palette and its hex texts agree. Palette constants are compared at
 * compile time, the hex converter is checked at run time, and each listed hex text is passed
 * through the rich text parser as a colour tag, the way a label would read it. A palette change
 * therefore has to be made in both the colour and its text, and in the values pinned here.
 */
#include "core/ColorManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/RichText.h"

namespace {

TEST(ColorManager, ConvertHexReadsEitherCaseAsAnOpaqueColour) {
    const engine::Color lower = ColorManager::ConvertHex("#a52775");
    EXPECT_EQ(lower, ColorManager::ConvertHex("#A52775"));
    EXPECT_EQ(lower, engine::Color::FromBytes(0xA5, 0x27, 0x75));
    EXPECT_EQ(lower.a, 1.0f);
}

// The static_asserts compare floats exactly, so the palette must hold the same quotients by 255 as
// computed here. Being constexpr, a wrong value stops the build instead of failing a test.
constexpr engine::Color Opaque(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// The palette's values, pinned where nothing but the values themselves is to check.
static_assert(ColorManager::Grey == Opaque(0xC0, 0xC0, 0xC0));
static_assert(ColorManager::KanjiCardRarityColors[0] == Opaque(0xAA, 0xAA, 0xAA));
static_assert(ColorManager::KanjiCardRarityColors[1] == Opaque(0x27, 0xA5, 0x4B));
static_assert(ColorManager::KanjiCardRarityColors[2] == Opaque(0x27, 0x4D, 0xA5));
static_assert(ColorManager::KanjiCardRarityColors[3] == Opaque(0xA5, 0x27, 0x75));
static_assert(ColorManager::KanjiCardRarityColors[4] == Opaque(0xA5, 0x4F, 0x27));

// Each hex text goes into "<color=...>" tags of the text table and the screens: the label renderer
// must read it as the colour the palette means.
TEST(ColorManager, EveryHexTextRendersAsItsColour) {
    struct Case {
        const std::string& hex;
        engine::Color expected;
    };
    const Case cases[] = {
        {ColorManager::Hex_Primary, ColorManager::Primary},
        {ColorManager::Hex_Info, ColorManager::Information},
        {ColorManager::Hex_White, ColorManager::White},
        {ColorManager::Hex_Grey, Opaque(0xC0, 0xC0, 0xC0)},
        {ColorManager::Hex_KanjiCardSpell2, Opaque(0xC3, 0x30, 0x00)},
        {ColorManager::Hex_KanjiCardSpell4, Opaque(0x6E, 0x10, 0x7D)},
        {ColorManager::Hex_KanjiCardRarityColors[0], Opaque(0xAA, 0xAA, 0xAA)},
        {ColorManager::Hex_KanjiCardRarityColors[1], Opaque(0x27, 0xA5, 0x4B)},
        {ColorManager::Hex_KanjiCardRarityColors[2], Opaque(0x27, 0x4D, 0xA5)},
        {ColorManager::Hex_KanjiCardRarityColors[3], Opaque(0xA5, 0x27, 0x75)},
        {ColorManager::Hex_KanjiCardRarityColors[4], Opaque(0xA5, 0x4F, 0x27)},
    };
    for (const Case& c : cases) {
        // One run holding only 漢 proves that the tag was understood; a tag that is not recognised
        // would show up in the text or as further runs.
        const auto runs = engine::ParseRichText("<color=" + c.hex + ">漢</color>", engine::RunStyle{});
        ASSERT_EQ(runs.size(), 1u) << c.hex;
        EXPECT_EQ(runs[0].text, "漢") << c.hex << " is read as a tag, not shown as text";
        // The channels may be computed differently by the parser, so a tiny rounding difference is
        // allowed, far below one step of 1/255.
        EXPECT_NEAR(runs[0].color.r, c.expected.r, 1e-6) << c.hex;
        EXPECT_NEAR(runs[0].color.g, c.expected.g, 1e-6) << c.hex;
        EXPECT_NEAR(runs[0].color.b, c.expected.b, 1e-6) << c.hex;
        EXPECT_EQ(runs[0].color.a, 1.0f) << c.hex;
    }
    // Case matters here: the parsed colour would be the same for lower-case digits, but the text
    // itself is pinned in upper case.
    EXPECT_EQ(ColorManager::Hex_Primary, "#FFAE00");
}

}  // namespace
