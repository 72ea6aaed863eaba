#pragma once
// Shared helpers of the daily-task, remote-configuration and push tests: a fresh folder, a frame loop
// whose main-thread queue also receives the service completions, and the user state reset around
// each test. Waits for loopback I/O block on a condition variable; frames are stepped, never slept.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "services/ServiceResult.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace dailytest {

constexpr float DT = 1.0f / 30.0f;

inline std::filesystem::path FreshDir(const std::string& name) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("mirelo-daily-" + name + "-" + std::to_string(rd()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Every static the tests touch back to the start of a run.
inline void ResetRun(const std::filesystem::path& dataDir) {
    FireBaseManager::ResetForTests();
    GameManager::Reset();
    DataBaseManager::VocabList = {};
    DataBaseManager::VocabDict = {};
    DataBaseManager::IsFinishedLoading = false;
    GameStatus::curPath = dataDir.string();
    GameStatus::curPath_ext.clear();
}

// Noon (UTC) of a fixed day: the app's stepped clock starts there and the embedded server's clock
// (ServerClock) too, so both agree on the date, and a test's stepped seconds never carry it over
// midnight, whatever the time of day the test runs.
inline std::chrono::system_clock::time_point TestDayAtNoon() {
    return engine::MakeTime(2026, 12, 16, 12, 0, 0, 0);
}

// An engine on a stepped clock whose queue is the services' main thread.
class Loop {
public:
    explicit Loop(std::chrono::system_clock::time_point start = {}, long utcOffsetSeconds = 0) {
        engine.SetClock(std::make_unique<engine::SteppedClock>(start, utcOffsetSeconds));
    }

    services::PostFn Post() {
        return [this](std::function<void()> fn) {
            engine.Post(std::move(fn));
            std::lock_guard<std::mutex> lock(mutex_);
            ++posted_;
            wake_.notify_all();
        };
    }
    std::int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   engine.GetClock().Now().time_since_epoch())
            .count();
    }
    void SetTime(std::chrono::system_clock::time_point t) {
        static_cast<engine::SteppedClock&>(engine.GetClock()).Set(t);
    }

    // Steps frames until pred holds; while nothing is queued it waits for the next completion. The
    // bound only guards against a hang.
    bool StepUntil(const std::function<bool()>& pred,
                   std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            std::uint64_t seen;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen = posted_;
            }
            engine.Step(DT);
            if (pred())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            if (engine.Queue().PendingCount() > 0)
                continue;
            std::unique_lock<std::mutex> lock(mutex_);
            if (!wake_.wait_until(lock, deadline, [&] { return posted_ != seen; })) {
                lock.unlock();
                engine.Step(DT);
                return pred();
            }
        }
    }
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(DT);
    }

    engine::Engine engine;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t posted_ = 0;
};

}  // namespace dailytest
