/*
 * Finds the auth client on first use and builds the other steps on it: the current user is read
 * through that client, and adoption starts from that user.
 */
#include "userdata/LoginAccount.h"

#include "engine/Log.h"
#include "services/Backend.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace login {

services::Auth* AuthClient() {
    if (!FireBaseManager::auth)
        if (services::Backend* backend = services::Backend::Current())
            FireBaseManager::auth = &backend->GetAuth();
    return FireBaseManager::auth;
}

const services::User* CurrentUser() {
    services::Auth* auth = AuthClient();
    const services::User* user = auth ? auth->CurrentUser() : nullptr;
    return user && !user->uid.empty() ? user : nullptr;
}

bool AdoptSignedInUser(bool isEmailTypeAccount) {
    const services::User* user = CurrentUser();
    if (!user) {
        engine::Log("User is null.");
        return false;
    }
    FireBaseManager::SetUser(user);
    GameStatus::LoadStatus();
    // Assigned between load and save, so that an older value from the file cannot replace it and
    // the new one is written.
    FireBaseManager::IsEmailTypeAccount = isEmailTypeAccount;
    GameStatus::SaveStatus();
    return true;
}

}  // namespace login
