// The auth client against the real server: sessions that survive a restart, the outbox verification,
// linking that keeps the uid, provider sign-in through the identity page, and the state-changed event.
#include <sys/stat.h>

#include "tests/services/ServicesHarness.h"

namespace services::test {
namespace {

// Drives the auth client of a Backend against a live server, with each test run once per server
// mode. A test opens an app by name, starts a call with a callback and lets pump_ run until the
// result is there. Closing an app and opening the same name again plays a restart, because the
// session file lies in a folder named after the app. Some tests also talk to the server directly
// over port_, to change its state without the client knowing.
class AuthClientTest : public ServicesTest, public ::testing::WithParamInterface<ServerMode> {
protected:
    // The mode is set before the base SetUp runs, so that it already sees the parameter of this
    // run.
    void SetUp() override {
        mode_ = GetParam();
        ServicesTest::SetUp();
    }
};

TEST_P(AuthClientTest, GuestSessionSurvivesRestartInAnOwnerOnlyFile) {
    Backend& first = App("phone");
    const User guest = SignInGuest(first);
    ASSERT_FALSE(guest.uid.empty());
    EXPECT_TRUE(guest.isAnonymous);
    const auto file = dir_ / "app-phone" / "services" / "session.json";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << "the session is stored";
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "only the owner may read the token";
    // Closing the first app leaves the stored file as the link between the two runs.
    CloseApp(first);

    Backend& again = App("phone");
    ASSERT_NE(again.GetAuth().CurrentUser(), nullptr) << "the user is there at once after a restart";
    EXPECT_EQ(again.GetAuth().CurrentUser()->uid, guest.uid);
    // The user is checked twice: above, before the test waits for anything, and again after the
    // event. The event alone would not prove that the token was accepted, since signing out raises
    // it too.
    int changes = 0;
    auto sub = again.GetAuth().StateChanged.Subscribe([&] { ++changes; });
    ASSERT_TRUE(pump_.Until([&] { return changes > 0; })) << "the checked session raises the event";
    ASSERT_NE(again.GetAuth().CurrentUser(), nullptr) << "the server accepted the stored token";
    EXPECT_EQ(again.GetAuth().CurrentUser()->uid, guest.uid);
}

TEST_P(AuthClientTest, RevokedStoredSessionSignsOutAtStart) {
    Backend& first = App("phone");
    SignInGuest(first);
    // The token is copied out now because first must not be used after CloseApp.
    const std::string token = first.GetAuth().Token();
    CloseApp(first);
    // Another device signs this session out (the server revokes the token).
    mirelo::HttpRequest("POST", "127.0.0.1", port_, "/auth/signout", "{}",
                        {{"Authorization", "Bearer " + token}});

    Backend& again = App("phone");
    // The stored user may still be present right after the start, so the test waits for it to go
    // instead of checking once.
    EXPECT_TRUE(pump_.Until([&] { return again.GetAuth().CurrentUser() == nullptr; }))
        << "a token the server no longer knows ends the stored session";
}

TEST_P(AuthClientTest, VerificationThroughOutboxLinkShowsAfterReload) {
    Backend& app = App("phone");
    auto created = pump_.Wait<User>([&](Callback<User> cb) {
        app.GetAuth().CreateUserWithEmailAndPassword("learner@example.com", "secret12", cb);
    });
    ASSERT_TRUE(created.IsDone()) << created.FailureText();
    EXPECT_FALSE(created.value.isEmailVerified);
    EXPECT_EQ(created.value.email, "learner@example.com");
    auto sent = pump_.Wait<Unit>([&](Callback<Unit> cb) { app.GetAuth().SendEmailVerification(cb); });
    ASSERT_TRUE(sent.IsDone()) << sent.FailureText();
    const std::string link = OutboxLink();
    ASSERT_FALSE(link.empty()) << "the mail carries a loopback link";
    // Opens the link as a browser would, with no session token and outside the client. That is why
    // the client's own copy of the user is still unverified below.
    auto page = mirelo::HttpRequest("GET", "127.0.0.1", port_, link, "");
    ASSERT_EQ(page.status, 200) << page.body;

    EXPECT_FALSE(app.GetAuth().CurrentUser()->isEmailVerified) << "the client knows only after a reload";
    auto reloaded = pump_.Wait<User>([&](Callback<User> cb) { app.GetAuth().ReloadUser(cb); });
    ASSERT_TRUE(reloaded.IsDone()) << reloaded.FailureText();
    // Both the user handed to the callback and the one the client keeps have to show the change.
    EXPECT_TRUE(reloaded.value.isEmailVerified);
    EXPECT_TRUE(app.GetAuth().CurrentUser()->isEmailVerified);
}

TEST_P(AuthClientTest, LinkingKeepsTheGuestsUid) {
    Backend& app = App("phone");
    const User guest = SignInGuest(app);
    auto linked = pump_.Wait<User>([&](Callback<User> cb) {
        app.GetAuth().LinkWithCredential(Credential::EmailPassword("guest@example.com", "secret12"), cb);
    });
    ASSERT_TRUE(linked.IsDone()) << linked.FailureText();
    EXPECT_EQ(linked.value.uid, guest.uid);
    EXPECT_FALSE(linked.value.isAnonymous);
    EXPECT_FALSE(app.GetAuth().CurrentUser()->isAnonymous);

    // A provider account linked on top: same uid again, and the provider entry appears.
    auto token = pump_.Wait<GoogleSignInUser>([&](Callback<GoogleSignInUser> cb) {
        GoogleSignInConfiguration c;
        c.webClientId = "client";
        c.requestIdToken = true;
        // The sign-in configuration must ask for an id token, as that token is what the credential
        // below is built from.
        app.GetGoogleSignIn().SetConfiguration(c);
        app.GetGoogleSignIn().SignIn(cb);
    });
    ASSERT_TRUE(token.IsDone()) << token.FailureText();
    auto google = pump_.Wait<User>([&](Callback<User> cb) {
        app.GetAuth().LinkWithCredential(Credential::Google(token.value.idToken), cb);
    });
    ASSERT_TRUE(google.IsDone()) << google.FailureText();
    EXPECT_EQ(google.value.uid, guest.uid);
    bool hasGoogle = false;
    // Looks through the whole list, so the test does not depend on the order of the entries; the
    // account was linked to an e-mail address before this.
    for (const auto& p : google.value.providers)
        hasGoogle |= p.providerId == "google.com";
    EXPECT_TRUE(hasGoogle) << "the provider entry lists google.com";
}

TEST_P(AuthClientTest, StateChangedFiresOnSignInAndSignOut) {
    Backend& app = App("phone");
    // Drained before subscribing, as the start-up event would otherwise put an extra false at the
    // front of seen.
    pump_.Drain();           // the start-up event (no stored session)
    std::vector<bool> seen;  // whether a user was signed in at each event
    auto sub =
        app.GetAuth().StateChanged.Subscribe([&] { seen.push_back(app.GetAuth().CurrentUser() != nullptr); });
    SignInGuest(app);
    // Comparing the whole vector also proves the count: one sign-in gives one event, and the user
    // is already set when it fires.
    ASSERT_EQ(seen, std::vector<bool>{true});
    app.GetAuth().SignOut();
    // Nothing is pumped between SignOut and this check, so the event has to be raised inside the
    // call itself.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(app.GetAuth().CurrentUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "app-phone" / "services" / "session.json"))
        << "signing out forgets the token";
}

TEST_P(AuthClientTest, ReloadOvertakenBySignOutEndsCancelled) {
    Backend& app = App("phone");
    SignInGuest(app);
    // Empty until the callback runs, which tells a reload still under way from one that ended in
    // any result.
    std::optional<Result<User>> reloaded;
    app.GetAuth().ReloadUser([&](Result<User> r) { reloaded = r; });
    // Called with no pumping since ReloadUser, so that the sign-out overtakes the answer. The
    // callback must still run, with a cancelled result, or the wait below would fail.
    app.GetAuth().SignOut();
    ASSERT_TRUE(pump_.Until([&] { return reloaded.has_value(); }));
    EXPECT_TRUE(reloaded->IsCancelled()) << "the answer is for a user who is no longer signed in";
    EXPECT_EQ(app.GetAuth().CurrentUser(), nullptr) << "a late answer does not sign the user back in";
}

TEST_P(AuthClientTest, FailuresCarryTheServersCodes) {
    Backend& app = App("phone");
    auto made = pump_.Wait<User>([&](Callback<User> cb) {
        app.GetAuth().CreateUserWithEmailAndPassword("taken@example.com", "secret12", cb);
    });
    ASSERT_TRUE(made.IsDone());
    // Creating the account also signed it in. The cases need a signed-out client, both for the
    // reload case and for the check at the end of each round.
    app.GetAuth().SignOut();
    struct Case {
        const char* name;
        std::function<void(Callback<User>)> call;
        const char* code;
    } cases[] = {
        {"wrong password",
         [&](Callback<User> cb) {
             // This address was registered above, so the password is the only thing wrong here.
             app.GetAuth().SignInWithEmailAndPassword("taken@example.com", "nope-nope", cb);
         },
         "invalid-credential"},
        {"address in use",
         [&](Callback<User> cb) {
             // The same address and password succeeded above, which leaves the existing account as
             // the reason to refuse.
             app.GetAuth().CreateUserWithEmailAndPassword("taken@example.com", "secret12", cb);
         },
         "email-already-in-use"},
        {"bad address",
         [&](Callback<User> cb) {
             app.GetAuth().CreateUserWithEmailAndPassword("not-an-address", "secret12", cb);
         },
         "invalid-email"},
        {"short password",
         [&](Callback<User> cb) {
             app.GetAuth().CreateUserWithEmailAndPassword("new@example.com", "123", cb);
         },
         "weak-password"},
        {"reload while signed out", [&](Callback<User> cb) { app.GetAuth().ReloadUser(cb); },
         "unauthenticated"},
        {"forged provider token",
         [&](Callback<User> cb) { app.GetAuth().SignInWithCredential(Credential::Google("a.b.c"), cb); },
         "invalid-token"},
    };
    // The cases share one client, so each must leave it signed out for the next; the last check in
    // the loop holds them to that.
    for (const auto& c : cases) {
        auto r = pump_.Wait<User>(c.call);
        ASSERT_TRUE(r.IsFailed()) << c.name;
        // Asserted, not just expected, because the lines below index the first error.
        ASSERT_FALSE(r.errors.empty()) << c.name;
        EXPECT_EQ(r.errors[0].code, c.code) << c.name;
        EXPECT_FALSE(r.errors[0].message.empty()) << c.name;
        EXPECT_EQ(app.GetAuth().CurrentUser(), nullptr) << c.name << " leaves the user signed out";
    }
}

TEST_P(AuthClientTest, NoServerFailsAsUnavailable) {
    Backend& app = App("phone");
    // Stopped after the app has started, so it is the sign-in call that meets the missing server,
    // not the start of the Backend.
    StopServer();
    auto r = pump_.Wait<User>([&](Callback<User> cb) { app.GetAuth().SignInAnonymously(cb); });
    ASSERT_TRUE(r.IsFailed());
    // at() throws on an empty list, which fails the test instead of reading past the end.
    EXPECT_EQ(r.errors.at(0).code, kErrUnavailable);
}

// Runs the eight tests above under both modes, 16 runs in all, with ServerModeName supplying the
// suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Servers, AuthClientTest,
                         ::testing::Values(ServerMode::Embedded, ServerMode::Standalone), ServerModeName);

}  // namespace
}  // namespace services::test
