/*
 * Writes the eased height into sizeDelta.y once a frame, from a task started on each showing.
 */
#include "shell/anim/ExpandObject.h"

#include "core/Helper.h"
#include "shell/anim/AnimTargets.h"

namespace anim {

void ExpandObject::OnEnable() {
    StartTask(Run());
}

void ExpandObject::OnDisable() {
    Rect().sizeDelta.y = 0;
}

engine::Task ExpandObject::Run() {
    float t = 0;
    for (;;) {
        if (t >= Duration) {
            // t can run past Duration, so the last write is ToHeight itself.
            Rect().sizeDelta.y = ToHeight;
            co_await engine::NextFrame();
            co_return;
        }
        t += FrameTime(*this);
        Rect().sizeDelta.y = Helper::GetEaseOutValue(t, 0, ToHeight, Duration);
        co_await engine::NextFrame();
    }
}

}  // namespace anim
