#pragma once
// Notch fillers. The device reports its screen and the safe area (free of cut-outs and system
// bars) in pixels; both are turned into canvas units here, and the strip above the safe area and
// the one below it are sized apart, so a screen with only a bottom bar is not padded at the top.

#include "engine/Component.h"
#include "engine/Geometry.h"

// The unsafe strips in canvas units.
struct UnsafeInsets {
    float top = 0;
    float bottom = 0;
};
UnsafeInsets UnsafeInsetsOf(const engine::Engine& engine);

// Sizes the two filler strips of the overlay once, when it is created; their widths stay.
class LongScreenPadder : public engine::Component {
public:
    engine::Object* panelTop = nullptr;
    engine::Object* panelBottom = nullptr;

    void Awake() override;
};

// Moves its panel's top edge below the top strip (and puts its right edge on the parent's).
class LongScreenPlacer : public engine::Component {
public:
    void Awake() override;
};
