// The auth service over HTTP: guest and e-mail accounts, the outbox links, recent-login rules, linking, and
// the identity page's tokens with their checks.
#include <fstream>
#include <regex>

#include "server/Crypto.h"
#include "tests/server/ServerHarness.h"

namespace mirelo::test {
namespace {

class AuthTest : public ServerTest {
protected:
    // The one-time link of the newest mail in the outbox, as a path and query on this server.
    std::string NewestMailLink() {
        std::filesystem::path newest;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "outbox"))
            if (newest.empty() || e.path().filename() > newest.filename())
                newest = e.path();
        std::ifstream in(newest);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch m;
        if (!std::regex_search(text, m, std::regex("http://127\\.0\\.0\\.1:[0-9]+(/auth/action\\?[^\\s]+)")))
            return {};
        return m[1];
    }
    OJson User(const std::string& token) { return Http("GET", "/auth/user", "", token).body["user"]; }
    std::string IdToken(const std::string& provider, const std::string& subject,
                        const std::string& nonce = "") {
        auto r = Post("/idp/" + provider,
                      {{"subject", subject}, {"email", subject + "@mail.test"}, {"nonce", nonce}});
        EXPECT_EQ(r.status, 200) << r.text;
        return r.body.value("idToken", "");
    }
    HttpAnswer ProviderSignIn(const std::string& provider, const std::string& token,
                              const std::string& raw = "", const std::string& session = "") {
        OJson body = {{"provider", provider}, {"idToken", token}};
        if (!raw.empty())
            body["rawNonce"] = raw;
        return Post(session.empty() ? "/auth/provider/signin" : "/auth/provider/link", body, session);
    }
};

TEST_F(AuthTest, GuestGetsAFolderSafeIdAndIsReportedAnonymous) {
    auto r = Post("/auth/anonymous", OJson::object());
    ASSERT_EQ(r.status, 200);
    std::string uid = r.body["user"]["uid"];
    EXPECT_TRUE(std::regex_match(uid, std::regex("[A-Za-z0-9]{28}"))) << uid;
    EXPECT_EQ(r.body["user"]["isAnonymous"], true);
    EXPECT_EQ(r.body["user"]["providers"].size(), 0u);
    EXPECT_EQ(r.body["token"].get<std::string>().size(), 64u);
    EXPECT_EQ(User(r.body["token"])["uid"], uid) << "reload reports the same user";
}

TEST_F(AuthTest, CreateAccountValidatesAndSignsIn) {
    struct Case {
        const char* email;
        const char* password;
        int status;
        const char* code;
    } cases[] = {
        {"not-an-address", "secret1", 400, "invalid-email"},
        {"lan@mail.test", "12345", 400, "weak-password"},
        {"lan@mail.test", "123456", 200, ""},
        {"LAN@mail.test", "abcdef", 409, "email-already-in-use"},
    };
    for (const auto& c : cases) {
        auto r = Post("/auth/signup", {{"email", c.email}, {"password", c.password}});
        EXPECT_EQ(r.status, c.status) << c.email << " / " << c.password;
        if (c.status != 200) {
            EXPECT_EQ(r.body["error"]["code"], c.code);
            continue;
        }
        EXPECT_EQ(r.body["user"]["isAnonymous"], false);
        EXPECT_EQ(r.body["user"]["emailVerified"], false);
        EXPECT_EQ(r.body["user"]["email"], "lan@mail.test");
        EXPECT_EQ(r.body["user"]["providers"], OJson::array({"password"}));
    }
}

TEST_F(AuthTest, WrongPasswordFailsAndRepeatedFailuresAreRateLimited) {
    Account a = SignUp("mai@mail.test", "right-one");
    auto ok = Post("/auth/signin", {{"email", "mai@mail.test"}, {"password", "right-one"}});
    ASSERT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body["user"]["uid"], a.uid);
    for (int i = 0; i < 5; ++i) {
        auto wrong = Post("/auth/signin", {{"email", "mai@mail.test"}, {"password", "wrong"}});
        EXPECT_EQ(wrong.body["error"]["code"], "invalid-credential") << "attempt " << i;
    }
    auto limited = Post("/auth/signin", {{"email", "mai@mail.test"}, {"password", "right-one"}});
    EXPECT_EQ(limited.status, 429) << "after five failures even the right password waits";
    Step(16 * 60 * 1000);
    EXPECT_EQ(Post("/auth/signin", {{"email", "mai@mail.test"}, {"password", "right-one"}}).status, 200);
}

