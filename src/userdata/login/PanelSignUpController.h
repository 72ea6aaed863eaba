#pragma once
// The Login screen's sign-up panel: outside linking mode it creates an e-mail account, marks it as
// one in the status file and mails a verification link (then the wait panel takes over); in linking
// mode it links an e-mail credential to the signed-in guest, who keeps the user id and all data, and
// returns home.
//
// Linking mode stays on across failed or refused attempts: only a successful link or leaving the
// screen ends it, so a mistyped address never turns the guest's link into a sign-up of a new account.

#include <string>

#include "engine/Component.h"
#include "services/Auth.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

class PanelSignUpController : public engine::Component {
public:
    engine::Object* PanelSignIn = nullptr;
    engine::Object* PanelConfirm = nullptr;
    engine::InputField* mailField = nullptr;
    engine::InputField* passField = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* createButton = nullptr;
    engine::Text* errorMessage = nullptr;
    bool waitForMessage = false;
    bool waitForSigup = false;
    bool waitForConfirm = false;
    bool waitForLink = false;
    std::string message;

    void Create();
    void Back();

    void CreateAccountAsync(const std::string& email, const std::string& pwd);
    void LinkAccountAsync(const std::string& email, const std::string& pwd);
    void SendConfirmEmailAsync();
    void WaitForMessage();

    void HandleCreateResult(const services::Result<services::User>& result);
    void HandleLinkResult(const services::Result<services::User>& result);
    void HandleVerificationResult(const services::Result<services::Unit>& result);

    void Start() override;
    void OnEnable() override;
    std::string_view Kind() const override { return "PanelSignUpController"; }

private:
    engine::Task WaitForMessage_Thread();
    void SetError(const std::string& text);
    void Pending(std::string text);
    engine::TaskHandle step_;
};
