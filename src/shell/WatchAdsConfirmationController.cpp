#include "shell/WatchAdsConfirmationController.h"

#include <map>

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace {

struct Pending {
    engine::Ref<engine::Component> requester;
    bool hasRequester = false;
    WatchAdsConfirmationController::Handler onGranted;
    WatchAdsConfirmationController::Handler onClosed;
    engine::Subscription subscription;
};

// Request numbers are never reused in a run, so a stale number can never match a later request.
struct Requests {
    std::uint64_t next = 0;
    std::uint64_t lastShown = 0;
    std::uint64_t lastGranted = 0;
    std::map<std::uint64_t, Pending> pending;
};

Requests& TheRequests() {
    static Requests requests;
    return requests;
}

enum class Outcome { Granted, Closed };

void Finish(std::uint64_t request, Outcome outcome) {
    Requests& r = TheRequests();
    auto it = r.pending.find(request);
    if (it == r.pending.end())
        return;
    // Taken out first: a handler may ask again, and the subscription ends with this scope.
    Pending pending = std::move(it->second);
    r.pending.erase(it);
    if (pending.hasRequester && !pending.requester)
        return;
    const auto& handler = outcome == Outcome::Granted ? pending.onGranted : pending.onClosed;
    if (handler)
        handler();
}

void SetShown(engine::Object* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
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
        if (current_ == 0 || GetObject()->IsDestroyed())
            return;
        TheRequests().lastGranted = current_;
        current_ = 0;
        Hide();
    });
}

void WatchAdsConfirmationController::OnDestroy() {
    if (current_ != 0)
        TheRequests().pending.erase(current_);
    current_ = 0;
}

void WatchAdsConfirmationController::ShowConfirmation(const std::string& message) {
    if (GetObject()->IsDestroyed())
        return;
    while (current_ != 0) {
        const std::uint64_t replaced = current_;
        current_ = 0;
        Finish(replaced, Outcome::Closed);
    }
    Requests& r = TheRequests();
    current_ = ++r.next;
    r.lastShown = current_;
    SetShown(panelBlock, true);
    SetShown(panelConfirmation, true);
    if (textMessage != nullptr)
        textMessage->text = message;
}

void WatchAdsConfirmationController::Cancel() {
    const std::uint64_t request = current_;
    current_ = 0;
    Hide();
    if (request != 0)
        Finish(request, Outcome::Closed);
}

void WatchAdsConfirmationController::Hide() {
    SetShown(panelBlock, false);
    SetShown(panelConfirmation, false);
}

bool WatchAdsConfirmationController::Ask(engine::Component* requester, const std::string& message,
                                         Handler onGranted, Handler onClosed) {
    Requests& r = TheRequests();
    if (requester != nullptr)
        std::erase_if(r.pending, [requester](const auto& entry) {
            return entry.second.hasRequester && entry.second.requester.Get() == requester;
        });
    const std::uint64_t before = r.lastShown;
    GameManager::ShowWatchAdsConfirmation(message);
    if (r.lastShown == before)
        return false;
    const std::uint64_t request = r.lastShown;
    Pending pending;
    pending.requester = requester;
    pending.hasRequester = requester != nullptr;
    pending.onGranted = std::move(onGranted);
    pending.onClosed = std::move(onClosed);
    pending.subscription = GameManager::OnFinishWatchAds().Subscribe([request] {
        if (TheRequests().lastGranted == request)
            Finish(request, Outcome::Granted);
    });
    r.pending.insert_or_assign(request, std::move(pending));
    return true;
}

std::size_t WatchAdsConfirmationController::PendingRequestCount() {
    return TheRequests().pending.size();
}
