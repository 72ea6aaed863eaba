/*
 * Names the screens and switches between them by loading a scene in the background and holding
 * back its activation. SwitchToScreen starts the load and hands it to a ScreenSwitcher, which
 * activates it and then adds the overlay scenes. Both tasks hold the same load operation through a
 * shared_ptr, so either may end first. The caller's task only waits, and the switch completes even
 * if that task disappears with its screen.
 */
#include "core/ScreenManager.h"

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

// Finishes switches after the caller's screen is gone: it lives in the persistent scene, so a
// single-mode load does not take it (and its tasks) away.
class ScreenSwitcher : public engine::Component {
public:
    static ScreenSwitcher& For(engine::Engine& engine) {
        // One switcher serves successive switches. It is replaced when it is gone, belongs to
        // another engine or is being destroyed; the null test comes first because the other two go
        // through the pointer.
        static engine::Ref<ScreenSwitcher> cached;
        ScreenSwitcher* s = cached.Get();
        if (s == nullptr || s->GetEngine() != &engine || s->GetObject()->IsDestroyed()) {
            engine::Object* root = engine.Scenes().PersistentScene().CreateRoot("ScreenManager");
            s = root->AddComponent<ScreenSwitcher>();
            cached = engine::Ref<ScreenSwitcher>(s);
        }
        return *s;
    }

    // The load is taken by value, so the task keeps its own share of it across every suspension.
    engine::Task Finish(std::shared_ptr<engine::AsyncOperation> load, bool isNeedTopBottom) {
        engine::SceneManager& scenes = GetEngine()->Scenes();
        while (!load->IsDone()) {
            // A held-back load stops at 0.9 once everything is loaded. Activate it now rather than
            // in the frame loop's load phase, so that the overlays join it in the same frame and no
            // frame shows the new screen without them.
            if (load->Progress() >= 0.9f) {
                load->allowSceneActivation = true;
                scenes.AdvanceLoads();
                // The load can complete inside AdvanceLoads. Leaving the loop at once skips the
                // wait below, which would let a frame pass without the overlays; if it is not done
                // yet, the next frame tries again.
                if (load->IsDone())
                    break;
            }
            co_await engine::NextFrame();
        }
        // Overlays come only after the load is done, since a single-mode load would remove scenes
        // added before it.
        if (isNeedTopBottom)
            AddOverlay(scenes, ScreenName::TopBottomPanel);
        for (ScreenName overlay : ScreenManager::Overlays)
            AddOverlay(scenes, overlay);
    }

private:
    static void AddOverlay(engine::SceneManager& scenes, ScreenName overlay) {
        scenes.LoadScene(ScreenManager::BuildIndexOf(overlay), engine::LoadSceneMode::Additive);
    }
};

}  // namespace

// The views point at string literals, so they stay valid for the whole run. A value outside the
// listed cases gives an empty name.
std::string_view ScreenManager::NameOf(ScreenName screen) {
    switch (screen) {
        case ScreenName::FirstScreen:
            return "FirstScreen";
        case ScreenName::Login:
            return "Login";
        case ScreenName::ChangePassword:
            return "ChangePassword";
        case ScreenName::SplashScreen:
            return "SplashScreen";
        case ScreenName::WorldMap:
            return "WorldMap";
        case ScreenName::About:
            return "About";
        case ScreenName::Dictionary:
            return "Dictionary";
        case ScreenName::KanjiList:
            return "KanjiList";
        case ScreenName::Settings:
            return "Settings";
        case ScreenName::Statistics:
            return "Statistics";
        case ScreenName::TopBottomPanel:
            return "TopBottomPanel";
        case ScreenName::UserInfo:
            return "UserInfo";
        case ScreenName::KanjiMatchingGame:
            return "KanjiMatchingGame";
        case ScreenName::FlashCardGame:
            return "FlashCardGame";
        case ScreenName::Shop:
            return "Shop";
        case ScreenName::Notification:
            return "Notification";
        case ScreenName::GameNavOffline:
            return "GameNavOffline";
        case ScreenName::GameNavOnline:
            return "GameNavOnline";
        case ScreenName::LoadingScreen:
            return "LoadingScreen";
        case ScreenName::Confirmation:
            return "Confirmation";
        case ScreenName::KanjiBoardGame:
            return "KanjiBoardGame";
        case ScreenName::KanjiBreakDownGame:
            return "KanjiBreakDownGame";
        case ScreenName::MatchingStatus:
            return "MatchingStatus";
        case ScreenName::LongScreenPadder:
            return "LongScreenPadder";
        case ScreenName::WatchAdsConfirmation:
            return "WatchAdsConfirmation";
        case ScreenName::NewsManager:
            return "NewsManager";
    }
    return "";
}

engine::Task ScreenManager::SwitchToScreen(ScreenName screen, bool isNeedTopBottom) {
    // This overload is not a coroutine itself, so the current engine is read at the call and not
    // when the task first runs.
    return SwitchToScreen(engine::Engine::Current(), screen, isNeedTopBottom);
}

engine::Task ScreenManager::SwitchToScreen(engine::Engine* engine, ScreenName screen, bool isNeedTopBottom) {
    const int index = BuildIndexOf(screen);
    // This exit and the two below end the task without starting a load, so the caller sees a
    // normal finish although the screen has not changed.
    if (index < 0)
        co_return;  // a name without a scene: nothing to load
    if (engine == nullptr)
        co_return;
    if (!engine->Scenes().IsRegistered(index)) {
        engine::LogError("No scene is registered for screen " + std::string(NameOf(screen)));
        co_return;
    }
    std::shared_ptr<engine::AsyncOperation> load = engine->Scenes().LoadSceneAsync(index);
    // Set before the task first suspends, so the load cannot activate until Finish allows it.
    load->allowSceneActivation = false;
    ScreenSwitcher& switcher = ScreenSwitcher::For(*engine);
    // Started before the wait below, because Finish is what releases the activation; without it
    // the load would stay at 0.9 and the wait would not end.
    switcher.StartTask(switcher.Finish(load, isNeedTopBottom));
    // Kept in a named awaiter: g++ 12 destroys a capturing temporary in a co_await twice.
    engine::WaitAwaiter untilLoaded = engine::Until([load] { return load->IsDone(); });
    co_await untilLoaded;
    // A caller that outlives the switch resumes one frame after the load is seen to be done.
    co_await engine::NextFrame();
}
