#include "shell/ConfirmationController.h"

#include "core/GameManager.h"
#include "engine/AppSingleton.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "shell/DialogRequests.h"

namespace {

struct Requests : DialogRequests<ConfirmationController::AnswerHandler> {
    std::uint64_t answering = 0;
};

Requests& TheRequests() {
    static Requests requests;
    return requests;
}

// An answer reaches the request the dialog is answering and no other. Two requests never wait at
// once (a dialog shows one; the one it replaces is answered 0 and taken before the next asker
// subscribes), so what this keeps out is an answer raised outside the dialogs.
void Deliver(std::uint64_t request, int value) {
    Requests& r = TheRequests();
    if (r.answering != request)
        return;
    if (auto pending = r.Take(request); pending && pending->handlers)
        pending->handlers(value);
}

}  // namespace

void ConfirmationController::Awake() {
    if (textMessage == nullptr && panelConfirmation != nullptr)
        textMessage =
            panelConfirmation->GetComponentInChildren<engine::Text>(engine::Visibility::IncludeHidden);
    Listen(GameManager::OnShowConfirmation(), [this](const std::string& message, int type, int price) {
        ShowConfirmation(message, type, price);
    });
}

void ConfirmationController::OnDestroy() {
    // The request open on a screen that goes away is dropped: no answer will come for it.
    if (current_ != 0)
        TheRequests().pending.erase(current_);
    current_ = 0;
}

void ConfirmationController::ShowConfirmation(const std::string& message, int type, int price) {
    // During a switch the leaving screen's dialog is still subscribed until the frame ends.
    if (GetObject()->IsDestroyed())
        return;
    // The answer to a replaced request may itself ask again; whatever is open is replaced.
    TheRequests().Open(current_, [this](std::uint64_t replaced) { Answer(replaced, 0); });

    engine::SetShown(panelTutorialStep6, !GameManager::IsFinishTutorial);
    engine::SetShown(panelBlock, true);
    engine::SetShown(panelConfirmation, true);
    if (textMessage != nullptr)
        textMessage->text = message;
    engine::SetShown(buttonConfirm, true);
    switch (type) {
        case 3:
            engine::SetShown(buttonConfirm, false);
            if (textCancel != nullptr)
                textCancel->text = LanguageManager::GetText("share.close");
            break;
        case 2:
            if (textConfirm != nullptr)
                textConfirm->text = LanguageManager::GetText("share.confirm");
            if (textCancel != nullptr)
                textCancel->text = LanguageManager::GetText("share.cancel");
            break;
        case 1:
            if (textConfirm != nullptr)
                textConfirm->text = LanguageManager::GetText("share.yes");
            if (textCancel != nullptr)
                textCancel->text = LanguageManager::GetText("share.no");
            break;
        default:
            break;
    }
    if (price >= 1) {
        engine::SetShown(panelPrice, true);
        if (textPrice != nullptr)
            textPrice->text = std::to_string(price);
    } else {
        engine::SetShown(panelPrice, false);
    }
}

void ConfirmationController::Confirm(int value) {
    if (current_ == 0)
        return;
    // Closed before anything else runs: a handler of the tutorial step or of the answer may ask
    // the next question, which must then stay open.
    const std::uint64_t request = current_;
    current_ = 0;
    if (!GameManager::IsFinishTutorial) {
        engine::SetShown(panelTutorialStep6, false);
        GameManager::FinishTutorialStep6();
    }
    Answer(request, value);
    if (current_ == 0)
        Hide();
}

void ConfirmationController::Answer(std::uint64_t request, int value) {
    Requests& r = TheRequests();
    const std::uint64_t previous = r.answering;
    r.answering = request;
    GameManager::FinishConfirmation(value);
    r.answering = previous;
}

void ConfirmationController::Hide() {
    engine::SetShown(panelBlock, false);
    engine::SetShown(panelConfirmation, false);
}

bool ConfirmationController::Ask(engine::Component* requester, const std::string& message, int type,
                                 int price, AnswerHandler onAnswer) {
    const std::uint64_t request = TheRequests().Raised([&] {
        if (price == 0)
            GameManager::ShowConfirmation(message, type);
        else if (type == 1)
            GameManager::ShowPriceConfirmation(message, price);
        else
            GameManager::OnShowConfirmation().Raise(message, type, price);
    });
    if (request == 0)
        return false;
    // Subscribed after the raise, as every asker does: the answer to a request this one replaced
    // has been raised already.
    TheRequests().Add(
        request, requester, std::move(onAnswer),
        GameManager::OnFinishConfirmation().Subscribe([request](int value) { Deliver(request, value); }));
    return true;
}

std::uint64_t ConfirmationController::AnsweringRequest() {
    return TheRequests().answering;
}

std::size_t ConfirmationController::PendingRequestCount() {
    return TheRequests().pending.size();
}
