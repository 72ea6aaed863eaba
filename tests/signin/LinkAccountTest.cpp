// A guest links the account, from the link-account bonus button, to an e-mail account and to each
// provider through the identity page: the uid stays, home shows the link toast, the link date is
// recorded and the server's bonus arrives through the gold listener. A refused link keeps linking mode.

#include <gtest/gtest.h>

#include <functional>

#include "engine/UI.h"
#include "screens/login/AppleLoginController.h"
#include "shell/LinkAccountBonusButton.h"
#include "tests/signin/SignInHarness.h"

namespace {

using signin::SignInApp;

// Takes a fresh guest to the home screen, from where the tests open Login through a bonus button,
// which turns linking mode on in FireBaseManager. They then part: a link succeeds, the person
// leaves without one, or the server refuses it. The uid noted beforehand shows whether the guest
// is still the same user, and the linking flag must outlast a refusal but not a success or an
// exit. IsFinishTutorial has to be set before PressBonusButton, since the button is not offered to
// a guest still in the tutorial.
constexpr const char* GUEST_TO_HOME = R"(
    wait-visible FirstScreen/PanelLanguage
    tap FirstScreen/PanelLanguage/ButtonEnglish
    tap FirstScreen/PanelChoose/ButtonGuest
    wait-scene SplashScreen
    wait-visible SplashScreen/PanelLevel
    tap SplashScreen/PanelLevel/ButtonN5
    wait-visible SplashScreen/PanelInit
    clear SplashScreen/PanelInit/InputName
    type SplashScreen/PanelInit/InputName Guest1
    tap SplashScreen/PanelInit/PanelAvatar/Avatar7
    tap SplashScreen/PanelInit/ButtonConfirm
    wait-scene WorldMap
    wait-scene TopBottomPanel
    frames 2
)";

