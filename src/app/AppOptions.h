#pragma once
// The command line of the mirelo program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    std::string dataDir;    // empty: the default data folder
    std::string serverUrl;  // empty: the embedded server
    bool headless = false;
    std::string scriptFile;
    std::string screenshotFile;
    int frames = -1;  // -1: until quit (headless without a script: HEADLESS_FRAMES)
    std::optional<std::uint32_t> seed;
    int width = 540;
    int height = 960;
    bool openNotification = false;
    // The news screen's outside services (http or https, no trailing slash); empty: off.
    std::string newsUrl;
    std::string videoImageUrl;
    std::string videoWatchUrl;
    std::string videoResolverUrl;
    bool help = false;

    static constexpr int HEADLESS_FRAMES = 90;  // 3 s at 30 fps

    // Flags as "--name value" or "--name=value". nullopt with a reason in error for anything else.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
