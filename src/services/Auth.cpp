/*
 * Keeps the signed-in user and session token, and runs the account requests against the server.
 * Requests go out on the worker through Call, and their answers come back through the post
 * function, so user_ and token_ are read and changed on the main thread. Sign-ins end in Adopt and
 * SetUser, which store the session and tell listeners; links and reloads refresh the user record
 * under the existing token. At construction a stored session is loaded first and then checked with
 * the server.
 */
#include "services/Auth.h"

#include <chrono>

#include "engine/Files.h"
#include "engine/Log.h"
#include "services/SecretFile.h"

namespace services {
namespace {

// The server names providers by their short name; the app by the service-style id.
std::string ToServerProvider(const std::string& id) {
    // Ids outside the three known ones pass through unchanged in both directions, so "password"
    // stays "password".
    if (id == "google.com")
        return "google";
    if (id == "facebook.com")
        return "facebook";
    if (id == kAppleProviderId)
        return "apple";
    return id;
}

std::string FromServerProvider(const std::string& name) {
    if (name == "google" || name == "facebook" || name == "apple")
        return name + ".com";
    return name;
}

// Wall-clock time since the epoch, because the expiry it is compared with is stored in a file and
// must still mean the same after a restart.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Credential Credential::EmailPassword(std::string email, std::string password) {
    Credential c;
    c.kind = Kind::EmailPassword;
    c.providerId = "password";
    c.email = std::move(email);
    c.password = std::move(password);
    return c;
}

// ProviderBody sends the idToken of this credential; for Facebook it is the accessToken that goes
// out.
Credential Credential::Google(std::string idToken, std::string accessToken) {
    Credential c;
    c.kind = Kind::Google;
    c.providerId = "google.com";
    c.idToken = std::move(idToken);
    c.accessToken = std::move(accessToken);
    return c;
}

Credential Credential::Facebook(std::string accessToken) {
    Credential c;
    c.kind = Kind::Facebook;
    c.providerId = "facebook.com";
    c.accessToken = std::move(accessToken);
    return c;
}

Credential Credential::OAuth(std::string providerId, std::string idToken, std::string rawNonce,
                             std::string authorizationCode) {
    Credential c;
    c.kind = Kind::OAuth;
    c.providerId = std::move(providerId);
    c.idToken = std::move(idToken);
    c.rawNonce = std::move(rawNonce);
    c.authorizationCode = std::move(authorizationCode);
    return c;
}

// Input of the wrong shape gives a user with an empty uid instead of an error, and Load and
// CheckStoredSession test for that. The contains checks come first because reading a missing key
// of a const Json with [] is undefined.
User UserFromJson(const Json& info) {
    User u;
    if (!info.is_object())
        return u;
    if (info.contains("uid") && info["uid"].is_string())
        u.uid = info["uid"];
    if (info.contains("email") && info["email"].is_string())
        u.email = info["email"];
    u.isEmailVerified = info.value("emailVerified", false);
    u.isAnonymous = info.value("isAnonymous", false);
    if (info.contains("providers") && info["providers"].is_array())
        for (const auto& p : info["providers"])
            if (p.is_string())
                u.providers.push_back({FromServerProvider(p.get<std::string>())});
    return u;
}

// Writes the same shape UserFromJson reads, with the server's short provider names, so the session
// file and a server answer share one parser. An empty e-mail becomes null, which reads back as
// empty.
Json UserToJson(const User& u) {
    Json providers = Json::array();
    for (const auto& p : u.providers)
        providers.push_back(ToServerProvider(p.providerId));
    return Json{{"uid", u.uid},
                {"email", u.email.empty() ? Json() : Json(u.email)},
                {"emailVerified", u.isEmailVerified},
                {"isAnonymous", u.isAnonymous},
                {"providers", providers}};
}

Auth::Auth(Endpoint endpoint, PostFn post, std::filesystem::path sessionFile)
    : endpoint_(std::move(endpoint)),
      post_(std::move(post)),
      sessionFile_(std::move(sessionFile)),
      worker_(std::make_unique<Worker>()) {
    // Load has to come first: CheckStoredSession looks at user_ to decide whether there is a
    // session to ask about.
    Load();
    CheckStoredSession();
}

Auth::~Auth() {
    // Ends the worker while the members its tasks use, such as endpoint_ and lifetime_, still
    // exist.
    worker_.reset();
}

void Auth::Load() {
    if (sessionFile_.empty())
        return;
    auto text = engine::Files::ReadAll(sessionFile_);
    if (!text)
        return;
    // With exceptions turned off, broken text parses to a discarded value, which fails the
    // is_object test below.
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("token") || !j["token"].is_string() || !j.contains("user")) {
        engine::LogError("auth: the stored session is unreadable; signed out");
        return;
    }
    // A missing expiry reads as 0 and so counts as expired.
    const std::int64_t expires = j.value("expiresAt", std::int64_t{0});
    if (expires <= NowMs()) {
        engine::Log("auth: the stored session has expired; signed out");
        // The error_code form keeps a failed removal from throwing; here the outcome is ignored.
        std::error_code ec;
        std::filesystem::remove(sessionFile_, ec);
        return;
    }
    User u = UserFromJson(j["user"]);
    if (u.uid.empty())
        return;
    // The members are set directly, not through SetUser, so loading neither rewrites the file nor
    // calls onSessionChanged.
    user_ = u;
    token_ = j["token"];
    expiresAt_ = expires;
}