// Puts a bonus button on the home screen (the layout of home is another screen's) and presses it.
void PressBonusButton(SignInApp& run) {
    engine::Object* home = run.app->Scenes().GetSceneByName("WorldMap")->GetRoot(0);
    engine::Object* object = home->CreateChild("ButtonLinkBonus");
    // The script taps this button by its path, so it needs a real place and size on the screen.
    object->rect.Place({0.5f, 0.5f}, {0, 0}, {600, 140});
    object->AddComponent<engine::Image>();
    object->AddComponent<engine::Button>();
    object->AddComponent<LinkAccountBonusButton>();
    // One frame lets the new component decide whether it is offered. A failed ASSERT in this
    // helper returns from the helper alone, so the calling test carries on after it.
    ASSERT_TRUE(run.Run("frames 1"));
    ASSERT_TRUE(run.Visible("WorldMap/ButtonLinkBonus")) << "a guest after the tutorial is offered the link";
    ASSERT_TRUE(run.Run(R"(
        tap WorldMap/ButtonLinkBonus
        wait-scene Login
        wait-visible Login/PanelChoose
        frames 1
    )"));
    EXPECT_TRUE(FireBaseManager::IsLinkingAccount);
}

// The name goes into the subject, the address, the folder and the test's own name, so it must be
// unique and made of letters, digits or underscores. The steps start with Login/PanelChoose open.
// The apple flag both configures the client and tells whether its button is expected.
struct LinkCase {
    const char* name;
    const char* steps;
    bool apple;
};

class GuestLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(GuestLinks, KeepTheUidShowTheToastOnceRecordTheLinkAndGetTheBonus) {
    const LinkCase& c = GetParam();
    services::SignInSettings settings;
    settings.subject = std::string("sub-") + c.name;
    settings.email = std::string(c.name) + "@example.com";
    settings.appleEnabled = c.apple;
    SignInApp run(signin::FreshFolder(std::string("link-") + c.name), settings);
    ASSERT_TRUE(run.Run(GUEST_TO_HOME));
    ASSERT_TRUE(FireBaseManager::user && FireBaseManager::user->isAnonymous);
    const std::string uid = FireBaseManager::user->uid;
    ASSERT_TRUE(run.Flush());
    // Set by hand instead of playing the tutorial; without it PressBonusButton finds no visible
    // button.
    GameManager::IsFinishTutorial = true;
    // Read before the link, because the bonus is checked as a difference: a guest with 50 gold
    // must reach 150.
    const int goldBefore = GameManager::GoldValue();

    PressBonusButton(run);
    EXPECT_EQ(run.Visible("Login/PanelChoose/ButtonApple"), c.apple)
        << "the Apple button shows with its client";
    // The steps end with a tap and do not wait for its result; the waits that follow give the
    // service time to answer.
    ASSERT_TRUE(run.Run(c.steps));
    ASSERT_TRUE(run.Run("wait-scene WorldMap"));
    ASSERT_TRUE(run.Run("wait-visible Notification/Panel"));
    EXPECT_EQ(run.TextAt("Notification/Panel/Text"), "Account link succesfully");
    EXPECT_FALSE(GameManager::IsHoldingLinkAccountSucceededNotification) << "the toast shows it once";
    ASSERT_TRUE(FireBaseManager::user);
    EXPECT_EQ(FireBaseManager::user->uid, uid) << "a link keeps the guest's uid";
    EXPECT_FALSE(FireBaseManager::user->isAnonymous);
    EXPECT_FALSE(FireBaseManager::IsLinkingAccount);
    auto* overlay = LoadingAnimationController::Instance();
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->wrapperPanelAnimation->ActiveSelf()) << "home is not left under the overlay";

    // The bonus comes from the server through a listener, after home is already showing, so frames
    // are stepped until the sum is right.
    ASSERT_TRUE(run.StepUntil([&] { return GameManager::GoldValue() == goldBefore + 100; }))
        << "gold " << GameManager::GoldValue() << " before " << goldBefore;
    const services::Json pl = run.ServerValue("data/" + uid + "/pl");
    EXPECT_TRUE(pl.is_string() && !pl.get<std::string>().empty()) << pl.dump();
    // The app's own flag may turn later than the server's value, so it is waited for as well.
    EXPECT_TRUE(run.StepUntil([] { return GameManager::IsLinkAccountSucceeded; }));

    if (std::string(c.name) == "facebook") {
        // Vectors compare in order, so the permissions must also be granted in this sequence.
        EXPECT_EQ(run.backend->GetFacebookSignIn().GrantedPermissions(),
                  (std::vector<std::string>{"public_profile", "email"}));
    }
    if (c.apple) {
        const std::string nonce = run.backend->GetAppleSignIn().LastNonce();
        // 64 hex digits stand for 32 bytes, two digits a byte. The length is checked as well
        // because an empty nonce would pass the character test below.
        EXPECT_EQ(nonce.size(), 64u);
        EXPECT_EQ(nonce.find_first_not_of("0123456789abcdef"), std::string::npos) << nonce;
    }
}

// In linking mode the e-mail button opens PanelSignUp directly, whereas an ordinary visit shows
// PanelSignIn first. The e-mail case also presses Create without a password, to see that the local
// check works in this mode and that the panel can still be used afterwards.
const LinkCase LINK_CASES[] = {
    {"email", R"(
        tap Login/PanelChoose/ButtonEmail
        wait-visible Login/PanelSignUp
        type Login/PanelSignUp/InputEmail linked@example.com
        tap Login/PanelSignUp/ButtonCreate
        expect Login/PanelSignUp/ErrorMessage Email or Password is empty
        type Login/PanelSignUp/InputPassword linked-pass
        tap Login/PanelSignUp/ButtonCreate
    )",
     false},
    {"google", "tap Login/PanelChoose/ButtonGoogle", false},
    {"apple", "tap Login/PanelChoose/ButtonApple", true},
    {"facebook", "tap Login/PanelChoose/ButtonFacebook", false},
};

INSTANTIATE_TEST_SUITE_P(Providers, GuestLinks, ::testing::ValuesIn(LINK_CASES),
                         [](const ::testing::TestParamInfo<LinkCase>& info) {
                             // Makes the case name the last part of the test name, such as
                             // Providers/GuestLinks.<test>/google. GoogleTest accepts only
                             // letters, digits and underscores here and no duplicates.
                             return std::string(info.param.name);
                         });

