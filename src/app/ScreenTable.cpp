/*
 * Ties each screen name to the function that builds its scene, and registers those pairs with the
 * scene manager. The table is checked against ScreenManager::ScreenList while compiling, so a
 * build index can serve directly as a row number. Registration goes through one helper that takes
 * index and name from ScreenManager, whether the builder is the real one or the empty one.
 */
#include "app/ScreenTable.h"

#include <algorithm>
#include <string>

#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "screens/dictionary/DictionaryScenes.h"
#include "screens/games/GamesScenes.h"
#include "screens/home/HomeScenes.h"
#include "screens/kanjilist/KanjiListController.h"
#include "screens/kanjilist/KanjiListScenes.h"
#include "screens/kanjilist/KanjiPickerScene.h"
#include "screens/lobby/LobbyScenes.h"
#include "screens/login/LoginScenes.h"
#include "screens/match/MatchScenes.h"
#include "screens/news/NewsScenes.h"
#include "screens/settings/SettingsScenes.h"
#include "screens/startup/StartupScenes.h"
#include "screens/statistics/StatisticsScenes.h"
#include "shell/LongScreenPadderScene.h"
#include "shell/NotificationScene.h"
#include "shell/ShellScenes.h"
#include "shell/TopBottomPanelScene.h"

namespace {

// The games hub's selector embeds the kanji list in select mode: two areas meet here.
engine::Event<engine::Button*>* EmbedKanjiPicker(engine::Object* parent, engine::Vec2 size) {
    // Hands back the address of the picker's own event, so it is of use only while that picker
    // exists.
    return &BuildKanjiPicker(parent, size)->OnSelectCard;
}

// A table builder takes nothing but the scene, so this wrapper supplies the second argument, the
// function that embeds the picker.
void BuildGamesHub(engine::Scene& scene) {
    BuildGameNavOffline(scene, &EmbedKanjiPicker);
}

// Row order matters: RegisterScreen uses the build index as the position in this array. A row in
// the wrong place stops the build at the static_assert below.
constexpr ScreenEntry SCREENS[] = {
    {ScreenName::FirstScreen, &BuildFirstScreen},
    {ScreenName::Login, &BuildLoginScene},
    {ScreenName::ChangePassword, &BuildChangePasswordScene},
    {ScreenName::SplashScreen, &BuildSplashScreen},
    {ScreenName::WorldMap, &BuildWorldMapScene},
    {ScreenName::About, &BuildAboutScene},
    {ScreenName::KanjiMatchingGame, &BuildKanjiMatchingGame},
    {ScreenName::FlashCardGame, &BuildFlashCardGame},
    {ScreenName::Dictionary, &BuildDictionaryScene},
    {ScreenName::GameNavOffline, &BuildGamesHub},
    {ScreenName::GameNavOnline, &BuildGameNavOnline},
    {ScreenName::KanjiList, &BuildKanjiListScene},
    {ScreenName::Settings, &BuildSettingsScene},
    {ScreenName::Statistics, &BuildStatisticsScene},
    {ScreenName::TopBottomPanel, &BuildTopBottomPanelScene},
    {ScreenName::UserInfo, &BuildUserInfoScreen},
    {ScreenName::Shop, &BuildShopScene},
    {ScreenName::Notification, &BuildNotificationScene},
    {ScreenName::LoadingScreen, &BuildLoadingScene},
    {ScreenName::Confirmation, &BuildConfirmationScene},
    {ScreenName::KanjiBoardGame, &BuildKanjiBoardGameScreen},
    {ScreenName::MatchingStatus, &BuildMatchingStatus},
    {ScreenName::LongScreenPadder, &BuildLongScreenPadderScene},
    {ScreenName::WatchAdsConfirmation, &BuildWatchAdsConfirmationScene},
    {ScreenName::NewsManager, &BuildNewsManagerScene},
};

// The table is the screen list with builders: same screens, same order.
constexpr bool MatchesScreenList() {
    // The lengths are compared first, so the loop cannot read past the shorter list.
    if (std::size(SCREENS) != ScreenManager::ScreenList.size())
        return false;
    for (std::size_t i = 0; i < ScreenManager::ScreenList.size(); ++i)
        if (SCREENS[i].screen != ScreenManager::ScreenList[i])
            return false;
    return true;
}
static_assert(MatchesScreenList(), "every screen of ScreenManager::ScreenList has its row, in order");

void Register(engine::SceneManager& scenes, ScreenName screen, SceneBuilder build) {
    scenes.Register(ScreenManager::BuildIndexOf(screen), std::string(ScreenManager::NameOf(screen)), build);
}

}  // namespace

// The span refers to a constant table with static lifetime, so callers may keep it.
std::span<const ScreenEntry> AppScreens() {
    return SCREENS;
}

void BuildEmptyScreen(engine::Scene& scene) {
    scene.CreateRoot(scene.Name())->rect.Stretch();
}

void RegisterScreen(engine::SceneManager& scenes, ScreenName screen) {
    const int index = ScreenManager::BuildIndexOf(screen);
    // A negative index registers nothing; without the test it would read before the start of the
    // table.
    if (index >= 0)
        Register(scenes, screen, SCREENS[index].build);
}

void RegisterScreens(engine::SceneManager& scenes, std::initializer_list<ScreenName> withBuilders) {
    for (const ScreenEntry& entry : SCREENS) {
        // To give a screen a builder of its own, register it before this call; the table then
        // leaves that index alone.
        if (scenes.IsRegistered(ScreenManager::BuildIndexOf(entry.screen)))
            continue;
        const bool named =
            std::find(withBuilders.begin(), withBuilders.end(), entry.screen) != withBuilders.end();
        // With an empty `withBuilders`, every screen not yet registered becomes an empty scene,
        // yet can still be found under its index and name.
        Register(scenes, entry.screen, named ? entry.build : &BuildEmptyScreen);
    }
}
