#include "shell/NotificationController.h"

#include "core/GameManager.h"
#include "engine/AppSingleton.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "userdata/FireBaseManager.h"

namespace {

engine::AppSingleton<NotificationController>& Registry() {
    static engine::AppSingleton<NotificationController> registry;
    return registry;
}

}  // namespace

NotificationController* NotificationController::Instance() {
    NotificationController* toast = Registry().Instance();
    // From the first call on, the toast stays for the run, also one that was registered by its
    // Awake alone; the copies later switches bring remove themselves.
    if (toast != nullptr && !toast->kept_) {
        toast->kept_ = true;
        engine::DontDestroyOnLoad(toast->GetObject());
    }
    return toast;
}

void NotificationController::ResetInstance() {
    Registry().Reset();
}

void NotificationController::Awake() {
    // Until a caller asks for it, the toast goes with its screen and the next screen's copy takes over.
    Registry().Register(this, engine::KeepOnClaim::WithScreen);
    FireBaseManager::ShellToast = [](const std::string& text) {
        if (NotificationController* toast = Instance())
            toast->ShowNotification(text);
    };
}

void NotificationController::Start() {
    if (GameManager::IsHoldingLinkAccountSucceededNotification) {
        ShowNotification(LanguageManager::GetText("share.linkaccountsuccess"));
        GameManager::IsHoldingLinkAccountSucceededNotification = false;
    }
}

void NotificationController::ShowNotification(const std::string& message) {
    if (text != nullptr)
        text->text = message;
    if (panelWrapper != nullptr)
        panelWrapper->SetActive(true);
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
