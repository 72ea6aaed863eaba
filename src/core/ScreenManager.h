#pragma once
// The one way from screen to screen: SwitchToScreen loads the target screen in place of every
// loaded screen, then adds the app-wide overlay screens above it. Values for the next screen travel
// in GameManager fields set before the switch, never as arguments.

#include <array>
#include <string_view>

#include "core/ScreenName.h"
#include "engine/Task.h"

namespace engine {
class Engine;
class SceneManager;
}  // namespace engine

class ScreenManager {
public:
    ScreenManager() = delete;

    using ScreenName = ::ScreenName;

    // Position = the scene's build index. KanjiBreakDownGame has no scene and is not listed.
    static constexpr std::array<ScreenName, 25> ScreenList{
        ScreenName::FirstScreen,
        ScreenName::Login,
        ScreenName::ChangePassword,
        ScreenName::SplashScreen,
        ScreenName::WorldMap,
        ScreenName::About,
        ScreenName::KanjiMatchingGame,
        ScreenName::FlashCardGame,
        ScreenName::Dictionary,
        ScreenName::GameNavOffline,
        ScreenName::GameNavOnline,
        ScreenName::KanjiList,
        ScreenName::Settings,
        ScreenName::Statistics,
        ScreenName::TopBottomPanel,
        ScreenName::UserInfo,
        ScreenName::Shop,
        ScreenName::Notification,
        ScreenName::LoadingScreen,
        ScreenName::Confirmation,
        ScreenName::KanjiBoardGame,
        ScreenName::MatchingStatus,
        ScreenName::LongScreenPadder,
        ScreenName::WatchAdsConfirmation,
        ScreenName::NewsManager,
    };

    // The overlays every switch adds after the target, in this order (the bars first, when asked).
    static constexpr std::array<ScreenName, 6> Overlays{
        ScreenName::MatchingStatus, ScreenName::Confirmation,  ScreenName::WatchAdsConfirmation,
        ScreenName::Notification,   ScreenName::LoadingScreen, ScreenName::LongScreenPadder,
    };

    // Build index of a screen's scene, or -1 for a name without a scene.
    static constexpr int BuildIndexOf(ScreenName screen) {
        for (std::size_t i = 0; i < ScreenList.size(); ++i)
            if (ScreenList[i] == screen)
                return static_cast<int>(i);
        return -1;
    }
    // The enumerator's name ("KanjiList"); also the scene's name.
    static std::string_view NameOf(ScreenName screen);

    // The switch as a timed task; start it at once on one of the caller's components. The caller's
    // screen goes away with the activation, so the rest of the switch (activation, then the
    // overlays) runs on a component of ours that survives switches. A screen without a scene
    // loads nothing and leaves the current screen as it is.
    static engine::Task SwitchToScreen(ScreenName screen, bool isNeedTopBottom);
    // The same on a given engine (the caller's own, where several run in one process: tests of
    // several online clients).
    static engine::Task SwitchToScreen(engine::Engine* engine, ScreenName screen, bool isNeedTopBottom);
};
