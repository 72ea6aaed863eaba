#include "shell/VolumeText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

float ParseVolume(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0;
    // from_chars reads the C locale's form only, so a device set to a comma locale cannot change
    // what a stored text means.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || std::isnan(value))
        return DEFAULT_VOLUME;
    return std::clamp(value, 0.0f, 1.0f);
}

std::string FormatVolume(float volume) {
    if (std::isnan(volume))
        volume = DEFAULT_VOLUME;
    volume = std::clamp(volume, 0.0f, 1.0f);
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, volume, std::chars_format::general, 7);
    if (error != std::errc())
        return "0.5";
    return std::string(buffer, end);
}
