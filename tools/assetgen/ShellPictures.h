#pragma once
// Generated pictures of the app shell: the gold coin of the price row.

#include <filesystem>

namespace assetgen {

// Writes the shell's pictures under out; returns the number of failures (each logged).
int WriteShellPictures(const std::filesystem::path& out);

}  // namespace assetgen
