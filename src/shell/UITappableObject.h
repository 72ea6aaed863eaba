#pragma once
// Tells a single tap from a double tap on its object. A press schedules the single tap
// `timeBetweenTaps` seconds later; a second press within that time cancels it and raises the double
// tap instead.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PointerEvent.h"

class UITappableObject : public engine::Cloneable<UITappableObject>, public engine::IPointerDown {
public:
    engine::FreshOnCopy<engine::Event<>> OnSingleTap;
    engine::FreshOnCopy<engine::Event<>> OnDoubleTap;

    // Seconds: the longest gap of a double tap and the delay of a single tap.
    float timeBetweenTaps = 0.5f;
    // Frame time (scaled seconds) of the first tap that waits for a second.
    double firstTapTime = 0;
    bool doubleTapInitialized = false;

    void OnPointerDown(const engine::PointerEvent& e) override;
    // The press itself, for callers without a pointer event.
    void Press();
    void SingleTap();
    void DoubleTap();
};
