#pragma once
// One run of the app for the end-to-end tests: the headless platform, an engine on a stepped clock,
// the services (embedded server, or a server the test owns) and the app's screens, driven by
// script lines through the headless driver. Lines the driver does not know:
//   wait-visible PATH     step frames until the object is shown (the services answer in real time)
//   wait-scene NAME       step frames until that scene is loaded
//   clear PATH            empty the input field at PATH (raises its change)
// "$OUT" in a line stands for the artifacts folder (screenshots).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/NotificationController.h"
#include "core/Scenes.h"
#include "core/screens/FirstScreenController.h"
#include "core/screens/ServicesHost.h"
#include "core/screens/SplashScreenController.h"
#include "core/screens/StartupScenes.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/ScriptDriver.h"
#include "engine/UI.h"
#include "engine/sdl/SdlPlatform.h"
#include "services/Backend.h"
#include "shell/LoadingAnimationController.h"
#include "shell/ShellScenes.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

#include "../support/HarnessScriptLines.h"

namespace e2e {

namespace fs = std::filesystem;

// Local time of every run: a Vietnamese evening.
inline constexpr long UTC_OFFSET = 7 * 3600;
inline std::chrono::system_clock::time_point StartTime() {
    return engine::MakeTime(2026, 12, 26, 22, 30, 0, UTC_OFFSET);
}

inline fs::path Artifacts() {
    fs::path dir = MIRELO_E2E_ARTIFACTS;
    fs::create_directories(dir);
    return dir;
}

// A new, empty folder of this process, removed when the program ends.
inline fs::path FreshFolder(const std::string& name) {
    struct Cleanup {
        std::vector<fs::path> dirs;
        ~Cleanup() {
            for (const auto& d : dirs) {
                std::error_code ec;
                fs::remove_all(d, ec);
            }
        }
    };
    static Cleanup cleanup;
    fs::path dir = fs::temp_directory_path() / ("mirelo-e2e-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    cleanup.dirs.push_back(dir);
    return dir;
}

struct RunOptions {
    RunOptions(fs::path dir, std::string url = {}, bool open = false)
        : dataDir(std::move(dir)), serverUrl(std::move(url)), openNotification(open) {}
    fs::path dataDir;
    std::string serverUrl;  // empty: the embedded server
    bool openNotification = false;
    int width = 540, height = 960;
    // The first screen brings the services up itself (ServicesHost), as the program does; the run
    // then has no `backend` of its own.
    bool screenStartsServices = false;
    std::string artifacts;  // sub-folder of the test's artifacts for this run's screenshots
    // A read the server has not answered by then is answered from the offline cache, so a short
    // bound on a loaded machine would skip the very reads a test counts.
    std::chrono::milliseconds readTimeout{5000};
};

class StartupApp {
public:
    explicit StartupApp(const RunOptions& options) {
        GameManager::Reset();
        FireBaseManager::ResetForTests();
        NotificationController::ResetInstance();
        LoadingAnimationController::ResetInstance();
        SplashScreenController::notificationHandled = false;
        FirstScreenController::languageChosenThisRun = false;
        engine::Files::SetDataDir(options.dataDir);
        GameStatus::curPath = options.dataDir.string();
        GameStatus::curPath_ext.clear();

        engine::PlatformOptions po;
        po.mode = engine::DisplayMode::Headless;
        po.width = options.width;
        po.height = options.height;
        // Each test keeps its screenshots apart, so tests may run at the same time.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        out = Artifacts() / (test ? test->name() : "run") / options.artifacts;
        fs::create_directories(out);
        platform = std::make_unique<engine::SdlPlatform>(po);
        engine::EngineSettings settings;
        settings.screenSize = platform->ScreenSize();
        settings.seed = 11;
        app = std::make_unique<engine::Engine>(settings);
        app->SetClock(std::make_unique<engine::SteppedClock>(StartTime(), UTC_OFFSET));
        app->SetScreenSize(platform->ScreenSize());
        app->SetMeasurePainter(&platform->GetPainter());

        ServicesHost::Settings = {options.serverUrl, options.openNotification};
        if (options.screenStartsServices) {
            Open();
            return;
        }
        services::BackendOptions bo;
        bo.serverUrl = options.serverUrl;
        bo.dataDir = options.dataDir;
        engine::Engine* target = app.get();
        bo.post = [target](std::function<void()> fn) { target->Post(std::move(fn)); };
        bo.passwordCost = mirelo::PasswordHashCost::Minimum;
        bo.readTimeout = options.readTimeout;
        bo.reconnect.first = std::chrono::milliseconds(50);
        bo.reconnect.max = std::chrono::milliseconds(200);
        std::string error;
        backend = services::Backend::Start(std::move(bo), &error);
        EXPECT_TRUE(backend) << error;
        if (backend && options.openNotification)
            backend->GetNotifications().OpenFromNotification();
        Open();
    }

    // The program's own screens, the Login screen among them, from the first one.
    void Open() {
        RegisterAppScenes(app->Scenes());
        app->Scenes().LoadScene(0);
        driver = std::make_unique<engine::ScriptDriver>(*app, platform.get(), log, 1.0f / 30);
    }

    ~StartupApp() {
        // The clients go before the engine they post to; the screens then find no Backend to
        // unsubscribe from.
        driver.reset();
        backend.reset();
        app->SetMeasurePainter(nullptr);
        app.reset();
        platform.reset();
        FireBaseManager::auth = nullptr;
        FireBaseManager::database = nullptr;
        ServicesHost::Settings = {};
    }

    // Runs the lines of a script file of tests/e2e/scripts; false (with the driver's output) on the
    // first failing line.
    bool RunScript(const std::string& name) {
        std::ifstream in(fs::path(MIRELO_E2E_SCRIPTS) / name);
        if (!in) {
            ADD_FAILURE() << "no script " << name;
            return false;
        }
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!Line(line)) {
                ADD_FAILURE() << name << ":" << number << ": " << line << "\n" << log.str();
                return false;
            }
        }
        return true;
    }

    // The frames a wait may take before the line fails.
    static constexpr int MAX_FRAMES = 20000;

    bool Line(std::string line) {
        return testsupport::RunHarnessLine(*app, *driver, std::move(line), out.string(), MAX_FRAMES);
    }

    bool Visible(const std::string& path) const { return testsupport::Visible(*driver, path); }

    // Steps frames until `done`; the services answer on their own threads in real time, so this
    // yields between frames rather than sleeping. Gives up after a bound of frames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = MAX_FRAMES) {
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

    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Engine> app;
    std::unique_ptr<services::Backend> backend;
    std::unique_ptr<engine::ScriptDriver> driver;
    std::ostringstream log;
    fs::path out;
};

}  // namespace e2e
