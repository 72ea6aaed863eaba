#pragma once
// The app's authentication client: the current user, a state-changed event, and every sign-in, link,
// mail and password call, each completing on the main thread. The session (the server's token and
// the user as last seen) is kept in a mode-600 file of the data folder, so it survives a restart.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "services/Endpoint.h"
#include "services/Lifetime.h"
#include "services/ServiceResult.h"
#include "services/Worker.h"

namespace services {

// One way the user can sign in: "password", "google.com", "apple.com" or "facebook.com".
struct ProviderEntry {
    std::string providerId;
};

struct User {
    std::string uid;
    bool isAnonymous = false;
    std::string email;  // empty when the account has none
    bool isEmailVerified = false;
    std::vector<ProviderEntry> providers;
};

// What the app hands to sign-in and link: an e-mail and password, or a provider's token.
struct Credential {
    enum class Kind { None, EmailPassword, Google, Facebook, OAuth };
    Kind kind = Kind::None;
    std::string providerId;  // "password", "google.com", "facebook.com", or the OAuth provider's id
    std::string email, password;
    std::string idToken;      // Google and OAuth
    std::string accessToken;  // Facebook (our identity page issues one token for both uses)
    std::string rawNonce;     // OAuth: the nonce whose SHA-256 the provider token carries
    std::string authorizationCode;

    static Credential EmailPassword(std::string email, std::string password);
    static Credential Google(std::string idToken, std::string accessToken = "");
    static Credential Facebook(std::string accessToken);
    static Credential OAuth(std::string providerId, std::string idToken, std::string rawNonce,
                            std::string authorizationCode);
};

inline constexpr const char* kAppleProviderId = "apple.com";

class Auth {
public:
    // sessionFile: where the token is kept (created mode 600); empty keeps the session in memory only.
    Auth(Endpoint endpoint, PostFn post, std::filesystem::path sessionFile);
    ~Auth();
    Auth(const Auth&) = delete;
    Auth& operator=(const Auth&) = delete;

    // The signed-in user, or null. Main thread only.
    const User* CurrentUser() const { return user_ ? &*user_ : nullptr; }
    // Raised on the main thread when the user signs in, out, or changes; also once after start-up, when
    // the stored session has been checked with the server. Handlers compare users themselves.
    engine::Event<> StateChanged;

    void SignInAnonymously(Callback<User> done);
    void CreateUserWithEmailAndPassword(const std::string& email, const std::string& password,
                                        Callback<User> done);
    void SignInWithEmailAndPassword(const std::string& email, const std::string& password,
                                    Callback<User> done);
    void SignInWithCredential(const Credential& credential, Callback<User> done);
    // Adds the credential to the current user: the uid stays, a guest stops being anonymous.
    void LinkWithCredential(const Credential& credential, Callback<User> done);
    void SendEmailVerification(Callback<Unit> done);
    void SendPasswordResetEmail(const std::string& email, Callback<Unit> done);
    void ReloadUser(Callback<User> done);
    // currentPassword may be empty; the server then wants a recent sign-in.
    void UpdatePassword(const std::string& newPassword, Callback<Unit> done,
                        const std::string& currentPassword = "");
    // Signs out at once (the user becomes null and StateChanged fires); the server revokes the token later.
    void SignOut();

    // The session token, for the database connection; empty when signed out.
    const std::string& Token() const { return token_; }
    // Called on the main thread whenever the token or user changes (the database follows it).
    std::function<void(const std::string& token, const std::string& uid)> onSessionChanged;

private:
    void Call(std::string method, std::string target, Json body, bool withToken,
              std::function<void(HttpJsonAnswer)> onMain);
    void CallUser(std::string target, Json body, bool signsIn, Callback<User> done);
    void Adopt(const Json& authResult);
    void SetUser(std::optional<User> user, std::string token, std::int64_t expiresAt);
    void Save() const;
    void Load();
    void CheckStoredSession();

    Endpoint endpoint_;
    PostFn post_;
    std::filesystem::path sessionFile_;
    std::optional<User> user_;
    std::string token_;
    std::int64_t expiresAt_ = 0;
    Lifetime lifetime_;
    std::unique_ptr<Worker> worker_;
};

// The user as the server describes it (UserInfo); providers are given the "<name>.com" ids.
User UserFromJson(const Json& info);
Json UserToJson(const User& user);

}  // namespace services
