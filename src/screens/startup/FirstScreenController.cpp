#include "screens/startup/FirstScreenController.h"

#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "screens/startup/ServicesHost.h"
#include "screens/startup/ShowTranslated.h"
#include "screens/startup/StartupRules.h"
#include "services/Backend.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

void FirstScreenController::Start() {
    engine::Engine* engine = GetEngine();
    engine->SetVSync(false);
    engine->SetTargetFrameRate(30);
    if (!Connect()) {
        // Nothing to sign in with: say so on the panel a failed sign-in shows; its retry tries again.
        ShowTranslated(panelError, true);
        return;
    }
    AuthStateChanged();
}

bool FirstScreenController::Connect() {
    services::Backend* backend = ServicesHost::Ensure(*GetEngine());
    if (!backend)
        return false;
    // Only before the database's first use: a first screen opened again after a sign-out finds it
    // on already.
    static const services::Database* persistent = nullptr;
    if (persistent != &backend->GetDatabase()) {
        backend->GetDatabase().SetPersistenceEnabled(true);
        persistent = &backend->GetDatabase();
    }
    FireBaseManager::database = &backend->GetDatabase();
    FireBaseManager::auth = &backend->GetAuth();
    subscribedAuth_ = FireBaseManager::auth;
    authSubscription_ = subscribedAuth_->StateChanged.Add([this] { AuthStateChanged(); });
    return true;
}

void FirstScreenController::OnDestroy() {
    // The Backend may already be gone when the whole engine shuts down.
    if (subscribedAuth_ && services::Backend::Current() &&
        &services::Backend::Current()->GetAuth() == subscribedAuth_)
        subscribedAuth_->StateChanged.Remove(authSubscription_);
    subscribedAuth_ = nullptr;
}

void FirstScreenController::UpdateLanguage(const std::string& locale) {
    GameManager::GameLanguageInit = GameManager::GetLanguage(locale);
    GameManager::GameLanguage = GameManager::GameLanguageInit;
    languageChosenThisRun = true;
    ShowTranslated(panelLanguage, false);
    ShowTranslated(panelChoose, true);
}

void FirstScreenController::ShowLogin() {
    StartTask(ScreenManager::SwitchToScreen(ScreenName::Login, false));
}

void FirstScreenController::LoginAnonymous() {
    if (!subscribedAuth_) {
        // The services did not start with the screen: the error panel's retry tries them again,
        // and the state they find decides the way on.
        if (!Connect())
            return;
        ShowTranslated(panelError, false);
        AuthStateChanged();
        return;
    }
    engine::Log("Trying to Sign in anonymous.");
    isSignedAnonymous = true;
    // Nothing to tap twice while the sign-in is under way.
    ShowTranslated(panelError, false);
    ShowTranslated(panelChoose, false);
    engine::Ref<FirstScreenController> self(this);
    FireBaseManager::auth->SignInAnonymously([self](services::Result<services::User> result) {
        FirstScreenController* screen = self.Get();
        const bool alive = screen && !screen->GetObject()->IsDestroyed() && !screen->switching_;
        if (result.IsCancelled()) {
            engine::Log("SignInAnonymously was canceled.");
            if (alive)
                ShowTranslated(screen->panelChoose, true);
            return;
        }
        if (!result.IsFailed())
            return;  // the state-changed event leads on
        engine::LogError("SignInAnonymously encountered an error: " + result.FailureText());
        // Shown also when the service gave no error of its own (no server answered at all), so the
        // user always has a way to try again.
        if (alive)
            ShowTranslated(screen->panelError, true);
    });
}

void FirstScreenController::AuthStateChanged() {
    if (!FireBaseManager::auth || switching_)
        return;
    const services::User* current = FireBaseManager::auth->CurrentUser();
    const bool same =
        (current == nullptr && !FireBaseManager::user) ||
        (current != nullptr && FireBaseManager::user && FireBaseManager::user->uid == current->uid);
    if (same) {
        if (!current && !isSignedAnonymous)
            ShowTranslated(panelLanguage, true);
        return;
    }
    if (!current && FireBaseManager::user)
        engine::Log("Signed out " + FireBaseManager::user->uid);
    // Takes the new user; a change of user resets everything the previous one left in memory.
    FireBaseManager::SetUser(current);
    if (!current) {
        if (!isSignedAnonymous)
            ShowTranslated(panelLanguage, true);
        return;
    }
    GameStatus::LoadStatus();
    GameStatus::LoadViewedReleaseOverview();
    const bool verify = startup::NeedsEmailVerification(*current, FireBaseManager::IsEmailTypeAccount,
                                                        GameManager::IsLinkAccountSucceeded);
    const ScreenName target = verify ? ScreenName::Login : ScreenName::SplashScreen;
    switching_ = true;
    ShowTranslated(panelLanguage, false);
    ShowTranslated(panelChoose, false);
    ShowTranslated(panelError, false);
    StartTask(ScreenManager::SwitchToScreen(target, false));
}
