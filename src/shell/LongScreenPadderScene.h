#pragma once
// The overlay screen above every screen that fills the unsafe strips of tall screens.

// Above the screens and their bars, below the dialogs and the toast.
inline constexpr int LONG_SCREEN_PADDER_SORTING_ORDER = 50;

namespace engine {
class Scene;
}

void BuildLongScreenPadderScene(engine::Scene& scene);
