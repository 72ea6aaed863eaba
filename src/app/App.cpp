#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ScriptDriver.h"
#include "engine/sdl/SdlPlatform.h"

#include "app/ScreenTable.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "core/Helper.h"
#include "localization/LanguageManager.h"
#include "screens/news/NewsServices.h"
#include "server/Protocol.h"
#include "services/Backend.h"

namespace {

constexpr int FRAME_RATE = 30;

// Lets worker threads post to the engine's queue until the engine goes away, and drops their posts
// after that instead of touching a destroyed engine.
class PostGate {
public:
    explicit PostGate(engine::Engine* engine) : engine_(engine) {}
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        if (engine_)
            engine_->Post(std::move(fn));
    }
    void Close() {
        std::lock_guard lock(mutex_);
        engine_ = nullptr;
    }

private:
    std::mutex mutex_;
    engine::Engine* engine_;
};

std::unique_ptr<engine::Engine> NewEngine(const AppOptions& options, engine::SdlPlatform& platform) {
    engine::EngineSettings settings;
    settings.screenSize = platform.ScreenSize();
    settings.targetFrameRate = FRAME_RATE;
    settings.seed = options.seed ? *options.seed : std::random_device{}();
    return std::make_unique<engine::Engine>(settings);
}

// The window's loop: real time between frames, capped at the engine's frame rate.
void RunWindowLoop(engine::Engine& engine, engine::SdlPlatform& platform, int frames) {
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool vSync = engine.VSync();
    platform.SetVSync(vSync);
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (engine.VSync() != vSync)
            platform.SetVSync(vSync = engine.VSync());
        const Uint64 now = SDL_GetPerformanceCounter();
        // Clamped so a stall (a dragged window, a debugger) does not jump timers ahead.
        const float dt = static_cast<float>(std::min(0.1, (now - last) / frequency));
        last = now;
        const bool goOn = engine.RunFrame(platform, dt);
        engine::AudioBackend::Current().Advance(dt);
        if (!goOn || engine.QuitRequested())
            break;
        const int fps = engine.TargetFrameRate();
        if (fps > 0) {
            const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
            const double wait = 1.0 / fps - spent;
            if (wait > 0)
                SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
}

}  // namespace

void RegisterAppScenes(engine::SceneManager& scenes) {
    // The card rules name their texts by key; the text table above them answers.
    KanjiBoardGameManager::TextOf = [](std::string_view key) { return LanguageManager::GetText(key); };
    for (const ScreenEntry& entry : AppScreens())
        RegisterScreen(scenes, entry.screen);
}

