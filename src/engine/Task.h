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
//
// g++ 12 destroys a lambda (or another aggregate, such as `Point{a, b}`) built inside a co_await
// expression twice. For a lambda that captures only pointers and plain values that is harmless; one
// that captures something with a destructor (a shared_ptr, a Ref, a string) corrupts memory. So
// `co_await Until([load] {...})` with such a capture does not compile; name the wait first:
//   auto loaded = engine::Until([load] { return load->IsDone(); });
//   co_await loaded;
// The same holds for such a lambda or aggregate handed to a nested task: build it in its own
// statement first.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class TaskScheduler;
struct TaskRecord;
struct OwningUntilAwaiter;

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

        template <typename Awaitable>
        Awaitable&& await_transform(Awaitable&& awaitable) noexcept {
            return static_cast<Awaitable&&>(awaitable);
        }
        // Refused: the predicate's captures would be destroyed twice (see the note at the top).
        // Keep the result of Until in a named variable and co_await that.
        void await_transform(OwningUntilAwaiter&&) = delete;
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
// What Until returns for a temporary predicate that owns something: it may only be awaited once
// it sits in a named variable.
struct OwningUntilAwaiter : WaitAwaiter {};

template <typename Predicate>
    requires std::is_constructible_v<std::function<bool()>, Predicate>
auto Until(Predicate&& predicate) {
    using P = std::remove_cvref_t<Predicate>;
    WaitAwaiter wait{WaitKind::Until, 0, std::function<bool()>(std::forward<Predicate>(predicate))};
    if constexpr (std::is_lvalue_reference_v<Predicate> || std::is_trivially_destructible_v<P>)
        return wait;
    else
        return OwningUntilAwaiter{std::move(wait)};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, nullptr};
}

}  // namespace engine
