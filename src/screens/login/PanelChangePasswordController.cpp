/*
 * Checks the three typed passwords, asks the auth service for the change and reports the outcome.
 * The answer does not touch the screen directly: HandleChangeResult stores a message or raises a
 * flag, and a loop started in Start picks it up on a later frame. That loop shows errors and,
 * after a success, leads back to the world map.
 */
#include "screens/login/PanelChangePasswordController.h"

#include "core/ScreenName.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/login/LoginFlow.h"
#include "screens/login/LoginText.h"
#include "shell/NotificationController.h"

using services::Result;

void PanelChangePasswordController::Start() {
    SetError("");
    WaitForMessage();
}

void PanelChangePasswordController::Confirm() {
    SetError("");
    ChangePasswordAsync(passField ? passField->GetText() : "");
}

void PanelChangePasswordController::Back() {
    login::SwitchTo(*this, ScreenName::WorldMap, true);
}

void PanelChangePasswordController::ChangePasswordAsync(const std::string& newPassword) {
    // The checks run in a fixed order and stop at the first that fails: with all fields empty,
    // only EMPTY_PASSWORD appears.
    if (newPassword.empty()) {
        SetError(EMPTY_PASSWORD);
        return;
    }
    // Exact comparison: a stray blank in one field is a different password.
    if ((passConfirmField ? passConfirmField->GetText() : "") != newPassword) {
        SetError(MISMATCH);
        return;
    }
    const std::string current = currentPassField ? currentPassField->GetText() : "";
    if (current.empty()) {
        SetError(EMPTY_CURRENT);
        return;
    }
    engine::Log("Attempting to changing password...");
    services::Auth* auth = login::AuthClient();
    if (!auth || !auth->CurrentUser())
        return;
    engine::Ref<PanelChangePasswordController> self(this);
    // The new password goes first and the current one last, after the callback. Both are strings,
    // so a swap would still compile.
    auth->UpdatePassword(
        newPassword,
        [self](const Result<services::Unit>& result) {
            if (PanelChangePasswordController* screen = self.Get())
                screen->HandleChangeResult(result);
        },
        current);
}

void PanelChangePasswordController::HandleChangeResult(const Result<services::Unit>& result) {
    if (result.IsCancelled()) {
        engine::LogError("ChangePasswordAsync was canceled.");
        message = "Change Password was canceled.";
        waitForMessage = true;
    } else if (result.IsFailed()) {
        // A refused current password and a "requires recent login" both land here and are shown
        // as the service words them.
        engine::Log("ChangePasswordAsync failed: " + result.FailureText());
        // The translated line steps in when the service gave no message of its own, for instance
        // after a time-out.
        message = login::FailureLine(result.errors, LanguageManager::GetText("share.changepwdfail"));
        waitForMessage = true;
    } else {
        engine::Log("Password has been changed successfully.");
        waitForConfirm = true;
    }
}

void PanelChangePasswordController::WaitForMessage() {
    StartTask(WaitForMessage_Thread());
}

engine::Task PanelChangePasswordController::WaitForMessage_Thread() {
    for (;;) {
        if (waitForMessage) {
            // Lowered before the text is shown, so each message is written once and does not
            // overwrite a line cleared by a later Confirm.
            waitForMessage = false;
            SetError(message);
        }
        if (waitForConfirm) {
            waitForConfirm = false;
            if (NotificationController* toast = NotificationController::Instance())
                toast->ShowNotification(LanguageManager::GetText("share.changepwdsuccess"));
            // Leaves the notification two seconds before the switch. The loop is suspended
            // meanwhile, so a message raised in that time waits; the flag is already down, so the
            // switch is not started again on the next pass.
            co_await engine::Seconds(2);
            login::SwitchTo(*this, ScreenName::WorldMap, true);
        }
        co_await engine::NextFrame();
    }
}

void PanelChangePasswordController::SetError(const std::string& text) {
    if (errorMessage)
        errorMessage->text = text;
}
