#pragma once
// A headless app for the shell's tests: the shell's overlays and empty stand-ins for every other screen,
// the null audio backend recording what would play, the volume options in memory, frames stepped
// at a fixed dt. Nothing sleeps.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ScreenTable.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/NullAudioBackend.h"
#include "shell/AudioController.h"
#include "shell/LoadingAnimationController.h"
#include "shell/NotificationController.h"
#include "shell/ShellOptions.h"
#include "shell/ShellScenes.h"

namespace shelltest {

constexpr float DT = 1.0f / 30.0f;

class FakeClip : public engine::AudioClip {
public:
    FakeClip(std::string name, double length) : name_(std::move(name)), length_(length) {}
    double Length() const override { return length_; }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
    double length_;
};

// Clips named after their sources: the tunes last a minute, the effects half a second.
inline AudioClipLoader FakeClips() {
    return [](std::string_view name) -> std::shared_ptr<engine::AudioClip> {
        const bool tune = name.substr(0, 2) == "BG";
        return std::make_shared<FakeClip>(std::string(name), tune ? 60.0 : 0.5);
    };
}

// The volume options in memory, with every store recorded.
class MemoryOptions {
public:
    MemoryOptions() {
        ShellOptions::Replace([this](Options o) { return values[o]; },
                              [this](Options o, const std::string& v) {
                                  values[o] = v;
                                  writes.emplace_back(o, v);
                              });
    }
    ~MemoryOptions() { ShellOptions::Replace({}, {}); }
    MemoryOptions(const MemoryOptions&) = delete;
    MemoryOptions& operator=(const MemoryOptions&) = delete;

    std::map<Options, std::string> values{{Options::MusicVolume, "0.5"}, {Options::SoundVolume, "0.5"}};
    std::vector<std::pair<Options, std::string>> writes;
};

// Starts tasks on behalf of a test.
class Host : public engine::Component {};

class ShellApp {
public:
    explicit ShellApp(engine::EngineSettings settings = {}) : engine(settings) {
        // The build tree's shipped files, whatever environment the test runner passes on.
        engine::Files::SetShareDir(MIRELO_SHARE_DIR);
        GameManager::Reset();
        NotificationController::ResetInstance();
        AudioController::ResetInstance();
        LoadingAnimationController::ResetInstance();
        engine::AudioBackend::SetCurrent(&audio);
        for (ScreenName screen :
             {ScreenName::Confirmation, ScreenName::WatchAdsConfirmation, ScreenName::LoadingScreen})
            RegisterScreen(engine.Scenes(), screen);
        // Every other screen is an empty stand-in: what other areas put on their screens (the
        // first screen's own audio player, for one) stays out of these tests.
        for (ScreenName screen : ScreenManager::ScreenList) {
            const int index = ScreenManager::BuildIndexOf(screen);
            if (!engine.Scenes().IsRegistered(index))
                engine.Scenes().Register(
                    index, std::string(ScreenManager::NameOf(screen)),
                    [](engine::Scene& scene) { scene.CreateRoot(scene.Name())->rect.Stretch(); });
        }
        engine.Scenes().LoadScene(ScreenManager::BuildIndexOf(ScreenName::FirstScreen));
    }
    ~ShellApp() {
        engine.Scenes().DestroyAll();
        engine::AudioBackend::SetCurrent(nullptr);
        AudioController::ResetInstance();
        LoadingAnimationController::ResetInstance();
        NotificationController::ResetInstance();
        GameManager::Reset();
    }
    ShellApp(const ShellApp&) = delete;
    ShellApp& operator=(const ShellApp&) = delete;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(DT);
            audio.Advance(DT);
        }
    }

    // Starts a switch on a component of the current screen and steps until it has finished.
    void Switch(ScreenName screen, bool isNeedTopBottom = false) {
        engine::Object* root = engine.Scenes().GetSceneAt(0)->GetRoot(0);
        root->AddComponent<Host>()->StartTask(ScreenManager::SwitchToScreen(screen, isNeedTopBottom));
        Step(4);
    }

    // A component on the current screen that asks questions (goes away with the screen).
    Host* Requester() { return engine.Scenes().GetSceneAt(0)->GetRoot(0)->AddComponent<Host>(); }

    template <typename T>
    std::vector<T*> All() {
        return engine.Scenes().FindObjectsOfType<T>(engine::Visibility::IncludeHidden);
    }
    template <typename T>
    T* One() {
        auto all = All<T>();
        return all.size() == 1 ? all.front() : nullptr;
    }

    MemoryOptions options;
    engine::NullAudioBackend audio;
    engine::Engine engine;
};

}  // namespace shelltest
