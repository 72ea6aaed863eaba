#include "engine/Task.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/TaskScheduler.h"

namespace engine {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A nested task hands control back to the task awaiting it, unless the whole task has ended
    // (an exception inside the nested one ends everything).
    if (p.continuation && p.record && !p.record->done)
        return p.continuation;
    if (p.record)
        p.record->done = true;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    LogError("A timed task ended with an exception: " + what);
    if (record)
        record->done = true;
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (h_)
            h_.destroy();
        h_ = other.h_;
        other.h_ = {};
    }
    return *this;
}

Task::~Task() {
    if (h_)
        h_.destroy();
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
    h_.promise().record = parent.promise().record;
    h_.promise().continuation = parent;
    return h_;
}

void WaitAwaiter::await_suspend(Task::Handle h) {
    TaskRecord* r = h.promise().record;
    r->scheduler->Suspend(*r, kind, seconds, std::move(predicate), h);
}

}  // namespace engine
