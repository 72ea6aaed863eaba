/*
 * Shows a message on a panel and hides it again after displaySeconds, through one toast held in a
 * static reference. Awake and Instance both fill that reference, and both read it through
 * LiveInstance, which passes over a toast being destroyed. Start delivers a message that was held
 * back by a GameManager flag.
 */
#include "core/NotificationController.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"

namespace {

engine::Ref<NotificationController>& KeptInstance() {
    static engine::Ref<NotificationController> instance;
    return instance;
}

}  // namespace

NotificationController* NotificationController::LiveInstance() {
    NotificationController* kept = KeptInstance().Get();
    // An object destroyed this frame still exists until the frame ends; it no longer counts.
    if (kept != nullptr && (kept->GetObject() == nullptr || kept->GetObject()->IsDestroyed()))
        return nullptr;
    return kept;
}

NotificationController* NotificationController::Instance() {
    NotificationController* toast = LiveInstance();
    if (toast == nullptr) {
        engine::Engine* engine = engine::Engine::Current();
        if (engine == nullptr)
            return nullptr;
        // Hidden objects are searched too, so an inactive toast is still found.
        toast = engine->Scenes().FindObjectOfType<NotificationController>(engine::Visibility::IncludeHidden);
        if (toast == nullptr)
            return nullptr;
        KeptInstance() = engine::Ref<NotificationController>(toast);
    }
    // From the first call on, the toast stays for the run; the copies later switches bring
    // remove themselves.
    if (!toast->kept_) {
        // Awake only records a toast; making it persistent waits for this first request, and kept_
        // limits it to once per toast.
        toast->kept_ = true;
        engine::DontDestroyOnLoad(toast->GetObject());
    }
    return toast;
}

void NotificationController::ResetInstance() {
    KeptInstance() = nullptr;
}

void NotificationController::Awake() {
    NotificationController* kept = LiveInstance();
    // A second toast with the same tag destroys itself, while one with another tag takes over the
    // reference. The kept toast can also get here, if Instance found it before its Awake ran, and
    // must survive.
    if (kept != nullptr && kept->GetObject()->Tag() == GetObject()->Tag()) {
        if (kept != this)
            engine::Destroy(GetObject());
        return;
    }
    KeptInstance() = engine::Ref<NotificationController>(this);
}

void NotificationController::Start() {
    if (GameManager::IsHoldingLinkAccountSucceededNotification) {
        ShowNotification(LanguageManager::GetText("share.linkaccountsuccess"));
        // Cleared once shown, so the next toast to start does not repeat the message.
        GameManager::IsHoldingLinkAccountSucceededNotification = false;
    }
}

void NotificationController::ShowNotification(const std::string& message) {
    if (text != nullptr)
        text->text = message;
    if (panelWrapper != nullptr)
        panelWrapper->SetActive(true);
    // Restarts the countdown. With a display time of 3 seconds, a message shown 2 seconds after
    // another would otherwise be hidden after 1 second by the older timer.
    CancelInvoke("DismissNotification");
    Invoke("DismissNotification", displaySeconds, [this] { DismissNotification(); });
}

void NotificationController::DismissNotification() {
    CancelInvoke("DismissNotification");
    if (panelWrapper != nullptr)
        panelWrapper->SetActive(false);
}

void NotificationController::RemapReferences(const engine::CloneMap& map) {
    panelWrapper = map(panelWrapper);
    text = map(text);
}
