#pragma once
// The kit's nine-slice pictures: what tools/assetgen paints and how the kit slices them, in one
// table so the two never disagree. Each is a white rounded box on a transparent ground with a
// black soft shadow below it; the kit tints the box with a palette colour (the shadow stays dark).
// Sizes are picture pixels, drawn one canvas unit each.

#include <array>

#include "engine/Painter.h"

namespace kit {

struct PictureSpec {
    const char* name;  // resource name under the assets folder
    float radius;      // corner radius of the box
    // Room around the box for the shadow; the kit draws this much beyond an object's rectangle.
    engine::Edges margin;
    float shadowBlur;    // how far the shadow fades out
    float shadowOffset;  // how far down the shadow is moved (a pressed button sits lower)
    float shadowAlpha;   // darkness of the shadow under the box

    // Width and height of the box inside the picture: two corners and a two-pixel middle.
    float Box() const { return 2 * radius + 2; }
    int Width() const { return static_cast<int>(margin.left + Box() + margin.right); }
    int Height() const { return static_cast<int>(margin.top + Box() + margin.bottom); }
    // Slice border: the margin and the corner keep their size.
    engine::Edges Border() const {
        return {margin.left + radius, margin.right + radius, margin.top + radius, margin.bottom + radius};
    }
};

// Screens' cards (a section of a form, a linked account).
inline constexpr PictureSpec CARD_PICTURE{"Kit/Card", 24, {14, 14, 8, 20}, 14, 6, 0.45f};
// Dialogs' cards above a dimmed screen.
inline constexpr PictureSpec DIALOG_PICTURE{"Kit/Dialog", 36, {24, 24, 14, 34}, 24, 10, 0.5f};
// Buttons, and the same button pressed: its shadow is closer, as if pushed into the screen. The
// two share their geometry, so swapping one for the other moves nothing.
inline constexpr PictureSpec BUTTON_PICTURE{"Kit/Button", 24, {10, 10, 6, 14}, 9, 4, 0.5f};
inline constexpr PictureSpec BUTTON_PRESSED_PICTURE{"Kit/ButtonPressed", 24, {10, 10, 6, 14}, 4, 1, 0.35f};
// Text fields: a rounded box without a shadow.
inline constexpr PictureSpec FIELD_PICTURE{"Kit/Field", 18, {0, 0, 0, 0}, 0, 0, 0};

inline constexpr std::array<PictureSpec, 5> PICTURES{CARD_PICTURE, DIALOG_PICTURE, BUTTON_PICTURE,
                                                     BUTTON_PRESSED_PICTURE, FIELD_PICTURE};

}  // namespace kit
