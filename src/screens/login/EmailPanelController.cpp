/*
 * Carries the outcome of a verification mail from its completion to the panel's frame step. The
 * completion only stores a message or raises a flag; ShowPendingMessage and
 * ShowConfirmPanelWhenMailed later turn that into text or a panel change. AuthForCall does the
 * checks that come before a request.
 */
#include "screens/login/EmailPanelController.h"

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "screens/login/LoginFlow.h"

using services::Result;

void EmailPanelController::SendConfirmEmailAsync() {
    engine::Log("Attempting to sending verification...");
    services::Auth* auth = login::AuthClient();
    if (!auth || !auth->CurrentUser())
        return;
    auth->SendEmailVerification(Completion(this, &EmailPanelController::HandleVerificationResult));
}

void EmailPanelController::HandleVerificationResult(const Result<services::Unit>& result) {
    if (result.IsCancelled()) {
        engine::LogError("SendEmailVerificationAsync was canceled.");
        Pending("Send Verification Email was canceled.");
    } else if (result.IsFailed()) {
        engine::LogError("SendEmailVerificationAsync encountered an error: " + result.FailureText());
        Pending("Send Verification Email Failed.");
    } else {
        engine::Log("Email sent successfully.");
        // Raised on success alone, so a cancelled or failed mailing never opens the wait panel.
        waitForConfirm = true;
    }
}

void EmailPanelController::SetError(const std::string& text) {
    if (errorMessage)
        errorMessage->text = text;
}

void EmailPanelController::Pending(std::string text) {
    // There is room for one message: a second one before the next frame step replaces the first.
    message = std::move(text);
    waitForMessage = true;
}

void EmailPanelController::ShowPendingMessage() {
    if (waitForMessage) {
        // Cleared so that the message is written once and does not overwrite a later error line on
        // every frame.
        waitForMessage = false;
        SetError(message);
    }
}

void EmailPanelController::ShowConfirmPanelWhenMailed(engine::Object* leaving) {
    if (!waitForConfirm)
        return;
    waitForConfirm = false;
    if (PanelConfirm)
        PanelConfirm->SetActive(true);
    if (leaving)
        leaving->SetActive(false);
}

services::Auth* EmailPanelController::AuthForCall(bool fieldsFilled, std::string_view emptyLine,
                                                  const std::string& attemptLog,
                                                  std::string_view failedLine) {
    // Empty fields are reported first, before anything is logged or the service is looked up.
    if (!fieldsFilled) {
        SetError(std::string(emptyLine));
        return nullptr;
    }
    engine::Log(attemptLog);
    services::Auth* auth = login::AuthClient();
    if (!auth) {
        engine::Log("Exception: no auth service");
        SetError(std::string(failedLine));
    }
    return auth;
}
