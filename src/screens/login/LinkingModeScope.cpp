/*
 * Chooses the back target from the linking flag, and clears the flag on destruction too, which
 * covers the exits that do not pass through Back.
 */
#include "screens/login/LinkingModeScope.h"

#include "core/ScreenName.h"
#include "screens/login/LoginFlow.h"
#include "userdata/FireBaseManager.h"

void LinkingModeScope::Back() {
    if (FireBaseManager::IsLinkingAccount) {
        FireBaseManager::IsLinkingAccount = false;
        login::SwitchTo(*this, ScreenName::WorldMap, true);
    } else {
        login::SwitchTo(*this, ScreenName::FirstScreen, false);
    }
}

void LinkingModeScope::OnDestroy() {
    FireBaseManager::IsLinkingAccount = false;
}
