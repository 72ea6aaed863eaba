#pragma once
// The window shapes the match screen lays out for, from the window's size in pixels and its safe
// area (the part not covered by notches or rounded corners; the whole window on the desktop).
//   3:4      width / 3 == height / 4 in integer division: the tablet layout (the adjusted top bar,
//            no bottom bar, the 1536x2048 canvas, the info panel closed behind a button)
//   9:16     width / 9 >= height / 16 (not taller than 9:16): panels below the top edge move down
//            by the height the safe area cuts off; taller windows keep the template layout.

#include "engine/Geometry.h"
#include "engine/Painter.h"

struct ScreenShape {
    bool needAdjust = false;  // a 3:4 window
    float safeAreaCut = 0;    // pixels the safe area cuts off the top, on windows not taller than 9:16

    static ScreenShape Of(engine::Vec2 window, engine::RectPx safeArea) {
        ScreenShape shape;
        const int w = static_cast<int>(window.x);
        const int h = static_cast<int>(window.y);
        shape.needAdjust = w > 0 && h > 0 && w / 3 == h / 4;
        // An empty safe area is a platform that reports none: the whole window.
        const float safeHeight = safeArea.h > 0 ? safeArea.h : window.y;
        if (!shape.needAdjust && w / 9 >= h / 16)
            shape.safeAreaCut = window.y - safeHeight;
        return shape;
    }
};
