#pragma once
// The app's palette: named colours for pictures and texts, the same colours as hex texts for the
// colour tags of rich text, and the five rarity colours of the card game in both forms.
//
// Everything is a compile-time constant, so the palette is complete before anything reads it
// (the text table splices the hex texts into its texts while it is first built).

#include <array>
#include <string>
#include <string_view>

#include "engine/Painter.h"

namespace colormanager_detail {

constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr engine::Color ConvertHex(std::string_view hex) {
    if (hex.size() != 7 || hex[0] != '#')
        return {0, 0, 0, 1};
    int bytes[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(hex[1 + 2 * i]);
        const int lo = HexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return {0, 0, 0, 1};
        bytes[i] = hi * 16 + lo;
    }
    return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, 1.0f};
}

// The card rarity colours, rarity 1 first; both forms of the palette are built from this list.
inline constexpr std::array<std::string_view, 5> RARITY_HEX{"#aaaaaa", "#27a54b", "#274da5", "#a52775",
                                                            "#a54f27"};
inline constexpr const char* GREY_HEX = "#C0C0C0";

}  // namespace colormanager_detail

class ColorManager {
public:
    ColorManager() = delete;

    // "#" and six hexadecimal digits (either case) → that colour, opaque. Other texts give opaque
    // black (no caller passes one).
    static constexpr engine::Color ConvertHex(std::string_view hex) {
        return colormanager_detail::ConvertHex(hex);
    }

    // ---- Colours -------------------------------------------------------------------------------
    static constexpr engine::Color Primary{1.0f, 0.68235296f, 0.0f, 1.0f};
    static constexpr engine::Color Grey = colormanager_detail::ConvertHex(colormanager_detail::GREY_HEX);
    static constexpr engine::Color LevelBarActive{0.38039216f, 0.7882353f, 0.95686275f, 1.0f};
    static constexpr engine::Color LevelBarNormal{0.2f, 0.2f, 0.2f, 1.0f};
    static constexpr engine::Color CellButtonNormal{1.0f, 1.0f, 1.0f, 0.04f};
    static constexpr engine::Color CellButtonUnlock{0.431704f, 0.06247775f, 0.490566f, 0.3215686f};
    static constexpr engine::Color CellButtonSelect{0.0f, 0.2911308f, 0.4811321f, 0.4811321f};
    static constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color Transparent{0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr engine::Color Information{0.5529412f, 0.5529412f, 0.5529412f, 1.0f};
    static constexpr engine::Color KanjiCardIconColor{0.3329477f, 0.4321245f, 0.5471698f, 1.0f};

    // ---- Screens: backdrops, cards, texts and controls of the UI kit ---------------------------
    static constexpr engine::Color Background{0.094f, 0.114f, 0.165f, 1};
    static constexpr engine::Color Card{0.145f, 0.169f, 0.231f, 1};
    static constexpr engine::Color Text{0.95f, 0.95f, 0.96f, 1};
    static constexpr engine::Color TextMuted{0.68f, 0.70f, 0.75f, 1};
    static constexpr engine::Color TextError{1.0f, 0.55f, 0.45f, 1};
    static constexpr engine::Color TextOnPrimary{0.12f, 0.10f, 0.06f, 1};
    static constexpr engine::Color Secondary{0.30f, 0.34f, 0.43f, 1};
    static constexpr engine::Color Danger{0.55f, 0.22f, 0.2f, 1};
    static constexpr engine::Color FieldText{0.1f, 0.1f, 0.12f, 1};
    static constexpr engine::Color FieldHint{0.55f, 0.55f, 0.58f, 1};
    static constexpr engine::Color Dim{0, 0, 0, 0.6f};
    static constexpr engine::Color DialogCard{0.98f, 0.98f, 0.97f, 1};
    static constexpr engine::Color DialogText{0.15f, 0.15f, 0.17f, 1};
    static constexpr engine::Color DialogHint{0.12f, 0.12f, 0.14f, 0.92f};
    static constexpr engine::Color Cancel{0.55f, 0.55f, 0.57f, 1};

    // ---- Rarity colours of the card game, indexed by rarity - 1 --------------------------------
    static inline constinit const std::array<std::string, 5> Hex_KanjiCardRarityColors{
        std::string(colormanager_detail::RARITY_HEX[0]), std::string(colormanager_detail::RARITY_HEX[1]),
        std::string(colormanager_detail::RARITY_HEX[2]), std::string(colormanager_detail::RARITY_HEX[3]),
        std::string(colormanager_detail::RARITY_HEX[4])};
    static constexpr std::array<engine::Color, 5> KanjiCardRarityColors{
        colormanager_detail::ConvertHex(colormanager_detail::RARITY_HEX[0]),
        colormanager_detail::ConvertHex(colormanager_detail::RARITY_HEX[1]),
        colormanager_detail::ConvertHex(colormanager_detail::RARITY_HEX[2]),
        colormanager_detail::ConvertHex(colormanager_detail::RARITY_HEX[3]),
        colormanager_detail::ConvertHex(colormanager_detail::RARITY_HEX[4])};

    // ---- Card marks of the card game ------------------------------------------------------------
    static constexpr engine::Color KanjiCardSpell0Color{0.3329477f, 0.4321245f, 0.5471698f,
                                                        0.5f};  // no spell
    static constexpr engine::Color KanjiCardSpell2Color = colormanager_detail::ConvertHex("#C33000");
    static constexpr engine::Color KanjiCardSpell4Color = colormanager_detail::ConvertHex("#6E107D");
    static constexpr engine::Color KanjiCardBonusStarColor = colormanager_detail::ConvertHex("#FFD84A");

    // ---- Seat badges of a match ----------------------------------------------------------------
    static constexpr engine::Color KanjiCardPlayerBadgeNormalColor =
        colormanager_detail::ConvertHex("#13A11D");
    static constexpr engine::Color KanjiCardPlayerBadgeFocusColor =
        colormanager_detail::ConvertHex("#2186BE");
    static constexpr engine::Color KanjiCardPlayerBadgeInActiveColor =
        colormanager_detail::ConvertHex("#666666");

    // ---- Hex texts for rich-text colour tags (the renderer also accepts the "#FFF" form) ------
    static inline constinit const std::string Hex_Primary = "#FFAE00";
    static inline constinit const std::string Hex_Info = "#8D8D8D";
    static inline constinit const std::string Hex_White = "#FFF";
    static inline constinit const std::string Hex_Grey = colormanager_detail::GREY_HEX;
    static inline constinit const std::string Hex_KanjiCardSpell2 = "#C33000";  // two-kanji words
    static inline constinit const std::string Hex_KanjiCardSpell4 = "#6E107D";  // four-kanji idioms
};
