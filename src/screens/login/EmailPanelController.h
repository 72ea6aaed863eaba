#pragma once
// What the Login screen's two e-mail panels (sign-in and sign-up) share: the error line and the message
// a completion leaves for it, the checks before an auth call, the words for a failed call, and the
// mailing of a new verification link after which the wait panel takes over.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Log.h"
#include "screens/login/LoginText.h"
#include "services/Auth.h"

namespace engine {
class Text;
}

class EmailPanelController : public engine::Component {
public:
    engine::Object* PanelConfirm = nullptr;
    engine::Text* errorMessage = nullptr;
    // Raised by completions only; the per-frame step clears each before acting on it.
    bool waitForMessage = false;
    bool waitForConfirm = false;
    std::string message;

    void SendConfirmEmailAsync();
    // The completion (public so that a test can hand it outcomes the server cannot be made to give).
    void HandleVerificationResult(const services::Result<services::Unit>& result);

protected:
    void SetError(const std::string& text);
    // Leaves `text` for the error line; the per-frame step shows it (completions may come mid-frame).
    void Pending(std::string text);
    // The start of every frame's step: shows a message a completion left.
    void ShowPendingMessage();
    // Once the verification link is mailed: the wait panel takes the place of `leaving`.
    void ShowConfirmPanelWhenMailed(engine::Object* leaving);

    // Before an auth call: `emptyLine` on the error line when a field is empty, else logs `attemptLog`
    // and finds the service; `failedLine` on the error line when there is none. Null when the call
    // must not go out.
    services::Auth* AuthForCall(bool fieldsFilled, std::string_view emptyLine, const std::string& attemptLog,
                                std::string_view failedLine);

    // The completion of an auth call: `handle` of `panel`, unless the panel is gone by then.
    template <typename Panel, typename T>
    static auto Completion(Panel* panel, void (Panel::*handle)(const services::Result<T>&)) {
        return [self = engine::Ref<Panel>(panel), handle](const services::Result<T>& result) {
            if (Panel* target = self.Get())
                (target->*handle)(result);
        };
    }

    // A cancelled or failed call, logged under the service call's name `call` and worded for the
    // error line ("<action> was canceled." or the service's message). False when the call succeeded.
    template <typename T>
    bool PendFailure(const services::Result<T>& result, std::string_view call, std::string_view action) {
        if (result.IsCancelled()) {
            engine::Log(std::string(call) + " was canceled.");
            Pending(std::string(action) + " was canceled.");
            return true;
        }
        if (result.IsFailed()) {
            engine::Log(std::string(call) + " failed: " + result.FailureText());
            Pending(login::FailureLine(result.errors, login::NO_SERVICE_MESSAGE));
            return true;
        }
        return false;
    }
};
