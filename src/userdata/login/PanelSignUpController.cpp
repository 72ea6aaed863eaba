/*
 * Creates or links an e-mail account from two input fields and shows the outcome on one error
 * line. The service callbacks touch no UI object: each handler logs, then sets a wait flag, with a
 * text in the message field when there is something to show. A task started in OnEnable checks
 * these flags once per frame and does the visible work. A successful sign-up passes through it
 * twice, first to request the verification mail, then to open the confirm panel.
 */
#include "userdata/login/PanelSignUpController.h"

#include "core/ScreenName.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "userdata/FireBaseManager.h"
#include "userdata/login/LoginFlow.h"
#include "userdata/login/LoginText.h"

using services::Result;

void PanelSignUpController::Start() {
    SetError("");
}

void PanelSignUpController::OnEnable() {
    WaitForMessage();
}

void PanelSignUpController::Create() {
    SetError("");
    // As typed: the service decides what it accepts and says so on the error line.
    const std::string email = mailField ? mailField->GetText() : "";
    const std::string pwd = passField ? passField->GetText() : "";
    // The mode is read at each press, so one button serves both paths.
    if (FireBaseManager::IsLinkingAccount)
        LinkAccountAsync(email, pwd);
    else
        CreateAccountAsync(email, pwd);
}

void PanelSignUpController::Back() {
    // The flag is static and outlives this panel, so it is cleared before the scene changes; left
    // set, a later Create would link instead of signing up.
    if (FireBaseManager::IsLinkingAccount) {
        FireBaseManager::IsLinkingAccount = false;
        login::SwitchTo(*this, ScreenName::WorldMap, true);
        return;
    }
    if (PanelSignIn)
        PanelSignIn->SetActive(true);
    GetObject()->SetActive(false);
}

void PanelSignUpController::CreateAccountAsync(const std::string& email, const std::string& pwd) {
    // Only truly empty fields are refused here; a single space goes on to the service. This runs
    // in the button's own call, so the error is written directly instead of through Pending.
    if (email.empty() || pwd.empty()) {
        SetError(std::string(login::EMPTY_FIELDS));
        return;
    }
    engine::Log("Attempting to create user " + login::MaskEmail(email) + "...");
    services::Auth* auth = login::AuthClient();
    if (!auth) {
        engine::Log("Exception: no auth service");
        SetError("Create User Failed.");
        return;
    }
    // The callback holds a Ref, not this, and tests Get() before use, so a reply that finds the
    // panel gone is dropped.
    engine::Ref<PanelSignUpController> self(this);
    auth->CreateUserWithEmailAndPassword(email, pwd, [self](const Result<services::User>& result) {
        if (PanelSignUpController* panel = self.Get())
            panel->HandleCreateResult(result);
    });
}

// result.value is read only after cancellation and failure are ruled out.
void PanelSignUpController::HandleCreateResult(const Result<services::User>& result) {
    if (result.IsCancelled()) {
        engine::Log("CreateUserWithEmailAndPasswordAsync was canceled.");
        Pending("Create User was canceled.");
    } else if (result.IsFailed()) {
        engine::Log("CreateUserWithEmailAndPasswordAsync failed: " + result.FailureText());
        Pending(login::FailureLine(result.errors, login::NO_SERVICE_MESSAGE));
    } else {
        engine::Log("User created successfully: " + result.value.uid);
        // Adopting the user and requesting the mail are left to the frame task.
        waitForSigup = true;
    }
}

void PanelSignUpController::LinkAccountAsync(const std::string& email, const std::string& pwd) {
    if (email.empty() || pwd.empty()) {
        SetError(std::string(login::EMPTY_FIELDS));
        return;
    }
    engine::Log("Attempting to link user " + login::MaskEmail(email) + "...");
    services::Auth* auth = login::AuthClient();
    if (!auth) {
        engine::Log("Exception: no auth service");
        SetError("Link User Failed.");
        return;
    }
    engine::Ref<PanelSignUpController> self(this);
    auth->LinkWithCredential(services::Credential::EmailPassword(email, pwd),
                             [self](const Result<services::User>& result) {
                                 if (PanelSignUpController* panel = self.Get())
                                     panel->HandleLinkResult(result);
                             });
}

void PanelSignUpController::HandleLinkResult(const Result<services::User>& result) {
    if (result.IsCancelled()) {
        engine::Log("LinkWithCredentialAsync was canceled.");
        Pending("Link User was canceled.");
    } else if (result.IsFailed()) {
        engine::Log("LinkWithCredentialAsync failed: " + result.FailureText());
        Pending(login::FailureLine(result.errors, login::NO_SERVICE_MESSAGE));
    } else {
        engine::Log("User linked successfully: " + result.value.uid);
        waitForLink = true;
    }
}

// Needs a signed-in user; the frame task calls it only after AdoptSignedInUser has returned true.
void PanelSignUpController::SendConfirmEmailAsync() {
    engine::Log("Attempting to sending verification...");
    services::Auth* auth = login::AuthClient();
    if (!auth || !auth->CurrentUser())
        return;
    engine::Ref<PanelSignUpController> self(this);
    auth->SendEmailVerification([self](const Result<services::Unit>& result) {
        if (PanelSignUpController* panel = self.Get())
            panel->HandleVerificationResult(result);
    });
}

// The account already exists by now. On cancellation or failure waitForConfirm stays false, so
// this panel remains open with the error.
void PanelSignUpController::HandleVerificationResult(const Result<services::Unit>& result) {
    if (result.IsCancelled()) {
        engine::LogError("SendEmailVerificationAsync was canceled.");
        Pending("Send Verification Email was canceled.");
    } else if (result.IsFailed()) {
        engine::LogError("SendEmailVerificationAsync encountered an error: " + result.FailureText());
        Pending("Send Verification Email Failed.");
    } else {
        engine::Log("Email sent successfully.");
        waitForConfirm = true;
    }
}

void PanelSignUpController::WaitForMessage() {
    // Without this check, enabling the panel while the task still runs would start a second loop
    // competing for the same flags.
    if (!IsTaskRunning(step_))
        step_ = StartTask(WaitForMessage_Thread());
}

engine::Task PanelSignUpController::WaitForMessage_Thread() {
    for (;;) {
        if (waitForMessage) {
            // Each flag is cleared before its action, so one result is handled once.
            waitForMessage = false;
            SetError(message);
        }
        // This check stands above the sign-up check, so a mail requested in one pass opens the
        // confirm panel in the next pass at the earliest, even if the reply comes at once.
        if (waitForConfirm) {
            waitForConfirm = false;
            if (PanelConfirm)
                PanelConfirm->SetActive(true);
            GetObject()->SetActive(false);
        }
        if (waitForSigup) {
            waitForSigup = false;
            if (login::AdoptSignedInUser(true))
                SendConfirmEmailAsync();
        }
        if (waitForLink) {
            waitForLink = false;
            login::FinishLink(*this);
        }
        co_await engine::NextFrame();
    }
}

void PanelSignUpController::SetError(const std::string& text) {
    if (errorMessage)
        errorMessage->text = text;
}

void PanelSignUpController::Pending(std::string text) {
    // The text is stored before the flag is raised, so the task finds it ready. There is one slot:
    // a second call before the next pass replaces the first text.
    message = std::move(text);
    waitForMessage = true;
}
