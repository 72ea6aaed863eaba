#pragma once
// Stand-in of the first ad network: a rewarded-ad object loaded with a request that names test
// devices, shown once, reporting six events on the main thread: loaded, failed to load, failed to
// show, opening, earned reward, closed. Its video is an AdVideoPlayer titled with the network name.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "services/ads/AdScript.h"

namespace engine {
class Engine;
}

namespace services::ads {

struct AdRequest {
    std::vector<std::string> testDevices;
};

class RewardedAd {
public:
    static constexpr const char* NETWORK_NAME = "Ad network A";
    static AdScript& Script();

    RewardedAd(engine::Engine& engine, std::string unitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    // The result arrives on a later frame (loaded or failed to load).
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    // Shows the loaded ad: opening, then (after the user closes it) earned reward when watched to
    // the end, then closed. Without a loaded ad, or when scripted to fail: failed to show.
    void Show();

    engine::Event<> OnAdLoaded;
    engine::Event<const std::string&> OnAdFailedToLoad;
    engine::Event<const std::string&> OnAdFailedToShow;
    engine::Event<> OnAdOpening;
    engine::Event<> OnUserEarnedReward;
    engine::Event<> OnAdClosed;

private:
    engine::Engine& engine_;
    std::string unitId_;
    bool loaded_ = false;
    bool shown_ = false;
    // Completions posted to the main thread check this, so none reaches a destroyed ad.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services::ads
