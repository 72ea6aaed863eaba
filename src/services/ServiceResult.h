#pragma once
// How every service call ends: done with a value, cancelled, or failed with the errors the service
// gave (each with its code and message). Completions are delivered on the main thread.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace services {

// One error of a service: the code is the server's ("invalid-credential") or one of the client's own
// ("unavailable" when no server answered, "timeout", "cancelled").
struct ServiceError {
    std::string code;
    std::string message;
};

enum class TaskStatus { Done, Cancelled, Failed };

// The value of calls that answer nothing but success.
struct Unit {};

template <typename T>
struct Result {
    TaskStatus status = TaskStatus::Done;
    T value{};
    // Flat list of the failure's causes, outermost first; empty unless failed.
    std::vector<ServiceError> errors;

    bool IsDone() const { return status == TaskStatus::Done; }
    bool IsCancelled() const { return status == TaskStatus::Cancelled; }
    bool IsFailed() const { return status == TaskStatus::Failed; }
    // "code: message; code: message" for logs.
    std::string FailureText() const {
        std::string out;
        for (const auto& e : errors) {
            if (!out.empty())
                out += "; ";
            out += e.code + ": " + e.message;
        }
        return out;
    }

    static Result Ok(T v) { return Result{TaskStatus::Done, std::move(v), {}}; }
    static Result Cancelled() { return Result{TaskStatus::Cancelled, T{}, {}}; }
    static Result Fail(std::vector<ServiceError> e) { return Result{TaskStatus::Failed, T{}, std::move(e)}; }
    static Result Fail(std::string code, std::string message) {
        return Fail(std::vector<ServiceError>{ServiceError{std::move(code), std::move(message)}});
    }
};

template <typename T>
using Callback = std::function<void(Result<T>)>;

// Hands a function to the main thread (the engine's queue in the app, the test's own queue in tests).
using PostFn = std::function<void(std::function<void()>)>;

inline constexpr const char* kErrUnavailable = "unavailable";
inline constexpr const char* kErrTimeout = "timeout";

}  // namespace services
