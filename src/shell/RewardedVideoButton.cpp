/*
 * Runs one rewarded-video button from set-up to credit. Start registers it as a listener, decides
 * what it shows and hooks the click; a click asks the network for the ad, and the result comes
 * back through OnAdsFinish. Outside the watch-ads dialog, HideButtons switches the button off
 * around a view and the polling task switches it on again. The static curInstance ties a result to
 * the copy that was clicked.
 */
#include "shell/RewardedVideoButton.h"

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "shell/NotificationController.h"
#include "userdata/FireBaseManager.h"

namespace {

// The cap itself counts as reached: with a maximum of 5, a count of 4 still allows an ad and 5
// does not.
bool AtCap() {
    return GameManager::ViewedVideosToday >= GameManager::MaxVideoViewsADay;
}

void Toast(const std::string& text) {
    if (NotificationController* toast = NotificationController::Instance())
        toast->ShowNotification(text);
}

void SetShown(engine::Object* o, bool shown) {
    if (o != nullptr)
        o->SetActive(shown);
}

}  // namespace

void RewardedVideoButton::Start() {
    using services::ads::SecondAdNetwork;
    myButton = GetComponent<engine::Button>();
    // Readiness is the network's to tell, so it is set up before the first look.
    SecondAdNetwork::AddListener(this);
    SecondAdNetwork::Initialize(*GetEngine(), gameId, GameManager::IsTestingAds);
    const bool offer = SecondAdNetwork::IsReady(myPlacementId) && !AtCap();
    if (isOnWatchAds) {
        if (myButton != nullptr)
            myButton->interactable = true;
        // The dialog's copy is decided here alone: ShowButtons and HideButtons return early for
        // it, and no polling task is started.
        GetObject()->SetActive(offer);
    } else {
        if (myButton != nullptr)
            myButton->interactable = offer;
        SetShown(panelVideoIcon, offer);
        SetShown(panelVideoMax, AtCap());
    }
    if (myButton != nullptr)
        myButton->onClick.Add([this] { ShowRewardedVideo(); });
    if (!isOnWatchAds)
        StartTask(CheckForAdsReady());
}

void RewardedVideoButton::OnDestroy() {
    // The network was handed this raw pointer in Start, so it has to be withdrawn before the
    // component is gone.
    services::ads::SecondAdNetwork::RemoveListener(this);
    if (myButton != nullptr)
        myButton->onClick.Clear();
}

engine::Task RewardedVideoButton::CheckForAdsReady() {
    for (;;) {
        // The wait comes first, since Start has just done the same check.
        co_await engine::Seconds(POLL_SECONDS);
        if (!services::ads::SecondAdNetwork::IsReady(myPlacementId))
            continue;
        if (AtCap())
            SetShown(panelVideoMax, true);
        else
            ShowButtons();
    }
}

void RewardedVideoButton::ShowRewardedVideo() {
    // Set before Show, so that a result is matched to this copy however early it arrives.
    curInstance = this;
    services::ads::SecondAdNetwork::Show(myPlacementId);
    HideButtons();
}

void RewardedVideoButton::ShowButtons() {
    if (isOnWatchAds)
        return;
    if (myButton != nullptr)
        myButton->interactable = true;
    SetShown(panelVideoIcon, true);
}

void RewardedVideoButton::HideButtons() {
    if (isOnWatchAds)
        return;
    if (myButton != nullptr)
        myButton->interactable = false;
    SetShown(panelVideoIcon, false);
    SetShown(panelVideoMax, AtCap());
}

void RewardedVideoButton::OnAdsReady(const std::string&) {}

void RewardedVideoButton::OnAdsError(const std::string&) {}

void RewardedVideoButton::OnAdsStart(const std::string&) {
    HideButtons();
}

void RewardedVideoButton::OnAdsFinish(const std::string&, services::ads::ShowResult result) {
    if (curInstance.Get() != this)
        return;
    switch (result) {
        case services::ads::ShowResult::Failed:
            Toast("The ad did not finish due to an error.");
            break;
        case services::ads::ShowResult::Skipped:
            Toast("Do not reward the user for skipping the ad.");
            break;
        case services::ads::ShowResult::Finished:
            if (isOnWatchAds)
                GameManager::FinishWatchAds();
            else
                FireBaseManager::UpdateVideoViewed();
            break;
    }
    // Reached after all three results, and after the credit, so the cap is looked at again here.
    HideButtons();
}
