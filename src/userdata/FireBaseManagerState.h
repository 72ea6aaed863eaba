#pragma once
// FireBaseManager's private run state, shared by its source files (not for other areas).

#include <cstdint>
#include <optional>
#include <string>

#include "services/Database.h"

namespace firebase_detail {

struct RunState {
    // Bumped whenever the signed-in user changes: completions of an older user compare it and stand
    // down, so one user's late answers never land in another user's state.
    std::uint64_t userEpoch = 0;
    // Bumped by each Init: only the reads of the latest pass lower the countdown.
    std::uint64_t initPass = 0;
    // The four value listeners (g, p, n, r) of the signed-in user; 0 when not attached.
    services::ListenerId listeners[4] = {0, 0, 0, 0};
    std::string listenersUid;
    // Slots that unlocks in flight will take (paid or video), counted at once so that a second
    // unlock before the first completes is priced against them.
    int pendingSlots = 0;
    // Saves of the kanji-list cache so far; a failed kanji write re-saves the cache when others
    // saved it meanwhile (those saves held the kanji that is now rolled back).
    std::uint64_t kanjiCacheSaves = 0;
    bool linkWriteInFlight = false;
};

RunState& State();

// The text of the first error of a failed result, for log lines.
template <typename T>
std::string FirstError(const services::Result<T>& result) {
    if (result.IsCancelled())
        return "cancelled";
    return result.errors.empty() ? std::string("unknown error") : result.errors.front().message;
}

}  // namespace firebase_detail
