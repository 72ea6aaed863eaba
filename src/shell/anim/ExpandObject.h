#pragma once
// Grows its rectangle's height from 0 to `ToHeight`, eased over `Duration` seconds, each time the
// object is shown; hiding it sets the height back to 0 at once.
#include "engine/Component.h"

namespace anim {

class ExpandObject : public engine::Cloneable<ExpandObject> {
public:
    float Duration = 0.4f;
    float ToHeight = 160;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task Run();
};

}  // namespace anim
