#pragma once
// The bar at the top of a game screen: the settings panel (the game is paused while it is open),
// the help panel (its closing is reported through OnCloseHelp) and quitting, at once or after a
// yes to the quit confirmation, back to GameManager::GameLoadScreen with the top and bottom bars.
#include "engine/Component.h"
#include "engine/Event.h"

class InGameTopPanelController : public engine::Component {
public:
    engine::Object* panelSetting = nullptr;
    engine::Object* buttonCloseSetting = nullptr;
    engine::Object* panelHelp = nullptr;
    engine::Object* buttonCloseHelp = nullptr;
    // Run with no arguments each time the help panel is closed; games add and remove their handlers.
    engine::Event<> OnCloseHelp;

    void ShowSetting();
    void CloseSetting();
    void ShowHelp();
    void CloseHelp();
    void QuitGame(bool needConfirm);
    void CheckQuitGameConfirmation(int result);
    void OnDestroy() override;

private:
    void HandleQuitGame();
    engine::Event<int>::Id confirmation_{};
    bool waitingForAnswer_ = false;
};
