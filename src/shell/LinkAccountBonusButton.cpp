/*
 * Decides at creation whether the button shows, hides it again when linking succeeds, and on a
 * press sets the linking flag and opens the Login screen.
 */
#include "shell/LinkAccountBonusButton.h"

#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "core/ScreenName.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "userdata/FireBaseManager.h"

void LinkAccountBonusButton::Awake() {
    CheckLinkAccount();
    // The link date is written from a completion on the main thread: hiding at once is safe.
    Listen(FireBaseManager::UpdatedLinkAccountSucceed(), [this] { HideButton(); });
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add([this] { LinkAccount(); });
}

void LinkAccountBonusButton::CheckLinkAccount() {
    // Comes before the guest test, so a guest still in the tutorial, or one already marked as
    // linked, does not see the offer.
    if (!GameManager::IsFinishTutorial || GameManager::IsLinkAccountSucceeded) {
        HideButton();
        return;
    }
    if (FireBaseManager::user && FireBaseManager::user->isAnonymous) {
        GetObject()->SetActive(true);
        return;
    }
    HideButton();
    FireBaseManager::CheckLinkAccountSucceedValue();
}

void LinkAccountBonusButton::HideButton() {
    GetObject()->SetActive(false);
}

void LinkAccountBonusButton::LinkAccount() {
    // Set before the switch starts, so the flag is already there when the Login screen opens.
    FireBaseManager::IsLinkingAccount = true;
    StartTask(ScreenManager::SwitchToScreen(ScreenName::Login, false));
}
