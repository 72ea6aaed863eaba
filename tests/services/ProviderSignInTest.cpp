// The provider clients' stand-ins with the headless account: Google, Apple (nonce checked by the
// server) and Facebook tokens sign in through the auth client; configuration mistakes are refused.
#include <openssl/sha.h>

#include <thread>

#include "engine/Browser.h"

#include "tests/services/ServicesHarness.h"

namespace services::test {
namespace {

// Gives two lower-case digits for each byte, high half first, so the byte 0xA5 becomes "a5" and
// the 32-byte digest 64 characters.
std::string Sha256Hex(const std::string& text) {
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), d);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : d) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

class ProviderSignInTest : public ServicesTest {
protected:
    bool HasProvider(const User& u, const std::string& id) {
        for (const auto& p : u.providers)
            if (p.providerId == id)
                return true;
        return false;
    }
};

TEST_F(ProviderSignInTest, GoogleTokenSignsInAndNeedsAClientId) {
    Backend& app = App("phone");
    // Signing in before any configuration is set must be reported as a failed result through the
    // callback.
    auto refused = pump_.Wait<GoogleSignInUser>(
        [&](Callback<GoogleSignInUser> cb) { app.GetGoogleSignIn().SignIn(cb); });
    ASSERT_TRUE(refused.IsFailed());
    EXPECT_EQ(refused.errors.at(0).code, kGoogleDeveloperError) << "no web client id configured";

    GoogleSignInConfiguration c;
    c.webClientId = "web-client";
    c.requestIdToken = true;
    app.GetGoogleSignIn().SetConfiguration(c);
    auto google = pump_.Wait<GoogleSignInUser>(
        [&](Callback<GoogleSignInUser> cb) { app.GetGoogleSignIn().SignIn(cb); });
    ASSERT_TRUE(google.IsDone()) << google.FailureText();
    EXPECT_EQ(google.value.email, "phone@example.com");
    // The token goes on to the auth client, so the test covers the whole way: provider client,
    // token, server, signed-in user.
    auto user = pump_.Wait<User>([&](Callback<User> cb) {
        app.GetAuth().SignInWithCredential(Credential::Google(google.value.idToken), cb);
    });
    ASSERT_TRUE(user.IsDone()) << user.FailureText();
    EXPECT_TRUE(HasProvider(user.value, "google.com"));
    EXPECT_FALSE(user.value.isAnonymous);

    // Games sign-in asks for no ID token; the next sign-in of the same configuration has none.
    app.GetGoogleSignIn().Configuration()->requestIdToken = false;
    auto noToken = pump_.Wait<GoogleSignInUser>(
        [&](Callback<GoogleSignInUser> cb) { app.GetGoogleSignIn().SignIn(cb); });
    ASSERT_TRUE(noToken.IsDone());
    EXPECT_TRUE(noToken.value.idToken.empty());
}

