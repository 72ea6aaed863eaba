#pragma once
// The Login screen's verification wait panel: waits until the service reports the signed-in
// account's address as verified, then opens the splash screen. Its continue control reloads the
// profile from the service and then rests for WaitToResend seconds, so reloads never pile up.

#include <string>

#include "engine/Component.h"
#include "services/Auth.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class PanelConfirmController : public engine::Component {
public:
    engine::Text* errorMessage = nullptr;
    engine::Button* continueButton = nullptr;
    int WaitToResend = 10;
    bool waitForMessage = false;
    std::string message;

    void ReloadUserStatus();
    engine::Task ResetContinueButton();
    void ProcessLogin();
    void WaitForMessage();
    void ConfirmAccount();

    void HandleReloadResult(const services::Result<services::User>& result);

    void Start() override;
    void OnEnable() override;
    std::string_view Kind() const override { return "PanelConfirmController"; }

private:
    engine::Task WaitForMessage_Thread();
    engine::Task ConfirmAccount_Thread();
    engine::TaskHandle messageStep_;
    engine::TaskHandle confirmStep_;
    bool confirmed_ = false;
};