// Linking mode belongs to one visit of the Login screen: every way out of it ends the mode, so that a
// later visit (after a sign-out, say) signs in instead of linking the guest.
TEST(GuestLink, EveryWayOutOfTheLoginScreenEndsLinkingMode) {
    // One run serves all the ways out, so a case starts where the one before it landed.
    SignInApp run(signin::FreshFolder("link-exits"));
    ASSERT_TRUE(run.Run(GUEST_TO_HOME));
    GameManager::IsFinishTutorial = true;
    struct Case {
        const char* way;
        // Returns void because ASSERT_TRUE, used inside the first lambda, leaves its function with
        // a plain return.
        std::function<void()> leave;
        const char* landed;  // the scene shown after it, or null
    };
    // The last way unloads the scene without going through ScreenManager, so no other screen
    // follows and there is none to wait for.
    const Case cases[] = {
        {"back", [&] { ASSERT_TRUE(run.Run("tap Login/PanelChoose/ButtonBack")); }, "WorldMap"},
        {"switch to another screen", [&] { run.SwitchFromCurrent(ScreenName::UserInfo, true); }, "UserInfo"},
        {"screen destroyed", [&] { run.app->Scenes().UnloadScene("Login"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Going back lands on home, but the switch to UserInfo does not, so the case after it has
        // to return to home before a button can be placed there.
        if (!run.Loaded(ScreenName::WorldMap)) {
            run.SwitchFromCurrent(ScreenName::WorldMap, true);
            ASSERT_TRUE(run.Run("wait-scene WorldMap\nframes 2"));
        }
        PressBonusButton(run);
        // Asserted again here because a failure inside PressBonusButton does not stop this test.
        // If the mode had not been on, the final check would pass without proving anything.
        ASSERT_TRUE(FireBaseManager::IsLinkingAccount);
        c.leave();
        if (c.landed) {
            ASSERT_TRUE(run.Run(std::string("wait-scene ") + c.landed));
        }
        ASSERT_TRUE(run.Run("frames 2"));
        EXPECT_FALSE(run.Loaded(ScreenName::Login));
        EXPECT_FALSE(FireBaseManager::IsLinkingAccount);
    }
}

TEST(GuestLink, RefusedByTheServiceEndsTheOverlayShowsTheMessageAndStaysALink) {
    services::SignInSettings settings;
    // The same subject is registered on the server below, so the Google account this run presents
    // already belongs to another user.
    settings.subject = "taken-subject";
    settings.email = "taken@example.com";
    SignInApp run(signin::FreshFolder("link-refused"), settings);
    // Another device already signed in with that Google account.
    ASSERT_FALSE(run.ServerProviderSignUp("google", "taken-subject", "taken@example.com").empty());

    ASSERT_TRUE(run.Run(GUEST_TO_HOME));
    const std::string uid = FireBaseManager::user->uid;
    GameManager::IsFinishTutorial = true;
    PressBonusButton(run);
    // The second round shows that a refusal leaves nothing behind that blocks another try: the
    // button can be tapped again and the panel, the overlay and the linking mode behave the same.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(run.Run(R"(
            tap Login/PanelChoose/ButtonGoogle
            wait-visible Login/PanelError
            frames 1
            screenshot $OUT/login-error.png
        )"));
        const std::string shown = run.TextAt("Login/PanelError/Card/TextErrorMessage");
        EXPECT_FALSE(shown.empty());
        // This line would mean that the request failed on the way, so it must differ from the text
        // of a real refusal.
        EXPECT_NE(shown, "Could not reach the server. Please try again.") << "the service's own words";
        auto* overlay = LoadingAnimationController::Instance();
        ASSERT_TRUE(overlay);
        EXPECT_FALSE(overlay->wrapperPanelAnimation->ActiveSelf()) << "the overlay is gone";
        EXPECT_TRUE(FireBaseManager::IsLinkingAccount) << "a refused link does not end linking mode";
        EXPECT_TRUE(run.Loaded(ScreenName::Login));
        // Asks the auth service itself for its user, so a switch to the other account would show
        // here even if FireBaseManager::user still held the guest.
        EXPECT_EQ(FireBaseManager::auth->CurrentUser()->uid, uid) << "never a sign-in to the other account";
        EXPECT_TRUE(FireBaseManager::auth->CurrentUser()->isAnonymous);
        // Closing the panel matters for the next round too: its wait-visible must see a newly
        // opened panel, not this one.
        ASSERT_TRUE(run.Run("tap Login/PanelError/Card/ButtonClose"));
        EXPECT_FALSE(run.Visible("Login/PanelError"));
    }
    // Leaving the screen ends linking mode.
    ASSERT_TRUE(run.Run(R"(
        tap Login/PanelChoose/ButtonBack
        wait-scene WorldMap
        frames 2
    )"));
    EXPECT_FALSE(FireBaseManager::IsLinkingAccount);
    EXPECT_EQ(FireBaseManager::user->uid, uid);
}

}  // namespace

namespace {

// Covers the refusal that is shown inside the sign-up panel instead of on the error panel, and
// then a successful second try without leaving that panel.
TEST(GuestLink, ARefusedEmailLinkStaysALinkSoTheNextAddressLinksTheSameGuest) {
    SignInApp run(signin::FreshFolder("link-mail-refused"));
    // Another device already made an account with that address.
    ASSERT_FALSE(run.ServerSignUp("taken-mail@example.com", "other-pass", false).empty());

    ASSERT_TRUE(run.Run(GUEST_TO_HOME));
    const std::string uid = FireBaseManager::user->uid;
    ASSERT_TRUE(run.Flush());
    GameManager::IsFinishTutorial = true;
    PressBonusButton(run);
    ASSERT_TRUE(run.Run(R"(
        tap Login/PanelChoose/ButtonEmail
        wait-visible Login/PanelSignUp
        type Login/PanelSignUp/InputEmail taken-mail@example.com
        type Login/PanelSignUp/InputPassword guest-pass
        tap Login/PanelSignUp/ButtonCreate
    )"));
    // Waits for any text at all and compares it afterwards, so a different message fails at once
    // with its words shown instead of using up the frames.
    ASSERT_TRUE(run.StepUntil([&] { return !run.TextAt("Login/PanelSignUp/ErrorMessage").empty(); }));
    EXPECT_EQ(run.TextAt("Login/PanelSignUp/ErrorMessage"),
              "The email address is already in use by another account.");
    EXPECT_TRUE(FireBaseManager::IsLinkingAccount) << "a refused link does not end linking mode";
    ASSERT_TRUE(FireBaseManager::auth->CurrentUser());
    EXPECT_EQ(FireBaseManager::auth->CurrentUser()->uid, uid) << "no new account replaced the guest";
    EXPECT_TRUE(FireBaseManager::auth->CurrentUser()->isAnonymous);
    // The other account was made with verified set to false, which sends no mail, so the outbox is
    // empty unless the link attempt wrote to it.
    EXPECT_TRUE(run.Outbox().empty()) << "a link attempt mails nothing";

    // Only the address is replaced. The password typed before the refusal stays in its field, so
    // this press also shows that the refusal did not clear it.
    ASSERT_TRUE(run.Run(R"(
        clear Login/PanelSignUp/InputEmail
        type Login/PanelSignUp/InputEmail free-mail@example.com
        tap Login/PanelSignUp/ButtonCreate
        wait-scene WorldMap
    )"));
    ASSERT_TRUE(FireBaseManager::user);
    // Together with the address below, this shows that the guest itself gained the e-mail identity
    // and was not replaced by a new account.
    EXPECT_EQ(FireBaseManager::user->uid, uid) << "the second press links the same guest";
    EXPECT_FALSE(FireBaseManager::user->isAnonymous);
    EXPECT_EQ(FireBaseManager::user->email, "free-mail@example.com");
    EXPECT_FALSE(FireBaseManager::IsLinkingAccount);
}

}  // namespace
