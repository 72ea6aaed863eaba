#include "engine/Device.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

std::string ReadLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

}  // namespace

int Device::BatteryLevel(const std::filesystem::path& powerSupplyDir) {
    std::error_code ec;
    std::vector<std::filesystem::path> supplies;
    for (auto it = std::filesystem::directory_iterator(powerSupplyDir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        supplies.push_back(it->path());
    std::sort(supplies.begin(), supplies.end());
    for (const auto& supply : supplies) {
        // Mains adapters and peripherals (mice, headsets) are not the machine's battery.
        const std::string type = ReadLine(supply / "type");
        if (!type.empty() && type != "Battery")
            continue;
        if (ReadLine(supply / "scope") == "Device")
            continue;
        const std::string capacity = ReadLine(supply / "capacity");
        int value = -1;
        auto [end, err] = std::from_chars(capacity.data(), capacity.data() + capacity.size(), value);
        if (err != std::errc() || end != capacity.data() + capacity.size() || capacity.empty())
            continue;
        return std::clamp(value, 0, 100);
    }
    return -1;
}

}  // namespace engine
