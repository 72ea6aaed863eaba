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

TEST(ColorManager, GreyIsOpaqueLightGrey) {
    EXPECT_EQ(ColorManager::Grey, engine::Color::FromBytes(0xC0, 0xC0, 0xC0, 0xFF));
    EXPECT_EQ(ColorManager::Grey, ColorManager::ConvertHex(ColorManager::Hex_Grey));
}

TEST(ColorManager, RarityColoursMatchTheirHexTexts) {
    ASSERT_EQ(ColorManager::KanjiCardRarityColors.size(), 5u);
    ASSERT_EQ(ColorManager::Hex_KanjiCardRarityColors.size(), 5u);
    const char* expected[] = {"#aaaaaa", "#27a54b", "#274da5", "#a52775", "#a54f27"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(ColorManager::Hex_KanjiCardRarityColors[r], expected[r]) << "rarity " << r + 1;
        EXPECT_EQ(ColorManager::KanjiCardRarityColors[r], ColorManager::ConvertHex(expected[r]))
            << "rarity " << r + 1;
    }
}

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
        {ColorManager::Hex_Grey, ColorManager::Grey},
        {ColorManager::Hex_KanjiCardSpell2, engine::Color::FromBytes(0xC3, 0x30, 0x00)},
        {ColorManager::Hex_KanjiCardSpell4, engine::Color::FromBytes(0x6E, 0x10, 0x7D)},
        {ColorManager::Hex_KanjiCardRarityColors[0], ColorManager::KanjiCardRarityColors[0]},
        {ColorManager::Hex_KanjiCardRarityColors[4], ColorManager::KanjiCardRarityColors[4]},
    };
    for (const Case& c : cases) {
        const auto runs = engine::ParseRichText("<color=" + c.hex + ">漢</color>", engine::RunStyle{});
        ASSERT_EQ(runs.size(), 1u) << c.hex;
        EXPECT_EQ(runs[0].text, "漢") << c.hex << " is read as a tag, not shown as text";
        EXPECT_NEAR(runs[0].color.r, c.expected.r, 1e-6) << c.hex;
        EXPECT_NEAR(runs[0].color.g, c.expected.g, 1e-6) << c.hex;
        EXPECT_NEAR(runs[0].color.b, c.expected.b, 1e-6) << c.hex;
        EXPECT_EQ(runs[0].color.a, 1.0f) << c.hex;
    }
    EXPECT_EQ(ColorManager::Hex_Primary, "#FFAE00");
}

}  // namespace
