// The auth service: guest, e-mail and provider accounts, sessions, the e-mail action links of the outbox
// and the identity page's signed tokens. Every call runs on the server's network thread.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/Http.h"
#include "server/Server.h"
#include "server/Store.h"

namespace mirelo {

class Auth {
public:
    struct Context {
        Store* store = nullptr;
        std::function<std::int64_t()> clock;
        std::function<void(std::string_view)> log;
        std::string signingKey;
        std::string baseUrl;
        std::filesystem::path outboxDir;
        PasswordHashCost cost = PasswordHashCost::Interactive;
        IdentityPages identityPages = IdentityPages::Served;
        // Runs work with the server's lock released: password hashing takes long and must not stall the
        // database clients. Nothing of the store may be held open across it.
        std::function<void(const std::function<void()>& work)> unlocked;
    };
    struct Session {
        std::string uid;
        std::string tokenHash;
        std::int64_t signinMs = 0;
    };

    explicit Auth(Context context);
    void SetBaseUrl(std::string url) { ctx_.baseUrl = std::move(url); }

    std::optional<Session> Authenticate(std::string_view token);
    // Routes under /auth and /idp; null when the route is not one of them.
    std::optional<HttpResult> Handle(const HttpReq& req, std::string_view path,
                                     const std::map<std::string, std::string>& query);

    bool IsAnonymous(const std::string& uid);
    nlohmann::json UserInfo(const std::string& uid);
    std::string IssueIdToken(const std::string& provider, const std::string& subject,
                             const std::string& email, const std::string& nonce, std::int64_t lifetimeS);
    // Called on sign-out and password changes, so that open database connections can drop the session.
    std::function<void(const std::string& tokenHash)> onSessionRevoked;

private:
    HttpResult Anonymous(const std::string& peer);
    HttpResult SignUp(const nlohmann::json& body);
    HttpResult SignIn(const nlohmann::json& body, const std::string& peer);
    HttpResult LinkEmail(const Session& s, const nlohmann::json& body);
    HttpResult ProviderSignIn(const nlohmann::json& body, const Session* link);
    HttpResult SendVerification(const Session& s);
    HttpResult SendReset(const nlohmann::json& body);
    HttpResult UpdatePassword(const Session& s, const nlohmann::json& body, const std::string& peer);
    HttpResult SignOut(const Session& s);
    HttpResult ActionPage(const HttpReq& req, const std::map<std::string, std::string>& query);
    HttpResult IdpPage(const HttpReq& req, const std::string& provider,
                       const std::map<std::string, std::string>& q);

    std::optional<std::string> Hash(std::string_view password);
    bool Verify(const std::string& hash, std::string_view password);
    void Unlocked(const std::function<void()>& work);
    std::string NewUser(bool anonymous, const std::string& email, bool verified);
    nlohmann::json NewSession(const std::string& uid);
    struct Failures {
        std::int64_t address = 0, account = 0;
    };
    enum class PasswordCheck { Right, Wrong, Limited };
    Failures RecentFailures(const std::string& peer, const std::string& email);
    // Checks a password under the sign-in limits of Protocol.h and records a failure. hash is empty for an
    // unknown account.
    PasswordCheck CheckPassword(const std::string& peer, const std::string& email, const std::string& hash,
                                std::string_view password);
    void RecordFailure(const std::string& peer, const std::string& email);
    // Ends every session of uid but the one whose hash is keepHash ("" ends them all).
    void RevokeSessions(const std::string& uid, const std::string& keepHash);
    // Stores a one-time code for uid and writes its mail to the outbox; with an empty `to` it does the same
    // work for an address without an account and writes nothing. The mail's file name, or "".
    std::string WriteMail(const std::string& uid, const std::string& to, const std::string& kind);
    void WriteOutboxFile(const std::string& file, const std::string& mail);
    bool VerifyIdToken(const std::string& provider, const std::string& token, const std::string& rawNonce,
                       std::string* subject, std::string* email, std::string* why);

    Context ctx_;
    std::string dummyHash_;  // verified against for unknown accounts
};

// "j***@example.com": what logs may show of an address.
std::string MaskEmail(std::string_view email);
bool IsValidEmail(std::string_view email);

}  // namespace mirelo
