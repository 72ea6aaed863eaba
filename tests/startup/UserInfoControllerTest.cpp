/*
 * Runs the account screen in a bare engine and checks its avatar grid, name field, confirm button
 * and account panels. AccountScreen stores a user and options in the static managers, loads the
 * scene, steps one frame and hands the controller to the test. The tests then change widgets or
 * call the controller and read the result from the scene's objects. Since the managers are shared
 * by the whole process, each AccountScreen resets FireBaseManager both when it is built and when
 * it goes.
 */
#include "screens/startup/UserInfoController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/ScreenTable.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/UI.h"
#include "screens/startup/StartupScenes.h"
#include "userdata/FireBaseManager.h"

namespace {

// The account screen on its own (no services): built from its scene, stepped once so it sets up.
struct AccountScreen {
    explicit AccountScreen(const std::string& avatarOption, const std::string& name = "Tester1",
                           const services::User* user = nullptr) {
        engine::Files::SetShareDir(MIRELO_SHARE_DIR);
        // The resets come first, so that nothing from an earlier test mixes with the user and
        // options stored next. Those in turn must be in place before the scene is loaded, because
        // the screen sets itself up from them.
        GameManager::Reset();
        FireBaseManager::ResetForTests();
        FireBaseManager::SetUser(user);
        FireBaseManager::SetOptionValue(Options::Avatar, avatarOption);
        FireBaseManager::SetOptionValue(Options::UserName, name);
        for (ScreenName screen : {ScreenName::FirstScreen, ScreenName::SplashScreen, ScreenName::UserInfo})
            RegisterScreen(app.Scenes(), screen);
        app.Scenes().LoadScene(ScreenManager::BuildIndexOf(ScreenName::UserInfo));
        app.Step(1.0f / 30);
        // Looked up after the step and null if the scene has no such controller, which is why the
        // tests assert on it before use.
        screen = app.Scenes().FindObjectOfType<UserInfoController>();
    }
    // The body runs before the members are destroyed, so the manager is reset while the engine and
    // its scene still exist.
    ~AccountScreen() { FireBaseManager::ResetForTests(); }

    // Opacity of the button at a position counted from 0. A position outside the grid throws from
    // at() instead of reading past the vector.
    float Alpha(int position) const {
        return screen->AvatarButtons.at(static_cast<std::size_t>(position))
            ->GetComponent<engine::Image>()
            ->color.a;
    }

