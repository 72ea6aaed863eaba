#pragma once
// Fades its object's text and image out linearly each time the object is shown, then hides the
// object: `fadeSpeed` seconds per unit of alpha. An object with nothing to fade hides at once.
#include "engine/Component.h"
#include "shell/anim/AnimTargets.h"

namespace anim {

class FadeOutObject : public engine::Cloneable<FadeOutObject> {
public:
    float fadeSpeed = 1;
    float originalAlpha = 0;
    float alpha = 0;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Task Run();
    AnimTargets targets_;
};

}  // namespace anim
