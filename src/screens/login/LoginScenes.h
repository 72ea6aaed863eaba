#pragma once
// The scene builders of the Login screen (choice, e-mail sign-in, sign-up, verification wait and
// error panels) and of the change-password screen. Object names are the paths tests tap. Layout
// numbers are canvas units of the 1080x1920 portrait reference, y measured down from the top.

namespace engine {
class Scene;
}  // namespace engine

void BuildLoginScene(engine::Scene& scene);
void BuildChangePasswordScene(engine::Scene& scene);
