/*
 * Keeps coroutine tasks and named delayed calls in two maps keyed by one rising id, so walking
 * either map goes in start order. Start runs a task up to its first wait. The wait's awaiter calls
 * Suspend, which notes in the task's record what to wait for, and a later TickWaits or
 * TickEndOfFrame calls Resume once that is met. Resume ends in Finish when the step left no new
 * wait behind. Task code may start or stop tasks while a tick runs, so the ticks walk a copy of
 * the ids and look each one up again.
 */
#include "engine/TaskScheduler.h"

#include <vector>

#include "engine/Object.h"

namespace engine {
namespace {

// Accumulated frame times are sums of floats; a wait of exactly n frames must not slip by one
// because the sum came out a hair short.
constexpr double TIME_EPSILON = 1e-6;

// Work of such an owner is passed over by the ticks but stays in the maps until Stop, Forget or a
// cancel removes it.
bool OwnerGone(const Component* owner) {
    return !owner || !owner->GetObject() || owner->GetObject()->IsDestroyed();
}

}  // namespace

TaskScheduler::~TaskScheduler() {
    // Start took the frames out of their Task objects with Release, so nothing else destroys them.
    for (auto& [id, r] : tasks_)
        if (r->root)
            r->root.destroy();
    tasks_.clear();
}

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
    if (!task.Valid())
        return {};
    auto record = std::make_unique<TaskRecord>();
    const std::uint64_t id = ++nextId_;
    record->id = id;
    record->owner = owner;
    record->scheduler = this;
    record->root = task.Release();
    // Must be set before the first step: the awaiters find the scheduler through the promise's
    // record, and nested tasks copy the pointer from their parent.
    record->root.promise().record = record.get();
    tasks_.emplace(id, std::move(record));
    Resume(id);
    return {id};
}

void TaskScheduler::Resume(std::uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end())
        return;
    TaskRecord* r = it->second.get();
    if (r->running)
        return;
    // An empty resume handle means the first step, which enters at the root. The handle is cleared
    // before running, so finding it still empty afterwards shows that the coroutine ended rather
    // than suspended again.
    std::coroutine_handle<> h = r->resume ? r->resume : std::coroutine_handle<>(r->root);
    r->resume = {};
    r->wait = WaitKind::None;
    r->predicate = nullptr;
    r->running = true;
    h.resume();
    r->running = false;
    if (r->done || r->cancelled || !r->resume)
        Finish(id);
}

void TaskScheduler::Finish(std::uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end())
        return;
    // The record leaves the map before the frame is destroyed, so destructors of the coroutine's
    // locals that call back into the scheduler no longer find this task.
    std::unique_ptr<TaskRecord> r = std::move(it->second);
    tasks_.erase(it);
    // Destroying the root frame destroys the frames of the tasks it awaits with it.
    if (r->root)
        r->root.destroy();
}

void TaskScheduler::Suspend(TaskRecord& record, WaitKind kind, double seconds,
                            std::function<bool()> predicate, std::coroutine_handle<> h) {
    record.resume = h;
    record.wait = kind;
    record.predicate = std::move(predicate);
    record.afterFrame = time_.frameCount;
    // TickEndOfFrame accepts the frame stored here itself. A wait begun in Update of frame 7
    // resumes at the end of frame 7, while one begun in the end-of-frame phase or between frames
    // gets 8, so a loop on EndOfFrame() runs once a frame.
    if (kind == WaitKind::EndOfFrame &&
        (time_.phase == FramePhase::Idle || time_.phase == FramePhase::EndOfFrame))
        record.afterFrame = time_.frameCount + 1;
    if (kind == WaitKind::Seconds)
        record.target = time_.time + seconds;
    if (kind == WaitKind::SecondsRealtime)
        record.target = time_.unscaledTime + seconds;
}

bool TaskScheduler::Ready(const TaskRecord& r) const {
    // This makes each wait last at least one frame, even Seconds(0) or a predicate that already
    // holds.
    if (time_.frameCount <= r.afterFrame)
        return false;
    switch (r.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return time_.time >= r.target - TIME_EPSILON;
        case WaitKind::SecondsRealtime:
            return time_.unscaledTime >= r.target - TIME_EPSILON;
        case WaitKind::Until:
            return !r.predicate || r.predicate();
        default:
            return false;
    }
}

