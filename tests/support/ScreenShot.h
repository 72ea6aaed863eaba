#pragma once
// One screenshot of a headless app's screen: drawn by the real software renderer, saved under
// <build>/screenshots/<area>/<name>.png, with the texts drawn recorded for the checks.

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "tests/support/TextRecorder.h"

namespace testsupport {

// Draws the engine's scenes on `platform` and saves the picture; returns the texts drawn.
inline std::string SaveShot(engine::SdlPlatform& platform, engine::Engine& engine, const std::string& area,
                            const std::string& name, bool* saved) {
    TextRecorder painter(platform.BeginFrame());
    engine.Draw(painter);
    platform.EndFrame();
    const std::filesystem::path dir =
        std::filesystem::path(MIRELO_SHARE_DIR).parent_path() / "screenshots" / area;
    std::filesystem::create_directories(dir);
    *saved = platform.SaveScreenshot((dir / (name + ".png")).string());
    return painter.texts;
}

}  // namespace testsupport
