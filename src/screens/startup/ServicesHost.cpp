/*
 * Hands out the one running Backend, starting it on the first request and giving it to an object
 * in the persistent scene, whose frame update drives it and whose destruction ends it.
 */
#include "screens/startup/ServicesHost.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "services/Backend.h"

services::Backend* ServicesHost::Ensure(engine::Engine& engine) {
    if (services::Backend* running = services::Backend::Current())
        return running;
    services::BackendOptions options;
    options.serverUrl = Settings.serverUrl;
    options.dataDir = engine::Files::DataDir();
    // Completions run on the main thread, at the start of the next frame.
    engine::Engine* target = &engine;
    options.post = [target](std::function<void()> fn) { target->Post(std::move(fn)); };
    options.signIn = services::SignInSettingsFromEnvironment();
    std::string error;
    std::unique_ptr<services::Backend> backend = services::Backend::Start(std::move(options), &error);
    if (!backend) {
        engine::LogError("The services did not start: " + error);
        return nullptr;
    }
    // Reached only by the call that really starts the Backend, since later calls return at the
    // top.
    if (Settings.openNotification)
        backend->GetNotifications().OpenFromNotification();
    engine::Object* root = engine.Scenes().PersistentScene().CreateRoot("Services");
    auto* host = root->AddComponent<ServicesHost>();
    // Ownership moves to the component here; callers get a borrowed pointer that OnDestroy leaves
    // dangling, so they must not delete it.
    host->backend_ = std::move(backend);
    return host->backend_.get();
}

void ServicesHost::Update(float) {
    if (backend_)
        backend_->Update();
}

void ServicesHost::OnDestroy() {
    backend_.reset();
}
