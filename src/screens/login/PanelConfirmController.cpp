/*
 * Waits on the verification page until the signed-in user's e-mail address counts as verified,
 * then moves on to the splash screen. Two loops run side by side once the panel is enabled: one
 * shows messages left by failed reloads, the other checks the current user every frame. The
 * continue button only asks for a reload of the user; it never switches screens itself.
 */
#include "screens/login/PanelConfirmController.h"

#include "core/ScreenName.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/login/LoginFlow.h"
#include "screens/login/LoginText.h"
#include "services/Backend.h"
#include "userdata/FireBaseManager.h"

using services::Result;

void PanelConfirmController::Start() {
    if (errorMessage)
        errorMessage->text.clear();
}

// May run each time the panel is shown again, so both calls check for a task that is still running
// before they start one.
void PanelConfirmController::OnEnable() {
    WaitForMessage();
    ConfirmAccount();
}

void PanelConfirmController::ReloadUserStatus() {
    if (errorMessage)
        errorMessage->text.clear();
    engine::Log("Checking user status");
    // Starts before the user check, so the button pauses after every press, even one that sends no
    // request.
    StartTask(ResetContinueButton());
    services::Auth* auth = login::AuthClient();
    if (!auth || !auth->CurrentUser())
        return;
    engine::Ref<PanelConfirmController> self(this);
    auth->ReloadUser([self](const Result<services::User>& result) {
        if (PanelConfirmController* panel = self.Get())
            panel->HandleReloadResult(result);
    });
}

void PanelConfirmController::HandleReloadResult(const Result<services::User>& result) {
    if (result.IsCancelled()) {
        engine::LogError("ReloadAsync was canceled.");
        return;
    }
    if (result.IsFailed()) {
        engine::Log("ReloadAsync failed: " + result.FailureText());
        message = login::FailureLine(result.errors, login::NO_SERVICE_MESSAGE);
        waitForMessage = true;
        return;
    }
    // A success changes nothing on the page. The move to the next screen is left to
    // ConfirmAccount_Thread, which reads the current user on its own.
    engine::Log(result.value.uid + (result.value.isEmailVerified ? "True" : "False"));
}

engine::Task PanelConfirmController::ResetContinueButton() {
    if (continueButton)
        continueButton->interactable = false;
    co_await engine::NextFrame();
    // The pause is fixed and does not depend on the answer: the button returns after one frame
    // plus WaitToResend seconds, even if the reload is still under way.
    co_await engine::Seconds(static_cast<double>(WaitToResend));
    if (continueButton)
        continueButton->interactable = true;
}

void PanelConfirmController::ProcessLogin() {
    login::SwitchTo(*this, ScreenName::SplashScreen, false);
}

void PanelConfirmController::WaitForMessage() {
    if (!IsTaskRunning(messageStep_))
        messageStep_ = StartTask(WaitForMessage_Thread());
}

void PanelConfirmController::ConfirmAccount() {
    // A finished task no longer counts as running, so confirmed_ is needed as well: without it,
    // enabling the panel again after the verification would start a second switch.
    if (!confirmed_ && !IsTaskRunning(confirmStep_))
        confirmStep_ = StartTask(ConfirmAccount_Thread());
}

engine::Task PanelConfirmController::WaitForMessage_Thread() {
    for (;;) {
        if (waitForMessage) {
            waitForMessage = false;
            if (errorMessage)
                errorMessage->text = message;
        }
        co_await engine::NextFrame();
    }
}

engine::Task PanelConfirmController::ConfirmAccount_Thread() {
    for (;;) {
        const services::User* user = login::CurrentUser();
        if (user && user->isEmailVerified) {
            confirmed_ = true;
            // Brings the record into the local cache before the splash screen reads it; the
            // answer itself is not needed.
            if (services::Database* database = FireBaseManager::database)
                database->GetReference("data/" + user->uid)
                    .GetValue([](const Result<services::DataSnapshot>& r) {
                        // The callback captures nothing of the panel, so the answer may arrive
                        // after the screen has gone.
                        if (!r.IsDone())
                            engine::LogError("Failed to read the user record: " + r.FailureText());
                    });
            // Does not wait for the read above; a slow or failed answer delays nothing and is only
            // logged.
            ProcessLogin();
            co_await engine::NextFrame();
            co_return;
        }
        co_await engine::NextFrame();
    }
}
