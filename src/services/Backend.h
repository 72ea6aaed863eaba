#pragma once
// The app's hosted services in one place: starts the embedded server (on 127.0.0.1 with an ephemeral
// port, data in <data folder>/server) unless a server address is given, and owns every client of it.
// The app creates one Backend at start-up, hands Update() to its frame loop and reaches the clients
// through Backend::Current().
//
// Start-up, after the data folder is set and the engine exists (the Backend must go before the engine):
//   BackendOptions o;  o.serverUrl = <--server or "">;  o.dataDir = engine::Files::DataDir();
//   o.post = [&engine](std::function<void()> fn) { engine.Post(std::move(fn)); };
//   o.signIn = SignInSettingsFromEnvironment();  o.updateEveryFrame = true;
//   auto backend = Backend::Start(o, &error);          // null: print error, exit 1
//   if (<--open-notification>) backend->GetNotifications().OpenFromNotification();

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "server/Server.h"
#include "services/Auth.h"
#include "services/Database.h"
#include "services/IdentityPage.h"
#include "services/Messaging.h"
#include "services/Notifications.h"
#include "services/ProviderClients.h"
#include "services/RemoteConfig.h"

namespace services {

struct BackendOptions {
    std::string serverUrl;          // empty: the embedded server
    std::filesystem::path dataDir;  // the app's data folder
    PostFn post;                    // to the main thread (the engine's queue)
    // The embedded server's password hashing cost (the minimum only for tests).
    mirelo::PasswordHashCost passwordCost = mirelo::PasswordHashCost::Interactive;
    SignInSettings signIn;  // see SignInSettingsFromEnvironment
    std::chrono::milliseconds readTimeout{10000};
    // Of every network call of the clients (server/WsClient.h documents the defaults).
    mirelo::NetDeadlines deadlines;
    ReconnectPolicy reconnect;
    // ms since the epoch, read on the main thread only (the app may pass its engine clock); null: the
    // system clock.
    std::function<std::int64_t()> clockMs;
    // The embedded server's clock, ms since the epoch, called on the server's own threads; null: the
    // system clock. Tests give it a fixed day so that no expectation depends on the time of day.
    std::function<std::int64_t()> serverClockMs;
    // Runs Update() once per frame by itself: a function posted while the engine's queue runs waits for
    // the next frame, so re-posting itself gives exactly one call a frame. Off in tests that pump.
    bool updateEveryFrame = false;
};

// The headless provider account from MIRELO_SIGNIN_SUBJECT / MIRELO_SIGNIN_EMAIL, and the Apple client
// from MIRELO_APPLE_SIGNIN=1.
SignInSettings SignInSettingsFromEnvironment();

enum class DependencyStatus { Available, UnavailableOther };

class Backend {
public:
    // Null with *error when the embedded server cannot start or the address is unusable.
    static std::unique_ptr<Backend> Start(BackendOptions options, std::string* error);
    // The one Backend of the program (the last started and still alive), or null.
    static Backend* Current();
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    Auth& GetAuth() { return *auth_; }
    Database& GetDatabase() { return *database_; }
    RemoteConfig& GetRemoteConfig() { return *remoteConfig_; }
    Messaging& GetMessaging() { return *messaging_; }
    Notifications& GetNotifications() { return *notifications_; }
    GoogleSignIn& GetGoogleSignIn() { return *google_; }
    AppleSignIn& GetAppleSignIn() { return *apple_; }
    FacebookSignIn& GetFacebookSignIn() { return *facebook_; }

    const Endpoint& GetEndpoint() const { return endpoint_; }
    // The in-process server, or null when connected to a remote one.
    mirelo::Server* EmbeddedServer() { return server_.get(); }

    // Answers Available once the clients exist (they always do once Start succeeded).
    void CheckAndFixDependencies(Callback<DependencyStatus> done);
    // Once per frame on the main thread: due reminders, the Apple client's callbacks.
    void Update();

private:
    Backend() = default;
    void PostFrameUpdate();

    BackendOptions options_;
    Endpoint endpoint_;
    std::unique_ptr<mirelo::Server> server_;
    std::unique_ptr<IdentityPage> identityPage_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<Auth> auth_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
    std::unique_ptr<Messaging> messaging_;
    std::unique_ptr<Notifications> notifications_;
    std::unique_ptr<GoogleSignIn> google_;
    std::unique_ptr<AppleSignIn> apple_;
    std::unique_ptr<FacebookSignIn> facebook_;
    Lifetime lifetime_;
};

}  // namespace services
