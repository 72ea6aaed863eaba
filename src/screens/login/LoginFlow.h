#pragma once
// The steps every sign-in path of the Login screen ends with, kept in one place so that the e-mail
// panels and the three provider buttons treat the signed-in user, the status file and linking mode
// alike. Main thread only.

#include "core/ScreenName.h"
#include "userdata/LoginAccount.h"

namespace engine {
class Component;
}

namespace login {

// After a successful link of the signed-in guest: linking mode ends, the now non-guest user is taken
// (same uid, so the user's data stays as it is), the link date is recorded, the home screen's toast
// will tell of the link, and `from` starts the switch home.
void FinishLink(engine::Component& from);

// Starts a screen switch as a task of `from`.
void SwitchTo(engine::Component& from, ScreenName screen, bool isNeedTopBottom);

// The loading overlay of the shell, when one is loaded.
void ShowLoadingOverlay();
void EndLoadingOverlay();

}  // namespace login
