#include "screens/startup/LoadingDots.h"

#include <cmath>

#include "engine/UI.h"

void LoadingDots::Update(float dt) {
    engine::Object* row = GetObject();
    const int count = row->ChildCount();
    if (count == 0 || secondsPerDot <= 0)
        return;
    elapsed_ = std::fmod(elapsed_ + dt, secondsPerDot * static_cast<float>(count));
    const float lit = elapsed_ / secondsPerDot;  // which dot is brightest, with its fraction
    for (int i = 0; i < count; ++i) {
        auto* image = row->GetChild(i)->GetComponent<engine::Image>();
        if (!image)
            continue;
        // Distance on the ring of dots, so the last fades into the first.
        float distance = std::fabs(lit - static_cast<float>(i) - 0.5f);
        distance = std::fmin(distance, static_cast<float>(count) - distance);
        const float glow = std::fmax(0.0f, 1.0f - distance);
        image->color.a = dimAlpha + (1.0f - dimAlpha) * glow;
    }
}
