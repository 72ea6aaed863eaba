#include "services/ProviderClients.h"

#include <openssl/rand.h>

#include <algorithm>

#include "engine/Encoding.h"
#include "engine/Log.h"

namespace services {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// The e-mail inside an ID token's payload, for the display name; empty when unreadable.
std::string EmailOf(const std::string& idToken) {
    const auto a = idToken.find('.');
    const auto b = a == std::string::npos ? a : idToken.find('.', a + 1);
    if (b == std::string::npos)
        return std::string();
    std::string payload = idToken.substr(a + 1, b - a - 1);
    std::string decoded;
    int bits = 0, value = 0;
    for (char c : payload) {
        int d = -1;
        if (c >= 'A' && c <= 'Z')
            d = c - 'A';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            d = c - '0' + 52;
        else if (c == '-' || c == '+')
            d = 62;
        else if (c == '_' || c == '/')
            d = 63;
        if (d < 0)
            continue;
        value = (value << 6) | d;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            decoded += static_cast<char>((value >> bits) & 0xff);
        }
    }
    Json j = Json::parse(decoded, nullptr, false);
    return j.is_object() ? j.value("email", std::string()) : std::string();
}

std::string RandomCode() {
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1)
        return "code";
    return engine::HexEncode(std::string_view(reinterpret_cast<const char*>(raw), sizeof raw));
}

}  // namespace

void GoogleSignIn::SignIn(Callback<GoogleSignInUser> done) {
    if (!configuration_ || configuration_->webClientId.empty()) {
        // The library refuses a sign-in without a web client id; so do we, on the main thread.
        std::string why = "no configuration with a web client id was given";
        lifetime_.Post(post_,
                       [done, why] { done(Result<GoogleSignInUser>::Fail(kGoogleDeveloperError, why)); });
        return;
    }
    const bool wantIdToken = configuration_->requestIdToken;
    page_.Request("google", "", [this, done, wantIdToken](Result<std::string> r) {
        if (r.IsCancelled()) {
            done(Result<GoogleSignInUser>::Fail(kGoogleCanceled, "the sign-in was cancelled"));
            return;
        }
        if (r.IsFailed()) {
            done(Result<GoogleSignInUser>::Fail(r.errors));
            return;
        }
        GoogleSignInUser user;
        user.email = EmailOf(r.value);
        user.displayName = user.email.substr(0, user.email.find('@'));
        if (wantIdToken)
            user.idToken = r.value;
        account_ = user;
        done(Result<GoogleSignInUser>::Ok(user));
    });
}

void GoogleSignIn::SignInSilently(Callback<GoogleSignInUser> done) {
    auto account = account_;
    lifetime_.Post(post_, [done, account] {
        if (account)
            done(Result<GoogleSignInUser>::Ok(*account));
        else
            done(Result<GoogleSignInUser>::Fail(kGoogleSignInRequired, "no account has signed in yet"));
    });
}

void AppleSignIn::LoginWithAppleId(int options, const std::string& nonce, const std::string& state,
                                   Success onSuccess, Failure onError) {
    lastNonce_ = nonce;
    lastState_ = state;
    if (options < 0 || options > (kAppleLoginFullName | kAppleLoginEmail)) {
        ready_.push_back([onError] { onError(AppleError{1000, "unknown login options"}); });
        return;
    }
    Start(nonce, std::move(onSuccess), std::move(onError));
}

void AppleSignIn::QuickLogin(const std::string& nonce, const std::string& state, Success onSuccess,
                             Failure onError) {
    lastNonce_ = nonce;
    lastState_ = state;
    Start(nonce, std::move(onSuccess), std::move(onError));
}

void AppleSignIn::Start(const std::string& nonce, Success onSuccess, Failure onError) {
    if (!IsSupported()) {
        ready_.push_back([onError] {
            onError(AppleError{1001, "Sign in with Apple is not available here"});
        });
        return;
    }
    std::weak_ptr<int> alive = alive_;
    // The token comes on the main thread; the callbacks wait for the app's next Update, as the library's do.
    page_.Request("apple", nonce, [this, alive, onSuccess, onError](Result<std::string> r) {
        if (!alive.lock())
            return;
        if (!r.IsDone()) {
            const std::string why = r.IsCancelled() ? "the sign-in was cancelled" : r.FailureText();
            ready_.push_back([onError, why] { onError(AppleError{1001, why}); });
            return;
        }
        AppleCredential c;
        c.appleId.identityToken = Bytes(r.value);
        c.appleId.authorizationCode = Bytes(RandomCode());
        c.appleId.email = EmailOf(r.value);
        ready_.push_back([onSuccess, c] { onSuccess(c); });
    });
}

void AppleSignIn::Update() {
    std::deque<std::function<void()>> now;
    now.swap(ready_);
    for (auto& fn : now)
        fn();
}

void FacebookSignIn::Init(std::function<void()> onInit, std::function<void(bool)> onHide) {
    onHide_ = std::move(onHide);
    lifetime_.Post(post_, [this, onInit] {
        initialized_ = true;
        if (onInit)
            onInit();
    });
}

void FacebookSignIn::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                              std::function<void(const FacebookLoginResult&)> done) {
    static const std::vector<std::string> known = {"public_profile", "email"};
    std::string bad;
    for (const auto& p : permissions)
        if (std::find(known.begin(), known.end(), p) == known.end())
            bad = p;
    if (!initialized_ || permissions.empty() || !bad.empty()) {
        const std::string why = !initialized_         ? "the client is not initialised"
                                : permissions.empty() ? "no permissions were asked for"
                                                      : "\"" + bad + "\" is not a read permission";
        lifetime_.Post(post_, [done, why] { done(FacebookLoginResult{false, why}); });
        return;
    }
    if (onHide_)
        onHide_(false);
    page_.Request("facebook", "", [this, done, permissions](Result<std::string> r) {
        if (onHide_)
            onHide_(true);
        FacebookLoginResult result;
        if (r.IsDone()) {
            accessToken_ = r.value;
            granted_ = permissions;
        } else if (r.IsCancelled()) {
            result.cancelled = true;
        } else {
            result.error = r.FailureText();
        }
        done(result);
    });
}

}  // namespace services
