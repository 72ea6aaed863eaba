/*
 * Passes a join request to the installed online client, or shows a toast without one.
 */
#include "shell/NetworkLauncher.h"

#include "core/GameManager.h"
#include "core/OnlinePlay.h"
#include "userdata/FireBaseManager.h"

void NetworkLauncher::Connect() {
    if (OnlinePlay* online = GameManager::Online) {
        online->Connect();
        return;
    }
    FireBaseManager::Toast("share.notimplement");
}
