#pragma once
// Functions posted from any thread, run by the frame loop on the main thread at the start of the
// next frame, in posting order (so the order of each posting thread is kept). A function posted
// while the queue runs waits for the following frame.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> fn);
    // Runs what was posted before this call; returns how many ran.
    int RunPending();
    std::size_t PendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
