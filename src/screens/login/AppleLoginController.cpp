/*
 * Runs an Apple sign-in from the button press to the auth service's credential. Awake finds the
 * client, and Start and Update depend on what it found. Each login draws a raw nonce, sends Apple
 * only the hash and keeps the raw value in the success handler, which passes it to
 * PerformFirebaseAuthentication. Errors on the Apple side end in FailAttempt.
 */
#include "screens/login/AppleLoginController.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <optional>
#include <stdexcept>

#include "engine/Encoding.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "services/Backend.h"

void AppleLoginController::Awake() {
    services::Backend* backend = services::Backend::Current();
    if (backend && backend->GetAppleSignIn().IsSupported())
        appleAuthManager = &backend->GetAppleSignIn();
}

void AppleLoginController::Start() {
    if (!appleAuthManager)
        GetObject()->SetActive(false);
}

void AppleLoginController::Update(float) {
    if (appleAuthManager)
        appleAuthManager->Update();
}

void AppleLoginController::Login() {
    // Comes first because the call below can fail at once, and FailAttempt should then end an
    // attempt that has begun.
    BeginAttempt();
    PerformLoginWithAppleIdAndFirebase();
}

services::AppleSignIn::Success AppleLoginController::SuccessFor(const std::string& rawNonce) {
    // The answer can arrive after this component is gone, so the handler holds a Ref and tests it.
    // The nonce is captured by value because the caller's copy is gone by then.
    engine::Ref<AppleLoginController> self(this);
    return [self, rawNonce](const services::AppleCredential& credential) {
        AppleLoginController* c = self.Get();
        if (!c)
            return;
        if (credential.kind != services::AppleCredential::Kind::AppleId) {
            c->FailAttempt(FAILED_LINE);
            return;
        }
        c->PerformFirebaseAuthentication(credential.appleId, rawNonce);
    };
}

services::AppleSignIn::Failure AppleLoginController::OnAppleError() {
    engine::Ref<AppleLoginController> self(this);
    return [self](const services::AppleError& error) {
        // Logged before the test, so the error leaves a trace even when the button no longer
        // exists.
        engine::LogError("Sign in with Apple failed: " + error.message);
        if (AppleLoginController* c = self.Get())
            c->FailAttempt(FAILED_LINE);
    };
}

std::optional<std::string> AppleLoginController::BeginNonce() {
    if (!appleAuthManager) {
        FailAttempt(FAILED_LINE);
        return std::nullopt;
    }
    // A button press must not throw into the frame loop: a missing random source ends the attempt.
    try {
        return GenerateRandomString(NONCE_LENGTH);
    } catch (const std::exception& e) {
        engine::LogError(std::string("Sign in with Apple: ") + e.what());
        FailAttempt(FAILED_LINE);
        return std::nullopt;
    }
}

void AppleLoginController::PerformLoginWithAppleIdAndFirebase() {
    const std::optional<std::string> rawNonce = BeginNonce();
    // BeginNonce has already ended the attempt. It has also checked appleAuthManager, which is why
    // the pointer is used below without a test.
    if (!rawNonce)
        return;
    // Hash and raw value must come from the same nonce: the auth service hashes the raw one and
    // compares it with the nonce in Apple's token.
    appleAuthManager->LoginWithAppleId(services::kAppleLoginFullName | services::kAppleLoginEmail,
                                       GenerateSHA256NonceFromRawNonce(*rawNonce), "", SuccessFor(*rawNonce),
                                       OnAppleError());
}

void AppleLoginController::PerformQuickLoginWithFirebase() {
    const std::optional<std::string> rawNonce = BeginNonce();
    if (!rawNonce)
        return;
    appleAuthManager->QuickLogin(GenerateSHA256NonceFromRawNonce(*rawNonce), "", SuccessFor(*rawNonce),
                                 OnAppleError());
}

void AppleLoginController::PerformFirebaseAuthentication(const services::AppleIdCredential& appleIdCredential,
                                                         const std::string& rawNonce) {
    const std::string idToken(appleIdCredential.identityToken.begin(), appleIdCredential.identityToken.end());
    const std::string code(appleIdCredential.authorizationCode.begin(),
                           appleIdCredential.authorizationCode.end());
    Authenticate(services::Credential::OAuth(services::kAppleProviderId, idToken, rawNonce, code));
}

const std::string& AppleLoginController::NonceCharset() {
    // 10 digits, 25 capitals, 26 small letters and 3 signs make 64. As 256 is a multiple of 64, a
    // different length would change the share of bytes GenerateRandomString keeps.
    static const std::string charset = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    return charset;
}

std::string AppleLoginController::GenerateRandomString(int length) {
    if (length <= 0)
        throw std::invalid_argument("Expected nonce to have positive length");
    const std::string& charset = NonceCharset();
    std::string result;
    int remaining = length;
    // About one byte in four is kept, so 32 characters take some eight batches, with no fixed
    // number. Byte 10 gives "A", 63 gives "_", and 64 is skipped.
    while (remaining > 0) {
        std::array<unsigned char, 16> batch{};
        // RAND_bytes returns 1 on success. Going on after a failure would turn the zeroed batch
        // into a run of "0" characters.
        if (RAND_bytes(batch.data(), static_cast<int>(batch.size())) != 1)
            throw std::runtime_error("Unable to generate nonce: no secure random source");
        for (unsigned char byte : batch) {
            if (remaining == 0)
                break;
            // Bytes of 64 and more are dropped rather than folded, so every character is as likely.
            if (byte < charset.size()) {
                result += charset[byte];
                --remaining;
            }
        }
    }
    return result;
}

std::string AppleLoginController::GenerateSHA256NonceFromRawNonce(const std::string& rawNonce) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(rawNonce.data()), rawNonce.size(), digest.data());
    // The length is passed explicitly because a digest may contain zero bytes; 32 bytes become 64
    // digits.
    return engine::HexEncode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}
