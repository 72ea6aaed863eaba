#include "shell/LongScreenPadderScene.h"

#include "core/ColorManager.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "shell/LongScreenPadder.h"

namespace {
// A black strip along the top or bottom edge, as wide as the screen; it takes no taps.
engine::Object* Strip(engine::Object* root, const char* name, float edge) {
    engine::Object* strip = root->CreateChild(name);
    strip->rect.SetAnchors({0, edge}, {1, edge});
    strip->rect.pivot = {0.5f, edge};
    strip->rect.sizeDelta = {0, 0};
    auto* image = strip->AddComponent<engine::Image>();
    image->color = engine::Color{0, 0, 0, 1};
    image->raycastTarget = false;
    return strip;
}
}  // namespace

void BuildLongScreenPadderScene(engine::Scene& scene) {
    engine::Object* root = scene.CreateRoot(scene.Name());
    root->rect.Stretch();
    root->sortingOrder = LONG_SCREEN_PADDER_SORTING_ORDER;
    auto* padder = root->AddComponent<LongScreenPadder>();
    padder->panelTop = Strip(root, "PanelTop", 1);
    padder->panelBottom = Strip(root, "PanelBottom", 0);
}
