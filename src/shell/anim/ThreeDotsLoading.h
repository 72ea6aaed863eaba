#pragma once
// Writes ".", "..", "..." into its text label, `speed` seconds each, round and round, from the
// label's first showing for as long as it stays shown; not started again after it was hidden.
#include "engine/Component.h"
#include "engine/UI.h"

namespace anim {

class ThreeDotsLoading : public engine::Cloneable<ThreeDotsLoading> {
public:
    float speed = 0.5f;

    void Start() override;

private:
    engine::Task Run();
};

}  // namespace anim
