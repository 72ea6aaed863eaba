#pragma once
// A label with the battery charge in percent (no sign), set when the label is first shown and then
// every ten seconds; "--" where the machine reports no battery. Hiding the label ends the refresh
// for good.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class Battery : public engine::Cloneable<Battery> {
public:
    static constexpr double REFRESH_SECONDS = 10;

    engine::Ref<engine::Text> textBattery;
    // The charge 0..100, −1 when unknown; the machine's by default.
    std::function<int()> readLevel;

    void Start() override;

private:
    engine::Task Refresh();
};

// The label text of a charge in percent: its decimal text, "--" for a negative (unknown) charge.
std::string BatteryText(int percent);
