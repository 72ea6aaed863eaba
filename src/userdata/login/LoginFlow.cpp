/*
 * Carries the signed-in user from the auth service into FireBaseManager and GameStatus and then
 * moves the app on to another screen. Each look at the user goes through AuthClient, which keeps
 * the client once it is found. Screen switches run as tasks of the calling component.
 */
#include "userdata/login/LoginFlow.h"

#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "services/Backend.h"
#include "shell/LoadingAnimationController.h"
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
    // A user without an id counts as signed out, so callers need to test for null only.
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
    // Must stand between the load and the save: set earlier, it could be replaced by the value in
    // the file.
    FireBaseManager::IsEmailTypeAccount = isEmailTypeAccount;
    GameStatus::SaveStatus();
    return true;
}

void FinishLink(engine::Component& from) {
    FireBaseManager::IsLinkingAccount = false;
    if (const services::User* user = CurrentUser())
        FireBaseManager::SetUser(user);
    FireBaseManager::UpdateLinkAccountSucceed(false);
    // Set before the switch starts, so the home screen finds it when it opens.
    GameManager::IsHoldingLinkAccountSucceededNotification = true;
    SwitchTo(from, ScreenName::WorldMap, true);
}

void SwitchTo(engine::Component& from, ScreenName screen, bool isNeedTopBottom) {
    from.StartTask(ScreenManager::SwitchToScreen(screen, isNeedTopBottom));
}

void ShowLoadingOverlay() {
    if (LoadingAnimationController* overlay = LoadingAnimationController::Instance())
        overlay->StartAnimation(true);
}

void EndLoadingOverlay() {
    if (LoadingAnimationController* overlay = LoadingAnimationController::Instance())
        overlay->EndAnimation();
}

}  // namespace login
