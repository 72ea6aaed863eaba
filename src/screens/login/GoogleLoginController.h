#pragma once
// The Google button of the Login screen: the Google client signs the user in and returns an ID token,
// which becomes the auth service's Google credential. Five diagnostic operations drive the client
// directly and keep the last status lines; they leave the app's sign-in alone.
//
// The Google client takes one configuration for the whole run: the first controller hands over its
// own, later Login screens use the one the client holds.

#include <deque>
#include <string>

#include "screens/login/ProviderLoginController.h"
#include "services/ProviderClients.h"

class GoogleLoginController : public ProviderLoginController {
public:
    // The OAuth web client id of the app with the identity page; a build may set another one.
    static inline std::string DefaultWebClientId = "mirelo-app.local";
    static constexpr std::size_t MAX_MESSAGES = 5;

    std::string webClientId = DefaultWebClientId;
    services::GoogleSignInConfiguration configuration;
    std::deque<std::string> messages;  // oldest first

    void Login() override;
    void OnSignIn();
    void OnSignInSilently();
    void OnGamesSignIn();
    void OnSignOut();
    void OnDisconnect();

    void SignInWithGoogle(bool linkWithCurrentAnonUser);
    void OnGoogleSignInFinished(const services::Result<services::GoogleSignInUser>& result,
                                bool linkWithCurrentAnonUser);
    void OnAuthenticationFinished(const services::Result<services::GoogleSignInUser>& result);
    void AddStatusText(const std::string& text);

    void Awake() override;
    std::string_view Kind() const override { return "GoogleLoginController"; }

protected:
    std::string_view ProviderName() const override { return "Google"; }

private:
    // The client with the run's configuration handed over; null without services.
    services::GoogleSignIn* Client();
    void Diagnose(const std::string& line, bool silently);
};
