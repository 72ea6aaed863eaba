/*
 * Play builds the sparks as child images and starts Fly, which moves, shrinks and fades them each
 * frame through sparks_. Clear removes them at the end of the flight, when the object hides, and
 * before a new burst.
 */
#include "shell/anim/SparkBurst.h"

#include <cmath>
#include <numbers>

#include "core/Helper.h"
#include "shell/anim/AnimTargets.h"

namespace anim {

void SparkBurst::Play() {
    if (!GetObject() || !GetObject()->ActiveInHierarchy())
        return;
    // Tasks stop first: an old Fly reads sparks_ too and would drive the new sparks.
    StopAllTasks();
    Clear();
    for (int i = 0; i < count; ++i) {
        engine::Object* spark = GetObject()->CreateChild("Spark" + std::to_string(i));
        spark->rect.Place({0.5f, 0.5f}, {0, 0}, {size, size});
        auto* image = spark->AddComponent<engine::Image>();
        image->color = color;
        image->raycastTarget = false;
        sparks_.push_back(spark);
    }
    StartTask(Fly());
}

void SparkBurst::OnDisable() {
    Clear();
}

void SparkBurst::Clear() {
    for (engine::Object* spark : sparks_)
        engine::Destroy(spark);
    sparks_.clear();
}

engine::Task SparkBurst::Fly() {
    float t = 0;
    while (t < duration) {
        t += FrameTime(*this);
        const float reach = Helper::GetEaseOutValue(std::min(t, duration), 0, distance, duration);
        // Falls evenly from 1 to 0: at half the duration a spark has half its size and half of
        // color.a.
        const float left = 1 - std::min(t, duration) / duration;
        for (std::size_t i = 0; i < sparks_.size(); ++i) {
            // With 8 sparks the steps are 45 degrees: spark 0 flies to (reach, 0), spark 2 to (0,
            // reach).
            const float angle =
                2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sparks_.size());
            sparks_[i]->rect.anchoredPosition = {reach * std::cos(angle), reach * std::sin(angle)};
            sparks_[i]->rect.localScale = {left, left, 1};
            sparks_[i]->GetComponent<engine::Image>()->color.a = color.a * left;
        }
        co_await engine::NextFrame();
    }
    Clear();
}

}  // namespace anim
