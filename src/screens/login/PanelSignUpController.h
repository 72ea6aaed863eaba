#pragma once
// The Login screen's sign-up panel: outside linking mode it creates an e-mail account, marks it as
// one in the status file and mails a verification link (then the wait panel takes over); in linking
// mode it links an e-mail credential to the signed-in guest, who keeps the user id and all data, and
// returns home.
//
// Linking mode stays on across failed or refused attempts: only a successful link or leaving the
// screen ends it, so a mistyped address never turns the guest's link into a sign-up of a new account.

#include <string>

#include "screens/login/EmailPanelController.h"
#include "services/Auth.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

class PanelSignUpController : public EmailPanelController {
public:
    engine::Object* PanelSignIn = nullptr;
    engine::InputField* mailField = nullptr;
    engine::InputField* passField = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* createButton = nullptr;
    // Raised by completions only, as the shared waitForMessage and waitForConfirm are.
    bool waitForSigup = false;
    bool waitForLink = false;

    void Create();
    void Back();

    void CreateAccountAsync(const std::string& email, const std::string& pwd);
    void LinkAccountAsync(const std::string& email, const std::string& pwd);
    void WaitForMessage();

    void HandleCreateResult(const services::Result<services::User>& result);
    void HandleLinkResult(const services::Result<services::User>& result);

    void Start() override;
    void OnEnable() override;
    std::string_view Kind() const override { return "PanelSignUpController"; }

private:
    engine::Task WaitForMessage_Thread();
    engine::TaskHandle step_;
};