// Makes the file match memory: with no user it is removed, otherwise it is written whole.
void Auth::Save() const {
    if (sessionFile_.empty())
        return;
    if (!user_) {
        std::error_code ec;
        std::filesystem::remove(sessionFile_, ec);
        return;
    }
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw.
    Json j{{"token", token_}, {"expiresAt", expiresAt_}, {"user", UserToJson(*user_)}};
    if (!WriteSecretFile(sessionFile_, j.dump(-1, ' ', false, Json::error_handler_t::replace)))
        engine::LogError("auth: could not store the session in " + sessionFile_.string());
}

// The stored user is taken at once (so the app can go on offline); the server then says whether the
// token is still good. Only an explicit "unauthenticated" signs out: no answer keeps the session.
void Auth::CheckStoredSession() {
    if (!user_) {
        // Start-up without a session still raises the event once. It is posted because nobody can
        // have attached a handler while the constructor runs.
        lifetime_.Post(post_, [this] { StateChanged.Raise(); });
        return;
    }
    Call("GET", "/auth/user", Json(), true, [this](HttpJsonAnswer a) {
        if (!a.error && a.body.is_object() && a.body.contains("user")) {
            User u = UserFromJson(a.body["user"]);
            // The uid may differ if another sign-in finished while the request was under way; the
            // answer is then dropped. A match refreshes the user but keeps the token and expiry.
            if (!u.uid.empty() && user_ && u.uid == user_->uid) {
                user_ = u;
                Save();
            }
        } else if (a.error && a.error->code == "unauthenticated") {
            engine::Log("auth: the stored session is no longer valid; signed out");
            SetUser(std::nullopt, "", 0);
            return;  // SetUser raised the event
        }
        // Also reached when the server gave no usable answer, so listeners learn that the check is
        // over and the stored user stands.
        StateChanged.Raise();
    });
}

// Runs one request on the worker and hands its answer to onMain through the post function.
void Auth::Call(std::string method, std::string target, Json body, bool withToken,
                std::function<void(HttpJsonAnswer)> onMain) {
    // Copied before the task is queued, so the worker does not read token_ while the main thread
    // may change it, and a later sign-out does not alter this request.
    const std::string token = withToken ? token_ : std::string();
    worker_->Run([this, method = std::move(method), target = std::move(target), body = std::move(body), token,
                  onMain = std::move(onMain)]() mutable {
        HttpJsonAnswer a = HttpJson(endpoint_, method, target, body, token);
        lifetime_.Post(post_,
                       [a = std::move(a), onMain = std::move(onMain)]() mutable { onMain(std::move(a)); });
    });
}

