/*
 * Sends the panel's sign-in and password-reset requests to the auth service and turns the answers
 * into screen changes. A request goes out once AuthForCall has yielded a client, and its answer
 * comes back in a Handle method, which logs it and leaves a pending line or a raised flag.
 * WaitForMessage_Thread, started by OnEnable, looks at those once a frame and does the work that
 * touches panels, the toast or the screen. Without that loop running, an answer would be recorded
 * but never acted on.
 */
#include "screens/login/PanelSignInController.h"

#include "core/ScreenName.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/login/LoginFlow.h"
#include "screens/login/LoginText.h"
#include "shell/NotificationController.h"
#include "userdata/FireBaseManager.h"

using services::Result;

void PanelSignInController::Start() {
    // A guest who came to link: the e-mail way of linking is the sign-up form.
    if (FireBaseManager::IsLinkingAccount) {
        Register();
        return;
    }
    SetError("");
}

void PanelSignInController::OnEnable() {
    WaitForMessage();
}

void PanelSignInController::ChooseLoginViaEmail() {
    if (PanelChoose)
        PanelChoose->SetActive(false);
    if (PanelSignIn)
        PanelSignIn->SetActive(true);
}

void PanelSignInController::Login() {
    SetError("");
    // The address is trimmed, but the password goes on exactly as typed. An unassigned field
    // counts as empty text, which makes the condition given to AuthForCall false.
    SigninEmailAsync(login::Trim(inputField ? inputField->GetText() : ""),
                     passField ? passField->GetText() : "");
}

void PanelSignInController::ResetPassword() {
    SetError("");
    ResetPasswordAsync(login::Trim(inputField ? inputField->GetText() : ""));
}

// The sign-up panel's Back makes the opposite swap when no link is in progress.
void PanelSignInController::Register() {
    if (PanelSignIn)
        PanelSignIn->SetActive(false);
    if (PanelSignUp)
        PanelSignUp->SetActive(true);
}

void PanelSignInController::SigninEmailAsync(const std::string& email, const std::string& pwd) {
    services::Auth* auth =
        AuthForCall(!email.empty() && !pwd.empty(), login::EMPTY_FIELDS,
                    "Attempting to sign in as " + login::MaskEmail(email) + "...", "Signin Failed.");
    // No client means that no request goes out, so no completion will follow either.
    if (!auth)
        return;
    auth->SignInWithEmailAndPassword(email, pwd,
                                     Completion(this, &PanelSignInController::HandleEmailSigninResult));
}

void PanelSignInController::HandleEmailSigninResult(const Result<services::User>& result) {
    engine::Log("HandleEmailSigninResult");
    // A true return ends the handling, so waitForSignin is raised only for a result that
    // PendFailure lets through.
    if (PendFailure(result, "SigninAsync", "Signin"))
        return;
    engine::Log("Email signin done.");
    waitForSignin = true;
}

void PanelSignInController::ResetPasswordAsync(const std::string& email) {
    services::Auth* auth =
        AuthForCall(!email.empty(), EMPTY_ADDRESS, "Attempting to sending reset password email...",
                    "Reset Password Failed.");
    if (!auth)
        return;
    auth->SendPasswordResetEmail(email, Completion(this, &PanelSignInController::HandleResetResult));
}

void PanelSignInController::HandleResetResult(const Result<services::Unit>& result) {
    // Each of the three outcomes leaves a line for the loop to show. Success also raises
    // waitForReset, so the user gets the line and a toast.
    if (result.IsCancelled()) {
        engine::LogError("SendPasswordResetEmailAsync was canceled.");
        Pending("Reset Password was canceled.");
    } else if (result.IsFailed()) {
        engine::Log("SendPasswordResetEmailAsync failed: " + result.FailureText());
        Pending(login::FailureLine(result.errors, login::NO_SERVICE_MESSAGE));
    } else {
        engine::Log(RESET_SENT);
        Pending(RESET_SENT);
        waitForReset = true;
    }
}

void PanelSignInController::ProcessLogin() {
    login::SwitchTo(*this, ScreenName::SplashScreen, false);
}

void PanelSignInController::WaitForMessage() {
    // The panel can be enabled again while its loop still runs. A second loop would compete with
    // the first for the same flags.
    if (!IsTaskRunning(step_))
        step_ = StartTask(WaitForMessage_Thread());
}

engine::Task PanelSignInController::WaitForMessage_Thread() {
    for (;;) {
        ShowPendingMessage();
        ShowConfirmPanelWhenMailed(PanelSignIn);
        if (waitForReset) {
            // Lowered before acting, so one completion gives one toast.
            waitForReset = false;
            if (NotificationController* toast = NotificationController::Instance())
                toast->ShowNotification(RESET_TOAST);
        }
        if (waitForSignin) {
            waitForSignin = false;
            // An e-mail sign-in is an e-mail account: the first screen then sends it back here
            // while its address waits for verification.
            if (login::AdoptSignedInUser(true)) {
                // Reading the current user relies on the adoption above having succeeded. A
                // verified address goes on to the splash screen; any other is mailed a link, and
                // the loop keeps running to notice when that mail has gone out.
                if (login::CurrentUser()->isEmailVerified)
                    ProcessLogin();
                else
                    SendConfirmEmailAsync();
            }
        }
        // Hands control back until the next frame; without this the endless loop would never let
        // go of the thread.
        co_await engine::NextFrame();
    }
}
