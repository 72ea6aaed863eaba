#pragma once
// The online launcher as the home hub and the bars see it, until the online match client exists:
// the user is never matching and never in a match, and a join request tells that online play is
// not available yet. The online client replaces this class (same names).

#include "engine/Component.h"

class NetworkLauncher : public engine::Component {
public:
    static inline bool IsMatchingMultiPlay = false;
    static inline bool IsOnGame = false;

    // Joins or creates a room of KanjiBoardGameManager::GameMode; for now, the toast of a feature
    // that is not available yet.
    static void Connect();

    std::string_view Kind() const override { return "NetworkLauncher"; }
};
