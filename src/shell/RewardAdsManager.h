#pragma once
// The rewarded-video button of the first ad network: loads one ad at a time and offers it while
// the user is under the day's cap. In the watch-ads dialog it hides itself and loads nothing (the
// second network's button offers the dialog's ads); elsewhere a finished view is counted in the
// user's record. Only the copy whose press started the shown ad (curInstance) credits it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
}
namespace services::ads {
class RewardedAd;
}

enum class AdButtonMode { Free, InWatchAdsDialog };

class RewardAdsManager : public engine::Component {
public:
    static constexpr const char* REWARDED_UNIT_ID = "mirelo-rewarded-1";
    static inline const std::vector<std::string> testDeviceIds{"mirelo-test-1", "mirelo-test-2",
                                                               "mirelo-test-3", "mirelo-test-4"};

    engine::Button* myButton = nullptr;
    engine::Object* panelVideoIcon = nullptr;
    engine::Object* panelVideoMax = nullptr;
    bool isOnWatchAds = false;
    std::unique_ptr<services::ads::RewardedAd> rewardedAd;
    static inline engine::Ref<RewardAdsManager> curInstance;

    void ShowRewardedVideo();
    void CreateAndLoadRewardedAd();
    void ShowButtons();
    void HideButtons();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow();
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();

    RewardAdsManager();
    ~RewardAdsManager() override;
    void Start() override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "RewardAdsManager"; }
};
