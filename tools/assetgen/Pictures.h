#pragma once
// Generated pictures: avatars and the loading overlay's four tiles.

#include <filesystem>

namespace assetgen {

// Writes every picture under out; returns the number of failures (each logged).
int WritePictures(const std::filesystem::path& out);

}  // namespace assetgen
