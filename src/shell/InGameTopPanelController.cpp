/*
 * Reacts to the bar's taps by switching panels and by setting shared state in GameManager and
 * KanjiBoardGameManager. The room invitation is refreshed from GameManager::OpenningRoomLevel,
 * once at Start and again on each OnRoomOpened event. Quitting has two steps: QuitGame may ask
 * first, and both the direct path and a yes end in HandleQuitGame.
 */
#include "shell/InGameTopPanelController.h"

#include <string>

#include "cardgame/online/NetworkLauncher.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "core/GameManager.h"
#include "core/OnlinePlay.h"
#include "core/ScreenManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "shell/AudioController.h"
#include "shell/ConfirmationController.h"
#include "shell/FormatText.h"
#include "userdata/FireBaseManager.h"

namespace {
void Show(engine::Object* o, bool shown) {
    if (o)
        o->SetActive(shown);
}
}  // namespace

void InGameTopPanelController::ShowSetting() {
    // The layer is moved to the end first and the panel after it, so the panel ends up in front.
    // In the opposite order the layer would cover the panel and take its taps.
    if (buttonCloseSetting)
        buttonCloseSetting->SetAsLastSibling();
    if (panelSetting)
        panelSetting->SetAsLastSibling();
    Show(buttonCloseSetting, true);
    Show(panelSetting, true);
    GameManager::IsPausingGame = true;
}

void InGameTopPanelController::CloseSetting() {
    Show(buttonCloseSetting, false);
    Show(panelSetting, false);
    GameManager::IsPausingGame = false;
}

void InGameTopPanelController::ShowHelp() {
    Show(buttonCloseSetting, false);
    Show(panelSetting, false);
    Show(panelHelp, true);
    Show(buttonCloseHelp, true);
}

void InGameTopPanelController::CloseHelp() {
    Show(buttonCloseHelp, false);
    Show(panelHelp, false);
    // Raised after both objects are hidden, so handlers run with the help already closed.
    OnCloseHelp.Raise();
}

void InGameTopPanelController::Start() {
    // A room opened before this bar started raised its event too early for the listener below, so
    // the stored level is checked once here.
    if (GameManager::OpenningRoomLevel >= 0)
        ShowRoomOpenedPanel();
    Listen(GameManager::OnRoomOpened(), [this] { ShowRoomOpenedPanel(); });
}

void InGameTopPanelController::ShowRoomOpenedPanel() {
    const bool shown =
        !NetworkLauncher::IsMatchingMultiPlay && !NetworkLauncher::IsOnGame && GameManager::IsFinishTutorial;
    // Every level reads "N" and its number here, the all-kanji level too ("N0").
    if (shown && textRoomOpened)
        textRoomOpened->text = shelltext::Format(LanguageManager::GetText("worldmap.roomopened"),
                                                 {"N" + std::to_string(GameManager::OpenningRoomLevel)});
    Show(panelRoomOpened, shown);
}

void InGameTopPanelController::NavigateToKBGMulti() {
    const int level = GameManager::OpenningRoomLevel;
    // The level is used as an index into MultiPlayerMode. With five modes, 0 to 4 are accepted,
    // while -1 and 5 lead to the mode screen.
    if (level < 0 || level >= static_cast<int>(KanjiBoardGameManager::MultiPlayerMode.size())) {
        NavigateToOnlineGame();
        return;
    }
    // Set before Connect, so the connection starts with the room's mode already chosen.
    KanjiBoardGameManager::GameMode = KanjiBoardGameManager::MultiPlayerMode[static_cast<std::size_t>(level)];
    if (OnlinePlay* online = GameManager::Online)
        online->Connect();
    else
        FireBaseManager::Toast("share.notimplement");
    Show(panelRoomOpened, false);
}

void InGameTopPanelController::NavigateToOnlineGame() {
    StartTask(ScreenManager::SwitchToScreen(ScreenName::GameNavOnline, true));
}

void InGameTopPanelController::QuitGame(bool needConfirm) {
    if (!needConfirm) {
        HandleQuitGame();
        return;
    }
    if (waitingForAnswer_)
        return;
    // Only the answer to this request quits: answers meant for other askers never reach it.
    waitingForAnswer_ =
        ConfirmationController::Ask(this, LanguageManager::GetText("share.confirmation.quitgame"), 1, 0,
                                    [this](int result) { CheckQuitGameConfirmation(result); });
}

void InGameTopPanelController::CheckQuitGameConfirmation(int result) {
    // Cleared on a no as well, otherwise the quit buttons would stay dead after the first refusal.
    waitingForAnswer_ = false;
    if (result == 1)
        HandleQuitGame();
}

void InGameTopPanelController::HandleQuitGame() {
    if (KanjiBoardGameManager::IsMultiplayMode)
        if (OnlinePlay* online = GameManager::Online)
            online->QuitGame();
    // The task is started just while this object is active in the hierarchy; the music and the
    // exit flags below change either way.
    if (GetObject() && GetObject()->ActiveInHierarchy())
        StartTask(ScreenManager::SwitchToScreen(GameManager::GameLoadScreen, true));
    if (AudioController* audio = AudioController::Instance())
        audio->PlayNormal();
    GameManager::IsExittingGame_Top = true;
    GameManager::IsExittingGame_Bottom = true;
}
