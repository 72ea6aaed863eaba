#pragma once
// Stand-ins for the Google, Apple and Facebook sign-in client libraries: each gets its token from the
// server's identity page (see IdentityPage) and keeps the configuration calls the app makes, checking
// them where the libraries would refuse a call.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/IdentityPage.h"
#include "services/Lifetime.h"
#include "services/ServiceResult.h"

namespace services {

// ---- Google -------------------------------------------------------------------------------------------

struct GoogleSignInConfiguration {
    std::string webClientId;
    bool requestIdToken = false;
    bool useGameSignIn = false;
    bool requestAuthCode = false;
    bool forceTokenRefresh = false;
    bool requestEmail = false;
    bool requestProfile = false;
    bool hidePopups = false;
    std::string accountName;
    std::vector<std::string> additionalScopes;
};

struct GoogleSignInUser {
    std::string idToken;  // empty when no ID token was requested
    std::string displayName;
    std::string email;
};

// Google's error statuses as the app names them in its status lines.
inline constexpr const char* kGoogleDeveloperError = "DeveloperError";
inline constexpr const char* kGoogleSignInRequired = "SignInRequired";
inline constexpr const char* kGoogleCanceled = "Canceled";

class GoogleSignIn {
public:
    GoogleSignIn(IdentityPage& page, PostFn post) : page_(page), post_(std::move(post)) {}
    // The configuration the next sign-ins use. One configuration serves the whole run: a later one
    // replaces the held one instead of being refused, so that every Login screen can sign in.
    void SetConfiguration(const GoogleSignInConfiguration& configuration) { configuration_ = configuration; }
    GoogleSignInConfiguration* Configuration() { return configuration_ ? &*configuration_ : nullptr; }

    void SignIn(Callback<GoogleSignInUser> done);
    // Answers with the account of this run's last sign-in, or fails with SignInRequired.
    void SignInSilently(Callback<GoogleSignInUser> done);
    void SignOut() { account_.reset(); }
    void Disconnect() { account_.reset(); }

private:
    IdentityPage& page_;
    PostFn post_;
    std::optional<GoogleSignInConfiguration> configuration_;
    std::optional<GoogleSignInUser> account_;
    Lifetime lifetime_;
};

// ---- Apple --------------------------------------------------------------------------------------------

struct AppleIdCredential {
    std::vector<std::uint8_t> identityToken;
    std::vector<std::uint8_t> authorizationCode;
    std::string user;
    std::string email;
};
// The Apple client can deliver other credential kinds; the app only uses the Apple ID one.
struct AppleCredential {
    enum class Kind { AppleId, Password } kind = Kind::AppleId;
    AppleIdCredential appleId;
};
struct AppleError {
    int code = 0;
    std::string message;
};

inline constexpr int kAppleLoginFullName = 1;
inline constexpr int kAppleLoginEmail = 2;

class AppleSignIn {
public:
    using Success = std::function<void(const AppleCredential&)>;
    using Failure = std::function<void(const AppleError&)>;

    explicit AppleSignIn(IdentityPage& page) : page_(page) {}
    // False on this platform unless the settings switch it on: then the app creates no Apple client.
    bool IsSupported() const { return page_.Settings().appleEnabled; }
    // nonce: what the token must carry (the app passes the SHA-256 hex of its raw nonce).
    void LoginWithAppleId(int options, const std::string& nonce, const std::string& state, Success onSuccess,
                          Failure onError);
    void QuickLogin(const std::string& nonce, const std::string& state, Success onSuccess, Failure onError);
    // Delivers finished logins' callbacks; the app calls it once per frame on the main thread.
    void Update();
    // What the last login was given (the state is handed back by real clients only; ours keeps it).
    const std::string& LastNonce() const { return lastNonce_; }
    const std::string& LastState() const { return lastState_; }

private:
    void Start(const std::string& nonce, Success onSuccess, Failure onError);

    IdentityPage& page_;
    std::deque<std::function<void()>> ready_;
    std::string lastNonce_, lastState_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// ---- Facebook -----------------------------------------------------------------------------------------

struct FacebookLoginResult {
    bool cancelled = false;
    std::string error;  // empty when none
};

class FacebookSignIn {
public:
    explicit FacebookSignIn(IdentityPage& page, PostFn post) : page_(page), post_(std::move(post)) {}

    bool IsInitialized() const { return initialized_; }
    // Completes (on the main thread) with onInit; onHide(false) while our pages cover the app.
    void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onHide);
    void ActivateApp() { ++activations_; }
    int Activations() const { return activations_; }
    // The permissions must be read permissions this client knows ("public_profile", "email").
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const FacebookLoginResult&)> done);
    bool IsLoggedIn() const { return !accessToken_.empty(); }
    const std::string& CurrentAccessToken() const { return accessToken_; }
    const std::vector<std::string>& GrantedPermissions() const { return granted_; }
    void LogOut() { accessToken_.clear(); }

private:
    IdentityPage& page_;
    PostFn post_;
    bool initialized_ = false;
    int activations_ = 0;
    std::function<void(bool)> onHide_;
    std::string accessToken_;
    std::vector<std::string> granted_;
    Lifetime lifetime_;
};

}  // namespace services
