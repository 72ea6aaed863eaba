/*
 * Writes the battery level into a label from an endless task that Start launches; readLevel, when
 * set, replaces the device's own reading.
 */
#include "shell/Battery.h"

#include "engine/Device.h"

std::string BatteryText(int percent) {
    return percent < 0 ? "--" : std::to_string(percent);
}

void Battery::Start() {
    StartTask(Refresh());
}

engine::Task Battery::Refresh() {
    for (;;) {
        const int level = readLevel ? readLevel() : engine::Device::BatteryLevel();
        if (engine::Text* label = textBattery.Get())
            label->text = BatteryText(level);
        co_await engine::Seconds(REFRESH_SECONDS);
    }
}
