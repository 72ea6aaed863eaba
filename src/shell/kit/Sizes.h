#pragma once
// The app's sizes and text styles, in one place. Sizes are canvas units of the 1080x1920 portrait
// reference. Colours come from the palette (core/ColorManager.h).

#include "core/ColorManager.h"
#include "engine/UI.h"

namespace kit {

// ---- Spacing -------------------------------------------------------------------------------------
inline constexpr float SCREEN_MARGIN = 60;  // left and right of a screen's content
inline constexpr float GAP = 30;            // between the items of a column
inline constexpr float SECTION_GAP = 60;    // between groups of items
inline constexpr float CARD_PADDING = 30;   // inside a card
inline constexpr float BARS_HEIGHT = 220;   // the top and bottom bars of the main screens cover this

// ---- Controls ------------------------------------------------------------------------------------
inline constexpr engine::Vec2 BUTTON_WIDE{760, 130};   // a screen's main actions
inline constexpr engine::Vec2 BUTTON_LOW{760, 110};    // its secondary actions
inline constexpr engine::Vec2 BUTTON_SMALL{560, 100};  // inside a card
inline constexpr engine::Vec2 BUTTON_HALF{440, 110};   // two side by side
inline constexpr engine::Vec2 BUTTON_DIALOG{360, 120};
inline constexpr engine::Vec2 FIELD{880, 120};
inline constexpr engine::Vec2 SWITCH{150, 80};
inline constexpr engine::Vec2 CHOICE{260, 100};
inline constexpr engine::Vec2 SLIDER{560, 60};
inline constexpr int FIELD_LIMIT = 128;  // code points a field takes unless told otherwise

// ---- Text styles ---------------------------------------------------------------------------------
enum class Type {
    Title,    // a screen's title
    Heading,  // a section's title
    Lead,     // a sentence that introduces a choice
    Body,     // messages
    Intro,    // explanations under a title
    Muted,    // small captions ("or", a field's label)
    Note,     // a remark at the bottom
    Error,    // a check's message
    Small,    // inside a card
    Button,   // button captions (the button's look gives the colour)
    Field,    // what the user typed
    Hint,     // a field's placeholder
    Dialog,   // a dialog's message
    Price,    // a dialog's price
};

struct TextLook {
    float size;
    engine::Color color;
    engine::FontStyle style;
};

constexpr TextLook LookOf(Type type) {
    using engine::FontStyle;
    switch (type) {
        case Type::Title:
            return {64, ColorManager::Text, FontStyle::Bold};
        case Type::Heading:
            return {46, ColorManager::Text, FontStyle::Bold};
        case Type::Lead:
            return {46, ColorManager::Text, FontStyle::Normal};
        case Type::Body:
            return {42, ColorManager::Text, FontStyle::Normal};
        case Type::Intro:
            return {40, ColorManager::TextMuted, FontStyle::Normal};
        case Type::Muted:
            return {38, ColorManager::TextMuted, FontStyle::Normal};
        case Type::Note:
            return {36, ColorManager::TextMuted, FontStyle::Normal};
        case Type::Error:
            return {36, ColorManager::TextError, FontStyle::Normal};
        case Type::Small:
            return {30, ColorManager::TextMuted, FontStyle::Normal};
        case Type::Button:
            return {42, ColorManager::TextOnPrimary, FontStyle::Normal};
        case Type::Field:
            return {46, ColorManager::FieldText, FontStyle::Normal};
        case Type::Hint:
            return {42, ColorManager::FieldHint, FontStyle::Normal};
        case Type::Dialog:
            return {46, ColorManager::DialogText, FontStyle::Normal};
        case Type::Price:
            return {64, ColorManager::DialogText, FontStyle::Bold};
    }
    return {42, ColorManager::Text, FontStyle::Normal};
}

// ---- Looks of buttons and cards --------------------------------------------------------------------
struct Look {
    engine::Color fill;
    engine::Color text;
    engine::FontStyle style = engine::FontStyle::Normal;
};
inline constexpr Look PRIMARY{ColorManager::Primary, ColorManager::TextOnPrimary};
inline constexpr Look SECONDARY{ColorManager::Secondary, ColorManager::Text};
inline constexpr Look DANGER{ColorManager::Danger, ColorManager::Text};
inline constexpr Look LIGHT{ColorManager::White, ColorManager::FieldText};
// A dialog's answers: white bold captions.
inline constexpr Look DIALOG_PRIMARY{ColorManager::Primary, ColorManager::White, engine::FontStyle::Bold};
inline constexpr Look DIALOG_CANCEL{ColorManager::Cancel, ColorManager::White, engine::FontStyle::Bold};

}  // namespace kit
