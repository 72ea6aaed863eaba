#pragma once
// The Apple button of the Login screen. The Apple client signs in with an Apple ID given the SHA-256
// of a fresh random nonce; the identity token, the authorization code and the raw nonce then make the
// auth service's OAuth credential, so the service can check the token was issued for this attempt.
// Without an Apple client (the platform has none unless a setting enables it) the button hides itself.

#include <optional>
#include <string>

#include "screens/login/ProviderLoginController.h"
#include "services/ProviderClients.h"

class AppleLoginController : public ProviderLoginController {
public:
    services::AppleSignIn* appleAuthManager = nullptr;

    static constexpr int NONCE_LENGTH = 32;

    void Login() override;
    void PerformLoginWithAppleIdAndFirebase();
    void PerformQuickLoginWithFirebase();
    void PerformFirebaseAuthentication(const services::AppleIdCredential& appleIdCredential,
                                       const std::string& rawNonce);

    // `length` characters of the 64-character nonce alphabet from a secure random source; throws
    // std::invalid_argument("Expected nonce to have positive length") for a length below 1.
    static std::string GenerateRandomString(int length);
    // 64 lower-case hex digits of the SHA-256 of the nonce's UTF-8 bytes.
    static std::string GenerateSHA256NonceFromRawNonce(const std::string& rawNonce);
    // The nonce alphabet: digits, upper-case letters without W, lower-case letters, "-._".
    static const std::string& NonceCharset();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    std::string_view Kind() const override { return "AppleLoginController"; }

protected:
    std::string_view ProviderName() const override { return "Apple"; }

private:
    // A fresh raw nonce for an attempt, or nothing (the attempt then ends on the error panel).
    std::optional<std::string> BeginNonce();
    services::AppleSignIn::Success SuccessFor(const std::string& rawNonce);
    services::AppleSignIn::Failure OnAppleError();
};