TEST_F(ProviderSignInTest, AppleIsHiddenUnlessEnabledAndChecksTheRawNonce) {
    Backend& plain = App("phone");
    EXPECT_FALSE(plain.GetAppleSignIn().IsSupported()) << "no Apple client on this platform by default";

    // This backend is started by hand because it needs sign-in options of its own. Its separate
    // data directory keeps it apart from the first app.
    BackendOptions o;
    o.serverUrl = Url();
    o.dataDir = dir_ / "app-mac";
    o.post = pump_.Post();
    o.signIn = {"apple-subject", "mac@example.com", true, std::chrono::seconds(5)};
    std::string error;
    auto mac = Backend::Start(o, &error);
    ASSERT_TRUE(mac) << error;
    ASSERT_TRUE(mac->GetAppleSignIn().IsSupported());

    // The provider is given only the hash of the raw nonce, and the raw text is sent later with
    // the credential. The server can hash that text and compare: the first case matches, the
    // second gives another hash and ends as invalid-token.
    struct Case {
        const char* name;
        std::string rawNonceSent;
        bool ok;
    } cases[] = {{"the attempt's raw nonce", "raw-nonce-of-this-attempt-0123456", true},
                 {"another raw nonce", "some-other-raw-nonce", false}};
    for (const auto& c : cases) {
        const std::string raw = "raw-nonce-of-this-attempt-0123456";
        // Declared inside the loop, so each case waits for its own credential and not for the one
        // left by the case before.
        std::optional<AppleCredential> got;
        mac->GetAppleSignIn().LoginWithAppleId(
            kAppleLoginFullName | kAppleLoginEmail, Sha256Hex(raw), "",
            [&](const AppleCredential& cred) { got = cred; },
            [&](const AppleError& e) { ADD_FAILURE() << e.message; });
        ASSERT_TRUE(pump_.Until([&] {
            mac->Update();  // the client's callbacks come through the per-frame pump
            return got.has_value();
        })) << c.name;
        const auto& id = got->appleId;
        auto user = pump_.Wait<User>([&](Callback<User> cb) {
            // The identity token and the authorization code arrive as bytes, so both are copied
            // into strings for the credential.
            mac->GetAuth().SignInWithCredential(
                Credential::OAuth(
                    kAppleProviderId, std::string(id.identityToken.begin(), id.identityToken.end()),
                    c.rawNonceSent, std::string(id.authorizationCode.begin(), id.authorizationCode.end())),
                cb);
        });
        EXPECT_EQ(user.IsDone(), c.ok) << c.name << ": " << user.FailureText();
        if (!c.ok) {
            EXPECT_EQ(user.errors.at(0).code, "invalid-token") << c.name;
        }
    }
    // The backend posts its work to pump_, so it is destroyed first and whatever it left there is
    // run afterwards.
    mac.reset();
    pump_.Drain();
}

TEST_F(ProviderSignInTest, FacebookNeedsInitAndReadPermissions) {
    Backend& app = App("phone");
    FacebookSignIn& fb = app.GetFacebookSignIn();
    std::vector<FacebookLoginResult> results;
    // Every attempt adds one result, whether refused or not, so the index names the attempt: 0
    // before Init, 1 with a permission that is not accepted, 2 the login that succeeds.
    auto keep = [&](const FacebookLoginResult& r) { results.push_back(r); };
    fb.LogInWithReadPermissions({"public_profile", "email"}, keep);
    ASSERT_TRUE(pump_.Until([&] { return results.size() == 1; }));
    EXPECT_FALSE(results[0].error.empty()) << "logging in before the initialisation is refused";

    bool initialised = false;
    std::vector<bool> shown;
    fb.Init([&] { initialised = true; }, [&](bool isShown) { shown.push_back(isShown); });
    ASSERT_TRUE(pump_.Until([&] { return initialised; }));
    EXPECT_TRUE(fb.IsInitialized());
    // One unacceptable permission refuses the whole request, even though public_profile alone
    // would be fine.
    fb.LogInWithReadPermissions({"public_profile", "publish_actions"}, keep);
    ASSERT_TRUE(pump_.Until([&] { return results.size() == 2; }));
    EXPECT_FALSE(results[1].error.empty()) << "only read permissions are accepted";
    EXPECT_FALSE(fb.IsLoggedIn());

    fb.LogInWithReadPermissions({"public_profile", "email"}, keep);
    ASSERT_TRUE(pump_.Until([&] { return results.size() == 3; }));
    ASSERT_TRUE(fb.IsLoggedIn()) << results[2].error;
    // The list covers the whole test, so it also shows that the two refused attempts never hid the
    // app.
    EXPECT_EQ(shown, (std::vector<bool>{false, true})) << "the app is hidden while the login page covers it";
    auto user = pump_.Wait<User>([&](Callback<User> cb) {
        app.GetAuth().SignInWithCredential(Credential::Facebook(fb.CurrentAccessToken()), cb);
    });
    ASSERT_TRUE(user.IsDone()) << user.FailureText();
    EXPECT_TRUE(HasProvider(user.value, "facebook.com"));
}

