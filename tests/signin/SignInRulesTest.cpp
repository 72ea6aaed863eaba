// The pure rules of sign-in: the Apple nonce and its hash, which failure text a panel shows, the
// masking of addresses in logs, the trimming of a typed address, and the bound on the Google status lines.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "screens/login/AppleLoginController.h"
#include "screens/login/GoogleLoginController.h"
#include "screens/login/LoginText.h"

namespace {

// The 200 draws of 32 give 6400 characters over a 64-character alphabet, about 100 for each one. A
// repeated nonce or a poorly covered alphabet therefore points to a broken generator and not to
// bad luck. Both sets are filled across the whole loop and judged after it.
TEST(AppleNonce, IsThirtyTwoCharactersOfTheAlphabetWithoutWAndFreshEachTime) {
    std::set<std::string> seen;
    std::set<char> used;
    for (int i = 0; i < 200; ++i) {
        const std::string nonce = AppleLoginController::GenerateRandomString(32);
        ASSERT_EQ(nonce.size(), 32u);
        for (char c : nonce) {
            ASSERT_NE(AppleLoginController::NonceCharset().find(c), std::string::npos) << nonce;
            used.insert(c);
        }
        seen.insert(nonce);
    }
    EXPECT_EQ(seen.size(), 200u) << "every attempt draws a new nonce";
    // The loop compares only with NonceCharset(), so a W added to that alphabet would pass there
    // and is caught here.
    EXPECT_EQ(used.count('W'), 0u);
    EXPECT_EQ(AppleLoginController::NonceCharset().size(), 64u);
    EXPECT_GT(used.size(), 60u) << "all of the alphabet is drawn from";
}

// Lengths 0 and -1 must both throw, and with the exact text that is compared below.
TEST(AppleNonce, RefusesALengthBelowOne) {
    for (int length : {0, -1}) {
        try {
            (void)AppleLoginController::GenerateRandomString(length);
            // Reached only when no exception came. ADD_FAILURE does not leave the test, so the
            // other length is still tried.
            ADD_FAILURE() << "length " << length << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
        }
    }
}

// The third input is one accented letter written as two UTF-8 bytes, C3 A9. Hashing it as a single
// Latin-1 byte, or as wide characters, would give another digest.
TEST(AppleNonce, HashIsTheLowerCaseHexSha256OfTheUtf8Bytes) {
    const struct {
        const char* raw;
        const char* hash;
    } cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"\xc3\xa9", "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"},
    };
    for (const auto& c : cases) {
        const std::string hash = AppleLoginController::GenerateSHA256NonceFromRawNonce(c.raw);
        // A SHA-256 digest has 32 bytes, and two hex digits for each byte make 64 characters.
        EXPECT_EQ(hash.size(), 64u);
        EXPECT_EQ(hash, c.hash) << c.raw;
        EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;
    }
}

// Each error is a code and a message. Codes such as "timeout" and "unavailable" come from the
// client side and are passed over: in the second case "no answer" is skipped and the weak-password
// message shown. When nothing but such errors is left, the caller's fallback is the result.
TEST(FailureText, IsTheFirstMessageOfTheServiceElseTheFallback) {
    using services::ServiceError;
    const struct {
        const char* name;
        std::vector<ServiceError> errors;
        std::string line;
    } cases[] = {
        {"service error",
         {{"invalid-credential", "The email address or password is wrong."}},
         "The email address or password is wrong."},
        {"client errors first",
         {{"timeout", "no answer"}, {"weak-password", "Password should be at least 6"}},
         "Password should be at least 6"},
        {"no server", {{"unavailable", "connection refused"}}, "fallback"},
        {"nothing at all", {}, "fallback"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(login::FailureLine(c.errors, "fallback"), c.line) << c.name;
}

// The address is trimmed before it is masked, otherwise the second case would keep a blank as its
// first letter. Text without an at sign, or with nothing before it, becomes "***" as a whole, so
// no part of it is logged.
TEST(MaskEmail, KeepsOnlyTheFirstLetterAndTheDomain) {
    const struct {
        const char* typed;
        const char* logged;
    } cases[] = {
        {"new.user@example.com", "n***@example.com"},
        {"  spaced@example.com ", "s***@example.com"},
        {"no-at-sign", "***"},
        {"@example.com", "***"},
        {"", "***"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(login::MaskEmail(c.typed), c.logged) << "'" << c.typed << "'";
}

// Trimming has to know whole UTF-8 sequences: the no-break space is the bytes C2 A0 and the
// ideographic space E3 80 80, which a byte-wise check for ASCII blanks would leave in place. A
// blank inside the address stays.
TEST(TypedAddress, LosesWhiteSpaceAtBothEndsOnly) {
    const struct {
        const char* typed;
        const char* used;
    } cases[] = {
        {"  reader@example.com  ", "reader@example.com"},
        {"\treader@example.com\r\n", "reader@example.com"},
        {"\xc2\xa0reader@example.com\xe3\x80\x80", "reader@example.com"},  // pasted: no-break, ideographic
        {"re ader@example.com", "re ader@example.com"},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(login::Trim(c.typed), c.used) << "'" << c.typed << "'";
}

TEST(GoogleStatusLines, KeepTheLastFiveOnly) {
    GoogleLoginController controller;
    for (int i = 1; i <= 7; ++i)
        controller.AddStatusText("line " + std::to_string(i));
    // An ASSERT, because front() and back() on an empty container are undefined.
    ASSERT_EQ(controller.messages.size(), 5u);
    EXPECT_EQ(controller.messages.front(), "line 3");
    EXPECT_EQ(controller.messages.back(), "line 7");

    using services::GoogleSignInUser;
    using services::Result;
    GoogleSignInUser user;
    user.displayName = "Lan";
    const struct {
        Result<GoogleSignInUser> result;
        const char* line;
    } cases[] = {
        {Result<GoogleSignInUser>::Ok(user), "Welcome: Lan!"},
        {Result<GoogleSignInUser>::Cancelled(), "Canceled"},
        {Result<GoogleSignInUser>::Fail("DeveloperError", "bad id"), "Got Error: DeveloperError bad id"},
    };
    // The controller still holds five lines from above, so each result has to push out an old one.
    // The size check shows that sign-in results obey the same bound as lines added directly.
    for (const auto& c : cases) {
        controller.OnAuthenticationFinished(c.result);
        EXPECT_EQ(controller.messages.back(), c.line);
        EXPECT_LE(controller.messages.size(), 5u);
    }
}

}  // namespace
