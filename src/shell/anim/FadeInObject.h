#pragma once
// Fades its object's text, image and group fader in from transparent, eased, each time the object
// is shown. The alpha it reaches is `to`, or (with `to` at -1) the alpha the targets had when the
// behaviour woke up.
#include "engine/Component.h"
#include "shell/anim/AnimTargets.h"

namespace anim {

class FadeInObject : public engine::Cloneable<FadeInObject> {
public:
    float to = -1;
    float duration = 0.4f;
    float originalAlpha = 1;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Task Run();
    AnimTargets targets_;
};

}  // namespace anim
