#pragma once
// Runs the timed tasks and the named delayed calls of components, once a frame, in the order they
// were started. Owned by the Engine; components reach it through their StartTask/Invoke calls.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Task.h"
#include "engine/Time.h"

namespace engine {

class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time) : time_(time) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task's first step now; returns an invalid handle if it ended within that step.
    TaskHandle Start(Component* owner, Task task);
    void Stop(TaskHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(TaskHandle handle) const;
    int CountFor(const Component* owner) const;
    std::size_t Count() const { return tasks_.size(); }

    // Delayed calls by owner and name; repeatSeconds > 0 repeats until cancelled.
    void Invoke(Component* owner, std::string name, double seconds, std::function<void()> fn,
                double repeatSeconds = 0);
    void CancelInvoke(const Component* owner, const std::string& name);
    void CancelAllInvokes(const Component* owner);
    bool IsInvoking(const Component* owner, const std::string& name) const;

    // Forgets everything of an owner that is going away (tasks and delayed calls).
    void Forget(const Component* owner);

    // Frame loop hooks.
    void TickWaits();       // after Update: frame, time, realtime and predicate waits
    void TickInvokes();     // delayed calls that are due
    void TickEndOfFrame();  // after drawing

    // Used by the awaiters.
    void Suspend(TaskRecord& record, WaitKind kind, double seconds, std::function<bool()> predicate,
                 std::coroutine_handle<> h);

private:
    struct DelayedCall {
        std::uint64_t id;
        Component* owner;
        std::string name;
        double at;
        double repeat;
        std::function<void()> fn;
        std::uint64_t afterFrame = 0;
    };
    void Resume(std::uint64_t id);
    void Finish(std::uint64_t id);
    bool Ready(const TaskRecord& r) const;

    const Time& time_;
    std::uint64_t nextId_ = 0;
    std::map<std::uint64_t, std::unique_ptr<TaskRecord>> tasks_;
    std::map<std::uint64_t, DelayedCall> calls_;
};

}  // namespace engine
