// The change-password screen against the server: the local checks, a refused current password, a
// success with its toast and the way home 2 s later; and how it shows answers the server gives only
// in situations a test cannot arrange (an old session, no answer at all).

#include <gtest/gtest.h>

#include "app/ScreenTable.h"
#include "localization/LanguageManager.h"
#include "screens/login/PanelChangePasswordController.h"
#include "tests/signin/SignInHarness.h"

namespace {

using signin::SignInApp;

// A verified e-mail account signed in through the Login screen, then on the change-password screen.
void ToChangePassword(SignInApp& run) {
    // The account is made on the server first, because the script below signs in to it by e-mail.
    // The ASSERT macros need a function that returns void, and a failure here leaves this helper
    // but not the test that called it.
    run.ServerSignUp("changer@example.com", "old-pass-1", true);
    ASSERT_TRUE(run.Run(signin::TO_LOGIN));
    ASSERT_TRUE(run.Run(R"(
        tap Login/PanelChoose/ButtonEmail
        wait-visible Login/PanelSignIn
        type Login/PanelSignIn/InputEmail changer@example.com
        type Login/PanelSignIn/InputPassword old-pass-1
        tap Login/PanelSignIn/ButtonLogin
        wait-scene SplashScreen
        frames 2
    )"));
    // The app is now signed in, and the screen is changed directly from wherever the sign-in
    // ended, without going through any menus.
    run.SwitchFromCurrent(ScreenName::ChangePassword, false);
    ASSERT_TRUE(run.Run("wait-scene ChangePassword"));
    ASSERT_TRUE(run.Run("frames 2"));
}

// The three texts to type, and the line the screen has to show for them.
struct LocalCase {
    const char* name;
    const char* current;
    const char* password;
    const char* confirmation;
    const char* line;
};

TEST(ChangePassword, ChecksTheFieldsRefusesAWrongCurrentPasswordAndGoesHomeAfterTheToast) {
    SignInApp run(signin::FreshFolder("password"));
    ToChangePassword(run);
    // In the first case the new password is empty and also differs from the confirmation, so the
    // expected line shows that the empty check comes first. The next two show that the comparison
    // is exact: neither a blank at the end nor the case of a letter is ignored.
    const LocalCase cases[] = {
        {"empty new password", "old-pass-1", "", "new-pass-1", "Password is empty"},
        {"trailing blank", "old-pass-1", "new-pass-1 ", "new-pass-1", "Password confirmation not match"},
        {"case differs", "old-pass-1", "New-pass-1", "new-pass-1", "Password confirmation not match"},
        {"no current password", "", "new-pass-1", "new-pass-1", "Current password is empty"},
    };
    for (const LocalCase& c : cases) {
        // All three fields are cleared first, since the same screen serves every case and still
        // holds the texts of the one before.
        ASSERT_TRUE(
            run.Run(std::string("clear ChangePassword/InputCurrentPassword\n") +
                    "clear ChangePassword/InputPassword\nclear ChangePassword/InputPasswordConfirm\n" +
                    "type ChangePassword/InputCurrentPassword " + c.current + "\n" +
                    "type ChangePassword/InputPassword " + c.password + "\n" +
                    "type ChangePassword/InputPasswordConfirm " + c.confirmation + "\n" +
                    "tap ChangePassword/ButtonChange\nframes 2"));
        // Two frames after the tap are enough, with no wait for an answer as in the steps below.
        EXPECT_EQ(run.TextAt("ChangePassword/ErrorMessage"), c.line) << c.name;
    }

    ASSERT_TRUE(run.Run(R"(
        clear ChangePassword/InputCurrentPassword
        clear ChangePassword/InputPassword
        clear ChangePassword/InputPasswordConfirm
        type ChangePassword/InputCurrentPassword not-the-pass
        type ChangePassword/InputPassword new-pass-1
        type ChangePassword/InputPasswordConfirm new-pass-1
        tap ChangePassword/ButtonChange
    )"));
    // The last local case left its own message on the line, so this wait relies on the tap
    // emptying it. A leftover text would end the wait at once and fail the comparison below.
    ASSERT_TRUE(run.StepUntil([&] { return !run.TextAt("ChangePassword/ErrorMessage").empty(); }));
    EXPECT_EQ(run.TextAt("ChangePassword/ErrorMessage"), "The email address or password is wrong.");

    // Only the current password is typed again. The new one and its confirmation have to be still
    // in their fields after the refusal.
    ASSERT_TRUE(run.Run(R"(
        clear ChangePassword/InputCurrentPassword
        type ChangePassword/InputCurrentPassword old-pass-1
        screenshot $OUT/change-password.png
        tap ChangePassword/ButtonChange
    )"));
    ASSERT_TRUE(run.StepUntil([&] { return run.Visible("Notification/Panel"); }));
    EXPECT_EQ(run.TextAt("Notification/Panel/Text"), "Password change succesfully");
    // The two waits stand on either side of the 2 s mark: at 1.9 s the screen must still be there,
    // and at 2.2 s the way home must have begun.
    ASSERT_TRUE(run.Run("seconds 1.9"));
    EXPECT_TRUE(run.Loaded(ScreenName::ChangePassword)) << "home only 2 s after the toast";
    ASSERT_TRUE(run.Run("seconds 0.3"));
    ASSERT_TRUE(run.Run("wait-scene WorldMap"));

    // The server is asked directly, past the app, so the two sign-ins show that the password
    // really changed there and not just that the screen said so.
    const services::HttpJsonAnswer old =
        services::HttpJson(run.backend->GetEndpoint(), "POST", "/auth/signin",
                           services::Json{{"email", "changer@example.com"}, {"password", "old-pass-1"}});
    EXPECT_TRUE(old.error) << "the old password no longer signs in";
    const services::HttpJsonAnswer fresh =
        services::HttpJson(run.backend->GetEndpoint(), "POST", "/auth/signin",
                           services::Json{{"email", "changer@example.com"}, {"password", "new-pass-1"}});
    EXPECT_FALSE(fresh.error);
}

// `line` is a `std::string` because one of the expected texts is looked up while the test runs.
struct AnswerCase {
    const char* name;
    services::Result<services::Unit> result;
    std::string line;
};

TEST(ChangePassword, ShowsEveryRefusalOnTheErrorLine) {
    // There is no server here: the screen runs in a bare engine and the answers are handed
    // straight to its handler.
    engine::Engine engine;
    RegisterScreen(engine.Scenes(), ScreenName::Login);
    RegisterScreen(engine.Scenes(), ScreenName::ChangePassword);
    engine.Scenes().LoadScene(ScreenManager::BuildIndexOf(ScreenName::ChangePassword));
    // A frame runs after the load and before the screen is looked up in the scenes.
    engine.Step(1.0f / 30);
    auto* screen = engine.Scenes().FindObjectOfType<PanelChangePasswordController>();
    ASSERT_TRUE(screen);
    // Three ways to choose the line: the first shows the message that came with the answer, the
    // second puts a translated text in place of "connection refused", and the third has a text of
    // its own, as a cancelled result is given no message.
    const AnswerCase cases[] = {
        {"an old session",
         services::Result<services::Unit>::Fail("requires-recent-login", "requires recent login"),
         "requires recent login"},
        {"no server", services::Result<services::Unit>::Fail(services::kErrUnavailable, "connection refused"),
         LanguageManager::GetText("share.changepwdfail")},
        {"cancelled", services::Result<services::Unit>::Cancelled(), "Change Password was canceled."},
    };
    for (const AnswerCase& c : cases) {
        // One screen takes all the answers in turn, so each has to replace the line of the one
        // before.
        screen->HandleChangeResult(c.result);
        engine.Step(1.0f / 30);
        EXPECT_EQ(screen->errorMessage->text, c.line) << c.name;
        EXPECT_TRUE(engine.Scenes().GetSceneByName("ChangePassword")) << c.name << ": the screen stays";
    }
}

}  // namespace
