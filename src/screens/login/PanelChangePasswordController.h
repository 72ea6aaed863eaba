#pragma once
// The change-password screen: the signed-in user gives the current password and the new one twice.
// The current password goes with the update and the service checks it before it changes anything,
// so a session left open on a shared device cannot be used to take the account over.

#include <string>

#include "engine/Component.h"
#include "services/Auth.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

class PanelChangePasswordController : public engine::Component {
public:
    engine::Text* errorMessage = nullptr;
    engine::InputField* passField = nullptr;         // the new password
    engine::InputField* passConfirmField = nullptr;  // the new password again
    engine::InputField* currentPassField = nullptr;  // the password in use now
    bool waitForMessage = false;
    bool waitForConfirm = false;
    std::string message;

    static inline const std::string EMPTY_PASSWORD = "Password is empty";
    static inline const std::string EMPTY_CURRENT = "Current password is empty";
    static inline const std::string MISMATCH = "Password confirmation not match";

    void Confirm();
    void Back();
    void ChangePasswordAsync(const std::string& newPassword);
    void WaitForMessage();

    void HandleChangeResult(const services::Result<services::Unit>& result);

    void Start() override;
    std::string_view Kind() const override { return "PanelChangePasswordController"; }

private:
    engine::Task WaitForMessage_Thread();
    void SetError(const std::string& text);
};
