/*
 * Toggle flips ToggleOn, swaps the panels and arrows and moves the rectangle through its two
 * offsets. Opening runs a slide task; closing stops that task and writes back the offsets kept by
 * Awake in one step. Shift counts from those kept offsets, so the shifts of single frames do not
 * add up and a reopened drawer starts from its closed place.
 */
#include "shell/anim/SlideInToggleObject.h"

#include "core/Helper.h"
#include "shell/anim/AnimTargets.h"

namespace anim {

namespace {
void Show(engine::Object* o, bool shown) {
    if (o)
        o->SetActive(shown);
}
}  // namespace

void SlideInToggleObject::Awake() {
    OriginalOffsetMin = Rect().OffsetMin();
    OriginalOffsetMax = Rect().OffsetMax();
}

// The copy of a cloned drawer holds plain pointers; unmapped, it would switch the original's
// panels.
void SlideInToggleObject::RemapReferences(const engine::CloneMap& map) {
    panelCurrent = map(panelCurrent);
    panelExtra = map(panelExtra);
    imageArrowNormal = map(imageArrowNormal);
    imageArrowExpanded = map(imageArrowExpanded);
}

void SlideInToggleObject::Shift(int axis, float shift) {
    // Both offsets move by the same amount, so the size stays.
    engine::Vec2 min = OriginalOffsetMin;
    engine::Vec2 max = OriginalOffsetMax;
    (axis == 0 ? min.x : min.y) += shift;
    (axis == 0 ? max.x : max.y) += shift;
    Rect().SetOffsetMin(min);
    Rect().SetOffsetMax(max);
}

void SlideInToggleObject::Toggle() {
    ToggleOn = !ToggleOn;
    if (!ToggleOn) {
        // A slide still running would move the rectangle away again on its next frame.
        StopTask(task_);
        Rect().SetOffsetMin(OriginalOffsetMin);
        Rect().SetOffsetMax(OriginalOffsetMax);
        Show(panelCurrent, true);
        Show(imageArrowNormal, true);
        Show(panelExtra, false);
        Show(imageArrowExpanded, false);
        return;
    }
    Show(imageArrowNormal, false);
    Show(imageArrowExpanded, true);
    Show(panelCurrent, false);
    Show(panelExtra, true);
    int axis = 0;
    float sign = 1;
    // Distance brings the leading edge to offset 0: with OriginalOffsetMin.x at -300, l2r shifts
    // by +300.
    if (Direction == "l2r") {
        Distance = -OriginalOffsetMin.x, axis = 0, sign = 1;
    } else if (Direction == "r2l") {
        Distance = OriginalOffsetMax.x, axis = 0, sign = -1;
    } else if (Direction == "b2t") {
        Distance = -OriginalOffsetMin.y, axis = 1, sign = 1;
    } else if (Direction == "t2b") {
        Distance = OriginalOffsetMax.y, axis = 1, sign = -1;
    } else {
        return;
    }
    // While the object is hidden the panels have swapped, but the rectangle stays where it is.
    if (GetObject()->ActiveInHierarchy())
        task_ = StartTask(Slide(axis, sign));
}

engine::Task SlideInToggleObject::Slide(int axis, float sign) {
    float t = 0;
    for (;;) {
        if (t >= Duration) {
            Shift(axis, sign * Distance);
            co_await engine::NextFrame();
            co_return;
        }
        t += FrameTime(*this);
        Shift(axis, sign * Helper::GetEaseOutValue(t, 0, Distance, Duration));
        co_await engine::NextFrame();
    }
}

}  // namespace anim
