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
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/ScriptDriver.h"
#include "engine/UI.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/startup/FirstScreenController.h"
#include "screens/startup/ServicesHost.h"
#include "screens/startup/SplashScreenController.h"
#include "screens/startup/StartupScenes.h"
#include "services/Backend.h"
#include "shell/LoadingAnimationController.h"
#include "shell/NotificationController.h"
#include "shell/NotificationScene.h"
#include "shell/ShellScenes.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

#include "../support/AppHarness.h"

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
    // How long a read waits for the server before the offline cache answers it.
    std::chrono::milliseconds readTimeout{5000};
    mirelo::NetDeadlines deadlines;  // of every network call (shorter in tests of a hanging server)
};

class StartupApp : public testsupport::AppHarness {
public:
    // The frames a wait may take before the line fails.
    static constexpr int MAX_FRAMES = 20000;

    explicit StartupApp(const RunOptions& options) : AppHarness(MAX_FRAMES) {
        // Each test keeps its screenshots apart, so tests may run at the same time.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        out = Artifacts() / (test ? test->name() : "run") / options.artifacts;
        fs::create_directories(out);
        StartEngine(options.dataDir, options.width, options.height, 11, StartTime(), UTC_OFFSET);

        ServicesHost::Settings = {options.serverUrl, options.openNotification};
        if (options.screenStartsServices) {
            Open();
            return;
        }
        services::BackendOptions bo = TestBackendOptions(options.dataDir, options.readTimeout);
        bo.serverUrl = options.serverUrl;
        bo.deadlines = options.deadlines;
        StartBackend(std::move(bo));
        if (backend && options.openNotification)
            backend->GetNotifications().OpenFromNotification();
        Open();
    }

    // The program's own screens, the Login screen among them, from the first one.
    void Open() {
        RegisterAppScenes(app->Scenes());
        app->Scenes().LoadScene(0);
        StartDriver();
    }

    ~StartupApp() {
        Stop();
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

    bool Line(std::string line) {
        return testsupport::RunHarnessLine(*app, *driver, std::move(line), out.string(), MAX_FRAMES);
    }

    fs::path out;
};

}  // namespace e2e
