#pragma once
// What the program asks of the machine it runs on: the battery level.

#include <filesystem>

namespace engine {

class Device {
public:
    // Percent 0..100 of the first battery under the power-supply folder (by name), -1 when there is
    // none or it cannot be read.
    static int BatteryLevel(const std::filesystem::path& powerSupplyDir = "/sys/class/power_supply");
};

}  // namespace engine
