#pragma once
// A drawer: Toggle() opens it by sliding its rectangle along `Direction` until its leading edge
// lies on its anchors, and closes it at once. Opening swaps `panelCurrent` for `panelExtra` and the
// normal arrow for the expanded one; closing swaps them back.
#include <string>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace anim {

class SlideInToggleObject : public engine::Cloneable<SlideInToggleObject> {
public:
    std::string Direction = "b2t";
    float Duration = 0.4f;
    engine::Object* panelCurrent = nullptr;
    engine::Object* panelExtra = nullptr;
    engine::Object* imageArrowNormal = nullptr;
    engine::Object* imageArrowExpanded = nullptr;
    bool SupportResponsive = false;
    float RatioAnchor = 0.5625f;

    bool ToggleOn = false;
    float Distance = 0;
    engine::Vec2 OriginalOffsetMin{};
    engine::Vec2 OriginalOffsetMax{};

    void Awake() override;
    void Toggle();
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Task Slide(int axis, float sign);
    void Shift(int axis, float shift);
    engine::TaskHandle task_;
};

}  // namespace anim