void Auth::SetUser(std::optional<User> user, std::string token, std::int64_t expiresAt) {
    // Both comparisons must come before the moves below overwrite the old values. The same uid
    // with a new token leaves changed false but tokenChanged true, so onSessionChanged still runs;
    // the same uid and token raise StateChanged alone.
    const bool changed =
        (user.has_value() != user_.has_value()) || (user && user_ && user->uid != user_->uid);
    const bool tokenChanged = token != token_;
    user_ = std::move(user);
    token_ = std::move(token);
    expiresAt_ = expiresAt;
    // The order matters to listeners: the session is stored and the members are new before any
    // callback, and onSessionChanged comes before StateChanged, so the database has its token when
    // the handlers run.
    Save();
    if ((changed || tokenChanged) && onSessionChanged)
        onSessionChanged(token_, user_ ? user_->uid : std::string());
    StateChanged.Raise();
}

// CallUser has already checked that the answer has a user and a text token. Without an expiresAt
// the session works until the app closes, since Load then finds 0.
void Auth::Adopt(const Json& result) {
    User u = UserFromJson(result.value("user", Json::object()));
    SetUser(u, result.value("token", std::string()), result.value("expiresAt", std::int64_t{0}));
}

// A call whose answer carries a user: an AuthResult (signsIn) or {"user"} of the signed-in user.
void Auth::CallUser(std::string target, Json body, bool signsIn, Callback<User> done) {
    // Links and reloads need a current user. The failure is posted, so it reaches done by the same
    // path as a server answer.
    if (!signsIn && !user_) {
        lifetime_.Post(post_,
                       [done] { done(Result<User>::Fail("unauthenticated", "no user is signed in")); });
        return;
    }
    // Remembered now so that the answer can be matched with the user who asked.
    const std::string uidBefore = user_ ? user_->uid : std::string();
    // "/auth/user" is the one target read with GET. Sign-ins send no token, even when someone is
    // signed in; the other calls send it to say whose account is meant.
    Call(target == "/auth/user" ? "GET" : "POST", target, std::move(body), !signsIn,
         [this, signsIn, uidBefore, done](HttpJsonAnswer a) {
             if (a.error) {
                 done(Result<User>::Fail({*a.error}));
                 return;
             }
             if (!a.body.is_object() || !a.body.contains("user")) {
                 done(Result<User>::Fail("internal", "the server's answer has no user"));
                 return;
             }
             if (signsIn) {
                 if (!a.body.contains("token") || !a.body["token"].is_string()) {
                     done(Result<User>::Fail("internal", "the server's answer has no session"));
                     return;
                 }
                 // Listeners have been told of the new user before done is called.
                 Adopt(a.body);
             } else {
                 User u = UserFromJson(a.body["user"]);
                 // A sign-out or another sign-in meanwhile: the answer is for a user no longer current.
                 if (!user_ || user_->uid != uidBefore || u.uid != uidBefore) {
                     done(Result<User>::Cancelled());
                     return;
                 }
                 // Replaces the user record; the token and its expiry stay as they were.
                 user_ = u;
                 Save();
             }
             done(Result<User>::Ok(*user_));
         });
}

// A guest account needs no details, so the body is an empty object.
void Auth::SignInAnonymously(Callback<User> done) {
    CallUser("/auth/anonymous", Json::object(), true, done);
}

void Auth::CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                          Callback<User> done) {
    CallUser("/auth/signup", Json{{"email", email}, {"password", password}}, true, done);
}

void Auth::SignInWithEmailAndPassword(const std::string& email, const std::string& password,
                                      Callback<User> done) {
    CallUser("/auth/signin", Json{{"email", email}, {"password", password}}, true, done);
}

namespace {

// The provider route's body; nullopt (with why) for a credential the server cannot take.
std::optional<Json> ProviderBody(const Credential& c, std::string* why) {
    std::string token;
    switch (c.kind) {
        case Credential::Kind::Google:
            token = c.idToken;
            break;
        case Credential::Kind::Facebook:
            // Facebook's access token travels in the same "idToken" field as the others; the
            // provider name beside it tells the server which kind it is.
            token = c.accessToken;
            break;
        case Credential::Kind::OAuth:
            token = c.idToken;
            break;
        // Reached for Kind::None; both callers send e-mail credentials elsewhere before coming
        // here.
        default:
            *why = "not a provider credential";
            return std::nullopt;
    }
    if (token.empty()) {
        *why = "the credential carries no token";
        return std::nullopt;
    }
    Json body{{"provider", ToServerProvider(c.providerId)}, {"idToken", token}};
    // The field is left out, not sent empty, when the credential has no nonce.
    if (!c.rawNonce.empty())
        body["rawNonce"] = c.rawNonce;
    return body;
}

}  // namespace

