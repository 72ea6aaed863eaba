/*
 * Takes a rewarded ad through its cycle: load, offer, show, credit, replace. Start begins the
 * first load unless the day's cap is reached, and a finished load enables the button. A press
 * shows the ad, the reward event credits it, and the close event queues the load of the next one.
 * The ad's events call back into this component, so the ad is owned here and dropped in OnDestroy.
 */
#include "shell/RewardAdsManager.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "services/ads/FirstAdNetwork.h"
#include "shell/NotificationController.h"
#include "userdata/FireBaseManager.h"

namespace {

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

// Both are defined here because the header only declares RewardedAd, and a unique_ptr needs the
// complete type to delete it.
RewardAdsManager::RewardAdsManager() = default;
RewardAdsManager::~RewardAdsManager() = default;

void RewardAdsManager::Start() {
    myButton = GetComponent<engine::Button>();
    if (myButton != nullptr)
        myButton->onClick.Add([this] { ShowRewardedVideo(); });
    if (isOnWatchAds) {
        // The dialog offers the second network's ads only: this copy neither shows nor loads.
        GetObject()->SetActive(false);
        return;
    }
    // Stays disabled until an ad has loaded, so a press cannot come too early.
    if (myButton != nullptr)
        myButton->interactable = false;
    SetShown(panelVideoIcon, false);
    SetShown(panelVideoMax, AtCap());
    if (!AtCap())
        CreateAndLoadRewardedAd();
}

void RewardAdsManager::OnDestroy() {
    // The click handler captures this component, so it must not outlive it. Clear takes every
    // handler off the button, not just this one.
    if (myButton != nullptr)
        myButton->onClick.Clear();
    rewardedAd.reset();
}

void RewardAdsManager::CreateAndLoadRewardedAd() {
    // Assigning the new ad destroys the previous one, so this must not run inside one of the old
    // ad's own events.
    rewardedAd = std::make_unique<services::ads::RewardedAd>(*GetEngine(), REWARDED_UNIT_ID);
    services::ads::RewardedAd& ad = *rewardedAd;
    // The handlers are attached before LoadAd, so a result that arrives during that call is not
    // missed.
    ad.OnAdLoaded.Add([this] { HandleRewardedAdLoaded(); });
    ad.OnAdFailedToLoad.Add([this](const std::string&) { HandleRewardedAdFailedToLoad(); });
    ad.OnAdOpening.Add([this] { HandleRewardedAdOpening(); });
    ad.OnAdFailedToShow.Add([this](const std::string&) { HandleRewardedAdFailedToShow(); });
    ad.OnUserEarnedReward.Add([this] { HandleUserEarnedReward(); });
    ad.OnAdClosed.Add([this] { HandleRewardedAdClosed(); });
    services::ads::AdRequest request;
    request.testDevices = {"emulator"};
    // The request lists the emulator and the four test ids, five entries in all.
    request.testDevices.insert(request.testDevices.end(), testDeviceIds.begin(), testDeviceIds.end());
    ad.LoadAd(request);
}

void RewardAdsManager::ShowRewardedVideo() {
    if (!rewardedAd || !rewardedAd->IsLoaded())
        return;
    // Set before Show, so that the reward event finds the right copy however early it comes.
    curInstance = this;
    rewardedAd->Show();
    HideButtons();
}

void RewardAdsManager::ShowButtons() {
    if (myButton != nullptr)
        myButton->interactable = true;
    if (!isOnWatchAds)
        SetShown(panelVideoIcon, true);
}

void RewardAdsManager::HideButtons() {
    if (myButton != nullptr)
        myButton->interactable = false;
    if (!isOnWatchAds) {
        SetShown(panelVideoIcon, false);
        // The cap is compared again on each hide, so the mark follows the current count.
        SetShown(panelVideoMax, AtCap());
    }
}

void RewardAdsManager::HandleRewardedAdLoaded() {
    ShowButtons();
    GetObject()->SetAsLastSibling();
}

void RewardAdsManager::HandleRewardedAdFailedToLoad() {
    Toast("Failed to load video");
}

void RewardAdsManager::HandleRewardedAdOpening() {
    HideButtons();
}

void RewardAdsManager::HandleRewardedAdFailedToShow() {
    Toast("Failed to show video");
}

void RewardAdsManager::HandleUserEarnedReward() {
    // Another copy may have started an ad since; then the reward is not credited here.
    if (curInstance.Get() != this)
        return;
    if (isOnWatchAds)
        GameManager::FinishWatchAds();
    else
        FireBaseManager::UpdateVideoViewed();
    HideButtons();
}

void RewardAdsManager::HandleRewardedAdClosed() {
    // The closed ad's object is replaced after this raise has finished with it.
    GetEngine()->Post([self = engine::Ref<RewardAdsManager>(this)] {
        // The component can be destroyed between the post and this call, so both the reference and
        // its object are checked first.
        if (self && !self->GetObject()->IsDestroyed())
            self->CreateAndLoadRewardedAd();
    });
}
