#pragma once
// The app's screens: one table from each screen of ScreenManager::ScreenList to its scene builder.
// A new screen adds its row here (its builder lives in its area under src/screens/). Screens whose
// own code comes later build an empty scene: a root named after the screen.

#include <initializer_list>
#include <span>

#include "core/ScreenName.h"

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

using SceneBuilder = void (*)(engine::Scene&);

struct ScreenEntry {
    ScreenName screen;
    SceneBuilder build;
};

// Every screen of the list, in build-index order.
std::span<const ScreenEntry> AppScreens();

// A root named after the scene, nothing else.
void BuildEmptyScreen(engine::Scene& scene);

// Registers one screen's builder from the table under its build index and name.
void RegisterScreen(engine::SceneManager& scenes, ScreenName screen);

// Registers every screen of the list: those in `withBuilders` with their builders from the table,
// the others as empty scenes (tests that keep other areas out). Build indexes registered before
// are kept as they are.
void RegisterScreens(engine::SceneManager& scenes, std::initializer_list<ScreenName> withBuilders);
