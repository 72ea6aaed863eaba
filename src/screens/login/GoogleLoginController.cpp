/*
 * Signs the user in through the Google client and hands the ID token to Authenticate, either as a
 * plain sign-in or as a link to the current guest. Login, SignInWithGoogle and
 * OnGoogleSignInFinished form that path. The diagnostic operations share the client and its
 * configuration, but their results end in OnAuthenticationFinished, which only writes status
 * lines. Every use of the client goes through Client(), which makes sure that a configuration is
 * set first.
 */
#include "screens/login/GoogleLoginController.h"

#include "engine/Log.h"
#include "services/Backend.h"
#include "userdata/FireBaseManager.h"

using services::GoogleSignInUser;
using services::Result;

void GoogleLoginController::Awake() {
    configuration = services::GoogleSignInConfiguration{};
    // The id is copied here, so a webClientId changed after Awake no longer reaches the
    // configuration that Client() hands over.
    configuration.webClientId = webClientId;
    configuration.requestIdToken = true;
}

services::GoogleSignIn* GoogleLoginController::Client() {
    services::Backend* backend = services::Backend::Current();
    if (!backend)
        return nullptr;
    services::GoogleSignIn& client = backend->GetGoogleSignIn();
    // Without this check each call would put this controller's own configuration back and undo the
    // switches set by the diagnostic operations.
    if (!client.Configuration())
        client.SetConfiguration(configuration);
    return &client;
}

void GoogleLoginController::Login() {
    BeginAttempt();
    // The linking flag is read at the press and travels with the callback by value. Clearing the
    // flag while the Google page is open therefore does not turn a link into a plain sign-in.
    SignInWithGoogle(FireBaseManager::IsLinkingAccount);
}

void GoogleLoginController::SignInWithGoogle(bool linkWithCurrentAnonUser) {
    services::GoogleSignIn* client = Client();
    if (!client) {
        engine::LogError("SignInWithGoogle: no Google client");
        FailAttempt(FAILED_LINE);
        return;
    }
    engine::Ref<GoogleLoginController> self(this);
    client->SignIn([self, linkWithCurrentAnonUser](const Result<GoogleSignInUser>& result) {
        if (GoogleLoginController* c = self.Get())
            c->OnGoogleSignInFinished(result, linkWithCurrentAnonUser);
    });
}

void GoogleLoginController::OnGoogleSignInFinished(const Result<GoogleSignInUser>& result,
                                                   bool linkWithCurrentAnonUser) {
    // A cancellation can come as a cancelled result or as a failed one whose first error has the
    // code kGoogleCanceled. It has to be sorted out before the general failure test, or the second
    // kind would show FAILED_LINE.
    const bool cancelled = result.IsCancelled() || (result.IsFailed() && !result.errors.empty() &&
                                                    result.errors.front().code == services::kGoogleCanceled);
    if (cancelled) {
        engine::LogError("SignInWithGoogle was canceled.");
        FailAttempt(CANCELLED_LINE);
        return;
    }
    if (result.IsFailed()) {
        engine::LogError("SignInWithGoogle encountered an error: " + result.FailureText());
        FailAttempt(FAILED_LINE);
        return;
    }
    Authenticate(services::Credential::Google(result.value.idToken), linkWithCurrentAnonUser);
}

// The status line is added before the client check, so the press leaves a trace even when there is
// no client to call.
void GoogleLoginController::Diagnose(const std::string& line, bool silently) {
    services::GoogleSignIn* client = Client();
    AddStatusText(line);
    if (!client)
        return;
    engine::Ref<GoogleLoginController> self(this);
    auto done = [self](const Result<GoogleSignInUser>& result) {
        if (GoogleLoginController* c = self.Get())
            c->OnAuthenticationFinished(result);
    };
    if (silently)
        client->SignInSilently(done);
    else
        client->SignIn(done);
}

// The switches go onto the configuration the client holds, so they stay for later sign-ins.
void GoogleLoginController::OnSignIn() {
    // Both switches are set before Diagnose, which starts the sign-in at once. Setting the pair
    // together keeps a value left by OnGamesSignIn from leaking into this call.
    if (services::GoogleSignIn* client = Client()) {
        client->Configuration()->useGameSignIn = false;
        client->Configuration()->requestIdToken = true;
    }
    Diagnose("Calling SignIn", false);
}

void GoogleLoginController::OnSignInSilently() {
    if (services::GoogleSignIn* client = Client()) {
        client->Configuration()->useGameSignIn = false;
        client->Configuration()->requestIdToken = true;
    }
    Diagnose("Calling SignIn Silently", true);
}

void GoogleLoginController::OnGamesSignIn() {
    // The reverse of the other two sign-in operations: game sign-in on, ID token off.
    if (services::GoogleSignIn* client = Client()) {
        client->Configuration()->useGameSignIn = true;
        client->Configuration()->requestIdToken = false;
    }
    Diagnose("Calling Games SignIn", false);
}

void GoogleLoginController::OnSignOut() {
    AddStatusText("Calling SignOut");
    if (services::GoogleSignIn* client = Client())
        client->SignOut();
}

void GoogleLoginController::OnDisconnect() {
    AddStatusText("Calling Disconnect");
    if (services::GoogleSignIn* client = Client())
        client->Disconnect();
}

void GoogleLoginController::OnAuthenticationFinished(const Result<GoogleSignInUser>& result) {
    if (result.IsFailed()) {
        if (!result.errors.empty())
            AddStatusText("Got Error: " + result.errors.front().code + " " + result.errors.front().message);
        else
            AddStatusText("Got Unexpected Exception?!?" + result.FailureText());
    } else if (result.IsCancelled()) {
        AddStatusText("Canceled");
    } else {
        AddStatusText("Welcome: " + result.value.displayName + "!");
    }
}

void GoogleLoginController::AddStatusText(const std::string& text) {
    // Makes room before adding: with MAX_MESSAGES at 5 and five lines held, the oldest goes and
    // the new one becomes the fifth.
    while (messages.size() >= MAX_MESSAGES)
        messages.pop_front();
    messages.push_back(text);
}
