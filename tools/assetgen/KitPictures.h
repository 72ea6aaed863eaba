#pragma once
// Generated pictures of the UI kit: the nine-slice boxes of cards, dialogs, buttons and fields.

#include <filesystem>

namespace assetgen {

// Writes the kit's pictures under out; returns the number of failures (each logged).
int WriteKitPictures(const std::filesystem::path& out);

}  // namespace assetgen
