#include "shell/NetworkLauncher.h"

#include "userdata/FireBaseManager.h"

void NetworkLauncher::Connect() {
    FireBaseManager::Toast("share.notimplement");
}
