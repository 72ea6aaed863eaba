#pragma once
// Keeps the last push message of the run in GameManager (its title in CloudMessage, its link in
// CloudMessageLink) for the home screen. One instance lives for the whole run: a copy with the same
// tag as the registered one removes itself.
//
// The link is opened by the home screen as a web page, so only an address the browser opener takes
// (engine::Browser::IsAllowed: http or https with a host) is kept;
// any other link (a script, a local file, an app's own scheme) is dropped and logged, and the title
// is still shown.

#include <string_view>

#include "engine/Component.h"
#include "services/Messaging.h"

class CloudMessageController : public engine::Component {
public:
    // The registered instance; when none is, the first one of the loaded screens, which is then
    // registered and kept across screen switches. None when no screen holds one.
    static CloudMessageController* Instance();

    void Awake() override;
    std::string_view Kind() const override { return "CloudMessageController"; }

    // The handler of the service's message-received event (on the main thread).
    void OnMessageReceived(const services::PushMessage& message);

    // Where the messages come from; tests replace it. The default is services::Backend::Current()'s
    // messaging client (none: nothing is received and an error is logged).
    static inline services::Messaging* (*MessagingClient)() = nullptr;

    // Forgets the registered instance (tests).
    static void ResetInstance();
};
