// The limits of the auth service as a crowd behind one proxy and an attacker see them: failed sign-ins per
// account and per address, guest sign-ups per address, the trusted proxy header, sessions after a password
// change, the outbox's file modes and the identity pages of a standalone server.
#include <sys/stat.h>

#include <fstream>

#include "server/Protocol.h"
#include "tests/server/ServerHarness.h"

namespace mirelo::test {
namespace {

class AuthLimitsTest : public ServerTest {
protected:
    void BehindProxy() {
        configure_ = [](ServerOptions& o) { o.trustedProxy = "127.0.0.1"; };
        Restart();
    }
    int SignIn(const std::string& email, const std::string& password, const std::string& forwardedFor = "") {
        std::map<std::string, std::string> headers;
        if (!forwardedFor.empty())
            headers["X-Forwarded-For"] = forwardedFor;
        return Http("POST", "/auth/signin", OJson({{"email", email}, {"password", password}}).dump(), "",
                    headers)
            .status;
    }
    int NewGuest(const std::string& forwardedFor = "") {
        std::map<std::string, std::string> headers;
        if (!forwardedFor.empty())
            headers["X-Forwarded-For"] = forwardedFor;
        return Http("POST", "/auth/anonymous", "{}", "", headers).status;
    }
};

// One step of a sign-in story: who tries what from where, and the answer.
struct Attempt {
    const char* what;
    std::string email, password, from;
    int times;
    int status;  // of the last of them
};

struct LimitStory {
    const char* name;
    bool behindProxy;
    std::vector<Attempt> steps;
};

std::vector<LimitStory> Stories() {
    const int account = protocol::kMaxFailedSignIns;
    const int address = protocol::kMaxFailedSignInsPerAddress;
    return {
        {"the account's own failures lock it, from any address",
         true,
         {{"wrong from 10.0.0.1", "lan@mail.test", "wrong", "10.0.0.1", account - 1, 401},
          {"wrong from 10.0.0.2", "lan@mail.test", "wrong", "10.0.0.2", 1, 401},
          {"right from a third address", "lan@mail.test", "right-pass", "10.0.0.3", 1, 429},
          {"another account from there", "mai@mail.test", "right-pass", "10.0.0.3", 1, 200}}},
        {"an address's failures on other accounts do not lock a right password out",
         false,
         {{"guesses spread over unknown accounts", "", "wrong", "", address, 401},
          {"one more wrong guess", "lan@mail.test", "wrong", "", 1, 429},
          {"right password of an account with a failure", "lan@mail.test", "right-pass", "", 1, 429},
          {"right password of an untouched account", "mai@mail.test", "right-pass", "", 1, 200},
          {"wrong password of an untouched account", "hoa@mail.test", "wrong", "", 1, 429}}},
        {"without a trusted proxy the header is ignored",
         false,
         {{"guesses claiming many addresses", "", "wrong", "spread", address, 401},
          {"wrong from a fresh claimed address", "hoa@mail.test", "wrong", "10.9.9.9", 1, 429}}},
        {"behind the trusted proxy each client address counts alone",
         true,
         {{"guesses from 10.0.0.1", "", "wrong", "10.0.0.1", address, 401},
          {"wrong from 10.0.0.1", "hoa@mail.test", "wrong", "10.0.0.1", 1, 429},
          {"wrong from 10.0.0.2", "hoa@mail.test", "wrong", "10.0.0.2", 1, 401},
          {"the last entry is the one the proxy saw", "mai@mail.test", "wrong", "10.0.0.2, 10.0.0.1", 1, 429},
          {"a forged first entry changes nothing", "mai@mail.test", "wrong", "10.0.0.1, 10.0.0.4", 1, 401}}},
    };
}

TEST_F(AuthLimitsTest, FailedSignInsAreLimitedPerAccountAndPerAddress) {
    for (const auto& story : Stories()) {
        SCOPED_TRACE(story.name);
        server_.reset();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        configure_ = nullptr;
        if (story.behindProxy)
            configure_ = [](ServerOptions& o) { o.trustedProxy = "127.0.0.1"; };
        Restart();
        for (const char* email : {"lan@mail.test", "mai@mail.test", "hoa@mail.test"})
            Post("/auth/signup", {{"email", email}, {"password", "right-pass"}});
        int unknown = 0;
        for (const auto& step : story.steps) {
            int status = 0;
            for (int i = 0; i < step.times; ++i) {
                std::string email =
                    step.email.empty() ? "nobody" + std::to_string(unknown++) + "@mail.test" : step.email;
                std::string from = step.from == "spread" ? "10.1.0." + std::to_string(i) : step.from;
                status = SignIn(email, step.password, from);
            }
            EXPECT_EQ(status, step.status) << step.what;
        }
        Step(protocol::kFailedSignInWindowMs + 1000);
        EXPECT_EQ(SignIn("lan@mail.test", "right-pass", "10.0.0.1"), 200) << "the window passed";
    }
}

TEST_F(AuthLimitsTest, GuestSignUpsAreLimitedPerAddressAndMinute) {
    const int limit = protocol::kMaxAnonymousSignUpsPerMinute;
    for (int i = 0; i < limit; ++i)
        ASSERT_EQ(NewGuest(), 200) << i;
    EXPECT_EQ(NewGuest(), 429);
    EXPECT_EQ(NewGuest("10.0.0.7"), 429) << "the header means nothing without a trusted proxy";
    Step(61 * 1000);
    EXPECT_EQ(NewGuest(), 200) << "a minute later";

    BehindProxy();
    for (int i = 0; i < limit; ++i)
        ASSERT_EQ(NewGuest("10.0.0.1"), 200) << i;
    EXPECT_EQ(NewGuest("10.0.0.1"), 429);
    EXPECT_EQ(NewGuest("10.0.0.2"), 200) << "another client of the proxy";
}

TEST_F(AuthLimitsTest, PasswordChangeEndsTheOtherSessionsAndKeepsItsOwn) {
    struct Case {
        const char* name;
        bool withCurrent;  // else a recent sign-in
    } cases[] = {{"recent sign-in", false}, {"with the current password", true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string email = "change" + std::to_string(n++) + "@mail.test";
        Account first = SignUp(email, "old-password");
        auto second = Post("/auth/signin", {{"email", email}, {"password", "old-password"}});
        std::string other = second.body.value("token", "");
        auto db = Connect(other);
        std::int64_t listener = db->Listen("data/" + first.uid + "/g");
        db->NextValue(listener);
        OJson body = {{"newPassword", "new-password"}};
        if (c.withCurrent)
            body["currentPassword"] = "old-password";
        ASSERT_EQ(Post("/auth/password", body, first.token).status, 200);
        EXPECT_EQ(Http("GET", "/auth/user", "", first.token).status, 200) << "the session that changed it";
        EXPECT_EQ(Http("GET", "/auth/user", "", other).status, 401) << "another session";
        auto cancel = db->NextFrame();
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->value("event", ""), "cancel") << "the other session's listeners end";
        EXPECT_EQ(db->Call({{"op", "get"}, {"path", "data/" + first.uid}})["error"].value("code", ""),
                  "unauthenticated");
    }
}

TEST_F(AuthLimitsTest, OutboxMailsAreOwnerOnlyWhateverTheFolderAndUmask) {
    struct Case {
        const char* name;
        int folderMode;  // -1: no folder yet
        mode_t umask;
    } cases[] = {{"no folder, umask 022", -1, 022},
                 {"no folder, umask 0", -1, 0},
                 {"open folder 777, umask 0", 0777, 0},
                 {"folder 755, umask 022", 0755, 022}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path outbox = dir_ / "outbox";
        std::filesystem::remove_all(outbox);
        if (c.folderMode >= 0) {
            std::filesystem::create_directories(outbox);
            ::chmod(outbox.c_str(), static_cast<mode_t>(c.folderMode));
        }
        mode_t old = ::umask(c.umask);
        Account a = SignUp("box" + std::to_string(n++) + "@mail.test");
        int status = Post("/auth/verify/send", OJson::object(), a.token).status;
        ::umask(old);
        ASSERT_EQ(status, 200);
        struct stat st {};
        ASSERT_EQ(::stat(outbox.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "the folder";
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(outbox)) {
            ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
            ++files;
        }
        EXPECT_EQ(files, 1);
    }
}

TEST_F(AuthLimitsTest, ResetOfAnUnknownAddressDoesTheSameWorkAndSendsNothing) {
    SignUp("known@mail.test");
    ASSERT_EQ(Post("/auth/reset/send", {{"email", "unknown@mail.test"}}).status, 200);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "outbox") && !std::filesystem::is_empty(dir_ / "outbox"))
        << "no mail for an address without an account";
    ASSERT_EQ(Post("/auth/reset/send", {{"email", "known@mail.test"}}).status, 200);
    EXPECT_FALSE(std::filesystem::is_empty(dir_ / "outbox"));
}

TEST_F(AuthLimitsTest, IdentityPagesOnlyWhenServedAndTheirAddressIsNotVerified) {
    auto token = Post("/idp/google", {{"subject", "g-1"}, {"email", "someone@mail.test"}});
    ASSERT_EQ(token.status, 200);
    auto user = Post("/auth/provider/signin", {{"provider", "google"}, {"idToken", token.body["idToken"]}});
    ASSERT_EQ(user.status, 200) << user.text;
    EXPECT_EQ(user.body["user"]["email"], "someone@mail.test");
    EXPECT_EQ(user.body["user"]["emailVerified"], false) << "typed on a page that checks nothing";

    configure_ = [](ServerOptions& o) { o.identityPages = IdentityPages::Off; };
    Restart();
    EXPECT_EQ(Http("GET", "/idp/google?nonce=n").status, 404);
    EXPECT_EQ(Post("/idp/google", {{"subject", "g-2"}}).status, 404);
}

}  // namespace
}  // namespace mirelo::test
