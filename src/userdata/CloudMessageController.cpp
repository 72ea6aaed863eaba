#include "userdata/CloudMessageController.h"

#include <string>

#include "core/GameManager.h"
#include "engine/AppSingleton.h"
#include "engine/Browser.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "services/Backend.h"

namespace {

engine::AppSingleton<CloudMessageController>& Registry() {
    static engine::AppSingleton<CloudMessageController> registry;
    return registry;
}

services::Messaging* DefaultMessaging() {
    services::Backend* backend = services::Backend::Current();
    return backend != nullptr ? &backend->GetMessaging() : nullptr;
}

}  // namespace

CloudMessageController* CloudMessageController::Instance() {
    return Registry().Instance();
}

void CloudMessageController::ResetInstance() {
    Registry().Reset();
}

void CloudMessageController::Awake() {
    // Only the instance that takes the place listens, so a message is kept once.
    if (Registry().Register(this, engine::KeepOnClaim::AcrossSwitches) != engine::Claim::Registered)
        return;
    services::Messaging* messaging = MessagingClient != nullptr ? MessagingClient() : DefaultMessaging();
    if (messaging == nullptr) {
        engine::LogError("Push messages: no messaging client; no message will be received in this run");
        return;
    }
    Listen(messaging->MessageReceived,
           [this](const services::PushMessage& message) { OnMessageReceived(message); });
}

void CloudMessageController::OnMessageReceived(const services::PushMessage& message) {
    // A message with neither title nor body carries no notification part.
    if (message.title.empty() && message.link.empty())
        return;
    GameManager::CloudMessage = message.title;
    if (message.link.empty() || engine::Browser::IsAllowed(message.link)) {
        GameManager::CloudMessageLink = message.link;
        return;
    }
    // The title of this message stays; an older message's link must not be opened under it.
    GameManager::CloudMessageLink.clear();
    engine::LogError("Push messages: the link of a message is not an http or https address; dropped");
}
