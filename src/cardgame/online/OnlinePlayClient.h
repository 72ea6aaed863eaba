#pragma once
// The online client as the screens and bars ask for it (core/OnlinePlay.h): matchmaking goes to the
// current screen's NetworkLauncher, leaving goes to the rooms service. The launcher installs one in
// GameManager::Online when it first wakes, unless a test has installed its own.

#include "core/OnlinePlay.h"

class OnlinePlayClient final : public OnlinePlay {
public:
    // The process's one client (the launcher's flags are process-wide too).
    static OnlinePlayClient& Instance();

    void Init() override;
    // Without a launcher (no rooms service in this run) the user is told online play is not available.
    void Connect() override;
    void LeaveRoomToPlayAgain() override;
    void QuitGame() override;
};
