#pragma once
// What the Google, Apple and Facebook buttons of the Login screen have in common: the provider's
// client yields a credential, which then signs the user in or, in linking mode, is linked to the
// signed-in guest (same uid, so the guest's record and cache folder stay in use). Completions only
// raise flags; a per-frame step on the main thread acts on them.
//
// Every attempt ends visibly: a sign-in leads to the splash screen, a link home, and anything else
// (the provider step cancelled or failed, the sign-in or the link refused) ends the loading overlay
// and shows the error panel, so the user can try again. Linking mode stays on until a link succeeds
// or the screen is left: a failed attempt never becomes a sign-in that would leave the guest behind.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "services/Auth.h"

namespace engine {
class Text;
}

class ProviderLoginController : public engine::Component {
public:
    bool waitForSignin = false;
    bool waitForLink = false;
    bool linkFailed = false;      // handed over with waitForLink
    bool waitForFailure = false;  // any other attempt that ended without a user
    std::string exceptionMessage;
    engine::Object* panelError = nullptr;
    engine::Text* textErrorMessage = nullptr;

    // The button's operation.
    virtual void Login() = 0;

    void WaitForMessage();
    // The completions (public so that a test can hand them outcomes the server cannot be made to give).
    void HandleSignInResult(const services::Result<services::User>& result);
    void HandleLinkResult(const services::Result<services::User>& result);
    // Ends the attempt on the error panel with `message`.
    void FailAttempt(std::string message);

    static inline const std::string CANCELLED_LINE = "Signin was canceled.";
    static inline const std::string FAILED_LINE = "Signin Failed.";

protected:
    // "Google", "Apple", "Facebook": for log lines.
    virtual std::string_view ProviderName() const = 0;
    // The overlay and the per-frame step of one attempt.
    void BeginAttempt();
    // Signs in with the credential, or links it in linking mode.
    void Authenticate(const services::Credential& credential);
    void Authenticate(const services::Credential& credential, bool linkWithCurrentAnonUser);

private:
    engine::Task WaitForMessage_Thread();
    engine::TaskHandle step_;
};
