#pragma once
// The scene builders of the start-up road: the first screen, the splash screen (with its level
// panel and first-run form) and the account screen. Object names are the paths tests tap.

namespace engine {
class Scene;
}  // namespace engine

void BuildFirstScreen(engine::Scene& scene);
void BuildSplashScreen(engine::Scene& scene);
void BuildUserInfoScreen(engine::Scene& scene);
