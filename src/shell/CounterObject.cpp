/*
 * Turns a line number into an offset above a start position read once in Awake, and lets a
 * per-frame task move the strip there.
 */
#include "shell/CounterObject.h"

#include "core/Helper.h"
#include "engine/Engine.h"
#include "engine/Object.h"

void CounterObject::Awake() {
    const engine::Vec3 p = GetObject()->LocalPosition();
    OrgPosition = {p.x, p.y};
}

void CounterObject::Count() {
    Distance = LineHeight * static_cast<float>(Number - 1);
    GetObject()->SetActive(true);
    StartTask(Roll(Distance));
}

engine::Task CounterObject::Roll(float distance) {
    float t = 0;
    for (;;) {
        co_await engine::NextFrame();
        // Ends on the exact target instead of on an eased value.
        if (t >= Duration) {
            GetObject()->SetLocalPosition({OrgPosition.x, OrgPosition.y + distance, 0});
            co_return;
        }
        t += GetEngine()->GetTime().deltaTime;
        const float e = Helper::GetEaseOutValue(t, 0, distance, Duration);
        GetObject()->SetLocalPosition({OrgPosition.x, OrgPosition.y + e, 0});
    }
}
