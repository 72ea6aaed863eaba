/*
 * Shows the question whether to watch an ad and brings the answer back to whoever asked. Ask
 * raises the show event, a live dialog takes it and opens a numbered request, and Ask then files
 * the caller's handlers under that number. A finished ad or a cancel ends the request through
 * Finish. The requests are shared by all dialogs, while current_ is the one this dialog is
 * showing, or 0 for none.
 */
#include "shell/WatchAdsConfirmationController.h"

#include "core/GameManager.h"
#include "engine/AppSingleton.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "shell/DialogRequests.h"

namespace {

struct Handlers {
    WatchAdsConfirmationController::Handler onGranted;
    WatchAdsConfirmationController::Handler onClosed;
};

struct Requests : DialogRequests<Handlers> {
    // The grant event carries no number, so the dialog leaves it here for the askers'
    // subscriptions to compare.
    std::uint64_t lastGranted = 0;
};

Requests& TheRequests() {
    static Requests requests;
    return requests;
}

enum class Outcome { Granted, Closed };

void Finish(std::uint64_t request, Outcome outcome) {
    auto pending = TheRequests().Take(request);
    // A request that is no longer pending is ignored, so a late answer calls no handler.
    if (!pending)
        return;
    const auto& handler =
        outcome == Outcome::Granted ? pending->handlers.onGranted : pending->handlers.onClosed;
    if (handler)
        handler();
}

}  // namespace

void WatchAdsConfirmationController::Awake() {
    if (textMessage == nullptr && panelConfirmation != nullptr)
        textMessage =
            panelConfirmation->GetComponentInChildren<engine::Text>(engine::Visibility::IncludeHidden);
    Listen(GameManager::OnShowWatchAdsConfirmation(),
           [this](const std::string& message) { ShowConfirmation(message); });
    // Subscribed before any request of this dialog, so this runs first in a grant's raise and
    // the askers' handlers see which request was granted.
    Listen(GameManager::OnFinishWatchAds(), [this] {
        // The ad may have been watched for something else while this dialog had no open question.
        if (current_ == 0 || GetObject()->IsDestroyed())
            return;
        TheRequests().lastGranted = current_;
        current_ = 0;
        Hide();
    });
}

void WatchAdsConfirmationController::OnDestroy() {
    // The request is dropped without calling either handler.
    if (current_ != 0)
        TheRequests().pending.erase(current_);
    current_ = 0;
}

void WatchAdsConfirmationController::ShowConfirmation(const std::string& message) {
    if (GetObject()->IsDestroyed())
        return;
    // A question still open in this dialog ends as closed before the new one takes its place.
    TheRequests().Open(current_, [](std::uint64_t replaced) { Finish(replaced, Outcome::Closed); });
    engine::SetShown(panelBlock, true);
    engine::SetShown(panelConfirmation, true);
    if (textMessage != nullptr)
        textMessage->text = message;
}

void WatchAdsConfirmationController::Cancel() {
    const std::uint64_t request = current_;
    // Cleared and hidden before Finish, because the handler may ask again at once; doing it
    // afterwards would wipe out the new request and hide its panel.
    current_ = 0;
    Hide();
    if (request != 0)
        Finish(request, Outcome::Closed);
}

void WatchAdsConfirmationController::Hide() {
    engine::SetShown(panelBlock, false);
    engine::SetShown(panelConfirmation, false);
}

bool WatchAdsConfirmationController::Ask(engine::Component* requester, const std::string& message,
                                         Handler onGranted, Handler onClosed) {
    Requests& r = TheRequests();
    // A requester has one question at a time. Its older ones are erased before the raise, so their
    // onClosed is not called when the dialog replaces them.
    if (requester != nullptr)
        std::erase_if(r.pending, [requester](const auto& entry) {
            return entry.second.hasRequester && entry.second.requester.Get() == requester;
        });
    const std::uint64_t request = r.Raised([&] { GameManager::ShowWatchAdsConfirmation(message); });
    // No dialog took the question, so neither handler is kept or called and the caller has to
    // react to false.
    if (request == 0)
        return false;
    r.Add(request, requester, Handlers{std::move(onGranted), std::move(onClosed)},
          GameManager::OnFinishWatchAds().Subscribe([request] {
              // Every pending request hears each grant; only the one whose number matches is
              // finished.
              if (TheRequests().lastGranted == request)
                  Finish(request, Outcome::Granted);
          }));
    return true;
}

std::size_t WatchAdsConfirmationController::PendingRequestCount() {
    return TheRequests().pending.size();
}
