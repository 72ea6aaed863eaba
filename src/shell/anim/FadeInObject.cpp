/*
 * Awake picks one end alpha for all targets, and each showing runs a task that eases the targets
 * present from 0 to it.
 */
#include "shell/anim/FadeInObject.h"

#include "core/Helper.h"

namespace anim {

void FadeInObject::Awake() {
    targets_ = AnimTargets::On(*GetObject());
    // A group's alpha is taken before the image's or the text's; the others then fade to that same
    // value.
    if (to != -1)
        originalAlpha = to;
    else if (targets_.group)
        originalAlpha = targets_.group->alpha;
    else
        originalAlpha = targets_.GraphicAlpha(originalAlpha);
}

void FadeInObject::OnEnable() {
    StartTask(Run());
}

engine::Task FadeInObject::Run() {
    float t = 0;
    while (t < duration) {
        t += FrameTime(*this);
        targets_.SetAll(Helper::GetEaseOutValue(t, 0, originalAlpha, duration));
        co_await engine::NextFrame();
    }
    targets_.SetAll(originalAlpha);
}

}  // namespace anim
