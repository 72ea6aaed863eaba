#pragma once
// The scene builders of every screen in ScreenManager::ScreenList, by build index and named after
// their ScreenName. Screens whose own code comes later are empty scenes (a root named after the
// screen). Only free build indexes are filled: an area that builds a screen registers its builder
// under ScreenManager::BuildIndexOf(screen), before or after this call, and keeps it.

namespace engine {
class SceneManager;
class Scene;
}  // namespace engine

void RegisterAllScenes(engine::SceneManager& scenes);

// The toast overlay: a root carrying the NotificationController and its hidden panel.
void BuildNotificationScene(engine::Scene& scene);

// Draw order of the toast's root: above every screen and overlay, also once it has moved to the
// objects that survive switches (those draw below the loaded scenes by default).
inline constexpr int NOTIFICATION_SORTING_ORDER = 100;
