#include "shell/ConfirmationController.h"

#include <map>

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"

namespace {

struct Pending {
    engine::Ref<engine::Component> requester;
    bool hasRequester = false;
    ConfirmationController::AnswerHandler onAnswer;
    engine::Subscription subscription;
};

// Request numbers are never reused in a run, so a stale number can never match a later request.
struct Requests {
    std::uint64_t next = 0;
    std::uint64_t lastShown = 0;
    std::uint64_t answering = 0;
    std::map<std::uint64_t, Pending> pending;
};

Requests& TheRequests() {
    static Requests requests;
    return requests;
}

void Deliver(std::uint64_t request, int value) {
    Requests& r = TheRequests();
    if (r.answering != request)
        return;
    auto it = r.pending.find(request);
    if (it == r.pending.end())
        return;
    // Taken out first: the handler may ask again, and its subscription ends with this scope.
    Pending pending = std::move(it->second);
    r.pending.erase(it);
    if (pending.hasRequester && !pending.requester)
        return;
    if (pending.onAnswer)
        pending.onAnswer(value);
}

void SetShown(engine::Object* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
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
    while (current_ != 0) {
        const std::uint64_t replaced = current_;
        current_ = 0;
        Answer(replaced, 0);
    }
    Requests& r = TheRequests();
    current_ = ++r.next;
    r.lastShown = current_;

    SetShown(panelTutorialStep6, !GameManager::IsFinishTutorial);
    SetShown(panelBlock, true);
    SetShown(panelConfirmation, true);
    if (textMessage != nullptr)
        textMessage->text = message;
    SetShown(buttonConfirm, true);
    switch (type) {
        case 3:
            SetShown(buttonConfirm, false);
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
        SetShown(panelPrice, true);
        if (textPrice != nullptr)
            textPrice->text = std::to_string(price);
    } else {
        SetShown(panelPrice, false);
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
        SetShown(panelTutorialStep6, false);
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
    SetShown(panelBlock, false);
    SetShown(panelConfirmation, false);
}

bool ConfirmationController::Ask(engine::Component* requester, const std::string& message, int type,
                                 int price, AnswerHandler onAnswer) {
    Requests& r = TheRequests();
    const std::uint64_t before = r.lastShown;
    if (price == 0)
        GameManager::ShowConfirmation(message, type);
    else if (type == 1)
        GameManager::ShowPriceConfirmation(message, price);
    else
        GameManager::OnShowConfirmation().Raise(message, type, price);
    if (r.lastShown == before)
        return false;
    const std::uint64_t request = r.lastShown;
    Pending pending;
    pending.requester = requester;
    pending.hasRequester = requester != nullptr;
    pending.onAnswer = std::move(onAnswer);
    // Subscribed after the raise, as every asker does: the answer to a request this one replaced
    // has been raised already.
    pending.subscription =
        GameManager::OnFinishConfirmation().Subscribe([request](int value) { Deliver(request, value); });
    r.pending.insert_or_assign(request, std::move(pending));
    return true;
}

std::uint64_t ConfirmationController::AnsweringRequest() {
    return TheRequests().answering;
}

std::size_t ConfirmationController::PendingRequestCount() {
    return TheRequests().pending.size();
}
