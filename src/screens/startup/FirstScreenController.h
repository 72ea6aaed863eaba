#pragma once
// The first screen of the run: caps the frame rate, turns on the database's offline persistence
// before anything else uses it, and follows the sign-in state. A signed-in user goes on to the
// splash screen (or to the Login screen while a password account is unverified); without a user
// it asks for the language, then offers the Login screen or a guest sign-in.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace services {
class Auth;
}

class FirstScreenController : public engine::Component {
public:
    engine::Object* panelLanguage = nullptr;
    engine::Object* panelChoose = nullptr;
    engine::Object* panelError = nullptr;  // guest sign-in failed; holds a retry control
    bool isSignedAnonymous = false;
    // The language panel was answered in this run (the splash screen then prefers that choice).
    static inline bool languageChosenThisRun = false;

    void ChangeLanguage_vi() { UpdateLanguage("vi"); }
    void ChangeLanguage_en() { UpdateLanguage("en"); }
    void UpdateLanguage(const std::string& locale);
    void ShowLogin();
    void LoginAnonymous();
    void AuthStateChanged();

    void Start() override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "FirstScreenController"; }

private:
    // Takes hold of the services and follows the sign-in state; false when they cannot start.
    bool Connect();
    // While a sign-in runs: the choice panel shown but not interactable, under the loading overlay.
    void SetSigningIn(bool on);

    engine::Event<>::Id authSubscription_ = 0;
    services::Auth* subscribedAuth_ = nullptr;
    bool switching_ = false;
};
