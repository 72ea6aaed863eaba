#include "shell/anim/FadeOutObject.h"

namespace anim {

void FadeOutObject::Awake() {
    targets_ = AnimTargets::On(*GetObject());
    targets_.group = nullptr;
    originalAlpha = targets_.GraphicAlpha(0);
}

void FadeOutObject::OnEnable() {
    alpha = originalAlpha;
    StartTask(Run());
}

engine::Task FadeOutObject::Run() {
    for (;;) {
        if (!(alpha > 0) || !GetObject()->ActiveInHierarchy()) {
            GetObject()->SetActive(false);
            co_return;
        }
        targets_.SetGraphicAlpha(alpha);
        // A speed of 0 or less would never end the fade; such a setting fades in one frame.
        alpha -= fadeSpeed > 0 ? FrameTime(*this) / fadeSpeed : alpha;
        co_await engine::NextFrame();
    }
}

}  // namespace anim
