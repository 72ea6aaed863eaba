/*
 * Sends the typed address and password either to account creation or to linking, as
 * FireBaseManager::IsLinkingAccount says when the button is pressed. Each request has its own
 * completion, which raises its own flag on success. The loop started by OnEnable lowers the flag
 * and takes the follow-up step, so the mode is not looked at again once a request is on its way.
 */
#include "screens/login/PanelSignUpController.h"

#include "core/ScreenName.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/login/LoginFlow.h"
#include "screens/login/LoginText.h"
#include "userdata/FireBaseManager.h"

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
    if (FireBaseManager::IsLinkingAccount)
        LinkAccountAsync(email, pwd);
    else
        CreateAccountAsync(email, pwd);
}

void PanelSignUpController::Back() {
    if (FireBaseManager::IsLinkingAccount) {
        // The flag belongs to FireBaseManager and would outlive this panel. Left on, it would make
        // the next visit's Create link instead of creating an account.
        FireBaseManager::IsLinkingAccount = false;
        login::SwitchTo(*this, ScreenName::WorldMap, true);
        return;
    }
    // Outside linking mode the user stays on the Login screen, and the two panels just change
    // places.
    if (PanelSignIn)
        PanelSignIn->SetActive(true);
    GetObject()->SetActive(false);
}

void PanelSignUpController::CreateAccountAsync(const std::string& email, const std::string& pwd) {
    // Emptiness is the one thing checked here. A password of a single space passes, since nothing
    // is trimmed on this panel, and the service then judges it.
    services::Auth* auth =
        AuthForCall(!email.empty() && !pwd.empty(), login::EMPTY_FIELDS,
                    "Attempting to create user " + login::MaskEmail(email) + "...", "Create User Failed.");
    if (!auth)
        return;
    auth->CreateUserWithEmailAndPassword(email, pwd,
                                         Completion(this, &PanelSignUpController::HandleCreateResult));
}

void PanelSignUpController::HandleCreateResult(const Result<services::User>& result) {
    // The user's id is read below only after failures have been turned away, since a failed result
    // need not carry a user.
    if (PendFailure(result, "CreateUserWithEmailAndPasswordAsync", "Create User"))
        return;
    engine::Log("User created successfully: " + result.value.uid);
    waitForSigup = true;
}

void PanelSignUpController::LinkAccountAsync(const std::string& email, const std::string& pwd) {
    services::Auth* auth =
        AuthForCall(!email.empty() && !pwd.empty(), login::EMPTY_FIELDS,
                    "Attempting to link user " + login::MaskEmail(email) + "...", "Link User Failed.");
    if (!auth)
        return;
    // The pair is wrapped in a credential because linking adds a way to sign in to the current
    // account.
    auth->LinkWithCredential(services::Credential::EmailPassword(email, pwd),
                             Completion(this, &PanelSignUpController::HandleLinkResult));
}

void PanelSignUpController::HandleLinkResult(const Result<services::User>& result) {
    if (PendFailure(result, "LinkWithCredentialAsync", "Link User"))
        return;
    engine::Log("User linked successfully: " + result.value.uid);
    waitForLink = true;
}

void PanelSignUpController::WaitForMessage() {
    // Keeps a single loop per controller however many times the panel is enabled.
    if (!IsTaskRunning(step_))
        step_ = StartTask(WaitForMessage_Thread());
}

engine::Task PanelSignUpController::WaitForMessage_Thread() {
    for (;;) {
        ShowPendingMessage();
        ShowConfirmPanelWhenMailed(GetObject());
        if (waitForSigup) {
            waitForSigup = false;
            // As in the sign-in panel, true stands for an e-mail account. If adoption fails, no
            // verification mail is requested.
            if (login::AdoptSignedInUser(true))
                SendConfirmEmailAsync();
        }
        if (waitForLink) {
            waitForLink = false;
            // A link is neither adopted nor mailed here; FinishLink alone does what follows.
            login::FinishLink(*this);
        }
        co_await engine::NextFrame();
    }
}
