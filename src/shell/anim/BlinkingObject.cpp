/*
 * Steps the alpha of text and image once a frame in a single task, turning at 0 and at
 * originalOpacity. Stop clears the alpha and raises a flag that the task reads on its next pass;
 * Run lowers the flag, so Animate revives a stopped blink.
 */
#include "shell/anim/BlinkingObject.h"

namespace anim {

void BlinkingObject::Awake() {
    targets_ = AnimTargets::On(*GetObject());
    targets_.group = nullptr;
    opacity = targets_.GraphicAlpha(opacity);
    if (!(originalOpacity > 0))
        originalOpacity = opacity;
}

void BlinkingObject::OnEnable() {
    if (!isStop)
        Animate();
}

void BlinkingObject::Animate() {
    if (!GetObject() || !GetObject()->ActiveInHierarchy())
        return;
    // One blink at a time: a second one would double the speed.
    StopTask(task_);
    task_ = StartTask(Run());
}

void BlinkingObject::Stop() {
    isStop = true;
    targets_.SetGraphicAlpha(0);
}

engine::Task BlinkingObject::Run() {
    isStop = false;
    opacity = 0;
    float step = FrameTime(*this) * originalOpacity;
    for (;;) {
        if (isStop)
            co_return;
        // The step is set at the turns and kept between them: at 60 frames a second and
        // originalOpacity 1 it is 1/60, about 60 frames each way.
        if (opacity <= 0)
            step = FrameTime(*this) * originalOpacity;
        else if (opacity >= originalOpacity)
            step = -FrameTime(*this) * originalOpacity;
        opacity += step;
        targets_.SetGraphicAlpha(opacity);
        co_await engine::NextFrame();
    }
}

}  // namespace anim
