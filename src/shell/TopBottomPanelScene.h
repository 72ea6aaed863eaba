#pragma once
// The overlay screen of the header and footer bars, loaded above a screen that asks for them.
// Layout numbers are canvas units of the 1080x1920 portrait reference.

namespace engine {
class Scene;
}

// Above the screens, below the dialogs (DIALOG_SORTING_ORDER).
inline constexpr int BARS_SORTING_ORDER = 40;
inline constexpr float HEADER_HEIGHT = 220;
inline constexpr float FOOTER_HEIGHT = 190;

void BuildTopBottomPanelScene(engine::Scene& scene);
