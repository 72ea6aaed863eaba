#pragma once
// Stand-in of the second ad network: initialised once with a game id and a test flag, it reports
// whether a placement has an ad ready and shows it; every registered listener hears every callback
// (ready, error, start, finish with the outcome failed, skipped or finished), on the main thread.
// Its video is an AdVideoPlayer titled with the network name.

#include <string>
#include <vector>

#include "services/ads/AdScript.h"

namespace engine {
class Engine;
}

namespace services::ads {

enum class ShowResult { Failed, Skipped, Finished };

class IAdsListener {
public:
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsError(const std::string& message) = 0;
    virtual void OnAdsStart(const std::string& placementId) = 0;
    virtual void OnAdsFinish(const std::string& placementId, ShowResult result) = 0;

protected:
    ~IAdsListener() = default;
};

class SecondAdNetwork {
public:
    static constexpr const char* NETWORK_NAME = "Ad network B";
    static AdScript& Script();

    static void Initialize(engine::Engine& engine, const std::string& gameId, bool testMode);
    static bool IsInitialized();
    static bool IsReady(const std::string& placementId);
    static void Show(const std::string& placementId);
    static void AddListener(IAdsListener* listener);
    static void RemoveListener(IAdsListener* listener);
    static std::size_t ListenerCount();
    // Forgets the engine, the listeners and the script (tests).
    static void Reset();
};

}  // namespace services::ads
