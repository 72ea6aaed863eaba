#pragma once
// A burst, each time the object is shown: after `delay` it grows from `originalScale` to
// `blashScale` while its text, image and group fader fade from opaque to transparent. With
// `NeedDisable` the object then hides and takes its original scale back, ready for the next show.
#include "engine/Component.h"
#include "shell/anim/AnimTargets.h"

namespace anim {

class BlashOutObject : public engine::Cloneable<BlashOutObject> {
public:
    float duration = 0.4f;
    float originalScale = 1;
    float blashScale = 3;
    float delay = 0;
    bool NeedDisable = false;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Task Run();
    void SetScale(float planar);
    AnimTargets targets_;
};

}  // namespace anim
