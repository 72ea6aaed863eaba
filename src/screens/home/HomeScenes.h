#pragma once
// The home hub's scene. Layout numbers are canvas units of the 1080x1920 portrait reference.

namespace engine {
class Scene;
}

void BuildWorldMapScene(engine::Scene& scene);
