#pragma once
// The rewarded-video button of the second ad network (placement "rewardedVideo"): offers an ad
// whenever the network reports one ready and the user is under the day's cap. In the watch-ads
// dialog it decides once whether to show itself, and a finished view raises
// GameManager::FinishWatchAds; elsewhere it polls readiness every 3 s and a finished view is
// counted in the user's record. Every copy hears every finish; only curInstance credits it.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "services/ads/SecondAdNetwork.h"

namespace engine {
class Button;
}

class RewardedVideoButton : public engine::Component, public services::ads::IAdsListener {
public:
    static constexpr const char* GAME_ID = "mirelo-game-1";
    static constexpr float POLL_SECONDS = 3;

    std::string gameId = GAME_ID;
    std::string myPlacementId = "rewardedVideo";
    engine::Button* myButton = nullptr;
    engine::Object* panelVideoIcon = nullptr;
    engine::Object* panelVideoMax = nullptr;
    bool isOnWatchAds = false;
    static inline engine::Ref<RewardedVideoButton> curInstance;

    void ShowRewardedVideo();
    void ShowButtons();
    void HideButtons();
    engine::Task CheckForAdsReady();

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsError(const std::string& message) override;
    void OnAdsStart(const std::string& placementId) override;
    void OnAdsFinish(const std::string& placementId, services::ads::ShowResult result) override;

    void Start() override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "RewardedVideoButton"; }
};
