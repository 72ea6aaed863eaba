// The kanji detail popup on the real content and the embedded server: what it shows, and every
// road of its unlock (free slot, price dialog, watched video, daily cap, no connection, tutorial)
// and of its reset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KanjiListHarness.h"
#include "content/KanjiInstant.h"
#include "core/ColorManager.h"
#include "localization/LanguageManager.h"
#include "screens/kanjilist/KanjiText.h"
#include "screens/kanjilist/PopupKanjiDetailController.h"
#include "shell/ConfirmationController.h"
#include "shell/WatchAdsConfirmationController.h"

namespace kanjilisttest {
namespace {

// Opens the detail popup of one kanji from its radical group, then drives its unlock, reset and
// word rows through taps, typed answers and frame steps against the embedded server. Slots, gold
// and the video count are static state in GameManager, and the helpers bring them to the point
// that decides how an unlock is paid for. Two signs of an unlock are watched separately: the entry
// in the user data and the alpha of the kanji's list button. Work that ends at the server is
// awaited with StepUntil, because the popup goes on before the answer arrives.
constexpr const char* KUNI = "国";

// The group of 国 (radical 囗) opened and 国's detail shown.
PopupKanjiDetailController* OpenKuni(KanjiListApp& app) {
    // The order matters: the list must be open before it is sorted by radical, and sorted before a
    // group value can be chosen.
    app.Open();
    app.List()->FilterOverviewKanji(KanjiInstant::RadicalType);
    // This is the enclosure 囗, not the mouth 口. They are different characters, and swapping them
    // would ask for another group.
    app.List()->ClearAndInitKanjiButtons("囗");
    app.driver->StepFrames(2);
    engine::Object* content = app.List()->scrollViewContentKanji;
    for (int i = 0; i < content->ChildCount(); ++i) {
        engine::Object* b = content->GetChild(i);
        if (engine::Object* label = b->Find("Kanji"))
            if (label->GetComponent<engine::Text>()->text == KUNI) {
                // The button goes to the list's own handler, as the detail popup works on the
                // button it was opened from. The first match is enough.
                app.List()->ShowCardDetail(b->GetComponent<engine::Button>());
                break;
            }
    }
    app.driver->StepFrames(3);
    // The controller is looked up whether or not a card matched, so callers judge by what is
    // visible and not by the pointer alone.
    return app.Find<PopupKanjiDetailController>();
}

// Reads the user data, which can change before the list button does. Tests that need the whole
// unlock check ButtonAlpha as well.
bool KuniUnlocked() {
    return DataBaseManager::UserData_KanjiList.contains(KUNI);
}

// The image belongs to the list button behind the popup, so it can still be read after the popup
// has hidden.
float ButtonAlpha(PopupKanjiDetailController* d) {
    return d->kanjiButton->GetObject()->GetComponent<engine::Image>()->color.a;
}

// Fills the free slots with the first kanji of the table other than 国.
void FillSlots(KanjiListApp& app) {
    // The size test in the loop stops the collecting. With three slots, for instance, the first
    // three kanji other than 国 are taken and later ones are passed over.
    std::vector<std::string> kanji;
    for (const auto& k : DataBaseManager::KanjiList)
        if (k->Kanji() != KUNI && static_cast<int>(kanji.size()) < GameManager::AllSlots)
            kanji.push_back(k->Kanji());
    app.Unlock(kanji);
    // A fatal failure in a helper ends only the helper. The calling test carries on, with the
    // failure recorded.
    ASSERT_EQ(FireBaseManager::FreeSlots(), 0);
}

// Five gold the way the server pays them: one counted video.
void EarnFiveGold(KanjiListApp& app) {
    FireBaseManager::UpdateVideoViewed();
    // The wait ends on an exact balance, so this suits a player who starts with no gold.
    ASSERT_TRUE(app.StepUntil([] { return GameManager::GoldValue() == GameManager::KANJI_PRICE; }));
}

TEST(KanjiDetailPopup, ScreenshotsOfKuniLockedAndUnlockedInBothLanguages) {
    for (Languages language : {Languages::English, Languages::Vietnamese}) {
        const std::string tag = language == Languages::English ? "en" : "vi";
        KanjiListApp app(language);
        app.out = Artifacts(tag);
        auto* d = OpenKuni(app);
        ASSERT_NE(d, nullptr);
        // Word rows are added one per frame, so these frames let the popup fill before the picture
        // is taken.
        ASSERT_TRUE(app.Run("frames 20"));
        EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiDetail/Card/Actions/ButtonUnlock"));
        EXPECT_FALSE(app.Visible("KanjiList/PopupKanjiDetail/Card/Actions/ButtonReset"));
        EXPECT_EQ(d->stroke->text, "8");
        EXPECT_EQ(d->grade->text, "N5");
        ASSERT_TRUE(app.Run("screenshot $OUT/10-detail-kuni-locked.png"));
        // Called directly, this goes past the stroke question that the button asks. A slot is
        // still free, so no dialog comes in between.
        d->UnlockSelectedKanji();
        ASSERT_TRUE(app.StepUntil([&] { return !app.Visible("KanjiList/PopupKanjiDetail"); }));
        ASSERT_TRUE(KuniUnlocked());
        // The screen is opened anew, so the controller is fetched again and the earlier pointer is
        // not reused.
        d = OpenKuni(app);
        ASSERT_TRUE(app.Run("frames 20"));
        EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiDetail/Card/Actions/ButtonReset"));
        ASSERT_TRUE(app.Run("screenshot $OUT/11-detail-kuni-unlocked.png"));
    }
}

TEST(KanjiDetailPopup, WordRowsComeOnePerFrameAndTheSameKanjiKeepsThem) {
    KanjiListApp app;
    auto* d = OpenKuni(app);
    // OpenKuni has already stepped three frames since the detail was shown, so this may be more
    // than the first row.
    const int built = d->BuiltRows();
    EXPECT_GE(built, 1) << "the first row comes at once";
    EXPECT_LT(built, static_cast<int>(d->kanjiInstant->GetPairWordList().size())) << "the rest one per frame";
    ASSERT_TRUE(app.Run("frames 2"));
    // One row per frame gives two more after two frames, which needs at least two rows still
    // waiting. From 4 built rows, say, the count must reach 6.
    EXPECT_EQ(d->BuiltRows(), built + 2);
    d->ClosePopup();
    ASSERT_TRUE(app.Run("frames 5"));
    // Counted after five hidden frames, so a row that came in around the closing is already
    // included.
    const int kept = d->BuiltRows();
    d->GetComponent<PopupController>()->ShowPopup(d->kanjiButton);
    ASSERT_TRUE(app.Run("frames 5"));
    EXPECT_EQ(d->BuiltRows(), kept) << "hidden, the rows stop; the same kanji again builds nothing new";
}

// A value picks both the state prepared before the detail opens and the ending that is expected,
// so a new road needs a branch in each place.
enum class Road { FreeSlot, Price, DailyCap, WatchedAd, NoConnection, TutorialGrant };

TEST(KanjiDetailPopup, EveryUnlockRoadEndsAsItsOutcomeSays) {
    struct Case {
        Road road;
        const char* name;
    } cases[] = {{Road::FreeSlot, "free slot"},   {Road::Price, "price"},
                 {Road::DailyCap, "daily cap"},   {Road::WatchedAd, "watched ad"},
                 {Road::NoConnection, "offline"}, {Road::TutorialGrant, "tutorial"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each road gets a new app, and the static counters below are set only once it has been
        // built.
        KanjiListApp app;
        // A free slot would settle the unlock by itself, so the other roads can be reached only
        // with the slots full.
        if (c.road != Road::FreeSlot)
            FillSlots(app);
        // The offline case is given gold too. The price could be paid, so the missing price dialog
        // is down to the lost connection.
        if (c.road == Road::Price || c.road == Road::NoConnection)
            EarnFiveGold(app);
        if (c.road == Road::DailyCap)
            GameManager::ViewedVideosToday = GameManager::MaxVideoViewsADay;
        // One view short of the cap still allows a video. With a cap of 10, 9 offers the dialog
        // while 10, set above, is refused.
        if (c.road == Road::WatchedAd)
            GameManager::ViewedVideosToday = GameManager::MaxVideoViewsADay - 1;
        if (c.road == Road::TutorialGrant)
            GameManager::IsFinishTutorial = false;
        auto* d = OpenKuni(app);
        ASSERT_NE(d, nullptr);
        // Both values are read before the unlock starts, since the outcomes are stated as changes
        // from them.
        const int slots = GameManager::AllSlots;
        const int gold = GameManager::GoldValue();
        // Stopped only now, because opening the screen and earning the gold above still use the
        // server.
        if (c.road == Road::NoConnection)
            app.backend->EmbeddedServer()->Stop();
        // The unlock control asks the stroke question first; the right answer goes on.
        ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiDetail/Card/Actions/ButtonUnlock"));
        // The confirm button stays hidden until the answer is typed; 国 has 8 strokes.
        EXPECT_FALSE(app.Visible("KanjiList/PopupKanjiUnlock/Card/ButtonConfirmUnlock"));
        ASSERT_TRUE(app.Run("type KanjiList/PopupKanjiUnlock/Card/InputAnswer 8"));
        ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiUnlock/Card/ButtonConfirmUnlock"));
        ASSERT_TRUE(app.Run("frames 2"));
        // The kanji shows as held at once; its button turns when the cloud holds it.
        // The toast is read as the unlock completes: it may be gone after the later waits.
        std::string doneToast;
        // Both a condition and a recorder: in the step where the data and the button agree, it
        // copies the toast and ends the wait. Until then doneToast stays empty.
        const auto unlockDone = [&] {
            if (!(KuniUnlocked() && ButtonAlpha(d) == ColorManager::CellButtonUnlock.a))
                return false;
            doneToast = app.Toast();
            return true;
        };

        switch (c.road) {
            case Road::FreeSlot:
                ASSERT_TRUE(app.StepUntil(unlockDone));
                EXPECT_EQ(GameManager::GoldValue(), gold);
                break;
            case Road::Price:
            case Road::TutorialGrant: {
                ASSERT_TRUE(app.StepUntil([&] { return app.Visible("Confirmation/PanelConfirmation"); }));
                EXPECT_TRUE(app.Visible("Confirmation/PanelConfirmation/PanelPrice"));
                ASSERT_TRUE(app.Run("expect Confirmation/PanelConfirmation/PanelPrice/TextPrice 5"));
                ASSERT_TRUE(app.Run("tap Confirmation/PanelConfirmation/Buttons/ButtonConfirm"));
                ASSERT_TRUE(app.StepUntil(unlockDone));
                // Pending writes are let through before the gold and the slots are compared.
                ASSERT_TRUE(app.Flush());
                if (c.road == Road::Price) {
                    EXPECT_EQ(GameManager::GoldValue(), gold - GameManager::KANJI_PRICE);
                    // A paid unlock also brings a slot. From 5 gold and 3 slots, for example, the
                    // player ends with 0 gold and 4 slots.
                    ASSERT_TRUE(app.StepUntil([&] { return GameManager::AllSlots == slots + 1; }));
                } else {
                    EXPECT_EQ(GameManager::GoldValue(), 0) << "no gold is made up, none is taken";
                    EXPECT_EQ(GameManager::AllSlots, slots);
                }
                break;
            }
            case Road::DailyCap:
                EXPECT_FALSE(app.Visible("WatchAdsConfirmation/PanelConfirmation"));
                // Only the number of the cap is looked for, so the wording around it may differ by
                // language.
                EXPECT_NE(app.Toast().find(std::to_string(GameManager::MaxVideoViewsADay)), std::string::npos)
                    << app.Toast();
                break;
            case Road::WatchedAd: {
                ASSERT_TRUE(
                    app.StepUntil([&] { return app.Visible("WatchAdsConfirmation/PanelConfirmation"); }));
                EXPECT_FALSE(
                    app.Visible("WatchAdsConfirmation/PanelConfirmation/RewardedVideo/ButtonRewardAds"))
                    << "the first network's copy hides itself in the dialog";
                ASSERT_TRUE(
                    app.Run("tap WatchAdsConfirmation/PanelConfirmation/RewardedVideo/ButtonRewardedVideo"));
                ASSERT_TRUE(app.Run("screenshot $OUT/20-ad-network-b.png"));
                ASSERT_TRUE(app.Run("seconds 6"));
                ASSERT_TRUE(app.Run("tap AdVideo/ButtonClose"));
                ASSERT_TRUE(app.StepUntil(unlockDone));
                // The count started one below the cap, so a single view reaches it exactly and a
                // second count would pass it.
                EXPECT_EQ(GameManager::ViewedVideosToday, GameManager::MaxVideoViewsADay) << "counted once";
                ASSERT_TRUE(app.StepUntil([&] { return GameManager::AllSlots == slots + 1; }));
                // The finished video must leave no request waiting, or a later dialog could still
                // find it.
                EXPECT_EQ(WatchAdsConfirmationController::PendingRequestCount(), 0u);
                break;
            }
            case Road::NoConnection:
                ASSERT_TRUE(app.StepUntil([&] { return !app.Toast().empty(); }));
                EXPECT_EQ(app.Toast(), LanguageManager::GetText("share.error.internet"));
                EXPECT_FALSE(app.Visible("Confirmation/PanelConfirmation"));
                break;
        }
        // The daily cap and the lost connection are the two refusals; the other four roads end
        // with the kanji held.
        const bool unlocked = c.road == Road::FreeSlot || c.road == Road::Price ||
                              c.road == Road::WatchedAd || c.road == Road::TutorialGrant;
        EXPECT_EQ(KuniUnlocked(), unlocked);
        EXPECT_EQ(ButtonAlpha(d),
                  unlocked ? ColorManager::CellButtonUnlock.a : ColorManager::CellButtonNormal.a)
            << "a refusal leaves the button locked";
        if (unlocked) {
            EXPECT_EQ(doneToast, kanjilist::FormatText(
                                     LanguageManager::GetText("kanjilist.notification.doneunlock"), {KUNI}));
        }
    }
}

TEST(KanjiDetailPopup, ResetLocksTheKanjiAgainAfterItsConfirmation) {
    KanjiListApp app;
    app.Unlock({KUNI});
    auto* d = OpenKuni(app);
    ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiDetail/Card/Actions/ButtonReset"));
    ASSERT_TRUE(app.StepUntil([&] { return app.Visible("Confirmation/PanelConfirmation"); }));
    ASSERT_TRUE(app.Run("tap Confirmation/PanelConfirmation/Buttons/ButtonCancel"));
    // Gives a reset that wrongly followed the cancel a few frames to show itself before the check.
    ASSERT_TRUE(app.Run("frames 3"));
    EXPECT_TRUE(KuniUnlocked()) << "cancelled: nothing changes";
    ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiDetail/Card/Actions/ButtonReset"));
    ASSERT_TRUE(app.StepUntil([&] { return app.Visible("Confirmation/PanelConfirmation"); }));
    ASSERT_TRUE(app.Run("tap Confirmation/PanelConfirmation/Buttons/ButtonConfirm"));
    // The data and the popup are awaited one after the other, as they need not change in the same
    // frame.
    ASSERT_TRUE(app.StepUntil([] { return !KuniUnlocked(); }));
    ASSERT_TRUE(app.StepUntil([&] { return !app.Visible("KanjiList/PopupKanjiDetail"); }));
    EXPECT_EQ(ButtonAlpha(d), ColorManager::CellButtonNormal.a);
}

}  // namespace
}  // namespace kanjilisttest
