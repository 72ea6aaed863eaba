#pragma once
// The scene of the toast, the overlay every screen switch adds last but one.

namespace engine {
class Scene;
}  // namespace engine

// The toast overlay: a root carrying the NotificationController and its hidden panel.
void BuildNotificationScene(engine::Scene& scene);

// Draw order of the toast's root: above every screen and overlay, also once it has moved to the
// objects that survive switches (those draw below the loaded scenes by default).
inline constexpr int NOTIFICATION_SORTING_ORDER = 100;
