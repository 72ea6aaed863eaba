#pragma once
// The program from flags to exit status: folders, platform (window or off-screen), audio, engine,
// scenes, then the frame loop or the driver script. The tests run it in-process with scenes of
// their own.

#include <functional>
#include <iosfwd>

#include "app/AppOptions.h"

namespace engine {
class SceneManager;
}

using SceneRegistration = std::function<void(engine::SceneManager&)>;

// Registers every screen of the app's table (ScreenTable.h) with its builder.
void RegisterAppScenes(engine::SceneManager& scenes);

// 0 on success; 1 when the script or the screenshot failed; 2 for a bad command line.
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err,
           const SceneRegistration& registerScenes = RegisterAppScenes);
int RunApp(int argc, char** argv, std::ostream& out, std::ostream& err);
