#include "shell/InGameTopPanelController.h"

#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Object.h"
#include "localization/LanguageManager.h"
#include "shell/AudioController.h"

namespace {
void Show(engine::Object* o, bool shown) {
    if (o)
        o->SetActive(shown);
}
}  // namespace

void InGameTopPanelController::ShowSetting() {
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
    OnCloseHelp.Raise();
}

void InGameTopPanelController::QuitGame(bool needConfirm) {
    if (!needConfirm) {
        HandleQuitGame();
        return;
    }
    // A second tap while the question is up asks nothing more (one yes must quit once).
    if (waitingForAnswer_)
        return;
    // Subscribed after the request: showing it may answer a request it replaces.
    GameManager::ShowConfirmation(LanguageManager::GetText("share.confirmation.quitgame"), 1);
    confirmation_ =
        GameManager::OnFinishConfirmation().Add([this](int result) { CheckQuitGameConfirmation(result); });
    waitingForAnswer_ = true;
}

void InGameTopPanelController::CheckQuitGameConfirmation(int result) {
    GameManager::OnFinishConfirmation().Remove(confirmation_);
    waitingForAnswer_ = false;
    if (result == 1)
        HandleQuitGame();
}

void InGameTopPanelController::OnDestroy() {
    if (waitingForAnswer_)
        GameManager::OnFinishConfirmation().Remove(confirmation_);
    waitingForAnswer_ = false;
}

void InGameTopPanelController::HandleQuitGame() {
    if (GetObject() && GetObject()->ActiveInHierarchy())
        StartTask(ScreenManager::SwitchToScreen(GameManager::GameLoadScreen, true));
    if (AudioController* audio = AudioController::Instance())
        audio->PlayNormal();
    GameManager::IsExittingGame_Top = true;
    GameManager::IsExittingGame_Bottom = true;
}
