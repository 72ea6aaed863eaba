#pragma once
// The scenes of the settings area: the settings screen, the about screen and the shop screen. Layout numbers
// are canvas units of the 1080x1920 portrait reference.

namespace engine {
class Scene;
}

void BuildSettingsScene(engine::Scene& scene);
void BuildAboutScene(engine::Scene& scene);
// The points exchange and the share button.
void BuildShopScene(engine::Scene& scene);
