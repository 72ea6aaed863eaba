/*
 * Collects functions from any thread and runs them in posting order on the thread that calls
 * RunPending.
 */
#include "engine/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> fn) {
    // Calling an empty std::function would throw, so it is dropped here.
    if (!fn)
        return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

int MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out lets functions run without the lock: one that calls Post does not
        // deadlock, and its function waits for the next RunPending.
        batch.swap(pending_);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogError(std::string("A posted function threw: ") + e.what());
        } catch (...) {
            // Anything else escaping would drop the rest of the batch, completions included.
            LogError("A posted function threw something that is not an exception");
        }
    }
    // Counts functions that threw as well.
    return static_cast<int>(batch.size());
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine
