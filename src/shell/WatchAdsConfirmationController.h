#pragma once
// The app-wide watch-ads dialog of one screen: shows the requests raised through
// GameManager::OnShowWatchAdsConfirmation with the rewarded-video button. A video watched to its
// end inside the dialog raises GameManager::OnFinishWatchAds; closing the dialog raises nothing
// through GameManager.
//
// Askers that use Ask hear exactly one outcome of their own request: granted (the video was
// watched, the dialog closes), or closed (the user closed it, or a newer request replaced it).
// A requester has at most one request pending; asking again drops the earlier one silently, so a
// finished video never grants twice. A screen's requests go away with it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Text;
}

class WatchAdsConfirmationController : public engine::Component {
public:
    engine::Object* panelBlock = nullptr;         // full-screen input blocker behind the dialog
    engine::Object* panelConfirmation = nullptr;  // the dialog, with the rewarded-video button
    engine::Text* textMessage = nullptr;          // none: the dialog's first label

    // The handler of GameManager::OnShowWatchAdsConfirmation.
    void ShowConfirmation(const std::string& message);
    // The close control: hides the dialog; its asker hears "closed".
    void Cancel();
    bool IsOpen() const { return current_ != 0; }

    // ---- Requests with an outcome of their own -----------------------------------------------
    using Handler = std::function<void()>;
    // Raises the request through GameManager. onGranted runs when a video watched in the dialog
    // finishes while this request is shown; onClosed when the dialog is closed or another request
    // replaces this one. Neither runs when the screen goes away first, when the requester (if
    // given) is destroyed first, or after the same requester asked again. False when no dialog
    // took the request.
    static bool Ask(engine::Component* requester, const std::string& message, Handler onGranted,
                    Handler onClosed);
    static std::size_t PendingRequestCount();

    void Awake() override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "WatchAdsConfirmationController"; }

private:
    void Hide();
    std::uint64_t current_ = 0;  // the open request, 0 while closed
};
