#pragma once
// Rolls a vertical strip of numbers so that line `Number` comes into view: the strip rises by
// `LineHeight` per line, eased (fast, then slowing to a stop) over `Duration` seconds. Every roll
// starts from the position the strip had when it was created.

#include "engine/Component.h"
#include "engine/Geometry.h"

class CounterObject : public engine::Cloneable<CounterObject> {
public:
    int Number = 1;         // the line to show, counted from 1
    float LineHeight = 0;   // canvas units of one line
    float Duration = 0.4f;  // seconds of a roll
    float Distance = 0;     // of the current roll
    engine::Vec2 OrgPosition{};

    void Awake() override;
    // Shows the strip if it is hidden and rolls it to line `Number`. A roll already running is not
    // stopped: the one started last sets the final position.
    void Count();

private:
    engine::Task Roll(float distance);
};
