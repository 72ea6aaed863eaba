#pragma once
// Generated pictures of the release overview: one slide for each of this version's four new features
// (the card game's Auto, the four-character idioms, the study packs, the daily tasks).

#include <filesystem>

namespace assetgen {

// Writes ReleaseOverview/Slide-1.png .. Slide-4.png under out; returns the number of failures.
int WriteReleasePictures(const std::filesystem::path& out);

}  // namespace assetgen
