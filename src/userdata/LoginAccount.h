#pragma once
// The account side of every sign-in path: which auth client and user the sign-in screens work with,
// and how a signed-in user is taken into the user data. No screen; main thread only.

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

}  // namespace login
