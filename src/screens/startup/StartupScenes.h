#pragma once
// The scene builders of the start-up road: the first screen, the splash screen (with its level
// panel and first-run form) and the account screen. Object names are the paths tests tap.

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

void BuildFirstScreen(engine::Scene& scene);
void BuildSplashScreen(engine::Scene& scene);
void BuildUserInfoScreen(engine::Scene& scene);

// Registers the three builders under their screens' build indexes; call it before RegisterAllScenes,
// which keeps builders registered first.
void RegisterStartupScenes(engine::SceneManager& scenes);
