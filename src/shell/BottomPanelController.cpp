/*
 * Sets up the footer from the tutorial and online-room flags, keeps it current through game events
 * and turns its buttons into screen switches. Start reads the flags once and then listens for
 * later changes.
 */
#include "shell/BottomPanelController.h"

#include "cardgame/online/NetworkLauncher.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Object.h"
#include "shell/anim/SlideInObject.h"

void BottomPanelController::Start() {
    if (panelTutorialCover) {
        panelTutorialCover->SetActive(!GameManager::IsFinishTutorial);
        if (!GameManager::IsFinishTutorial) {
            Listen(GameManager::OnFinishedTutorialStep6(), [this] {
                panelTutorialCover->SetActive(false);
                if (panelTutorialStep7)
                    panelTutorialStep7->SetActive(true);
            });
            Listen(GameManager::OnSkipTutorial(), [this] { panelTutorialCover->SetActive(false); });
        }
    }
    // A one-shot flag: it is cleared once read, so the slide-in is triggered for one footer after
    // leaving a game and not again on later screens.
    if (GameManager::IsExittingGame_Bottom) {
        if (auto* slide = GetObject()->GetComponent<anim::SlideInObject>())
            slide->TriggerManual();
        GameManager::IsExittingGame_Bottom = false;
    }
    // Covers a room opened before this footer began to listen, which the event alone would miss;
    // level 0 counts as open.
    if (GameManager::OpenningRoomLevel >= 0)
        ShowRoomOpenedPanel();
    else if (panelRoomOpened)
        panelRoomOpened->SetActive(false);
    Listen(GameManager::OnRoomOpened(), [this] { ShowRoomOpenedPanel(); });
}

void BottomPanelController::ShowRoomOpenedPanel() {
    // The call can also hide the notice, for instance when a room opens during matching.
    if (panelRoomOpened)
        panelRoomOpened->SetActive(!NetworkLauncher::IsMatchingMultiPlay && !NetworkLauncher::IsOnGame &&
                                   GameManager::IsFinishTutorial);
}

void BottomPanelController::NavigateToWorldMap() {
    if (!GameManager::IsFinishTutorial)
        GameManager::TutorialStep = 7;
    StartTask(ScreenManager::SwitchToScreen(ScreenName::WorldMap, true));
}

void BottomPanelController::NavigateToShop() {
    StartTask(ScreenManager::SwitchToScreen(ScreenName::Shop, true));
}

void BottomPanelController::NavigateToStatistics() {
    StartTask(ScreenManager::SwitchToScreen(ScreenName::Statistics, true));
}

void BottomPanelController::NavigateToSettings() {
    StartTask(ScreenManager::SwitchToScreen(ScreenName::Settings, true));
}

void BottomPanelController::NavigateToAbout() {
    StartTask(ScreenManager::SwitchToScreen(ScreenName::About, true));
}
