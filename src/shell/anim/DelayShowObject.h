#pragma once
// Keeps its object's group fader transparent for `duration` seconds after each showing, then
// shows it at once.
#include "engine/Component.h"
#include "engine/UI.h"

namespace anim {

class DelayShowObject : public engine::Cloneable<DelayShowObject> {
public:
    float duration = 0.4f;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Task Run();
    engine::CanvasGroup* group_ = nullptr;
};

}  // namespace anim
