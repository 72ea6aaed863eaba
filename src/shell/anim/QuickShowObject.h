#pragma once
// Shows its object for `timeToShow` seconds after each showing, then hides it; showing it again
// starts the count from the beginning.
#include "engine/Component.h"

namespace anim {

class QuickShowObject : public engine::Cloneable<QuickShowObject> {
public:
    float timeToShow = 1;
    float timeCount = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task Run();
};

}  // namespace anim
