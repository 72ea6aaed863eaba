/*
 * Each trigger works out start and end on one axis from the remembered place, puts the object at
 * the start at once and, if it is shown, runs a task that eases it to the end. A trigger while
 * hidden leaves it at the start.
 */
#include "shell/anim/SlideInObject.h"

#include "core/Helper.h"
#include "shell/anim/AnimTargets.h"

namespace anim {

void SlideInObject::OnEnable() {
    if (!IsHandleManually)
        TriggerManual();
}

void SlideInObject::Place(int axis, float value) {
    engine::Vec3 p = OriginalPosition;
    (axis == 0 ? p.x : p.y) = value;
    GetObject()->SetLocalPosition(p);
}

void SlideInObject::TriggerManual() {
    if (!GetObject())
        return;
    // Taken once only: a later trigger may come in mid-slide, and the position read then would
    // shift the resting place.
    if (!isInited) {
        OriginalPosition = GetObject()->LocalPosition();
        isInited = true;
    }
    int axis = 0;
    float sign = 1;
    // With x at 100 and Distance 50, l2r runs from 50 up to 100 and r2l from 150 down to 100.
    if (Direction == "l2r") {
        StartPoint = OriginalPosition.x - Distance, Destination = OriginalPosition.x, axis = 0, sign = 1;
    } else if (Direction == "r2l") {
        StartPoint = OriginalPosition.x + Distance, Destination = OriginalPosition.x, axis = 0, sign = -1;
    } else if (Direction == "t2b") {
        StartPoint = OriginalPosition.y + Distance, Destination = OriginalPosition.y, axis = 1, sign = -1;
    } else if (Direction == "b2t") {
        StartPoint = OriginalPosition.y - Distance, Destination = OriginalPosition.y, axis = 1, sign = 1;
    } else {
        return;
    }
    Place(axis, StartPoint);
    if (GetObject()->ActiveInHierarchy())
        StartTask(Slide(axis, sign));
}

engine::Task SlideInObject::Slide(int axis, float sign) {
    float t = 0;
    for (;;) {
        t += FrameTime(*this);
        // t is negative during a loop's pause; the object then stays where the slide left it.
        const bool moved = t > 0;
        if (moved)
            Place(axis, StartPoint + sign * Helper::GetEaseOutValue(t, 0, Distance, Duration));
        co_await engine::NextFrame();
        if (moved && Loop && t >= Duration) {
            t = -LoopPause;
            continue;
        }
        if (t >= Duration) {
            Place(axis, Destination);
            co_await engine::NextFrame();
            co_return;
        }
    }
}

}  // namespace anim
