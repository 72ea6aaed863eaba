/*
 * Carries a provider's credential through sign-in or linking and brings the outcome back to the
 * screen. Authenticate picks the service call, the matching Handle method records the result in
 * flags, and WaitForMessage_Thread consumes them once a frame. Failures from all paths meet in
 * exceptionMessage and waitForFailure, so one branch of the loop shows them and takes down the
 * overlay. BeginAttempt raises that overlay and makes sure the loop is running, without which no
 * outcome would be acted on.
 */
#include "screens/login/ProviderLoginController.h"

#include "core/ScreenName.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/login/LoginFlow.h"
#include "screens/login/LoginText.h"
#include "userdata/FireBaseManager.h"

using services::Result;

void ProviderLoginController::BeginAttempt() {
    login::ShowLoadingOverlay();
    WaitForMessage();
}

void ProviderLoginController::WaitForMessage() {
    // A loop left from an earlier attempt is reused, so repeated presses do not add loops.
    if (!IsTaskRunning(step_))
        step_ = StartTask(WaitForMessage_Thread());
}

void ProviderLoginController::Authenticate(const services::Credential& credential) {
    // The mode is read when the credential is handed in, not when the provider step began.
    Authenticate(credential, FireBaseManager::IsLinkingAccount);
}

void ProviderLoginController::Authenticate(const services::Credential& credential,
                                           bool linkWithCurrentAnonUser) {
    services::Auth* auth = login::AuthClient();
    if (!auth) {
        engine::LogError("Sign-in with " + std::string(ProviderName()) + ": no auth service");
        // Even this early exit goes through the loop, so the overlay comes down and the error
        // panel opens as for a refused sign-in.
        FailAttempt(FAILED_LINE);
        return;
    }
    // The completion holds a Ref instead of this, because the answer may come after the controller
    // is gone. Get() then yields null and the result is dropped.
    engine::Ref<ProviderLoginController> self(this);
    if (linkWithCurrentAnonUser) {
        auth->LinkWithCredential(credential, [self](const Result<services::User>& result) {
            if (ProviderLoginController* c = self.Get())
                c->HandleLinkResult(result);
        });
    } else {
        auth->SignInWithCredential(credential, [self](const Result<services::User>& result) {
            if (ProviderLoginController* c = self.Get())
                c->HandleSignInResult(result);
        });
    }
}

void ProviderLoginController::HandleSignInResult(const Result<services::User>& result) {
    const std::string provider(ProviderName());
    if (result.IsCancelled()) {
        engine::LogError("SignInWithCredentialAsync (" + provider + ") was canceled.");
        FailAttempt(CANCELLED_LINE);
    } else if (result.IsFailed()) {
        engine::LogError("SignInWithCredentialAsync (" + provider +
                         ") encountered an error: " + result.FailureText());
        FailAttempt(login::FailureLine(result.errors, login::NO_SERVICE_MESSAGE));
    } else {
        waitForSignin = true;
    }
}

void ProviderLoginController::HandleLinkResult(const Result<services::User>& result) {
    const std::string provider(ProviderName());
    if (result.IsCancelled()) {
        engine::LogError("LinkWithCredentialAsync (" + provider + ") was canceled.");
        FailAttempt(CANCELLED_LINE);
        return;
    }
    if (result.IsFailed()) {
        const std::string text = login::ServiceErrorMessage(result.errors);
        engine::LogError("LinkWithCredentialAsync (" + provider +
                         ") encountered an error: " + result.FailureText());
        // A failure without a service text gets the fixed line, so the error panel is not left
        // blank.
        exceptionMessage = text.empty() ? std::string(login::NO_SERVICE_MESSAGE) : text;
        linkFailed = true;
        // Raised last, after the text and linkFailed, which the loop reads once it sees this flag.
        waitForLink = true;
        return;
    }
    // Clears what an earlier refused link left behind. Otherwise a successful retry would be shown
    // as a failure with the old text.
    linkFailed = false;
    waitForLink = true;
}

// Nothing is shown from here; the loop does that. A second failure before the loop's next pass
// replaces the first message.
void ProviderLoginController::FailAttempt(std::string message) {
    exceptionMessage = std::move(message);
    waitForFailure = true;
}

engine::Task ProviderLoginController::WaitForMessage_Thread() {
    for (;;) {
        if (waitForSignin) {
            waitForSignin = false;
            // Here false stands for an account that is not an e-mail one. If adoption fails,
            // FailAttempt raises waitForFailure, which is checked further down in the same pass.
            if (login::AdoptSignedInUser(false))
                login::SwitchTo(*this, ScreenName::SplashScreen, false);
            else
                FailAttempt(FAILED_LINE);
        } else if (waitForLink) {
            waitForLink = false;
            if (!linkFailed) {
                login::FinishLink(*this);
            } else {
                waitForFailure = true;
            }
        }
        // Stands after the sign-in and link branches, so a failure they raise is shown in the same
        // frame.
        if (waitForFailure) {
            waitForFailure = false;
            if (panelError)
                panelError->SetActive(true);
            // Ended whether or not an error panel is assigned, so a missing panel cannot leave the
            // overlay up.
            login::EndLoadingOverlay();
            if (textErrorMessage)
                textErrorMessage->text = exceptionMessage;
        }
        co_await engine::NextFrame();
    }
}
