#pragma once
// The Login screen's e-mail sign-in panel: signs an e-mail account in, mails a password-reset link,
// mails a new verification link to an account whose address is not verified yet (then the wait
// panel takes over), and leads to the sign-up panel. Its error line shows fixed English lines or
// the service's own message.

#include <string>

#include "screens/login/EmailPanelController.h"
#include "services/Auth.h"

namespace engine {
class InputField;
}  // namespace engine

class PanelSignInController : public EmailPanelController {
public:
    engine::Object* PanelChoose = nullptr;
    engine::Object* PanelSignIn = nullptr;
    engine::Object* PanelSignUp = nullptr;
    engine::InputField* inputField = nullptr;  // the e-mail address
    engine::InputField* passField = nullptr;
    // Raised by completions only, as the shared waitForMessage and waitForConfirm are.
    bool waitForReset = false;
    bool waitForSignin = false;

    static inline const std::string EMPTY_ADDRESS = "Email is empty";
    static inline const std::string RESET_SENT = "Password reset email has been sent.";
    static inline const std::string RESET_TOAST = "Request email has been sent. Please check your inbox.";

    void ChooseLoginViaEmail();
    void Login();
    void ResetPassword();
    void Register();

    void SigninEmailAsync(const std::string& email, const std::string& pwd);
    void ResetPasswordAsync(const std::string& email);
    void ProcessLogin();
    void WaitForMessage();

    // The completions (public so that a test can hand them outcomes the server cannot be made to give).
    void HandleEmailSigninResult(const services::Result<services::User>& result);
    void HandleResetResult(const services::Result<services::Unit>& result);

    void Start() override;
    void OnEnable() override;
    std::string_view Kind() const override { return "PanelSignInController"; }

private:
    engine::Task WaitForMessage_Thread();
    engine::TaskHandle step_;
};
