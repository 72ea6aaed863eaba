#pragma once
// Timed tasks: C++20 coroutines owned by a component and stepped by the frame loop.
//
//   engine::Task Blink() {
//       for (;;) { label->SetActive(!label->ActiveSelf()); co_await engine::Seconds(0.5); }
//   }
//   StartTask(Blink());   // inside a Component: runs up to the first co_await right away
//
// Waits: NextFrame(), Seconds(s) (scaled time, at least one frame), SecondsRealtime(s),
// Until(pred) (checked once a frame after Update, at least one frame), EndOfFrame() (after the
// draw pass), and another Task (runs it nested, resumes when it ends). A task ends when its
// coroutine returns, when it is stopped, or when its owner's object is hidden or destroyed; its
// frame (and every local in it) is destroyed then, so a task never resumes on a dead owner.
// An exception escaping a task is logged and ends that task only.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class TaskScheduler;
struct TaskRecord;

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskRecord* record = nullptr;          // shared by a task and the tasks it awaits
        std::coroutine_handle<> continuation;  // the task awaiting this one, if nested
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    Task(Task&& other) noexcept : h_(other.h_) { other.h_ = {}; }
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a Task from another task.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Task(Handle h) : h_(h) {}
    Handle h_;
};

// Identifies a started task; StopTask with a handle of an ended task does nothing.
struct TaskHandle {
    std::uint64_t id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Until, EndOfFrame };

// The scheduler's bookkeeping of one started task (nested tasks share their root's record).
struct TaskRecord {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    TaskScheduler* scheduler = nullptr;
    Task::Handle root;
    std::coroutine_handle<> resume;  // innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    std::uint64_t afterFrame = 0;  // resume only in a later frame than this (EndOfFrame: this frame)
    double target = 0;             // seconds (scaled or real) to reach
    std::function<bool()> predicate;
    bool running = false;
    bool done = false;
    bool cancelled = false;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, nullptr};
}
inline WaitAwaiter Seconds(double s) {
    return {WaitKind::Seconds, s, nullptr};
}
inline WaitAwaiter SecondsRealtime(double s) {
    return {WaitKind::SecondsRealtime, s, nullptr};
}
inline WaitAwaiter Until(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, nullptr};
}

}  // namespace engine
