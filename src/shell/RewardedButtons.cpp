/*
 * Builds the watch button for either ad network: one shared helper makes the button and its marks,
 * and each public function adds its own component. The mode picks the look and decides whether
 * marks exist. The component receives the mode and the mark pointers right after it is added.
 */
#include "shell/RewardedButtons.h"

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "shell/RewardedVideoButton.h"
#include "shell/kit/Kit.h"

namespace {

constexpr engine::Vec2 AD_BUTTON{360, 120};

// The offsets make a square of 60, from 14 to 74 off the button's left edge and centred on its
// height. It starts hidden; showing it is up to the ad component.
engine::Object* Mark(engine::Object* button, const std::string& name, const char* text, engine::Color color) {
    engine::Object* mark = button->CreateChild(name);
    mark->rect.SetAnchors({0, 0.5f}, {0, 0.5f}, {14, -30}, {74, 30});
    mark->AddComponent<engine::Image>()->color = color;
    engine::Object* label = mark->CreateChild("Text");
    label->rect.Stretch();
    kit::Caption(label, kit::Words::Plain(text), kit::Type::Small)->color = ColorManager::White;
    mark->SetActive(false);
    return mark;
}

// Writes icon and max only in Free mode, so callers must set both to null beforehand. The button
// is created with an empty click handler, and RewardAdsManager adds its own in Start.
engine::Object* AdButton(engine::Object* parent, const std::string& name, AdButtonMode mode,
                         engine::Object** icon, engine::Object** max) {
    const kit::Look look = mode == AdButtonMode::InWatchAdsDialog ? kit::DIALOG_PRIMARY : kit::PRIMARY;
    engine::Object* button =
        kit::Button(parent, name, kit::Words::Key("share.watch"), look, AD_BUTTON, {})->GetObject();
    if (mode == AdButtonMode::Free) {
        *icon = Mark(button, "PanelVideoIcon", "▶", ColorManager::Information);
        *max = Mark(button, "PanelVideoMax", "10", ColorManager::Danger);
    }
    return button;
}

}  // namespace

engine::Object* CreateRewardAdsButton(engine::Object* parent, const std::string& name, AdButtonMode mode) {
    engine::Object* icon = nullptr;
    engine::Object* max = nullptr;
    engine::Object* button = AdButton(parent, name, mode, &icon, &max);
    auto* ads = button->AddComponent<RewardAdsManager>();
    // RewardAdsManager::Start reads this flag to choose between hiding the button and loading an
    // ad, so it has to be set before Start runs.
    ads->isOnWatchAds = mode == AdButtonMode::InWatchAdsDialog;
    ads->panelVideoIcon = icon;
    ads->panelVideoMax = max;
    return button;
}

engine::Object* CreateRewardedVideoButton(engine::Object* parent, const std::string& name,
                                          AdButtonMode mode) {
    engine::Object* icon = nullptr;
    engine::Object* max = nullptr;
    engine::Object* button = AdButton(parent, name, mode, &icon, &max);
    auto* ads = button->AddComponent<RewardedVideoButton>();
    ads->isOnWatchAds = mode == AdButtonMode::InWatchAdsDialog;
    // Both pointers are null in the dialog, where no marks are made.
    ads->panelVideoIcon = icon;
    ads->panelVideoMax = max;
    return button;
}
