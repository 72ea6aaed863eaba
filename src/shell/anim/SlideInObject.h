#pragma once
// Slides its object into its place from `Distance` units away along `Direction` ("l2r", "r2l",
// "t2b", "b2t"), eased, over `Duration` seconds: each time it is shown, or only when code calls
// TriggerManual() with `IsHandleManually`. The place is the local position at the first trigger.
// With `Loop` the slide repeats after `LoopPause` seconds for as long as the object is shown.
#include <string>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace anim {

class SlideInObject : public engine::Cloneable<SlideInObject> {
public:
    std::string Direction = "l2r";
    float Distance = 50;
    float Duration = 1;
    bool IsHandleManually = false;
    bool Loop = false;
    float LoopPause = 1;

    engine::Vec3 OriginalPosition{};
    bool isInited = false;
    float StartPoint = 0;
    float Destination = 0;

    void OnEnable() override;
    void TriggerManual();

private:
    engine::Task Slide(int axis, float sign);
    void Place(int axis, float value);
};

}  // namespace anim
