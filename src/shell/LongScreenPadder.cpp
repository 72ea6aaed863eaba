/*
 * Converts the screen areas outside the safe area into canvas units and uses them to size two
 * strips or to lower an object's top edge.
 */
#include "shell/LongScreenPadder.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Object.h"

UnsafeInsets UnsafeInsetsOf(const engine::Engine& engine) {
    const engine::Vec2 screen = engine.ScreenSize();
    const engine::RectPx safe = engine.SafeArea();
    const float scale = engine.CanvasScale();
    // Avoids a division by zero and treats an empty safe area as no insets.
    if (scale <= 0 || safe.h <= 0)
        return {};
    // Pixels y down: the safe area starts `safe.y` below the top edge.
    const float top = std::clamp(safe.y, 0.0f, screen.y);
    // On a screen 2400 high with safe.y 100, safe.h 2240 and scale 2, the bottom is 60 pixels, so
    // the result is {50, 30}.
    const float bottom = std::clamp(screen.y - (safe.y + safe.h), 0.0f, screen.y);
    return {top / scale, bottom / scale};
}

namespace {
void SetHeight(engine::Object* strip, float height) {
    if (strip)
        strip->rect.sizeDelta.y = height;
}
}  // namespace

void LongScreenPadder::Awake() {
    const engine::Engine* engine = GetEngine();
    const UnsafeInsets insets = engine ? UnsafeInsetsOf(*engine) : UnsafeInsets{};
    SetHeight(panelTop, insets.top);
    SetHeight(panelBottom, insets.bottom);
}

void LongScreenPlacer::Awake() {
    const engine::Engine* engine = GetEngine();
    const UnsafeInsets insets = engine ? UnsafeInsetsOf(*engine) : UnsafeInsets{};
    GetObject()->rect.SetOffsetMax({0, -insets.top});
}
