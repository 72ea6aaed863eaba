/*
 * Checks the toast panel that is loaded with the overlays of a screen switch. Each test builds its
 * own engine, switches to a screen so that the toast exists, then steps frames of 0.1 s to move
 * the message's time on. The tests cover how long a message shows, how it is replaced or
 * dismissed, the message held in a GameManager flag, and that repeated switches leave one toast.
 */
#include "shell/NotificationController.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"

namespace {

using coretest::CoreEngine;

// Asks for the state in the hierarchy, so a panel under an inactive parent counts as hidden too.
bool PanelShown(NotificationController* toast) {
    return toast->panelWrapper->ActiveInHierarchy();
}

TEST(NotificationController, NoToastOnTheFirstScreen) {
    CoreEngine app;
    EXPECT_EQ(NotificationController::Instance(), nullptr) << "the first screen has no overlays";
}

TEST(NotificationController, AMessageShowsForItsTimeThenHides) {
    CoreEngine app;
    app.Switch(ScreenName::WorldMap, true);
    NotificationController* toast = NotificationController::Instance();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(PanelShown(toast)) << "hidden until a message shows";

    toast->ShowNotification("Not enough gold");
    EXPECT_TRUE(PanelShown(toast));
    EXPECT_EQ(toast->text->text, "Not enough gold");
    // With 2.5 s on display this is 25 frames: the panel is checked after 24 and again after 26,
    // which leaves one frame of tolerance on either side of the limit.
    const int frames = static_cast<int>(toast->displaySeconds / 0.1f);
    app.Step(frames - 1);
    EXPECT_TRUE(PanelShown(toast)) << "still up just before its time";
    app.Step(2);
    EXPECT_FALSE(PanelShown(toast)) << "gone after its time";
}

TEST(NotificationController, ASecondMessageReplacesTheFirstAndGetsItsOwnTime) {
    CoreEngine app;
    app.Switch(ScreenName::Shop, true);
    NotificationController* toast = NotificationController::Instance();
    ASSERT_NE(toast, nullptr);
    toast->ShowNotification("first");
    app.Step(20);  // 2 s of the first message's 2.5
    toast->ShowNotification("second");
    EXPECT_EQ(toast->text->text, "second");
    // The first message would have ended at 2.5 s. These 10 frames reach 3 s after it but only 1 s
    // after the second, so the panel stays up only if the second call started the time anew.
    app.Step(10);
    EXPECT_TRUE(PanelShown(toast)) << "the second message is not cut short by the first one's time";
    EXPECT_EQ(app.engine.Scenes().FindObjectsOfType<NotificationController>().size(), 1u)
        << "one panel is shown";
}

TEST(NotificationController, ATapOnThePanelDismissesIt) {
    CoreEngine app;
    app.Switch(ScreenName::KanjiList, true);
    NotificationController* toast = NotificationController::Instance();
    ASSERT_NE(toast, nullptr);
    toast->ShowNotification("Language changed");
    app.Step();
    EXPECT_EQ(app.engine.Tap(toast->panelWrapper), engine::TapResult::Delivered)
        << "the toast is above the screen and its other overlays";
    // Only a couple of frames have passed since the message appeared, far fewer than its display
    // time, so it must be the tap that hides the panel.
    app.Step();
    EXPECT_FALSE(PanelShown(toast));
}

TEST(NotificationController, AWaitingLinkSuccessMessageShowsWhenTheToastStarts) {
    CoreEngine app;
    // Set before the switch because the toast looks at the flag when it starts, and clears it
    // after showing the message.
    GameManager::IsHoldingLinkAccountSucceededNotification = true;
    app.Switch(ScreenName::WorldMap, true);
    NotificationController* toast = NotificationController::Instance();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(PanelShown(toast));
    EXPECT_EQ(toast->text->text, LanguageManager::GetText("share.linkaccountsuccess"));
    EXPECT_FALSE(GameManager::IsHoldingLinkAccountSucceededNotification) << "shown once";
}

TEST(NotificationController, OneToastSurvivesTenSwitches) {
    CoreEngine app;
    const ScreenName screens[] = {ScreenName::WorldMap,   ScreenName::KanjiList, ScreenName::Shop,
                                  ScreenName::Settings,   ScreenName::About,     ScreenName::KanjiBoardGame,
                                  ScreenName::Dictionary, ScreenName::UserInfo,  ScreenName::NewsManager,
                                  ScreenName::WorldMap};
    NotificationController* first = nullptr;
    for (int i = 0; i < 10; ++i) {
        // Even steps load the screen with the top and bottom bars and odd steps without, so the
        // toast has to come through both kinds of switch.
        app.Switch(screens[i], i % 2 == 0);
        // True for i = 2, 5 and 8. The first call to Instance in this test therefore comes after
        // the third switch, and the later ones must return that same object.
        if (i >= 2 && i % 3 == 2) {  // toasts shown on several screens
            NotificationController* toast = NotificationController::Instance();
            ASSERT_NE(toast, nullptr) << "switch " << i;
            if (first == nullptr)
                first = toast;
            EXPECT_EQ(toast, first) << "switch " << i << ": Instance keeps the first toast it returned";
            toast->ShowNotification("message " + std::to_string(i));
        }
    }
    const auto toasts = app.AllToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], first);
    EXPECT_EQ(NotificationController::Instance(), first);
}

}  // namespace
