/*
 * Runs e-mail sign-in, password reset and address verification for the sign-in panel. Service
 * callbacks do not touch the widgets: they leave a message or raise a flag, and a loop that runs
 * once a frame picks these up and changes the screen. Mistakes found before a request, such as
 * empty fields, are shown at once. After a successful sign-in the loop adopts the user and either
 * goes on to the splash screen or sends a verification mail, whose success opens the confirm
 * panel.
 */
#include "userdata/login/PanelSignInController.h"

#include "core/NotificationController.h"
#include "core/ScreenName.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "userdata/FireBaseManager.h"
#include "userdata/login/LoginFlow.h"
#include "userdata/login/LoginText.h"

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

// The address is trimmed, but the password goes on as typed, since spaces may belong to it. A
// missing input field reads as empty text and ends in the empty-fields message.
void PanelSignInController::Login() {
    SetError("");
    SigninEmailAsync(login::Trim(inputField ? inputField->GetText() : ""),
                     passField ? passField->GetText() : "");
}

void PanelSignInController::ResetPassword() {
    SetError("");
    ResetPasswordAsync(login::Trim(inputField ? inputField->GetText() : ""));
}

void PanelSignInController::Register() {
    if (PanelSignIn)
        PanelSignIn->SetActive(false);
    if (PanelSignUp)
        PanelSignUp->SetActive(true);
}

void PanelSignInController::SigninEmailAsync(const std::string& email, const std::string& pwd) {
    if (email.empty() || pwd.empty()) {
        SetError(std::string(login::EMPTY_FIELDS));
        return;
    }
    // The log gets the masked address only, and the password is not logged at all.
    engine::Log("Attempting to sign in as " + login::MaskEmail(email) + "...");
    services::Auth* auth = login::AuthClient();
    if (!auth) {
        engine::Log("Exception: no auth service");
        SetError("Signin Failed.");
        return;
    }
    // The answer may come after the panel has gone; the reference then yields null and the result
    // is dropped.
    engine::Ref<PanelSignInController> self(this);
    auth->SignInWithEmailAndPassword(email, pwd, [self](const Result<services::User>& result) {
        if (PanelSignInController* panel = self.Get())
            panel->HandleEmailSigninResult(result);
    });
}

void PanelSignInController::HandleEmailSigninResult(const Result<services::User>& result) {
    engine::Log("HandleEmailSigninResult");
    if (result.IsCancelled()) {
        engine::Log("SigninAsync was canceled.");
        Pending("Signin was canceled.");
    } else if (result.IsFailed()) {
        engine::Log("SigninAsync failed: " + result.FailureText());
        Pending(login::FailureLine(result.errors, login::NO_SERVICE_MESSAGE));
    } else {
        engine::Log("Email signin done.");
        // Only raises the flag; adopting the user and switching screens are left to the frame
        // loop.
        waitForSignin = true;
    }
}

void PanelSignInController::ResetPasswordAsync(const std::string& email) {
    if (email.empty()) {
        SetError(EMPTY_ADDRESS);
        return;
    }
    engine::Log("Attempting to sending reset password email...");
    services::Auth* auth = login::AuthClient();
    if (!auth) {
        engine::Log("Exception: no auth service");
        SetError("Reset Password Failed.");
        return;
    }
    engine::Ref<PanelSignInController> self(this);
    auth->SendPasswordResetEmail(email, [self](const Result<services::Unit>& result) {
        if (PanelSignInController* panel = self.Get())
            panel->HandleResetResult(result);
    });
}

void PanelSignInController::HandleResetResult(const Result<services::Unit>& result) {
    if (result.IsCancelled()) {
        engine::LogError("SendPasswordResetEmailAsync was canceled.");
        Pending("Reset Password was canceled.");
    } else if (result.IsFailed()) {
        engine::Log("SendPasswordResetEmailAsync failed: " + result.FailureText());
        Pending(login::FailureLine(result.errors, login::NO_SERVICE_MESSAGE));
    } else {
        engine::Log(RESET_SENT);
        // Raises two signals: the text for the message line and the flag for the toast. The loop
        // handles both in the same pass.
        Pending(RESET_SENT);
        waitForReset = true;
    }
}

void PanelSignInController::SendConfirmEmailAsync() {
    engine::Log("Attempting to sending verification...");
    services::Auth* auth = login::AuthClient();
    // Needs a signed-in user, as the mail goes to that user's own address. Without one it returns
    // with no message on the panel.
    if (!auth || !auth->CurrentUser())
        return;
    engine::Ref<PanelSignInController> self(this);
    auth->SendEmailVerification([self](const Result<services::Unit>& result) {
        if (PanelSignInController* panel = self.Get())
            panel->HandleVerificationResult(result);
    });
}

void PanelSignInController::HandleVerificationResult(const Result<services::Unit>& result) {
    if (result.IsCancelled()) {
        engine::LogError("SendEmailVerificationAsync was canceled.");
        Pending("Send Verification Email was canceled.");
    } else if (result.IsFailed()) {
        engine::LogError("SendEmailVerificationAsync encountered an error: " + result.FailureText());
        // The panel shows a fixed line here, while the service's own failure text goes to the log
        // only.
        Pending("Send Verification Email Failed.");
    } else {
        engine::Log("Email sent successfully.");
        waitForConfirm = true;
    }
}

void PanelSignInController::ProcessLogin() {
    login::SwitchTo(*this, ScreenName::SplashScreen, false);
}

void PanelSignInController::WaitForMessage() {
    // Enabling the panel again must not start a second loop, since two would compete for the same
    // flags. If the earlier one has ended, a new one is started.
    if (!IsTaskRunning(step_))
        step_ = StartTask(WaitForMessage_Thread());
}

// Each flag is cleared before it is acted on, so one event is handled once and a flag raised
// during the handling is kept for the next pass.
engine::Task PanelSignInController::WaitForMessage_Thread() {
    for (;;) {
        if (waitForMessage) {
            waitForMessage = false;
            SetError(message);
        }
        // Stands above the sign-in step, so even a verification answer that arrives at once is
        // handled in the next frame and not in the same pass.
        if (waitForConfirm) {
            waitForConfirm = false;
            if (PanelConfirm)
                PanelConfirm->SetActive(true);
            if (PanelSignIn)
                PanelSignIn->SetActive(false);
        }
        if (waitForReset) {
            waitForReset = false;
            if (NotificationController* toast = NotificationController::Instance())
                toast->ShowNotification(RESET_TOAST);
        }
        if (waitForSignin) {
            waitForSignin = false;
            // An e-mail sign-in is an e-mail account: the first screen then sends it back here
            // while its address waits for verification.
            if (login::AdoptSignedInUser(true)) {
                // Can be used without a null check because AdoptSignedInUser has just returned
                // true, which it does only when CurrentUser gave a user.
                if (login::CurrentUser()->isEmailVerified)
                    ProcessLogin();
                else
                    SendConfirmEmailAsync();
            }
        }
        // Hands control back until the next frame; without it the endless loop would never let the
        // frame finish.
        co_await engine::NextFrame();
    }
}

void PanelSignInController::SetError(const std::string& text) {
    if (errorMessage)
        errorMessage->text = text;
}

// There is room for one message: a second text that arrives before the next pass replaces the
// first.
void PanelSignInController::Pending(std::string text) {
    message = std::move(text);
    waitForMessage = true;
}
