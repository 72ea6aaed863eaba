#pragma once
// The text form of the volume options MusicVolume and SoundVolume: a float from 0 to 1 written with
// a point and at most seven significant digits ("0.5", "1", "0"), whatever the device's locale.

#include <string>
#include <string_view>

// The volume a stored text stands for, clamped to 0..1. Anything that is not a plain decimal
// number (empty, "0,5", "abc", "nan") is the default volume 0.5, so a damaged option never
// silences or blasts the app.
float ParseVolume(std::string_view text);

// The stored text of a volume, clamped to 0..1 first.
std::string FormatVolume(float volume);

inline constexpr float DEFAULT_VOLUME = 0.5f;
