// The rewarded-video buttons of both ad networks on a screen of the app (the kanji list) and in the
// watch-ads dialog, with the stand-in networks scripted: the day's cap, which copy credits a view,
// skipped and failed views, and what a view inside the dialog raises.

#include <gtest/gtest.h>

#include <string>

#include "KanjiListHarness.h"
#include "shell/RewardAdsManager.h"
#include "shell/RewardedButtons.h"
#include "shell/RewardedVideoButton.h"
#include "shell/WatchAdsConfirmationController.h"

namespace kanjilisttest {
namespace {

using services::ads::RewardedAd;
using services::ads::SecondAdNetwork;

// Needs an open screen in scene slot 0. Buttons created under this object are the ones the tests
// tap as "KanjiList/" plus their name.
engine::Object* Root(KanjiListApp& app) {
    return app.app->Scenes().GetSceneAt(0)->GetRoot(0);
}

bool Enabled(engine::Object* button) {
    return button->GetComponent<engine::Button>()->interactable;
}

// The steps are chained, so the first one that fails ends the view and gives false. Six seconds
// finish the video; after one second the close counts as skipping it.
bool Watch(KanjiListApp& app, const std::string& button, bool toTheEnd) {
    return app.Run("tap " + button) && app.Run(toTheEnd ? "seconds 6" : "seconds 1") &&
           app.Run("tap AdVideo/ButtonClose") && app.Run("frames 2");
}

TEST(RewardedVideo, AtTheCapBothButtonsAreDisabledWithTheCapMarkAndNothingLoads) {
    KanjiListApp app;
    app.Open();
    // The cap is set before the buttons are created, so they meet it from their first frame.
    GameManager::ViewedVideosToday = GameManager::MaxVideoViewsADay;
    engine::Object* a = CreateRewardAdsButton(Root(app), "AdsA", AdButtonMode::Free);
    engine::Object* b = CreateRewardedVideoButton(Root(app), "AdsB", AdButtonMode::Free);
    // Four seconds go past the second network's three-second poll, so a button that still took an
    // offer at the cap would have done so by now.
    ASSERT_TRUE(app.Run("seconds 4"));
    for (engine::Object* button : {a, b}) {
        EXPECT_FALSE(Enabled(button)) << button->Name();
        EXPECT_TRUE(button->Find("PanelVideoMax")->ActiveSelf()) << button->Name();
        EXPECT_FALSE(button->Find("PanelVideoIcon")->ActiveSelf()) << button->Name();
    }
    EXPECT_EQ(RewardedAd::Script().loadRequests, 0) << "no ad is asked for at the cap";
}

TEST(RewardedVideo, OnlyThePressedCopyCreditsAFinishedView) {
    // A new app for each network starts the view counts from zero; otherwise the second pass could
    // not expect exactly 1.
    for (const char* network : {"A", "B"}) {
        SCOPED_TRACE(network);
        KanjiListApp app;
        app.Open();
        const bool first = std::string(network) == "A";
        // Both factories share one signature, so a single body tests either network.
        const auto make = first ? &CreateRewardAdsButton : &CreateRewardedVideoButton;
        engine::Object* one = make(Root(app), "AdsOne", AdButtonMode::Free);
        engine::Object* two = make(Root(app), "AdsTwo", AdButtonMode::Free);
        // Moved away from the first copy so that the tap reaches this one.
        two->rect.anchoredPosition = {0, -200};
        // The second network's poll offers its ad after 3 s; the first network's loads at once.
        ASSERT_TRUE(app.Run("seconds 4"));
        ASSERT_TRUE(Enabled(one) && Enabled(two));
        EXPECT_TRUE(one->Find("PanelVideoIcon")->ActiveSelf());
        ASSERT_TRUE(Watch(app, "KanjiList/AdsTwo", true));
        if (!first) {
            ASSERT_TRUE(app.Run("screenshot $OUT/21-ad-network-b-done.png"));
        }
        ASSERT_TRUE(app.StepUntil([] { return GameManager::ViewedVideosToday == 1; }));
        ASSERT_TRUE(app.Flush());
        // After the first credit has arrived, a few more frames run before the exact check. A
        // second credit from the copy that was not pressed would show up as 2.
        ASSERT_TRUE(app.Run("frames 5"));
        EXPECT_EQ(GameManager::ViewedVideosToday, 1) << "one view, counted by the pressed copy only";
        EXPECT_EQ(GameManager::ViewedVideos, 1);
    }
}

TEST(RewardedVideo, ASkippedViewShowsItsToastAndCountsNothing) {
    KanjiListApp app;
    app.Open();
    CreateRewardedVideoButton(Root(app), "AdsB", AdButtonMode::Free)->rect.anchoredPosition = {0, 200};
    engine::Object* a = CreateRewardAdsButton(Root(app), "AdsA", AdButtonMode::Free);
    a->rect.anchoredPosition = {0, -200};
    ASSERT_TRUE(app.Run("seconds 4"));
    ASSERT_TRUE(app.Run("tap KanjiList/AdsA"));
    // The video is closed after a few frames, long before its end, so this view counts as skipped.
    ASSERT_TRUE(app.Run("frames 2"));
    ASSERT_TRUE(app.Run("screenshot $OUT/22-ad-network-a.png"));
    ASSERT_TRUE(app.Run("tap AdVideo/ButtonClose"));
    ASSERT_TRUE(app.Run("frames 3"));
    EXPECT_EQ(GameManager::ViewedVideosToday, 0) << "a skipped view of the first network earns nothing";
    // The ad was used up by the skipped view, so the button has to become usable again by a new
    // load, without the screen being reopened.
    ASSERT_TRUE(app.StepUntil([&] { return Enabled(a); })) << "a new ad is loaded after the close";
    ASSERT_TRUE(Watch(app, "KanjiList/AdsB", false));
    EXPECT_EQ(app.Toast(), "Do not reward the user for skipping the ad.");
    EXPECT_EQ(GameManager::ViewedVideosToday, 0);
}

TEST(RewardedVideo, AFailedLoadOrShowIsReportedAndGrantsNothing) {
    KanjiListApp app;
    app.Open();
    // Has to be set before the button is created: this network loads at once, so the toast comes
    // without any tap.
    RewardedAd::Script().failLoad = true;
    CreateRewardAdsButton(Root(app), "AdsA", AdButtonMode::Free);
    ASSERT_TRUE(app.Run("frames 3"));
    EXPECT_EQ(app.Toast(), "Failed to load video");
    SecondAdNetwork::Script().failShow = true;
    engine::Object* b = CreateRewardedVideoButton(Root(app), "AdsB", AdButtonMode::Free);
    ASSERT_TRUE(app.Run("seconds 4"));
    // The second network fails at showing and not at loading, so its button is enabled first and
    // the error comes only after the tap.
    ASSERT_TRUE(Enabled(b));
    ASSERT_TRUE(app.Run("tap KanjiList/AdsB"));
    ASSERT_TRUE(app.Run("frames 3"));
    EXPECT_EQ(app.Toast(), "The ad did not finish due to an error.");
    EXPECT_EQ(GameManager::ViewedVideosToday, 0);
}

TEST(RewardedVideo, InTheDialogAFinishedViewRaisesTheGrantOnceAndAClosedDialogSaysClosed) {
    KanjiListApp app;
    app.Open();
    // `grants` counts the app-wide event, `granted` and `closed` the two callbacks handed to the
    // request. Keeping them apart shows that one finished view reaches both the event and its own
    // request, once each.
    int grants = 0, granted = 0, closed = 0;
    auto subscription = GameManager::OnFinishWatchAds().Subscribe([&] { ++grants; });
    auto* asker = Root(app)->AddComponent<Host>();
    ASSERT_TRUE(WatchAdsConfirmationController::Ask(
        asker, "first", [&] { ++granted; }, [&] { ++closed; }));
    ASSERT_TRUE(app.Run("frames 3"));
    EXPECT_FALSE(app.Visible("WatchAdsConfirmation/PanelConfirmation/RewardedVideo/ButtonRewardAds"));
    EXPECT_EQ(RewardedAd::Script().loadRequests, 0) << "the hidden copy loads nothing";
    EXPECT_TRUE(app.Toast().empty()) << "and reports no failed load";
    // Closing comes first, so the second request shows that the dialog can be used again and that
    // the dropped one is not answered by a later view: `granted` would be 2.
    ASSERT_TRUE(app.Run("tap WatchAdsConfirmation/PanelConfirmation/Buttons/ButtonClose"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(WatchAdsConfirmationController::PendingRequestCount(), 0u) << "a closed request is dropped";

    ASSERT_TRUE(WatchAdsConfirmationController::Ask(
        asker, "second", [&] { ++granted; }, [&] { ++closed; }));
    ASSERT_TRUE(app.Run("frames 2"));
    ASSERT_TRUE(Watch(app, "WatchAdsConfirmation/PanelConfirmation/RewardedVideo/ButtonRewardedVideo", true));
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(granted, 1);
    // Differs from the buttons placed on a screen, where a finished view raises the day's count to
    // 1. In the dialog the outcome is handed on through the event and the callback.
    EXPECT_EQ(GameManager::ViewedVideosToday, 0) << "the dialog's button counts nothing itself";
    EXPECT_FALSE(app.Visible("WatchAdsConfirmation/PanelConfirmation"));
}

TEST(RewardedVideo, WithNoAdReadyTheDialogOffersNoButtonForTheScreensLife) {
    KanjiListApp app;
    // Must be set before the screen opens, as the dialog decides on its button from what is ready
    // early on.
    SecondAdNetwork::Script().ready = false;
    app.Open();
    // A request with no asker and with empty callbacks is accepted too, and still shows the
    // dialog.
    ASSERT_TRUE(WatchAdsConfirmationController::Ask(nullptr, "no ad", {}, {}));
    ASSERT_TRUE(app.Run("frames 3"));
    EXPECT_FALSE(app.Visible("WatchAdsConfirmation/PanelConfirmation/RewardedVideo/ButtonRewardedVideo"));
    SecondAdNetwork::Script().ready = true;
    // Four seconds would be enough for the three-second poll to notice the ad that is now ready,
    // so a button still hidden shows that the earlier decision holds.
    ASSERT_TRUE(app.Run("seconds 4"));
    EXPECT_FALSE(app.Visible("WatchAdsConfirmation/PanelConfirmation/RewardedVideo/ButtonRewardedVideo"));
}

}  // namespace
}  // namespace kanjilisttest