void Auth::SignInWithCredential(const Credential& c, Callback<User> done) {
    if (c.kind == Credential::Kind::EmailPassword) {
        SignInWithEmailAndPassword(c.email, c.password, done);
        return;
    }
    std::string why;
    auto body = ProviderBody(c, &why);
    if (!body) {
        // An unusable credential costs no request: the reason from ProviderBody goes straight to
        // done.
        lifetime_.Post(post_, [done, why] { done(Result<User>::Fail("invalid-argument", why)); });
        return;
    }
    CallUser("/auth/provider/signin", *body, true, done);
}

void Auth::LinkWithCredential(const Credential& c, Callback<User> done) {
    if (c.kind == Credential::Kind::EmailPassword) {
        // Passing false for signsIn is what makes this a link: the current token goes along, and
        // an answer for a different uid is reported as cancelled.
        CallUser("/auth/link/email", Json{{"email", c.email}, {"password", c.password}}, false, done);
        return;
    }
    std::string why;
    auto body = ProviderBody(c, &why);
    if (!body) {
        lifetime_.Post(post_, [done, why] { done(Result<User>::Fail("invalid-argument", why)); });
        return;
    }
    CallUser("/auth/provider/link", *body, false, done);
}

void Auth::ReloadUser(Callback<User> done) {
    // The target makes CallUser choose GET, so the body stays null.
    CallUser("/auth/user", Json(), false, done);
}

void Auth::SendEmailVerification(Callback<Unit> done) {
    // This goes past CallUser, whose answers must carry a user, and therefore makes its own
    // signed-in check.
    if (!user_) {
        lifetime_.Post(post_,
                       [done] { done(Result<Unit>::Fail("unauthenticated", "no user is signed in")); });
        return;
    }
    Call("POST", "/auth/verify/send", Json::object(), true,
         [done](HttpJsonAnswer a) { done(a.error ? Result<Unit>::Fail({*a.error}) : Result<Unit>::Ok({})); });
}

void Auth::SendPasswordResetEmail(const std::string& email, Callback<Unit> done) {
    // No token is sent, so this also works when nobody is signed in.
    Call("POST", "/auth/reset/send", Json{{"email", email}}, false,
         [done](HttpJsonAnswer a) { done(a.error ? Result<Unit>::Fail({*a.error}) : Result<Unit>::Ok({})); });
}

void Auth::UpdatePassword(const std::string& newPassword, Callback<Unit> done,
                          const std::string& currentPassword) {
    if (!user_) {
        lifetime_.Post(post_,
                       [done] { done(Result<Unit>::Fail("unauthenticated", "no user is signed in")); });
        return;
    }
    Json body{{"newPassword", newPassword}};
    // The field is sent only when given, so the server can tell a missing password from a wrong
    // one.
    if (!currentPassword.empty())
        body["currentPassword"] = currentPassword;
    Call("POST", "/auth/password", body, true,
         [done](HttpJsonAnswer a) { done(a.error ? Result<Unit>::Fail({*a.error}) : Result<Unit>::Ok({})); });
}

void Auth::SignOut() {
    if (!user_)
        return;
    // Copied first because SetUser clears token_; the sign-out takes effect locally before the
    // server is told.
    const std::string token = token_;
    SetUser(std::nullopt, "", 0);
    // Revoking needs the old token, which SetUser has already dropped from the client.
    worker_->Run([endpoint = endpoint_, token] {
        // The answer is ignored: whether or not the server can be reached, the user is already
        // signed out here. The task holds its own copies of the endpoint and token instead of
        // using this object.
        HttpJson(endpoint, "POST", "/auth/signout", Json::object(), token);
    });
}

}  // namespace services
