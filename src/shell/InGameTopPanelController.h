#pragma once
// The bar at the top of a game screen: the settings panel (the game is paused while it is open),
// the help panel (its closing is reported through OnCloseHelp) and quitting, at once or after a
// yes to the quit confirmation, back to GameManager::GameLoadScreen with the top and bottom bars
// (leaving an online match first), and the invitation to a room another user just opened.
#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {
class Text;
}

class InGameTopPanelController : public engine::Component {
public:
    engine::Object* panelSetting = nullptr;
    engine::Object* buttonCloseSetting = nullptr;
    engine::Object* panelHelp = nullptr;
    engine::Object* buttonCloseHelp = nullptr;
    engine::Object* panelRoomOpened = nullptr;  // the invitation; a tap joins the room's level
    engine::Text* textRoomOpened = nullptr;
    // Run with no arguments each time the help panel is closed; games add and remove their handlers.
    engine::Event<> OnCloseHelp;

    void ShowSetting();
    void CloseSetting();
    void ShowHelp();
    void CloseHelp();
    void QuitGame(bool needConfirm);
    // The answer to this bar's quit question (1 quits).
    void CheckQuitGameConfirmation(int result);
    // Shows the invitation while the user is neither waiting in a room nor in an online match and
    // the app tutorial is done; hides it otherwise.
    void ShowRoomOpenedPanel();
    // The invitation's tap: matchmaking at the opened room's level, or the mode screen when the
    // room is gone (level below 0).
    void NavigateToKBGMulti();
    void NavigateToOnlineGame();

    void Start() override;
    std::string_view Kind() const override { return "InGameTopPanelController"; }

private:
    void HandleQuitGame();
    // True while the quit question waits for its answer: a second tap asks nothing more (a
    // replaced question is answered no, and one yes must quit once).
    bool waitingForAnswer_ = false;
};
