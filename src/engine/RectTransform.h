#pragma once
// The rectangle of an object inside its parent's rectangle, in canvas units with y up: anchors
// (fractions of the parent's size), pivot (fraction of the own size), the anchored position of the
// pivot and the size beyond the anchors. Offsets are the lower-left (min) and upper-right (max)
// corners relative to the anchors; setting one keeps the other corner where it is.

#include "engine/Geometry.h"

namespace engine {

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    float localZ = 0;

    Vec2 OffsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
    Vec2 OffsetMax() const { return anchoredPosition + Mul(sizeDelta, Vec2{1 - pivot.x, 1 - pivot.y}); }
    void SetOffsetMin(Vec2 value) {
        const Vec2 d = value - OffsetMin();
        sizeDelta = sizeDelta - d;
        anchoredPosition = anchoredPosition + Mul(d, Vec2{1 - pivot.x, 1 - pivot.y});
    }
    void SetOffsetMax(Vec2 value) {
        const Vec2 d = value - OffsetMax();
        sizeDelta = sizeDelta + d;
        anchoredPosition = anchoredPosition + Mul(d, pivot);
    }
    // Own size for a parent of the given size.
    Vec2 SizeIn(Vec2 parentSize) const { return Mul(parentSize, anchorMax - anchorMin) + sizeDelta; }

    // Fills the parent (anchors 0..1, offsets 0).
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    // Anchors and pivot at one point of the parent, with a fixed size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size) {
        anchorMin = anchorMax = pivot = anchor;
        anchoredPosition = position;
        sizeDelta = size;
    }
    // Stretches between anchors with the given corner offsets.
    void SetAnchors(Vec2 min, Vec2 max, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
        anchorMin = min;
        anchorMax = max;
        SetOffsetMin(offsetMin);
        SetOffsetMax(offsetMax);
    }
};

}  // namespace engine
