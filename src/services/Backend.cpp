/*
 * Brings the service layer up and takes it down in a fixed order. Start runs the embedded server
 * or parses a given address, builds the clients around the resulting endpoint, feeds Auth's
 * session changes into the Database and only then publishes the object as current. If there is no
 * usable endpoint it returns null before any client exists. Afterwards Update drives the clients
 * that need a frame tick, and the destructor cancels waiting calls before it releases users ahead
 * of what they use.
 */
#include "services/Backend.h"

#include <cstdlib>

#include "engine/Files.h"
#include "engine/Log.h"

namespace services {
namespace {

// Does not own the Backend: Start's caller does. Start sets it as one of its last steps and the
// destructor clears it.
Backend* g_current = nullptr;

}  // namespace

// Unset variables leave the defaults of SignInSettings in place.
SignInSettings SignInSettingsFromEnvironment() {
    SignInSettings s;
    if (const char* v = std::getenv("MIRELO_SIGNIN_SUBJECT"))
        s.subject = v;
    if (const char* v = std::getenv("MIRELO_SIGNIN_EMAIL"))
        s.email = v;
    // Only the exact text "1" enables it; "true" or "01" gives false.
    if (const char* v = std::getenv("MIRELO_APPLE_SIGNIN"))
        s.appleEnabled = std::string(v) == "1";
    return s;
}

Backend* Backend::Current() {
    return g_current;
}

std::unique_ptr<Backend> Backend::Start(BackendOptions options, std::string* error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Backend> b(new Backend());
    b->options_ = std::move(options);
    // options has been moved from by now, so everything below reads the stored copy through o.
    const auto& o = b->options_;
    if (o.serverUrl.empty()) {
        mirelo::ServerOptions so;
        so.dataDir = o.dataDir / "server";
        so.passwordCost = o.passwordCost;
        so.clock = o.serverClockMs;
        so.log = [](std::string_view line) { engine::Log("server: " + std::string(line)); };
        std::string why;
        // The last run's port first: the links of mails it sent (verification, reset) point there. Taken
        // or unknown, any free port does.
        if (const auto last = engine::Files::ReadAll(so.dataDir / "server.port")) {
            // atoi yields 0 for text that is not a number, and the range test then skips the
            // attempt: "abc" and "70000" both end at the free-port start below.
            const int port = std::atoi(last->c_str());
            if (port > 0 && port < 65536) {
                so.listen = "127.0.0.1:" + std::to_string(port);
                b->server_ = mirelo::Server::Start(so, &why);
            }
        }
        if (!b->server_) {
            so.listen = "127.0.0.1:0";
            b->server_ = mirelo::Server::Start(so, &why);
        }
        if (!b->server_) {
            if (error)
                *error = "the embedded server did not start: " + why;
            return nullptr;
        }
        b->endpoint_.host = "127.0.0.1";
        // Asked from the server itself, because with port 0 the system picks the number.
        b->endpoint_.port = b->server_->Port();
        engine::Log("services: embedded server on " + b->server_->BaseUrl());
    } else {
        std::string why;
        auto e = Endpoint::Parse(o.serverUrl, &why);
        if (!e) {
            if (error)
                *error = why;
            return nullptr;
        }
        b->endpoint_ = *e;
        engine::Log("services: server " + b->endpoint_.BaseUrl());
    }
    // Set before the clients are built from endpoint_. Copies of the shared pointer refer to one
    // NetCancel, which lets the destructor end their calls together.
    b->endpoint_.cancel = std::make_shared<mirelo::NetCancel>();
    b->endpoint_.deadlines = o.deadlines;
    const std::filesystem::path dir = o.dataDir / "services";
    b->identityPage_ = std::make_unique<IdentityPage>(b->endpoint_, o.post, o.signIn);
    DatabaseOptions dbo;
    dbo.storeFile = dir / "database.sqlite";
    dbo.readTimeout = o.readTimeout;
    dbo.reconnect = o.reconnect;
    dbo.clock = o.clockMs;
    b->database_ = std::make_unique<Database>(b->endpoint_, o.post, dbo);
    b->auth_ = std::make_unique<Auth>(b->endpoint_, o.post, dir / "session.json");
    Database* db = b->database_.get();
    // The callback keeps a plain pointer to the Database, so auth_ must be destroyed before
    // database_.
    b->auth_->onSessionChanged = [db](const std::string& token, const std::string& uid) {
        db->SetSession(token, uid);
    };
    // A user already signed in when Auth was constructed came before the callback was attached, so
    // that session is passed on by hand.
    if (const User* u = b->auth_->CurrentUser())
        db->SetSession(b->auth_->Token(), u->uid);
    b->remoteConfig_ =
        std::make_unique<RemoteConfig>(b->endpoint_, o.post, dir / "remoteconfig.json", o.clockMs);
    b->messaging_ = std::make_unique<Messaging>(*b->database_);
    b->notifications_ = std::make_unique<Notifications>(dir / "notifications.json", o.clockMs);
    b->google_ = std::make_unique<GoogleSignIn>(*b->identityPage_, o.post);
    b->apple_ = std::make_unique<AppleSignIn>(*b->identityPage_);
    b->facebook_ = std::make_unique<FacebookSignIn>(*b->identityPage_, o.post);
    // Set only when every client exists, so Current() does not expose a Backend whose getters
    // would dereference null.
    g_current = b.get();
    if (b->options_.updateEveryFrame)
        b->PostFrameUpdate();
    return b;
}

// Also runs for the partly built object of a failed Start, where cancel is still null and
// g_current does not point here.
Backend::~Backend() {
    // With A started and then B, destroying A leaves B current.
    if (g_current == this)
        g_current = nullptr;
    // Nothing in flight may hold up the end of the program: calls waiting on a server that does not
    // answer end now (queued database writes stay in the offline store for the next start).
    if (endpoint_.cancel)
        endpoint_.cancel->Cancel();
    // Clients first: their threads talk to the server, which goes last.
    facebook_.reset();
    apple_.reset();
    google_.reset();
    notifications_.reset();
    remoteConfig_.reset();
    // Messaging was given a reference to the Database, so it goes first.
    messaging_.reset();
    auth_.reset();
    database_.reset();
    // The three sign-in clients were built on this page and are gone by now.
    identityPage_.reset();
    server_.reset();
}

void Backend::CheckAndFixDependencies(Callback<DependencyStatus> done) {
    // Posted rather than called directly, so done does not run inside this call.
    lifetime_.Post(options_.post,
                   [done] { done(Result<DependencyStatus>::Ok(DependencyStatus::Available)); });
}

// Each run posts the next one after Update, which keeps a single chain going; calling this twice
// would start a second chain and double the updates.
void Backend::PostFrameUpdate() {
    lifetime_.Post(options_.post, [this] {
        Update();
        PostFrameUpdate();
    });
}

void Backend::Update() {
    notifications_->Update();
    apple_->Update();
}

}  // namespace services
