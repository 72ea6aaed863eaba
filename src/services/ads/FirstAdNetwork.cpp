/*
 * Runs a rewarded ad from load to close, with outcomes taken from one script that every RewardedAd
 * shares. LoadAd posts its result; Show either posts a failure or opens the video panel, whose
 * answer leads to the closing events. Posted steps and the panel's callback hold a flag that the
 * destructor clears, and do nothing once it is false.
 */
#include "services/ads/FirstAdNetwork.h"

#include "engine/Engine.h"

namespace services::ads {

AdScript& RewardedAd::Script() {
    static AdScript script;
    return script;
}

RewardedAd::RewardedAd(engine::Engine& engine, std::string unitId)
    : engine_(engine), unitId_(std::move(unitId)) {}

RewardedAd::~RewardedAd() {
    *alive_ = false;
}

void RewardedAd::LoadAd(const AdRequest&) {
    ++Script().loadRequests;
    const bool ok = Script().ready && !Script().failLoad;
    engine_.Post([this, alive = alive_, ok] {
        if (!*alive)
            return;
        loaded_ = ok;
        if (ok)
            OnAdLoaded.Raise();
        else
            OnAdFailedToLoad.Raise("No fill");
    });
}

void RewardedAd::Show() {
    // shown_ is never reset, so an object shows once: a second LoadAd may set loaded_ again, yet
    // Show still fails.
    if (!loaded_ || shown_ || Script().failShow) {
        engine_.Post([this, alive = alive_] {
            if (*alive)
                OnAdFailedToShow.Raise("The ad could not be shown");
        });
        return;
    }
    shown_ = true;
    loaded_ = false;
    OnAdOpening.Raise();
    AdVideoPlayer::Play(engine_, NETWORK_NAME, Script().videoSeconds,
                        [this, alive = alive_](VideoOutcome outcome) {
                            if (!*alive)
                                return;
                            if (outcome == VideoOutcome::Watched)
                                OnUserEarnedReward.Raise();
                            OnAdClosed.Raise();
                        });
}

}  // namespace services::ads
