#pragma once
// The online launcher as the home hub and the bars see it. A join request goes to the online
// client installed in GameManager::Online; with none, it tells that online play is not available
// yet. The online client sets the two flags.

#include "engine/Component.h"

class NetworkLauncher : public engine::Component {
public:
    static inline bool IsMatchingMultiPlay = false;
    static inline bool IsOnGame = false;

    // Joins or creates a room of KanjiBoardGameManager::GameMode; without an online client, the
    // toast of a feature that is not available yet.
    static void Connect();

    std::string_view Kind() const override { return "NetworkLauncher"; }
};