void TaskScheduler::TickWaits() {
    std::vector<std::uint64_t> ids;
    ids.reserve(tasks_.size());
    for (const auto& [id, r] : tasks_)
        ids.push_back(id);
    for (std::uint64_t id : ids) {
        auto it = tasks_.find(id);
        if (it == tasks_.end())
            continue;
        TaskRecord& r = *it->second;
        if (r.running || r.wait == WaitKind::EndOfFrame || r.wait == WaitKind::None)
            continue;
        if (OwnerGone(r.owner))
            continue;
        if (Ready(r))
            Resume(id);
    }
}

void TaskScheduler::TickEndOfFrame() {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, r] : tasks_)
        if (r->wait == WaitKind::EndOfFrame)
            ids.push_back(id);
    for (std::uint64_t id : ids) {
        auto it = tasks_.find(id);
        if (it == tasks_.end())
            continue;
        TaskRecord& r = *it->second;
        if (r.running || r.wait != WaitKind::EndOfFrame || OwnerGone(r.owner))
            continue;
        if (time_.frameCount >= r.afterFrame)
            Resume(id);
    }
}

void TaskScheduler::Stop(TaskHandle handle) {
    auto it = tasks_.find(handle.id);
    if (it == tasks_.end())
        return;
    // A running coroutine cannot have its frame destroyed under it, so it is only marked; Resume
    // finishes it once control returns.
    if (it->second->running)
        it->second->cancelled = true;
    else
        Finish(handle.id);
}

void TaskScheduler::StopAll(const Component* owner) {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, r] : tasks_)
        if (r->owner == owner)
            ids.push_back(id);
    for (std::uint64_t id : ids)
        Stop({id});
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    auto it = tasks_.find(handle.id);
    return it != tasks_.end() && !it->second->cancelled && !it->second->done;
}

int TaskScheduler::CountFor(const Component* owner) const {
    int n = 0;
    for (const auto& [id, r] : tasks_)
        if (r->owner == owner && !r->cancelled && !r->done)
            ++n;
    return n;
}

void TaskScheduler::Invoke(Component* owner, std::string name, double seconds, std::function<void()> fn,
                           double repeatSeconds) {
    const std::uint64_t id = ++nextId_;
    calls_.emplace(
        id, DelayedCall{id, owner, std::move(name), time_.time + seconds, repeatSeconds, std::move(fn)});
    calls_.at(id).afterFrame = time_.frameCount;
}

void TaskScheduler::CancelInvoke(const Component* owner, const std::string& name) {
    for (auto it = calls_.begin(); it != calls_.end();)
        it = (it->second.owner == owner && it->second.name == name) ? calls_.erase(it) : std::next(it);
}

void TaskScheduler::CancelAllInvokes(const Component* owner) {
    for (auto it = calls_.begin(); it != calls_.end();)
        it = it->second.owner == owner ? calls_.erase(it) : std::next(it);
}

bool TaskScheduler::IsInvoking(const Component* owner, const std::string& name) const {
    for (const auto& [id, c] : calls_)
        if (c.owner == owner && c.name == name)
            return true;
    return false;
}

void TaskScheduler::TickInvokes() {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, c] : calls_)
        ids.push_back(id);
    for (std::uint64_t id : ids) {
        auto it = calls_.find(id);
        if (it == calls_.end())
            continue;
        DelayedCall& c = it->second;
        if (OwnerGone(c.owner) || time_.frameCount <= c.afterFrame)
            continue;
        if (time_.time < c.at - TIME_EPSILON)
            continue;
        // The callback runs from a copy, because it may cancel its own call and so erase the entry
        // that holds it.
        std::function<void()> fn = c.fn;
        // The next due time counts from the last due time, not from now: due at 1.0 with a repeat
        // of 0.5 and run at 1.02, it is next due at 1.5. A late call catches up by one run a tick.
        if (c.repeat > 0)
            c.at += c.repeat;
        else
            calls_.erase(it);
        if (fn)
            fn();
    }
}

void TaskScheduler::Forget(const Component* owner) {
    StopAll(owner);
    CancelAllInvokes(owner);
}

}  // namespace engine
