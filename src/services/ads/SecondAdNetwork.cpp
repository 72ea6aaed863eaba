/*
 * Serves rewarded videos from one process-wide state: the engine, the listeners and a flag for a
 * video in progress. Initialize has to come first, since Show does nothing without an engine. Show
 * then either posts an error and a failed finish, or plays the panel and reports start and finish
 * to the listeners. Listeners are held as plain pointers, so each must be removed before it is
 * destroyed.
 */
#include "services/ads/SecondAdNetwork.h"

#include <algorithm>

#include "engine/Engine.h"

namespace services::ads {

namespace {

struct Network {
    engine::Engine* engine = nullptr;
    std::string gameId;
    bool testMode = false;
    bool playing = false;
    std::vector<IAdsListener*> listeners;
};

Network& TheNetwork() {
    static Network network;
    return network;
}

// A listener removed while the callbacks run is skipped from then on.
template <typename Fn>
void Each(Fn fn) {
    // The loop walks a copy because a callback may add or remove listeners, which would invalidate
    // iterators into the live list. One added meanwhile is first called in the next round.
    const std::vector<IAdsListener*> snapshot = TheNetwork().listeners;
    for (IAdsListener* l : snapshot) {
        const auto& now = TheNetwork().listeners;
        if (std::find(now.begin(), now.end(), l) != now.end())
            fn(l);
    }
}

}  // namespace

AdScript& SecondAdNetwork::Script() {
    static AdScript script;
    return script;
}

void SecondAdNetwork::Initialize(engine::Engine& engine, const std::string& gameId, bool testMode) {
    Network& n = TheNetwork();
    n.engine = &engine;
    n.gameId = gameId;
    n.testMode = testMode;
}

bool SecondAdNetwork::IsInitialized() {
    return TheNetwork().engine != nullptr;
}

bool SecondAdNetwork::IsReady(const std::string&) {
    // The placement id plays no part: all placements share one answer, which is false while a
    // video plays.
    return IsInitialized() && Script().ready && !TheNetwork().playing;
}

void SecondAdNetwork::Show(const std::string& placementId) {
    Network& n = TheNetwork();
    if (n.engine == nullptr)
        return;
    if (!IsReady(placementId) || Script().failShow) {
        n.engine->Post([placementId] {
            Each([&](IAdsListener* l) { l->OnAdsError("The ad could not be shown"); });
            Each([&](IAdsListener* l) { l->OnAdsFinish(placementId, ShowResult::Failed); });
        });
        return;
    }
    // Set before OnAdsStart, so a listener that calls Show from that callback gets the failure
    // path, not a second panel.
    n.playing = true;
    Each([&](IAdsListener* l) { l->OnAdsStart(placementId); });
    AdVideoPlayer::Play(*n.engine, NETWORK_NAME, Script().videoSeconds, [placementId](VideoOutcome outcome) {
        // Cleared before OnAdsFinish, so a listener may start the next video from inside that
        // callback.
        TheNetwork().playing = false;
        const ShowResult result =
            outcome == VideoOutcome::Watched ? ShowResult::Finished : ShowResult::Skipped;
        Each([&](IAdsListener* l) { l->OnAdsFinish(placementId, result); });
    });
}

void SecondAdNetwork::AddListener(IAdsListener* listener) {
    auto& ls = TheNetwork().listeners;
    if (std::find(ls.begin(), ls.end(), listener) == ls.end())
        ls.push_back(listener);
}

void SecondAdNetwork::RemoveListener(IAdsListener* listener) {
    std::erase(TheNetwork().listeners, listener);
}

std::size_t SecondAdNetwork::ListenerCount() {
    return TheNetwork().listeners.size();
}

void SecondAdNetwork::Reset() {
    TheNetwork() = Network{};
    Script() = AdScript{};
}

}  // namespace services::ads
