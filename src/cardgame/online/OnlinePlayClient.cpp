/*
 * Passes each online request to the launcher found at the moment of the call, so no launcher
 * pointer is kept here and a missing one is handled case by case.
 */
#include "cardgame/online/OnlinePlayClient.h"

#include "cardgame/online/NetworkLauncher.h"
#include "core/GameManager.h"
#include "userdata/FireBaseManager.h"

OnlinePlayClient& OnlinePlayClient::Instance() {
    static OnlinePlayClient client;
    return client;
}

void OnlinePlayClient::Init() {
    if (NetworkLauncher* launcher = GameManager::NetworkLauncher_.Get())
        launcher->Init();
}

void OnlinePlayClient::Connect() {
    if (NetworkLauncher* launcher = GameManager::NetworkLauncher_.Get()) {
        launcher->Connect();
        return;
    }
    FireBaseManager::Toast("share.notimplement");
}

void OnlinePlayClient::LeaveRoomToPlayAgain() {
    NetworkLauncher::LeaveRoomForPlayAgain();
}

void OnlinePlayClient::QuitGame() {
    // Both flags are cleared even without a launcher, and IsOnGame still holds its old value while
    // LeaveRoom runs.
    NetworkLauncher::IsMatchingMultiPlay = false;
    if (NetworkLauncher* launcher = GameManager::NetworkLauncher_.Get())
        launcher->LeaveRoom();
    NetworkLauncher::IsOnGame = false;
}
