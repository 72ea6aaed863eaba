#include "screens/startup/FirstScreenController.h"

#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "screens/startup/ServicesHost.h"
#include "screens/startup/ShowTranslated.h"
#include "screens/startup/StartupRules.h"
#include "services/Backend.h"
#include "shell/LoadingAnimationController.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

void FirstScreenController::Start() {
    engine::Engine* engine = GetEngine();
    engine->SetVSync(false);
    engine->SetTargetFrameRate(30);
    // The loading overlay is one of the screens a switch brings; the first screen is opened directly,
    // so it brings the overlay itself for its sign-in wait.
    if (!LoadingAnimationController::Instance())
        engine->Scenes().LoadScene(ScreenManager::BuildIndexOf(ScreenName::LoadingScreen),
                                   engine::LoadSceneMode::Additive);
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
    ShowTranslated(panelError, false);
    ShowTranslated(panelChoose, true);
    SetSigningIn(true);
    engine::Ref<FirstScreenController> self(this);
    FireBaseManager::auth->SignInAnonymously([self](services::Result<services::User> result) {
        FirstScreenController* screen = self.Get();
        const bool alive = screen && !screen->GetObject()->IsDestroyed() && !screen->switching_;
        if (!result.IsFailed() && !result.IsCancelled())
            return;  // the state-changed event leads on
        if (alive)
            screen->SetSigningIn(false);
        if (result.IsCancelled()) {
            engine::Log("SignInAnonymously was canceled.");
            return;
        }
        engine::LogError("SignInAnonymously encountered an error: " + result.FailureText());
        // Shown also when the service gave no error of its own (no server answered, or it did not
        // answer in time), so the user always has a way to try again.
        if (alive) {
            // The error panel, with its own retry, takes the choice panel's place.
            ShowTranslated(screen->panelChoose, false);
            ShowTranslated(screen->panelError, true);
        }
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
    SetSigningIn(false);
    ShowTranslated(panelLanguage, false);
    ShowTranslated(panelChoose, false);
    ShowTranslated(panelError, false);
    StartTask(ScreenManager::SwitchToScreen(target, false));
}

void FirstScreenController::SetSigningIn(bool on) {
    // The choice stays in view while the sign-in runs, but nothing on it can be tapped a second time.
    if (panelChoose) {
        auto* group = panelChoose->GetComponent<engine::CanvasGroup>();
        if (!group)
            group = panelChoose->AddComponent<engine::CanvasGroup>();
        group->interactable = !on;
    }
    if (LoadingAnimationController* overlay = LoadingAnimationController::Instance()) {
        if (on)
            overlay->StartAnimation(true);
        else
            overlay->EndAnimation();
    }
}