// Without a headless account the token comes through the browser: the identity page redirects to our
// loopback receiver with the token in the fragment, which the receiver's page hands back.
TEST_F(ProviderSignInTest, BrowserSignInComesBackThroughTheLoopbackReceiver) {
    BackendOptions o;
    o.serverUrl = Url();
    o.dataDir = dir_ / "app-desk";
    o.post = pump_.Post();
    // The wait for the browser is limited, so a sign-in that never comes back ends with a failure
    // instead of blocking the test.
    o.signIn.browserTimeout = std::chrono::seconds(20);
    std::string error;
    auto app = Backend::Start(o, &error);
    ASSERT_TRUE(app) << error;

    std::thread browser;
    std::string opened, callbackPage;
    int tokenStatus = 0;
    const int port = port_;
    // Takes the place of opening a real browser. The page's requests run on a thread of their own,
    // so the launcher returns at once and the sign-in can go on to wait for them. The url is
    // copied into that thread because the reference is valid only during this call.
    engine::Browser::SetLauncherForTests([&](const std::string& url) {
        opened = url;
        // The person fills in the page; the "browser" follows the redirect and runs the page's script.
        browser = std::thread([&, url, port] {
            const std::string query = url.substr(url.find('?') + 1);
            // Skips the 13 characters of "redirect_uri=". The rest is still percent-encoded, so it
            // can go into the form body unchanged.
            const std::string redirect = query.substr(query.find("redirect_uri=") + 13);
            auto posted =
                mirelo::HttpRequest("POST", "127.0.0.1", port, "/idp/google",
                                    "subject=desk-user&email=desk%40example.com&redirect_uri=" + redirect,
                                    {{"Content-Type", "application/x-www-form-urlencoded"}});
            const std::string location = posted.headers["location"];
            const auto hash = location.find('#');
            const auto colon = location.rfind(':', location.find('/', 7));
            const int back = std::stoi(location.substr(colon + 1));
            const auto pathStart = location.find('/', 7);
            const std::string callback = location.substr(pathStart, hash - pathStart);
            std::string tokenPath = callback;
            // Only the prefix changes: /callback/x becomes /token/x. The last part is kept because
            // the receiver ignores token requests with a guessed one.
            tokenPath.replace(0, std::string("/callback/").size(), "/token/");
            // Another local program guessing at the receiver is ignored.
            mirelo::HttpRequest("GET", "127.0.0.1", back, "/token/guess?id_token=forged", "");
            callbackPage = mirelo::HttpRequest("GET", "127.0.0.1", back, callback, "").body;
            // A fragment is not sent in an HTTP request, so the page's script has to pass it on.
            // Here the text after the # is sent as the query instead.
            tokenStatus =
                mirelo::HttpRequest("GET", "127.0.0.1", back, tokenPath + "?" + location.substr(hash + 1), "")
                    .status;
        });
    });
    GoogleSignInConfiguration c;
    c.webClientId = "web-client";
    c.requestIdToken = true;
    app->GetGoogleSignIn().SetConfiguration(c);
    auto google = pump_.Wait<GoogleSignInUser>(
        [&](Callback<GoogleSignInUser> cb) { app->GetGoogleSignIn().SignIn(cb); });
    // The thread writes callbackPage and tokenStatus, so it must have ended before they are read.
    // It is not joinable if the launcher was never called.
    if (browser.joinable())
        browser.join();
    // The launcher refers to local variables of this test, so it is taken out before they go away.
    engine::Browser::SetLauncherForTests(nullptr);
    // rfind with position 0 tests for a prefix. The prefix ends at the encoded colon because the
    // receiver's port differs from run to run.
    EXPECT_EQ(opened.rfind(Url() + "/idp/google?redirect_uri=http%3A%2F%2F127.0.0.1%3A", 0), 0u) << opened;
    EXPECT_NE(callbackPage.find("location.hash"), std::string::npos);
    EXPECT_EQ(tokenStatus, 200);
    ASSERT_TRUE(google.IsDone()) << google.FailureText();
    EXPECT_EQ(google.value.email, "desk@example.com");
    auto user = pump_.Wait<User>([&](Callback<User> cb) {
        app->GetAuth().SignInWithCredential(Credential::Google(google.value.idToken), cb);
    });
    EXPECT_TRUE(user.IsDone()) << user.FailureText();
    app.reset();
    pump_.Drain();
}

}  // namespace
}  // namespace services::test
