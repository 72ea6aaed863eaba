#pragma once
// A small burst of sparks from the middle of its object each time Play() is called: `count`
// squares fly out at evenly spaced angles (no random draw, so screenshots repeat), slowing, shrinking
// and fading over `duration` seconds, and are removed at the end. A second Play() during a burst
// removes the old sparks first, so quick taps never pile sparks up.
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace anim {

class SparkBurst : public engine::Cloneable<SparkBurst> {
public:
    int count = 8;
    float distance = 90;
    float size = 18;
    float duration = 0.45f;
    engine::Color color{1, 0.85f, 0.3f, 1};

    void Play();
    // The sparks of the burst running now (empty between bursts).
    const std::vector<engine::Object*>& Sparks() const { return sparks_; }

    void OnDisable() override;

private:
    engine::Task Fly();
    void Clear();
    std::vector<engine::Object*> sparks_;
};

}  // namespace anim
