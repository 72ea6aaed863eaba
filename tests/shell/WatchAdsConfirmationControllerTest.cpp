/*
 * Checks how a request to watch an ad is asked, answered and replaced. A test asks through the
 * controller's static function with a requester and two callbacks; a finished video runs the grant
 * callback of the pending request, and the close button runs the other. The fixture switches to a
 * screen that holds the dialog and keeps a pointer to it, which has to be fetched again after a
 * switch. The strings the callbacks push into one list show who heard what, and in which order.
 */
#include "shell/WatchAdsConfirmationController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/UI.h"

namespace {

using shelltest::ShellApp;

class WatchAdsDialog : public ::testing::Test {
protected:
    WatchAdsDialog() {
        app.Switch(ScreenName::WorldMap);
        dialog = app.One<WatchAdsConfirmationController>();
    }
    // Asks on behalf of a requester and records what it hears.
    void Ask(engine::Component* requester, const std::string& message, std::vector<std::string>& heard) {
        // The message is copied into the callbacks because they run after this function has
        // returned, while the list is held by reference and must outlive the request.
        ASSERT_TRUE(WatchAdsConfirmationController::Ask(
            requester, message, [&heard, message] { heard.push_back(message + " granted"); },
            [&heard, message] { heard.push_back(message + " closed"); }));
    }
    void Close() {
        app.Step();
        ASSERT_EQ(app.engine.Tap(dialog->panelConfirmation->Find("Buttons/ButtonClose")),
                  engine::TapResult::Delivered);
        app.Step();
    }

    ShellApp app;
    WatchAdsConfirmationController* dialog = nullptr;
};

TEST_F(WatchAdsDialog, ClosingTellsTheRequesterAndRaisesNothing) {
    ASSERT_NE(dialog, nullptr);
    int finished = 0;
    engine::Subscription raw = GameManager::OnFinishWatchAds().Subscribe([&] { ++finished; });
    std::vector<std::string> heard;
    Ask(app.Requester(), "unlock 日", heard);
    EXPECT_TRUE(dialog->panelBlock->ActiveSelf());
    EXPECT_EQ(dialog->textMessage->text, "unlock 日");
    Close();
    EXPECT_EQ(heard, std::vector<std::string>{"unlock 日 closed"});
    EXPECT_EQ(finished, 0) << "closing is not a finished video";
    EXPECT_FALSE(dialog->panelConfirmation->ActiveSelf());
    EXPECT_FALSE(dialog->panelBlock->ActiveSelf());
}

TEST_F(WatchAdsDialog, AFinishedVideoGrantsTheShownRequestOnce) {
    std::vector<std::string> heard;
    Ask(app.Requester(), "a", heard);
    GameManager::FinishWatchAds();
    GameManager::FinishWatchAds();
    EXPECT_EQ(heard, std::vector<std::string>{"a granted"});
    EXPECT_FALSE(dialog->panelConfirmation->ActiveSelf()) << "the served dialog closes";
}

TEST_F(WatchAdsDialog, ARequesterHasAtMostOneRequestPending) {
    // One requester for both calls, since a second call of Requester would stand for somebody
    // else. Its older request goes without a closed message.
    engine::Component* requester = app.Requester();
    std::vector<std::string> heard;
    Ask(requester, "a", heard);
    Ask(requester, "b", heard);
    EXPECT_EQ(WatchAdsConfirmationController::PendingRequestCount(), 1u);
    GameManager::FinishWatchAds();
    EXPECT_EQ(heard, std::vector<std::string>{"b granted"}) << "one grant, for the newer request";
}

TEST_F(WatchAdsDialog, ARequestReplacedByAnotherRequesterIsClosed) {
    std::vector<std::string> heard;
    Ask(app.Requester(), "a", heard);
    Ask(app.Requester(), "b", heard);
    GameManager::FinishWatchAds();
    EXPECT_EQ(heard, (std::vector<std::string>{"a closed", "b granted"}));
}

TEST_F(WatchAdsDialog, ASwitchDropsTheOldScreensRequest) {
    std::vector<std::string> heard;
    Ask(nullptr, "a", heard);
    app.Switch(ScreenName::KanjiList);
    // The old request hears nothing, not even that it was closed.
    EXPECT_EQ(WatchAdsConfirmationController::PendingRequestCount(), 0u);
    // One subscriber means the old screen's dialog let go of the event.
    EXPECT_EQ(GameManager::OnShowWatchAdsConfirmation().Count(), 1u);
    dialog = app.One<WatchAdsConfirmationController>();
    Ask(nullptr, "b", heard);
    Close();
    EXPECT_EQ(heard, std::vector<std::string>{"b closed"});
}

}  // namespace