TEST_F(AuthTest, VerificationLinkFromTheOutboxVerifiesOnce) {
    Account a = SignUp("hoa@mail.test");
    ASSERT_EQ(Post("/auth/verify/send", OJson::object(), a.token).status, 200);
    std::string link = NewestMailLink();
    ASSERT_FALSE(link.empty());
    EXPECT_EQ(User(a.token)["emailVerified"], false);
    EXPECT_EQ(Http("GET", link).status, 200);
    EXPECT_EQ(User(a.token)["emailVerified"], true);
    EXPECT_EQ(Http("GET", link).status, 400) << "the link works once";
}

TEST_F(AuthTest, ResetLinkSetsANewPasswordAndEndsOldSessions) {
    Account a = SignUp("tu@mail.test", "old-password");
    ASSERT_EQ(Post("/auth/reset/send", {{"email", "tu@mail.test"}}).status, 200);
    std::string link = NewestMailLink();
    ASSERT_FALSE(link.empty());
    auto form = Http("GET", link);
    EXPECT_EQ(form.status, 200);
    std::string code = link.substr(link.find("code=") + 5);
    auto done = Http("POST", "/auth/action", "mode=resetPassword&code=" + code + "&newPassword=new-password",
                     "", {{"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(done.status, 200) << done.text;
    EXPECT_EQ(Post("/auth/signin", {{"email", "tu@mail.test"}, {"password", "old-password"}}).status, 401);
    EXPECT_EQ(Post("/auth/signin", {{"email", "tu@mail.test"}, {"password", "new-password"}}).status, 200);
    EXPECT_EQ(Http("GET", "/auth/user", "", a.token).status, 401) << "sessions of the old password end";
    EXPECT_EQ(Post("/auth/reset/send", {{"email", "nobody@mail.test"}}).status, 200)
        << "the answer does not tell which addresses have accounts";
}

TEST_F(AuthTest, PasswordChangeNeedsARecentSignInOrTheCurrentPassword) {
    Account a = SignUp("an@mail.test", "first-pass");
    EXPECT_EQ(Post("/auth/password", {{"newPassword", "second-pass"}}, a.token).status, 200)
        << "just signed in";
    Step(6 * 60 * 1000);
    auto stale = Post("/auth/password", {{"newPassword", "third-pass"}}, a.token);
    EXPECT_EQ(stale.status, 401);
    EXPECT_EQ(stale.body["error"]["code"], "requires-recent-login");
    EXPECT_EQ(stale.body["error"]["message"], "requires recent login");
    EXPECT_EQ(
        Post("/auth/password", {{"newPassword", "third-pass"}, {"currentPassword", "second-pass"}}, a.token)
            .status,
        200);
    EXPECT_EQ(Post("/auth/signin", {{"email", "an@mail.test"}, {"password", "third-pass"}}).status, 200);
}

TEST_F(AuthTest, LinkingAnEmailKeepsTheGuestsIdAndData) {
    Account guest = Guest();
    ASSERT_EQ(Http("PUT", "/db/data/" + guest.uid + "/o/u.json", R"("Lan")", guest.token).status, 200);
    auto linked =
        Post("/auth/link/email", {{"email", "guest@mail.test"}, {"password", "secret1"}}, guest.token);
    ASSERT_EQ(linked.status, 200) << linked.text;
    EXPECT_EQ(linked.body["user"]["uid"], guest.uid);
    EXPECT_EQ(linked.body["user"]["isAnonymous"], false);
    auto again = Post("/auth/signin", {{"email", "guest@mail.test"}, {"password", "secret1"}});
    EXPECT_EQ(again.body["user"]["uid"], guest.uid);
    EXPECT_EQ(Http("GET", "/db/data/" + guest.uid + "/o/u.json", "", again.body["token"]).body, "Lan");
    Account other = Guest();
    EXPECT_EQ(
        Post("/auth/link/email", {{"email", "guest@mail.test"}, {"password", "secret1"}}, other.token).status,
        409);
}

TEST_F(AuthTest, ProviderTokensAreCheckedBeforeSignIn) {
    std::string raw = "raw-nonce-of-thirty-two-chars-xx";
    std::string good = IdToken("google", "g-1");
    std::string apple = IdToken("apple", "a-1", crypto::Sha256Hex(raw));
    std::string tampered = good;
    // Not the last character: its low bits can be base64 padding that decodes to the same bytes.
    char& inSignature = tampered[tampered.size() - 10];
    inSignature = inSignature == 'A' ? 'B' : 'A';
    std::string expiring = IdToken("facebook", "f-1");

    auto first = ProviderSignIn("google", good);
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["user"]["providers"], OJson::array({"google"}));
    EXPECT_EQ(ProviderSignIn("google", good).body["user"]["uid"], first.body["user"]["uid"])
        << "the same provider account signs in to the same user";

    struct Case {
        const char* name;
        std::string provider, token, raw;
        int status;
    } cases[] = {
        {"bad signature", "google", tampered, "", 401},
        {"other provider", "facebook", good, "", 401},
        {"apple without the raw nonce", "apple", apple, "", 401},
        {"apple with a wrong nonce", "apple", apple, "another-raw-nonce", 401},
        {"apple with its nonce", "apple", apple, raw, 200},
        {"not a token", "google", "abc", "", 401},
    };
    for (const auto& c : cases) {
        auto r = ProviderSignIn(c.provider, c.token, c.raw);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text;
        if (c.status == 401) {
            EXPECT_EQ(r.body["error"]["code"], "invalid-token") << c.name;
        }
    }
    Step(6 * 60 * 1000);
    EXPECT_EQ(ProviderSignIn("facebook", expiring).status, 401) << "expired";
}

TEST_F(AuthTest, ProviderLinkKeepsTheGuestsId) {
    Account guest = Guest();
    auto linked = ProviderSignIn("facebook", IdToken("facebook", "fb-7"), "", guest.token);
    ASSERT_EQ(linked.status, 200) << linked.text;
    EXPECT_EQ(linked.body["user"]["uid"], guest.uid);
    EXPECT_EQ(linked.body["user"]["isAnonymous"], false);
    EXPECT_EQ(ProviderSignIn("facebook", IdToken("facebook", "fb-7")).body["user"]["uid"], guest.uid);
    Account other = Guest();
    EXPECT_EQ(ProviderSignIn("facebook", IdToken("facebook", "fb-7"), "", other.token).status, 409)
        << "a provider account belongs to one user";
}

TEST_F(AuthTest, IdentityPageEscapesItsInputAndRedirectsOnlyToLoopback) {
    auto page =
        Http("GET", "/idp/apple?nonce=%22%3E%3Cscript%3Ex%3C/script%3E&redirect_uri=http://127.0.0.1:9/cb");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.text.find("<script>"), std::string::npos) << "the nonce is written escaped";
    EXPECT_NE(page.text.find("name=\"subject\""), std::string::npos);
    auto form = [&](const std::string& redirect) {
        return Http("POST", "/idp/google", "subject=g-9&email=g9%40mail.test&redirect_uri=" + redirect, "",
                    {{"Content-Type", "application/x-www-form-urlencoded"}});
    };
    auto local = form("http://127.0.0.1:9/cb");
    EXPECT_EQ(local.status, 302);
    EXPECT_EQ(local.headers["location"].rfind("http://127.0.0.1:9/cb#id_token=", 0), 0u);
    // Each names another host (user info before '@', a backslash read as a slash) or could split the header.
    for (const char* remoteUri : {"http://attacker.example/cb", "http://127.0.0.1:80@attacker.example/cb",
                                  "http://127.0.0.1:80%5C@attacker.example/cb", "http://127.0.0.1:/cb",
                                  "http://127.0.0.1:9/cb%0D%0ASet-Cookie:%20x=1"}) {
        auto remote = form(remoteUri);
        EXPECT_EQ(remote.status, 200) << "a token is never sent to another host: " << remoteUri;
        EXPECT_EQ(remote.headers.count("location"), 0u) << remoteUri;
        EXPECT_NE(remote.text.find("id=\"id_token\""), std::string::npos) << remoteUri;
    }
    EXPECT_EQ(Http("GET", "/idp/myspace").status, 404);
}

TEST_F(AuthTest, NoSecretReachesTheLog) {
    Account a = SignUp("secretive@mail.test", "pa55word-xyz");
    Post("/auth/signin", {{"email", "secretive@mail.test"}, {"password", "wrong-guess-123"}});
    Post("/auth/verify/send", OJson::object(), a.token);
    std::string logs = Logs();
    EXPECT_EQ(logs.find("pa55word-xyz"), std::string::npos);
    EXPECT_EQ(logs.find("wrong-guess-123"), std::string::npos);
    EXPECT_EQ(logs.find(a.token), std::string::npos);
    EXPECT_EQ(logs.find("secretive@"), std::string::npos) << "addresses are masked";
    EXPECT_NE(logs.find("s***@mail.test"), std::string::npos);
    EXPECT_EQ(logs.find(server_->AdminToken()), std::string::npos);
}

}  // namespace
}  // namespace mirelo::test
