#pragma once
// Pulses its object's text and image between transparent and `originalOpacity`, about a second
// each way, each time the object is shown, until Stop(). A stopped blink stays stopped across
// hiding and showing until Animate().
#include "engine/Component.h"
#include "shell/anim/AnimTargets.h"

namespace anim {

class BlinkingObject : public engine::Cloneable<BlinkingObject> {
public:
    float originalOpacity = 0;  // 0 or less: the targets' own alpha
    float opacity = 0;
    bool isStop = false;

    void Awake() override;
    void OnEnable() override;
    void Animate();
    void Stop();

private:
    engine::Task Run();
    AnimTargets targets_;
    engine::TaskHandle task_;
};

}  // namespace anim