    engine::Engine app;
    // Points into the scene held by `app` and must not be used after it.
    UserInfoController* screen = nullptr;
};

// The pictures in the folder and the buttons are counted apart: the grid follows MaxAvatarSprites,
// not the number of files.
TEST(UserInfoController, TheGridOffersEveryPictureButTheLast) {
    AccountScreen account("3");
    ASSERT_NE(account.screen, nullptr);
    ASSERT_EQ(account.screen->AvatarSprites.size(), 55u) << "the shipped folder holds 55 avatars";
    EXPECT_EQ(account.screen->AvatarButtons.size(), static_cast<std::size_t>(GameManager::MaxAvatarSprites));
}

// selectedAvatar counts from 1 and the buttons from 0. Option "54" selects avatar 54 at position
// 53, while "0" or "abc" ends at position 45, avatar 46.
TEST(UserInfoController, TheStoredAvatarIsHighlightedAndAnOddOneFallsBackTo46) {
    struct Case {
        const char* option;
        int position;
    } cases[] = {{"1", 0}, {"54", 53}, {"0", 45}, {"55", 45}, {"77", 45}, {"abc", 45}};
    for (const Case& c : cases) {
        // A fresh screen for each row, since the stored avatar is picked up during setup.
        AccountScreen account(c.option);
        ASSERT_NE(account.screen, nullptr);
        EXPECT_EQ(account.screen->selectedAvatar, c.position + 1) << "Avatar \"" << c.option << "\"";
        EXPECT_EQ(account.Alpha(c.position), 1.0f) << "Avatar \"" << c.option << "\" is highlighted";
        // Compares with a button that is not selected: position 1 when 0 is the chosen one,
        // otherwise position 0.
        EXPECT_LT(account.Alpha(c.position == 0 ? 1 : 0), 1.0f) << "the others keep the template's tint";
    }
}

// The button starts disabled even for a good stored name and follows the check once the text
// changes: "Tester3" enables it, and the blank in "Tester 3" disables it again and brings up a
// message.
TEST(UserInfoController, ConfirmWaitsForANameThatPassedTheCheckOnce) {
    AccountScreen account("5");
    ASSERT_NE(account.screen, nullptr);
    EXPECT_EQ(account.screen->inputName->GetText(), "Tester1");
    EXPECT_FALSE(account.screen->buttonConfirm->interactable)
        << "a valid stored name has not been checked yet";
    account.screen->inputName->SetText("Tester3");
    account.app.Step(1.0f / 30);
    EXPECT_TRUE(account.screen->buttonConfirm->interactable);
    account.screen->inputName->SetText("Tester 3");
    account.app.Step(1.0f / 30);
    EXPECT_FALSE(account.screen->buttonConfirm->interactable);
    EXPECT_FALSE(account.screen->validationText->text.empty());
    // No frame is stepped after this call, so the selection and both tints must change within it.
    // Position 4 belongs to the stored avatar 5, which falls back to the template's opacity.
    account.screen->ChoseAvatar(0);
    EXPECT_EQ(account.screen->selectedAvatar, 1) << "the first button is avatar 1";
    EXPECT_EQ(account.Alpha(0), 1.0f);
    EXPECT_FLOAT_EQ(account.Alpha(4), 0.25f);
}

TEST(UserInfoController, AnEmptyNameProposesTheDefaultName) {
    AccountScreen account("5", "");
    ASSERT_NE(account.screen, nullptr);
    EXPECT_EQ(account.screen->inputName->GetText(), GameManager::DefaultName());
}

// A linked provider takes precedence over the e-mail icon: an account with both password and
// Facebook shows Facebook alone.
TEST(UserInfoController, TheAccountPanelsShowHowTheUserSignsIn) {
    struct Case {
        const char* what;
        bool anonymous;
        std::vector<std::string> providers;
        // Object names from the scene, compared with each icon's Name().
        std::vector<std::string> shownIcons;
    } cases[] = {
        {"a guest", true, {}, {}},
        {"an e-mail account", false, {"password"}, {"ImageEmail"}},
        {"a Google account", false, {"google.com"}, {"ImageGoogle"}},
        {"e-mail with Facebook linked", false, {"password", "facebook.com"}, {"ImageFacebook"}},
    };
    for (const Case& c : cases) {
        // Declared before the screen and so destroyed after it; the manager is given a pointer to
        // this object.
        services::User user;
        user.uid = "uid1";
        user.isAnonymous = c.anonymous;
        user.email = c.anonymous ? "" : "tester@example.com";
        for (const auto& p : c.providers)
            user.providers.push_back({p});
        AccountScreen account("5", "Tester1", &user);
        UserInfoController* screen = account.screen;
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->panelLinkAccount->ActiveSelf(), c.anonymous) << c.what;
        EXPECT_EQ(screen->panelLinkedType->ActiveSelf(), !c.anonymous) << c.what;
        EXPECT_EQ(screen->panelLogout->ActiveSelf(), !c.anonymous)
            << c.what << ": a guest could never get back into its record";
        // The linked-type panel is hidden for a guest, so its address and icons are not looked at.
        if (c.anonymous)
            continue;
        EXPECT_EQ(screen->textEmail->text, "tester@example.com") << c.what;
        for (engine::Object* icon :
             {screen->imageGoogle, screen->imageApple, screen->imageFacebook, screen->imageEmail}) {
            const bool expected =
                std::find(c.shownIcons.begin(), c.shownIcons.end(), icon->Name()) != c.shownIcons.end();
            EXPECT_EQ(icon->ActiveSelf(), expected) << c.what << ": " << icon->Name();
        }
    }
}

}  // namespace
