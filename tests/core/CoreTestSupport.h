#pragma once
// A headless engine with every screen registered, a host screen whose component starts switches,
// and helpers to read what is loaded. Frames are stepped at a fixed dt; nothing sleeps.

#include <memory>
#include <vector>

#include "app/ScreenTable.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "shell/NotificationController.h"
#include "shell/NotificationScene.h"

namespace coretest {

// Starts tasks on behalf of a test.
class Host : public engine::Component {};

class CoreEngine {
public:
    CoreEngine() {
        GameManager::Reset();
        NotificationController::ResetInstance();
        RegisterScreens(engine.Scenes(), {ScreenName::Notification});
        engine.Scenes().LoadScene(ScreenManager::BuildIndexOf(ScreenName::FirstScreen));
    }
    ~CoreEngine() {
        NotificationController::ResetInstance();
        GameManager::Reset();
    }

    void Step(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            engine.Step(dt);
    }

    // Starts a switch on a component of the current screen and steps until it has finished.
    void Switch(ScreenName screen, bool isNeedTopBottom) {
        engine::Scene* current = engine.Scenes().GetSceneAt(0);
        engine::Object* root = current->GetRoot(0);
        auto* host = root->AddComponent<Host>();
        host->StartTask(ScreenManager::SwitchToScreen(screen, isNeedTopBottom));
        Step(4);
    }

    std::vector<int> LoadedBuildIndexes() const {
        std::vector<int> out;
        auto& scenes = const_cast<engine::Engine&>(engine).Scenes();
        for (int i = 0; i < scenes.SceneCount(); ++i)
            out.push_back(scenes.GetSceneAt(i)->BuildIndex());
        return out;
    }

    std::vector<NotificationController*> AllToasts() {
        engine.Step(0.0f);  // let destroyed objects go
        return engine.Scenes().FindObjectsOfType<NotificationController>(engine::Visibility::IncludeHidden);
    }

    engine::Engine engine;
};

}  // namespace coretest
