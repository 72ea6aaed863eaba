// The link-account bonus button: whom it is offered to, and that for an account which is no guest it
// records the link date (which the server answers with the bonus).

#include <gtest/gtest.h>

#include "engine/UI.h"
#include "shell/LinkAccountBonusButton.h"
#include "tests/signin/SignInHarness.h"

namespace {

using signin::SignInApp;

// Builds the button by hand under a given parent and lets it decide on the next frame, from static
// state in GameManager and FireBaseManager, whether to stay active. The first test sets that state
// directly on a bare engine without a server. The second signs a real account in through the app
// and follows the link date to the server's database.
engine::Object* AddBonusButton(engine::Object* parent) {
    engine::Object* object = parent->CreateChild("ButtonLinkBonus");
    object->AddComponent<engine::Image>();
    object->AddComponent<engine::Button>();
    object->AddComponent<LinkAccountBonusButton>();
    return object;
}

TEST(LinkAccountBonusButton, IsOfferedOnlyToAGuestWhoFinishedTheTutorialAndHasNoLinkYet) {
    const struct {
        const char* name;
        bool finishedTutorial;
        bool linked;
        bool shown;
    } cases[] = {
        {"tutorial not finished", false, false, false},
        {"tutorial finished", true, false, true},
        {"link already recorded", true, true, false},
    };
    for (const auto& c : cases) {
        // The state is static and outlives a round of the loop, so it is reset before the guest
        // and the two flags are set. The engine comes after that, so the button's first frame
        // already sees the state of this case.
        GameManager::Reset();
        FireBaseManager::ResetForTests();
        services::User guest;
        guest.uid = "guest";
        guest.isAnonymous = true;
        FireBaseManager::user = guest;
        GameManager::IsFinishTutorial = c.finishedTutorial;
        GameManager::IsLinkAccountSucceeded = c.linked;
        engine::Engine engine;
        engine::Object* button = AddBonusButton(engine.Scenes().CreateScene("Home")->CreateRoot("Home"));
        engine.Step(1.0f / 30);
        EXPECT_EQ(button->ActiveSelf(), c.shown) << c.name;
    }
    // Leaves no guest or flags behind for later tests in the same process.
    FireBaseManager::ResetForTests();
    GameManager::Reset();
}

TEST(LinkAccountBonusButton, ForAnAccountThatIsNoGuestHidesAndRecordsTheLinkDate) {
    SignInApp run(signin::FreshFolder("bonus"));
    const std::string uid = run.ServerSignUp("bonus@example.com", "bonus-pass", true);
    ASSERT_TRUE(run.Run(signin::TO_LOGIN));
    ASSERT_TRUE(run.Run(R"(
        tap Login/PanelChoose/ButtonEmail
        wait-visible Login/PanelSignIn
        type Login/PanelSignIn/InputEmail bonus@example.com
        type Login/PanelSignIn/InputPassword bonus-pass
        tap Login/PanelSignIn/ButtonLogin
        wait-scene SplashScreen
        frames 2
    )"));
    // With the tutorial finished, an unfinished one cannot be the reason the button hides below.
    GameManager::IsFinishTutorial = true;
    engine::Object* button = AddBonusButton(run.app->Scenes().GetSceneByName("SplashScreen")->GetRoot(0));
    ASSERT_TRUE(run.Run("frames 1"));
    EXPECT_FALSE(button->ActiveSelf());
    // The button hides within a frame, but recording the date needs the server, which answers in
    // real time; hence the wait before the value is read.
    ASSERT_TRUE(run.StepUntil([] { return GameManager::IsLinkAccountSucceeded; }));
    // ServerValue gives null when the path is absent, so the type is checked before the text.
    const services::Json pl = run.ServerValue("data/" + uid + "/pl");
    EXPECT_TRUE(pl.is_string() && !pl.get<std::string>().empty()) << pl.dump();
}

}  // namespace
