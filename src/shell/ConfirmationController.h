#pragma once
// The app-wide confirmation dialog of one screen: shows the requests raised through
// GameManager::OnShowConfirmation (a message, yes/no, confirm/cancel or close only, an optional
// price) and answers through GameManager::FinishConfirmation, 1 for confirm and 0 for cancel or
// close.
//
// Each request gets its own answer. The dialog keeps no queue: a request that arrives while one is
// open replaces it, and the replaced request is answered 0 at once (before its successor's asker
// has subscribed), so one press never answers two askers. A screen's requests go away with it.
// Askers that use Ask are also safe from answers meant for others and from a dialog that vanished
// under their request; askers that subscribe to OnFinishConfirmation themselves must subscribe
// after raising and unsubscribe at the first answer.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Text;
}

class ConfirmationController : public engine::Component {
public:
    engine::Object* panelBlock = nullptr;         // full-screen input blocker behind the dialog
    engine::Object* panelConfirmation = nullptr;  // the dialog
    engine::Text* textMessage = nullptr;          // none: the dialog's first label
    engine::Object* panelPrice = nullptr;
    engine::Text* textPrice = nullptr;
    engine::Object* panelTutorialStep6 = nullptr;  // the tutorial's hint over the dialog
    engine::Object* buttonConfirm = nullptr;
    engine::Text* textConfirm = nullptr;
    engine::Text* textCancel = nullptr;  // the cancel control is never hidden

    // The handler of GameManager::OnShowConfirmation. type 1 yes/no, 2 confirm/cancel, 3 close
    // only (any other type keeps the labels as they are); a price of 1 or more shows the price row.
    void ShowConfirmation(const std::string& message, int type, int price);
    // The answer controls: 1 confirm, 0 cancel or close. Does nothing while no request is open.
    void Confirm(int value);
    bool IsOpen() const { return current_ != 0; }

    // ---- Requests with an answer of their own ------------------------------------------------
    using AnswerHandler = std::function<void(int)>;
    // Raises the request through GameManager and gives onAnswer this request's answer, once: the
    // user's answer, or 0 when a newer request replaces it. Nothing arrives when the dialog goes
    // away with its screen first, or when the requester (if given) is destroyed first. False when
    // no dialog took the request (nothing shows, onAnswer never runs).
    static bool Ask(engine::Component* requester, const std::string& message, int type, int price,
                    AnswerHandler onAnswer);
    // The request whose answer is being raised now (0 outside an answer).
    static std::uint64_t AnsweringRequest();
    // Requests asked with Ask that wait for their answer.
    static std::size_t PendingRequestCount();

    void Awake() override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "ConfirmationController"; }

private:
    void Answer(std::uint64_t request, int value);
    void Hide();
    std::uint64_t current_ = 0;  // the open request, 0 while closed
};
