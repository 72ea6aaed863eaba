#pragma once
// What a stand-in ad network will do next, set by tests (and left at its defaults in the app):
// whether an ad is ready, whether a load or a show fails, and how long its video lasts.

#include "services/ads/AdVideoPlayer.h"

namespace services::ads {

struct AdScript {
    bool ready = true;      // an ad is ready (second network) / a load finds one (first network)
    bool failLoad = false;  // a load fails
    bool failShow = false;  // a show fails (first network: failed to show; second: outcome failed)
    float videoSeconds = AdVideoPlayer::DEFAULT_SECONDS;
    int loadRequests = 0;  // loads asked for (counted, for tests)
};

}  // namespace services::ads
