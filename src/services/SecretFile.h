#pragma once
// Files that hold a secret (the session token): written owner-only (mode 600) from the first byte, via
// a temporary file renamed over the old one, so a crash never leaves a half-written or readable copy.

#include <filesystem>
#include <string_view>

namespace services {

bool WriteSecretFile(const std::filesystem::path& path, std::string_view data);

}  // namespace services
