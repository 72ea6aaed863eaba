#pragma once
// A clock for the servers of a test program that never reads the wall clock: a fixed instant plus the
// real time the program has run, so it still moves forward (sessions, expiries, ordering) and agrees
// between the servers one program starts, while every date it gives is known in advance.

#include <chrono>
#include <cstdint>
#include <functional>

namespace testsupport {

inline std::chrono::steady_clock::time_point ProgramStart() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

// ms since the epoch: `epoch` plus the real time since the program's first call.
inline std::int64_t ServerNowMs(std::chrono::system_clock::time_point epoch) {
    const auto elapsed = std::chrono::steady_clock::now() - ProgramStart();
    return std::chrono::duration_cast<std::chrono::milliseconds>(epoch.time_since_epoch() + elapsed).count();
}

inline std::function<std::int64_t()> ServerClock(std::chrono::system_clock::time_point epoch) {
    ProgramStart();
    return [epoch] { return ServerNowMs(epoch); };
}

}  // namespace testsupport
