/*
 * Builds the toast's object tree and hands its panel and label to the controller. The controller
 * sits on the root, not on the panel, so hiding the panel leaves the controller's own object
 * active.
 */
#include "shell/NotificationScene.h"

#include "engine/Engine.h"
#include "engine/UI.h"
#include "shell/NotificationController.h"

void BuildNotificationScene(engine::Scene& scene) {
    engine::Object* root = scene.CreateRoot("Notification");
    root->rect.Stretch();
    root->SetTag("Notification");
    root->sortingOrder = NOTIFICATION_SORTING_ORDER;

    // A dark strip above the bottom bar; a tap on it dismisses the message early.
    engine::Object* panel = root->CreateChild("Panel");
    panel->rect.Place({0.5f, 0.0f}, {0, 320}, {940, 170});
    auto* background = panel->AddComponent<engine::Image>();
    background->color = engine::Color{0.1f, 0.1f, 0.1f, 0.85f};
    auto* button = panel->AddComponent<engine::Button>();

    engine::Object* label = panel->CreateChild("Text");
    // Insets of 30 at the sides and 15 above and below leave 880 by 140 for the text.
    label->rect.SetAnchors({0, 0}, {1, 1}, {30, 15}, {-30, -15});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 44;
    text->color = engine::Color{1, 1, 1, 1};
    text->alignment = engine::TextAnchor::MiddleCenter;
    // Keeps the label from catching taps meant for the panel's button.
    text->raycastTarget = false;
    panel->SetActive(false);

    auto* toast = root->AddComponent<NotificationController>();
    toast->panelWrapper = panel;
    toast->text = text;
    button->onClick.Add([toast] { toast->DismissNotification(); });
}
