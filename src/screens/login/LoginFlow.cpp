/*
 * Holds the shared closing steps of a sign-in: finishing a link, switching screens and driving the
 * loading overlay, which is skipped when no overlay instance exists.
 */
#include "screens/login/LoginFlow.h"

#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "shell/LoadingAnimationController.h"
#include "userdata/FireBaseManager.h"

namespace login {

void FinishLink(engine::Component& from) {
    FireBaseManager::IsLinkingAccount = false;
    if (const services::User* user = CurrentUser())
        FireBaseManager::SetUser(user);
    FireBaseManager::UpdateLinkAccountSucceed(false);
    GameManager::IsHoldingLinkAccountSucceededNotification = true;
    // Comes last, so that the linking flag, the user and the pending notification are all settled
    // before the switch task starts.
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
