#pragma once
// What the harnesses that run the whole app headless share: the app-wide state reset for a new run,
// the headless platform and an engine on a stepped clock, the services' options for a test run, the
// waits, and a teardown in the order the services need (clients before the engine they post to).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/GameManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/ScriptDriver.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/startup/FirstScreenController.h"
#include "screens/startup/SplashScreenController.h"
#include "services/Backend.h"
#include "shell/LoadingAnimationController.h"
#include "shell/NotificationController.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

#include "HarnessScriptLines.h"
#include "ServerClock.h"

namespace testsupport {

class AppHarness {
public:
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    bool Visible(const std::string& path) const { return testsupport::Visible(*driver, path); }

    // The services answer on their own threads in real time: yields between frames, never sleeps.
    bool StepUntil(const std::function<bool()>& done) { return StepUntil(done, maxFrames_); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        return testsupport::StepUntil(*driver, done, maxFrames);
    }

    // Waits until every write of the client has been acknowledged by the server.
    bool Flush() {
        return StepUntil([this] { return backend->GetDatabase().PendingWriteCount() == 0; });
    }

    template <typename T>
    T* Find() const {
        return app->Scenes().FindObjectOfType<T>(engine::Visibility::IncludeHidden);
    }

    // The embedded server's clock: SERVER_BEHIND_APP before the app's start, moving in real time.
    static constexpr std::chrono::hours SERVER_BEHIND_APP{1};
    std::chrono::system_clock::time_point ServerEpoch() const { return start_ - SERVER_BEHIND_APP; }

    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Engine> app;
    std::unique_ptr<services::Backend> backend;
    std::unique_ptr<engine::ScriptDriver> driver;
    std::ostringstream log;

protected:
    // `maxFrames`: the frames a wait may take before it fails.
    explicit AppHarness(int maxFrames) : maxFrames_(maxFrames) {}
    ~AppHarness() { Stop(); }

    // A new run in `dataDir`: the app-wide state of an earlier run forgotten, a headless screen of
    // `width` x `height`, and an engine whose clock starts at `start` (local time `utcOffset` ahead).
    void StartEngine(const std::filesystem::path& dataDir, int width, int height, unsigned seed,
                     std::chrono::system_clock::time_point start, long utcOffset) {
        GameManager::Reset();
        FireBaseManager::ResetForTests();
        NotificationController::ResetInstance();
        LoadingAnimationController::ResetInstance();
        SplashScreenController::notificationHandled = false;
        FirstScreenController::languageChosenThisRun = false;
        start_ = start;
        engine::Files::SetDataDir(dataDir);
        GameStatus::curPath = dataDir.string();
        GameStatus::curPath_ext.clear();

        engine::PlatformOptions po;
        po.mode = engine::DisplayMode::Headless;
        po.width = width;
        po.height = height;
        platform = std::make_unique<engine::SdlPlatform>(po);
        engine::EngineSettings settings;
        settings.screenSize = platform->ScreenSize();
        settings.seed = seed;
        app = std::make_unique<engine::Engine>(settings);
        app->SetClock(std::make_unique<engine::SteppedClock>(start, utcOffset));
        app->SetScreenSize(platform->ScreenSize());
        app->SetMeasurePainter(&platform->GetPainter());
    }

    // The services of a test run: completions on this engine's queue, quick password hashing, quick
    // reconnects and the embedded server on ServerClock(ServerEpoch()). A read the server has not answered
    // within `readTimeout` is answered from the offline cache, so a short bound on a loaded machine would
    // skip the very reads a test counts.
    services::BackendOptions TestBackendOptions(const std::filesystem::path& dataDir,
                                                std::chrono::milliseconds readTimeout) {
        services::BackendOptions bo;
        bo.dataDir = dataDir;
        engine::Engine* target = app.get();
        bo.post = [target](std::function<void()> fn) { target->Post(std::move(fn)); };
        bo.passwordCost = mirelo::PasswordHashCost::Minimum;
        bo.serverClockMs = ServerClock(ServerEpoch());
        bo.readTimeout = readTimeout;
        bo.reconnect.first = std::chrono::milliseconds(50);
        bo.reconnect.max = std::chrono::milliseconds(200);
        return bo;
    }

    void StartBackend(services::BackendOptions bo) {
        std::string error;
        backend = services::Backend::Start(std::move(bo), &error);
        EXPECT_TRUE(backend) << error;
    }

    void StartDriver() {
        driver = std::make_unique<engine::ScriptDriver>(*app, platform.get(), log, 1.0f / 30);
    }

    // The clients go before the engine they post to; the screens then find no Backend to unsubscribe
    // from. Safe to call again.
    void Stop() {
        driver.reset();
        backend.reset();
        // Screens still write on their way out (the volume sliders store both volumes): they must
        // find no database rather than the one just destroyed.
        FireBaseManager::auth = nullptr;
        FireBaseManager::database = nullptr;
        if (app)
            app->SetMeasurePainter(nullptr);
        app.reset();
        platform.reset();
        FireBaseManager::auth = nullptr;
        FireBaseManager::database = nullptr;
    }

private:
    int maxFrames_;
    std::chrono::system_clock::time_point start_;
};

}  // namespace testsupport