int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err,
           const SceneRegistration& registerScenes) {
    if (options.help) {
        out << AppOptions::Usage();
        return 0;
    }
    if (!options.dataDir.empty())
        engine::Files::SetDataDir(options.dataDir);
    NewsServices::newsSearchUrl = options.newsUrl;
    NewsServices::videoImageUrl = options.videoImageUrl;
    NewsServices::videoWatchUrl = options.videoWatchUrl;
    NewsServices::videoResolverUrl = options.videoResolverUrl;
    engine::Log("data folder: " + engine::Files::DataDir().string() +
                ", shipped files: " + engine::Files::ShareDir().string());

    engine::PlatformOptions platformOptions;
    platformOptions.width = options.width;
    platformOptions.height = options.height;
    platformOptions.mode = options.headless ? engine::DisplayMode::Headless : engine::DisplayMode::Window;
    engine::SdlPlatform platform(platformOptions);
    const bool headless = platform.Headless();

    // Headless runs are tests and tools: nothing may play, and what would play is recorded.
    std::unique_ptr<engine::AudioBackend> audio =
        engine::AudioBackend::Open(headless ? engine::AudioChoice::Null : engine::AudioChoice::Device);
    engine::AudioBackend::SetCurrent(audio.get());

    int status = 0;
    {
        std::unique_ptr<engine::Engine> engine = NewEngine(options, platform);
        auto gate = std::make_shared<PostGate>(engine.get());
        if (headless) {
            // A stepped clock from now: timers and dates advance by exactly the frames run.
            const auto now = std::chrono::system_clock::now();
            engine->SetClock(
                std::make_unique<engine::SteppedClock>(now, engine::SystemClock().UtcOffsetSeconds(now)));
        }
        engine->SetScreenSize(platform.ScreenSize());
        engine->SetSafeArea(platform.SafeArea());
        engine->SetMeasurePainter(&platform.GetPainter());
        registerScenes(engine->Scenes());
        if (!engine->Scenes().IsRegistered(0)) {
            err << "mirelo: no scene at build index 0\n";
            engine::AudioBackend::SetCurrent(nullptr);
            return 1;
        }
        // The server (embedded, or the one --server names) must be reachable through
        // Backend::Current() before the first screen starts; it goes before the engine does.
        services::BackendOptions backendOptions;
        backendOptions.serverUrl = options.serverUrl;
        backendOptions.dataDir = engine::Files::DataDir();
        backendOptions.post = [gate](std::function<void()> fn) { gate->Post(std::move(fn)); };
        backendOptions.signIn = services::SignInSettingsFromEnvironment();
        backendOptions.clockMs = [e = engine.get()] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       e->GetClock().Now().time_since_epoch())
                .count();
        };
        backendOptions.updateEveryFrame = true;
        std::string backendError;
        std::unique_ptr<services::Backend> backend = services::Backend::Start(backendOptions, &backendError);
        if (!backend) {
            err << "mirelo: " << backendError << "\n";
            engine->SetMeasurePainter(nullptr);
            engine::AudioBackend::SetCurrent(nullptr);
            return 1;
        }
        // The connectivity probe asks our own server's status page.
        Helper::SetProbeSettings(
            {backend->GetEndpoint().BaseUrl() + "/status", std::string(mirelo::protocol::kStatusMarker)});
        if (options.openNotification)
            backend->GetNotifications().OpenFromNotification();
        engine::Log("server: " + backend->GetEndpoint().BaseUrl() +
                    (backend->EmbeddedServer() ? " (embedded)" : ""));
        engine->Scenes().LoadScene(0);

        engine::ScriptDriver driver(*engine, &platform, out, 1.0f / FRAME_RATE);
        bool ran = false;
        if (!options.scriptFile.empty()) {
            std::ifstream script(options.scriptFile);
            if (!script) {
                err << "mirelo: cannot read script " << options.scriptFile << "\n";
                status = 1;
            } else if (!driver.Run(script, options.scriptFile)) {
                status = 1;
            }
            ran = true;
        }
        // A script run ends with its script (also in a window, so a test never waits for a person);
        // --frames adds that many frames after it.
        if (status == 0 && !driver.QuitRequested()) {
            if (ran) {
                driver.StepFrames(std::max(0, options.frames));
            } else if (headless) {
                driver.StepFrames(options.frames >= 0 ? options.frames : AppOptions::HEADLESS_FRAMES);
            } else {
                RunWindowLoop(*engine, platform, options.frames);
            }
        }
        if (!options.screenshotFile.empty()) {
            // Drawn afresh so a run of zero frames still has a picture.
            engine::Painter& painter = platform.BeginFrame();
            engine->Draw(painter);
            platform.EndFrame();
            if (platform.SaveScreenshot(options.screenshotFile)) {
                out << "screenshot saved to " << options.screenshotFile << "\n";
            } else {
                err << "mirelo: could not save the screenshot " << options.screenshotFile << "\n";
                status = 1;
            }
        }
        engine->SetMeasurePainter(nullptr);
        // The screens go first (they may still talk to the clients as they close); completions that
        // arrive after that are dropped at the gate. Then the clients and the server.
        gate->Close();
        engine.reset();
        backend.reset();
    }
    engine::AudioBackend::SetCurrent(nullptr);
    return status;
}

int RunApp(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = AppOptions::Parse(args, error);
    if (!options) {
        err << "mirelo: " << error << "\n\n" << AppOptions::Usage();
        return 2;
    }
    return RunApp(*options, out, err);
}
