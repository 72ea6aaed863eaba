#pragma once
// A row of dots that light up one after another while the splash screen works: the loading state
// told without words. Each child's image fades in and out in turn.

#include "engine/Component.h"

class LoadingDots : public engine::Cloneable<LoadingDots> {
public:
    float secondsPerDot = 0.35f;
    float dimAlpha = 0.3f;

    void OnEnable() override { elapsed_ = 0; }
    void Update(float dt) override;
    std::string_view Kind() const override { return "LoadingDots"; }

private:
    float elapsed_ = 0;
};
