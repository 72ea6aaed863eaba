/*
 * Counts timeCount down by the frame time and switches the object off once it is 0 or below: a
 * timeToShow of 1 at 0.25 s frames hides it on the fifth pass.
 */
#include "shell/anim/QuickShowObject.h"

#include "shell/anim/AnimTargets.h"

namespace anim {

void QuickShowObject::OnEnable() {
    timeCount = timeToShow;
    StartTask(Run());
}

void QuickShowObject::OnDisable() {
    timeCount = 0;
}

engine::Task QuickShowObject::Run() {
    for (;;) {
        if (timeCount > 0) {
            timeCount -= FrameTime(*this);
        } else {
            GetObject()->SetActive(false);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace anim
