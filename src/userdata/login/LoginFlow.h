#pragma once
// The steps every sign-in path of the Login screen ends with, kept in one place so that the e-mail
// panels and the three provider buttons treat the signed-in user, the status file and linking mode
// alike. Main thread only.

#include "core/ScreenName.h"

namespace engine {
class Component;
}
namespace services {
class Auth;
struct User;
}  // namespace services

namespace login {

// The auth client the screens use: FireBaseManager::auth, else the running Backend's (also stored
// into FireBaseManager::auth then). Null when no service exists.
services::Auth* AuthClient();
// The signed-in user with an id, or null.
const services::User* CurrentUser();

// After a sign-in or sign-up: takes the signed-in user into FireBaseManager and writes the e-mail
// account flag into that user's status file. The user's own status file is read first, so a user
// who was on this device before keeps the tutorial and link flags saved there. False (logging
// "User is null.") when the service has no user with an id.
bool AdoptSignedInUser(bool isEmailTypeAccount);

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
