#pragma once
// The news screen's scene. Layout numbers are canvas units of the 1080x1920 portrait reference.

namespace engine {
class Scene;
}

void BuildNewsManagerScene(engine::Scene& scene);
