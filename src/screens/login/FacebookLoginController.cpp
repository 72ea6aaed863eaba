/*
 * Brings the Facebook client up when the screen wakes, and on a button press turns its access
 * token into a credential for Authenticate. Login starts the request and AuthCallback finishes it,
 * both looking the client up afresh through Client(). Callbacks that need the controller hold a
 * Ref and check it when they run, because the screen may be gone before the client answers.
 */
#include "screens/login/FacebookLoginController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/Backend.h"

services::FacebookSignIn* FacebookLoginController::Client() {
    services::Backend* backend = services::Backend::Current();
    return backend ? &backend->GetFacebookSignIn() : nullptr;
}

void FacebookLoginController::Awake() {
    services::FacebookSignIn* client = Client();
    if (!client)
        return;
    // A client set up during an earlier visit must not go through Init again; it only needs the
    // activation.
    if (client->IsInitialized()) {
        client->ActivateApp();
        return;
    }
    engine::Ref<FacebookLoginController> self(this);
    client->Init(
        [self] {
            // If the screen was left while Init ran, InitCallback cannot be called, so the
            // activation is done here without the controller.
            if (FacebookLoginController* c = self.Get())
                c->InitCallback();
            else if (services::FacebookSignIn* fb = Client(); fb && fb->IsInitialized())
                fb->ActivateApp();
        },
        // The client keeps this callback for the run, past this screen: it must not touch the controller.
        [](bool isGameShown) { OnHideApp(isGameShown); });
}

void FacebookLoginController::InitCallback() {
    services::FacebookSignIn* client = Client();
    if (client && client->IsInitialized())
        client->ActivateApp();
    else
        engine::Log("Failed to Initialize the Facebook SDK");
}

void FacebookLoginController::OnHideApp(bool isGameShown) {
    if (engine::Engine* engine = engine::Engine::Current())
        engine->SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void FacebookLoginController::Login() {
    BeginAttempt();
    services::FacebookSignIn* client = Client();
    if (!client) {
        FailAttempt(FAILED_LINE);
        return;
    }
    engine::Ref<FacebookLoginController> self(this);
    client->LogInWithReadPermissions(READ_PERMISSIONS, [self](const services::FacebookLoginResult& result) {
        if (FacebookLoginController* c = self.Get())
            c->AuthCallback(result);
    });
}

void FacebookLoginController::AuthCallback(const services::FacebookLoginResult& result) {
    services::FacebookSignIn* client = Client();
    // The client's logged-in state decides, not the result: an earlier login still counts.
    if (!client || !client->IsLoggedIn()) {
        engine::Log("User cancelled login");
        if (!result.error.empty())
            engine::LogError("Facebook login failed: " + result.error);
        // Without error text a login that did not happen counts as cancelled; with any text, the
        // player sees the failure line instead.
        FailAttempt(result.error.empty() ? CANCELLED_LINE : FAILED_LINE);
        return;
    }
    // The token comes from the client as well, so it is there even when this attempt brought none
    // but an earlier login holds.
    Authenticate(services::Credential::Facebook(client->CurrentAccessToken()));
}
