/*
 * Runs one task for each showing, which eases the planar scale and the alpha of the targets found
 * in Awake over the same time.
 */
#include "shell/anim/BlashOutObject.h"

#include "core/Helper.h"

namespace anim {

void BlashOutObject::Awake() {
    targets_ = AnimTargets::On(*GetObject());
}

void BlashOutObject::OnEnable() {
    StartTask(Run());
}

void BlashOutObject::SetScale(float planar) {
    // Depth keeps originalScale; only width and height grow.
    GetObject()->rect.localScale = {planar, planar, originalScale};
}

engine::Task BlashOutObject::Run() {
    co_await engine::Seconds(delay);
    float t = 0;
    const float distance = blashScale - originalScale;
    while (t < duration) {
        t += FrameTime(*this);
        SetScale(originalScale + Helper::GetEaseOutValue(t, 0, distance, duration));
        targets_.SetAll(1 - Helper::GetEaseOutValue(t, 0, 1, duration));
        co_await engine::NextFrame();
    }
    if (NeedDisable) {
        GetObject()->SetActive(false);
        GetObject()->rect.localScale = {originalScale, originalScale, originalScale};
    } else {
        // The last pass of the loop can land off the end values, so they are set exactly here.
        SetScale(blashScale);
        targets_.SetAll(0);
    }
}

}  // namespace anim
