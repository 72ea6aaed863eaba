// E-mail accounts end to end: sign-up with its verification wait, the unverified account's next
// launch, sign-in with a trimmed address, a wrong password, and a password reset through the outbox.

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "screens/login/PanelConfirmController.h"
#include "tests/signin/SignInHarness.h"

namespace {

using signin::SignInApp;

// Drives the whole app with script lines against the embedded server and checks the outcome in the
// static state of FireBaseManager, in the texts on the panels and in the mails read back from
// disk. StatusLine1 turns an unreadable status file into "<missing>", so the comparison fails with
// a readable value. The first test starts two runs over one folder, and the second run depends on
// the account and mails the first one left there. The second test makes its account straight on
// the server before the app reaches the Login screen.
std::string StatusLine1() {
    const auto text = GameStatus::ReadText(GameStatus::STATUS_FILE);
    return text ? text->substr(0, text->find('\n')) : "<missing>";
}

TEST(EmailAccount, SignUpSavesTheFlagMailsTheLinkAndTheVerifiedAccountGoesOnToTheSplash) {
    const auto dir = signin::FreshFolder("signup");
    std::string uid;
    {
        // The block destroys this run before a second one opens the same folder; uid is declared
        // outside because it is compared after that.
        SignInApp run(dir);
        ASSERT_TRUE(run.Run(signin::TO_LOGIN));
        EXPECT_FALSE(run.Visible("Login/PanelChoose/ButtonApple")) << "no Apple client on this platform";
        // The first press on Create comes with no password and must be answered by the panel
        // itself. The single mail counted further down therefore also shows that this refused
        // press mailed nothing.
        ASSERT_TRUE(run.Run(R"(
            screenshot $OUT/login-choose.png
            tap Login/PanelChoose/ButtonEmail
            wait-visible Login/PanelSignIn
            frames 1
            screenshot $OUT/login-signin.png
            tap Login/PanelSignIn/ButtonRegister
            wait-visible Login/PanelSignUp
            type Login/PanelSignUp/InputEmail new.user@example.com
            tap Login/PanelSignUp/ButtonCreate
            expect Login/PanelSignUp/ErrorMessage Email or Password is empty
            type Login/PanelSignUp/InputPassword secret-1
            screenshot $OUT/login-signup.png
            tap Login/PanelSignUp/ButtonCreate
            wait-visible Login/PanelConfirm
            expect-hidden Login/PanelSignUp
            frames 1
            screenshot $OUT/login-confirm.png
        )"));
        ASSERT_TRUE(FireBaseManager::user);
        uid = FireBaseManager::user->uid;
        EXPECT_EQ(StatusLine1(), "1") << "the new user's status file marks an e-mail account";
        const auto mails = run.Outbox();
        ASSERT_EQ(mails.size(), 1u);
        EXPECT_EQ(mails[0].kind, "verifyEmail");
        EXPECT_EQ(mails[0].to, "new.user@example.com");

        // Continue before the link was opened: the reload finds the address unverified.
        auto* panel = run.Find<PanelConfirmController>();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(run.Run("tap Login/PanelConfirm/ButtonContinue"));
        EXPECT_FALSE(panel->continueButton->interactable);
        // The two steps bracket the pause: still off after 9.8 s, on again after 9.8 + 0.4 = 10.2
        // s. The app runs on a stepped clock, so this takes no ten seconds of real time.
        ASSERT_TRUE(run.Run("seconds 9.8"));
        EXPECT_FALSE(panel->continueButton->interactable) << "continue rests for 10 s after a press";
        EXPECT_TRUE(run.Loaded(ScreenName::Login));
        ASSERT_TRUE(run.Run("seconds 0.4"));
        EXPECT_TRUE(panel->continueButton->interactable);
    }
    // The next launch of the unverified account opens the Login screen again; signing in there with
    // blanks around the address mails a new link, and once it is opened the splash screen follows.
    SignInApp run(dir);
    // No language or button is tapped here as in TO_LOGIN: the launch has to reach Login by
    // itself, or the wait runs out of frames.
    ASSERT_TRUE(run.Run("wait-scene Login"));
    EXPECT_FALSE(run.Loaded(ScreenName::SplashScreen));
    // The capture starts after the launch, so the counts below cover the lines of this sign-in and
    // not the start-up.
    engine::LogCapture capture;
    // Run strips the blanks at the start of a script line but not those inside or at its end, so
    // the ones around the address reach the driver. An editor that removes trailing blanks would
    // weaken this check.
    ASSERT_TRUE(run.Run(R"(
        tap Login/PanelChoose/ButtonEmail
        wait-visible Login/PanelSignIn
        type Login/PanelSignIn/InputEmail   new.user@example.com  
        type Login/PanelSignIn/InputPassword secret-1
        tap Login/PanelSignIn/ButtonLogin
        wait-visible Login/PanelConfirm
    )"));
    ASSERT_TRUE(FireBaseManager::user);
    EXPECT_EQ(FireBaseManager::user->uid, uid);
    EXPECT_EQ(capture.CountContaining("new.user@example.com"), 0) << "addresses are masked in log lines";
    EXPECT_EQ(capture.CountContaining("secret-1"), 0);
    // The two zero counts above would also pass if nothing were logged. This one proves that the
    // address was written in masked form: first letter, stars, then the domain.
    EXPECT_GE(capture.CountContaining("n***@example.com"), 1);
    const auto mails = run.Outbox();
    // The outbox is in the folder shared by both runs, so it holds the sign-up mail and the one
    // from this sign-in. Outbox sorts by file name, which makes back() the newer link.
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(signin::HttpCall(mails.back().link), 200);
    ASSERT_TRUE(run.Run(R"(
        tap Login/PanelConfirm/ButtonContinue
        wait-scene SplashScreen
    )"));
}

TEST(EmailAccount, WrongPasswordShowsTheServiceLineAndAResetMailSetsAPasswordThatSignsIn) {
    const auto dir = signin::FreshFolder("reset");
    SignInApp run(dir);
    // Passing true makes the helper open the verification link too, so the later sign-in can go to
    // the splash instead of the confirm panel. It also leaves a mail in the outbox.
    const std::string uid = run.ServerSignUp("reader@example.com", "first-pass", true);
    ASSERT_TRUE(run.Run(signin::TO_LOGIN));
    ASSERT_TRUE(run.Run(R"(
        tap Login/PanelChoose/ButtonEmail
        wait-visible Login/PanelSignIn
        tap Login/PanelSignIn/ButtonResetPassword
        expect Login/PanelSignIn/ErrorMessage Email is empty
        type Login/PanelSignIn/InputEmail reader@example.com
        tap Login/PanelSignIn/ButtonLogin
        expect Login/PanelSignIn/ErrorMessage Email or Password is empty
        type Login/PanelSignIn/InputPassword wrong-pass
        tap Login/PanelSignIn/ButtonLogin
        wait-visible Login/PanelSignIn/ErrorMessage
    )"));
    // The error label was already used by the two checks for empty fields, so its being visible
    // does not prove that the service has answered. Waiting for the exact text does, and a failure
    // prints what was shown instead.
    ASSERT_TRUE(run.StepUntil(
        [&] {
            return run.TextAt("Login/PanelSignIn/ErrorMessage") == "The email address or password is wrong.";
        },
        20000))
        << run.TextAt("Login/PanelSignIn/ErrorMessage");
    EXPECT_TRUE(run.Loaded(ScreenName::Login));

    // Counted rather than taken as zero, because the verification mail of ServerSignUp is already
    // there.
    const std::size_t before = run.Outbox().size();
    ASSERT_TRUE(run.Run("tap Login/PanelSignIn/ButtonResetPassword"));
    ASSERT_TRUE(run.StepUntil([&] {
        return run.TextAt("Login/PanelSignIn/ErrorMessage") == "Password reset email has been sent.";
    }));
    EXPECT_EQ(run.TextAt("Notification/Panel/Text"), "Request email has been sent. Please check your inbox.");
    const auto mails = run.Outbox();
    ASSERT_EQ(mails.size(), before + 1);
    ASSERT_EQ(mails.back().kind, "resetPassword");
    // Plays the part of the person who submits the form behind the mailed link, with the code that
    // Outbox cut from that link. HttpCall returns 0 when the transfer fails, so 200 also rules out
    // a lost connection.
    EXPECT_EQ(
        signin::HttpCall(run.backend->GetEndpoint().BaseUrl() + "/auth/action",
                         "mode=resetPassword&code=" + mails.back().code + "&newPassword=second-pass", true),
        200);

    // The password field was last given wrong-pass, so it is cleared first. The address typed
    // earlier is left in place.
    ASSERT_TRUE(run.Run(R"(
        clear Login/PanelSignIn/InputPassword
        type Login/PanelSignIn/InputPassword second-pass
        tap Login/PanelSignIn/ButtonLogin
        wait-scene SplashScreen
    )"));
    ASSERT_TRUE(FireBaseManager::user);
    EXPECT_EQ(FireBaseManager::user->uid, uid);
    EXPECT_TRUE(FireBaseManager::IsEmailTypeAccount);
}

}  // namespace
