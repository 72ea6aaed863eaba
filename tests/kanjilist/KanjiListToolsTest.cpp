// The kanji list's search by reading and its mass actions on the real content and the embedded
// server: what a key finds, the group tag, where closing returns to, and that unlocking or
// resetting all reaches exactly the kanji the list shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KanjiListHarness.h"
#include "content/KanjiInstant.h"
#include "core/ColorManager.h"
#include "localization/LanguageManager.h"
#include "screens/kanjilist/KanjiText.h"
#include "screens/kanjilist/PopupKanjiMassActionsController.h"
#include "shell/ConfirmationController.h"
#include "shell/PopupController.h"

namespace kanjilisttest {
namespace {

using KanjiRef = FireBaseManager::KanjiRef;

// Matches by the kanji's text, so a test can name it with a literal instead of a table reference.
// An empty list gives false.
bool Shows(KanjiListApp& app, const std::string& kanji) {
    const auto& shown = app.List()->ShownKanji();
    return std::any_of(shown.begin(), shown.end(), [&](const KanjiRef& k) { return k->Kanji() == kanji; });
}

// The search panel must already be open, since the tap goes to the button inside it. A failed
// ASSERT leaves this helper but not the calling test, which runs on to its own checks.
void Search(KanjiListApp& app, const std::string& key) {
    app.List()->inputFieldSearch->SetText(key);
    ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelSearchInput/ButtonSearch"));
    ASSERT_TRUE(app.Run("frames 2"));
}

// A slice in table order: `from + n` must not exceed the table's size, or the iterators run past
// its end. The refs lead to the table's own kanji, so a slice taken before an action shows their
// state after it.
std::vector<KanjiRef> Table(std::size_t from, std::size_t n) {
    return {DataBaseManager::KanjiList.begin() + static_cast<long>(from),
            DataBaseManager::KanjiList.begin() + static_cast<long>(from + n)};
}

std::vector<std::string> Names(const std::vector<KanjiRef>& list) {
    std::vector<std::string> out;
    for (const auto& k : list)
        out.push_back(k->Kanji());
    return out;
}

// Reads the state at the moment of the call, so the same list can be counted before and after an
// action. A value other than 1 counts as locked.
int Held(const std::vector<KanjiRef>& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const KanjiRef& k) { return k->GetUnlock() == 1; }));
}

// Steps until the popup has closed after its action; the toast of that moment (it may be gone after
// later waits).
std::string UntilClosed(KanjiListApp& app) {
    std::string toast;
    // The toast is read before the visibility check on every step, so the text kept is the one
    // from the step that first sees the popup closed. EXPECT is used because ASSERT cannot leave a
    // function that returns a value; on a timeout the last toast read is still returned.
    EXPECT_TRUE(app.StepUntil([&] {
        toast = app.Toast();
        return !app.Visible("KanjiList/PopupKanjiMassActions");
    }));
    return toast;
}

// The placeholder receives the count and the translated noun in brackets: for n = 20 it is "(20 ",
// then the text of share.kanji, then ")". The comparison is exact, so spaces and brackets count
// too.
std::string DoneToast(const char* key, std::size_t n) {
    return kanjilist::FormatText(
        LanguageManager::GetText(key),
        {"(" + std::to_string(n) + " " + LanguageManager::GetText("share.kanji") + ")"});
}

TEST(KanjiListSearch, KanaAndRomajiKeysFindTheirKanjiInTheWholeTable) {
    KanjiListApp app;
    app.Open();
    // No group has been chosen at this point, which is why the panel opens without its tag. The
    // same tap swaps the info panel's search button for the input panel.
    ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelInfo/ButtonSearchKanji"));
    EXPECT_TRUE(app.Visible("KanjiList/Page/PanelSearchInput"));
    EXPECT_FALSE(app.Visible("KanjiList/Page/PanelSearchInput/ButtonSearchTag")) << "no group: no tag";
    EXPECT_FALSE(app.Visible("KanjiList/Page/PanelInfo/ButtonSearchKanji"));
    struct Case {
        const char* key;
        const char* found;  // "" : nothing at all
        const char* why;
    } cases[] = {
        {"nichi", "日", "the romaji readings"},
        {"NICHI ", "日", "lower-cased and trimmed"},
        {"hitotsu", "一", "the \"-\" of hito-tsu is removed"},
        {"ひとつ", "一", "the kana readings, without their \"-\""},
        {"ひa", "", "mixed kana and Latin is romaji, where it finds nothing"},
    };
    // All keys run on one app with the panel left open, so each result must replace the one
    // before. The row order matters: the last key has to find nothing, because the blank-key check
    // after the loop expects an empty list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Search(app, c.key);
        EXPECT_FALSE(app.List()->isOnOverview);
        if (*c.found == 0) {
            EXPECT_TRUE(app.List()->ShownKanji().empty());
        } else {
            EXPECT_TRUE(Shows(app, c.found));
        }
        // The counter has to follow an empty result as well: for the key that finds nothing it
        // must read "0", not keep the number of the search before.
        EXPECT_EQ(app.List()->textCurLoadedKanji->text, std::to_string(app.List()->ShownKanji().size()));
        EXPECT_TRUE(app.Visible("KanjiList/Page/PanelInfo/TextCurLoadedKanji"));
        EXPECT_EQ(app.List()->FilteredKanjiList, app.List()->ShownKanji()) << "the quick game draws from it";
    }
    // Two spaces are trimmed to an empty key, the same trimming that makes "NICHI " work in the
    // table above.
    app.List()->inputFieldSearch->SetText("  ");
    ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelSearchInput/ButtonSearch"));
    EXPECT_TRUE(app.List()->ShownKanji().empty()) << "a blank key does nothing: the last result stays";
    ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelSearchInput/ButtonClose"));
    ASSERT_TRUE(app.Run("frames 2"));
    EXPECT_TRUE(app.List()->isOnOverview) << "a search from the overview closes back to it";
    EXPECT_TRUE(app.Visible("KanjiList/Page/PanelInfo/ButtonSearchKanji"));
    // Back on the overview there is no list of kanji for a mass action to work on, so its button
    // has to be hidden again.
    EXPECT_FALSE(app.Visible("KanjiList/Page/PanelInfo/ButtonMassActions"));
}

TEST(KanjiListSearch, TheGroupTagLimitsTheSearchUntilItIsRemoved) {
    // The tag contains translated text, so the whole path runs once per language. Each pass has
    // its own app and its own output folder, which keeps the second pass from overwriting the
    // first one's screenshot.
    for (Languages language : {Languages::English, Languages::Vietnamese}) {
        KanjiListApp app(language);
        app.out = Artifacts(language == Languages::English ? "en" : "vi");
        app.Open();
        // Opens a group without tapping: first the kind of grouping, here by radical, then the
        // value within it. The second call relies on the kind chosen by the first.
        app.List()->FilterOverviewKanji(KanjiInstant::RadicalType);
        app.List()->ClearAndInitKanjiButtons("日");
        ASSERT_TRUE(app.Run("frames 2"));
        // A copy, not a reference: the searches below replace the shown list, and the final check
        // needs the group as it was before them.
        const auto group = app.List()->ShownKanji();
        ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelInfo/ButtonSearchKanji"));
        ASSERT_TRUE(app.Visible("KanjiList/Page/PanelSearchInput/ButtonSearchTag"));
        const std::string tag = app.List()->buttonSearchTag->Find("Text")->GetComponent<engine::Text>()->text;
        // The tag is the translated filter name, a space and the group's value in colour markup.
        // The match is exact, so a change to the markup or the spacing in the screen has to be
        // repeated here.
        EXPECT_EQ(tag, LanguageManager::GetText("kanjilist.filter.0") +
                           " <color=" + ColorManager::Hex_Primary + ">日</color>");
        Search(app, "hi");
        // Without this check an empty result would pass the loop below without testing a single
        // kanji.
        ASSERT_FALSE(app.List()->ShownKanji().empty());
        for (const auto& k : app.List()->ShownKanji())
            EXPECT_EQ(k->SValues().Radical, "日") << k->Kanji() << " is outside the tagged group";
        EXPECT_FALSE(Shows(app, "火")) << "火 reads hi but has another radical";
        ASSERT_TRUE(app.Run("screenshot $OUT/40-search-in-group.png"));
        EXPECT_TRUE(app.Visible("KanjiList/Page/PanelFilterChild")) << "the group's caption stays";

        ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelSearchInput/ButtonSearchTag"));
        EXPECT_FALSE(app.Visible("KanjiList/Page/PanelSearchInput/ButtonSearchTag"));
        // The same key is searched a second time, so the tag is the only thing that differs
        // between the two results: 火 must be missing from the first and present in the second.
        Search(app, "hi");
        EXPECT_TRUE(Shows(app, "火")) << "without the tag the search covers every kanji";

        ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelSearchInput/ButtonClose"));
        ASSERT_TRUE(app.Run("frames 2"));
        // The group has to return in full and in its old order, although its tag was removed and
        // the last search went over the whole table.
        EXPECT_EQ(app.List()->ShownKanji(), group) << "closing shows the whole group again";
        EXPECT_TRUE(app.Visible("KanjiList/Page/PanelInfo/TextCurLoadedKanji"));
        EXPECT_TRUE(app.Visible("KanjiList/Page/PanelInfo/ButtonMassActions"));
    }
}

// ---- Mass actions -----------------------------------------------------------------------------------

// The list opened on `shown` (a handed-over list is a kanji view like a group) and its mass-actions
// popup opened over it.
PopupKanjiMassActionsController* OpenActions(KanjiListApp& app, const std::vector<KanjiRef>& shown) {
    // The list must be handed over before the screen opens. The popup is then shown by a direct
    // call instead of a tap, and the two frames let it appear before it is looked up. The lookup
    // can give null, so callers that use the result check it first.
    GameManager::KanjiToShowList = shown;
    app.Open();
    app.List()->textCurLoadedKanji->text = std::to_string(shown.size());
    app.List()->ShowMassActions();
    app.driver->StepFrames(2);
    return app.Find<PopupKanjiMassActionsController>();
}

// Gold the way the server pays it: counted videos.
void EarnGold(KanjiListApp& app, int views) {
    // One view at a time: the next is not sent until the gold of the last has arrived, so the
    // total is exact when the helper returns. Each view pays the price of one kanji, so 3 views
    // give 15 gold. With 0 views nothing happens.
    for (int i = 0; i < views; ++i) {
        const int before = GameManager::GoldValue();
        FireBaseManager::UpdateVideoViewed();
        ASSERT_TRUE(app.StepUntil([&] { return GameManager::GoldValue() > before; }));
    }
}

std::string ConfirmationText(KanjiListApp& app) {
    // A missing dialog or message gives an empty string, so the caller's comparison fails with a
    // readable difference instead of a crash.
    auto* dialog = app.Find<ConfirmationController>();
    return dialog && dialog->textMessage ? dialog->textMessage->text : std::string();
}

// Every row starts with 25 kanji held in 30 slots, which leaves 5 free. In the second row 7 locked
// less 5 free leaves 2 to pay for: 2 x 5 = 10 of the 15 gold, so 5 remain and the slots grow to
// 32. In the third row 3 gold do not reach the price of one kanji, so no question comes and only
// the free 5 are unlocked.
TEST(KanjiMassActions, UnlockAllTakesFreeSlotsThenGoldAfterTheQuestion) {
    enum class Expect { AtOnce, Question, AlreadyAll };
    struct Case {
        // A `localGold` of -1 leaves the earned gold alone; 0 or more replaces it on the client.
        // Rows with a replacement compare the gold with the value read just before the tap, not
        // with `goldAfter`.
        int locked, views, localGold;
        Expect expect;
        int unlocked, goldAfter, slotsAfter;
        const char* why;
    } cases[] = {
        {5, 0, -1, Expect::AtOnce, 5, 0, 30, "5 locked in 5 free slots: all at once, no gold"},
        {7, 3, -1, Expect::Question, 7, 5, 32, "7 locked, 5 free, 15 gold: 10 gold for 2 more"},
        {7, 0, 3, Expect::AtOnce, 5, 3, 30, "7 locked, 5 free, 3 gold: the free part, in table order"},
        {0, 0, -1, Expect::AlreadyAll, 0, 0, 30, "every kanji shown is held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KanjiListApp app;
        app.Unlock(Names(Table(0, 25)));
        // Entries 20 to 24 lie inside the 25 unlocked above, and the locked ones start at entry
        // 100, well outside them. The first locked kanji therefore stands at position 5 of the
        // view, which shows that held ones are passed over and use up no free slot.
        std::vector<KanjiRef> shown = Table(20, 5);  // five held ones come first in the view
        const auto locked = Table(100, static_cast<std::size_t>(c.locked));
        shown.insert(shown.end(), locked.begin(), locked.end());
        EarnGold(app, c.views);
        auto* m = OpenActions(app, shown);
        ASSERT_NE(m, nullptr);
        // Set after the popup is open and right before the tap, so that the unlock decides on this
        // amount.
        if (c.localGold >= 0)
            GameManager::SetGoldValue(c.localGold);
        const int gold = GameManager::GoldValue();
        ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiMassActions/Card/ButtonUnlockAll"));
        ASSERT_TRUE(app.Run("frames 2"));
        // With nothing to unlock the popup stays open, so this row must leave the loop here:
        // waiting for the popup to close would time out. Its gold and slot columns are therefore
        // not read.
        if (c.expect == Expect::AlreadyAll) {
            EXPECT_EQ(app.Toast(), LanguageManager::GetText("kanjilist.notification.alreadyallunlocked"));
            EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiMassActions"));
            continue;
        }
        if (c.expect == Expect::Question) {
            ASSERT_TRUE(app.StepUntil([&] { return app.Visible("Confirmation/PanelConfirmation"); }));
            // The gold comes first and the number of kanji it pays for second. Only the paid part
            // is named: 10 and 2, not the 7 that will be unlocked in all.
            EXPECT_EQ(ConfirmationText(app),
                      kanjilist::FormatText(
                          LanguageManager::GetText("kanjilist.confirmation.usegoldtounlock"), {"10", "2"}));
            ASSERT_TRUE(app.Run("screenshot $OUT/41-mass-unlock-question.png"));
            ASSERT_TRUE(app.Run("tap Confirmation/PanelConfirmation/Buttons/ButtonConfirm"));
        } else {
            EXPECT_FALSE(app.Visible("Confirmation/PanelConfirmation")) << "no question";
        }
        const std::string toast = UntilClosed(app);
        ASSERT_TRUE(app.Flush());
        // This count and the loop below work together: if exactly `unlocked` are held and the
        // first `unlocked` are all held, the rest must still be locked. In the third row that is
        // entries 0 to 4 held, 5 and 6 not.
        EXPECT_EQ(Held(locked), c.unlocked);
        for (int i = 0; i < c.unlocked; ++i)
            EXPECT_EQ(locked[static_cast<std::size_t>(i)]->GetUnlock(), 1) << "table order: " << i;
        // The toast gives the number really unlocked, so the third row says 5 although 7 were
        // locked.
        EXPECT_EQ(toast,
                  DoneToast("kanjilist.notification.doneunlock", static_cast<std::size_t>(c.unlocked)));
        if (c.localGold < 0)
            EXPECT_EQ(GameManager::GoldValue(), c.goldAfter);
        else
            EXPECT_EQ(GameManager::GoldValue(), gold) << "free slots cost nothing";
        // Each kanji paid for adds one slot, while filling a free slot leaves the total at 30. The
        // value is polled because it may arrive after the popup has closed.
        ASSERT_TRUE(app.StepUntil([&] { return GameManager::AllSlots == c.slotsAfter; }));
        // The view is recoloured by what is held now.
        engine::Object* content = app.List()->scrollViewContentKanji;
        // Button i belongs to shown[i], so the names depend on the view's order. Only the alpha is
        // compared. In the third row buttons 0 to 9 must have the unlocked alpha and buttons 10
        // and 11 the normal one.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto color =
                content->Find("ButtonKanji" + std::to_string(i))->GetComponent<engine::Image>()->color;
            EXPECT_EQ(color.a, shown[i]->GetUnlock() == 1 ? ColorManager::CellButtonUnlock.a
                                                          : ColorManager::CellButtonNormal.a)
                << shown[i]->Kanji();
        }
    }
}

TEST(KanjiMassActions, APaidUnlockRefusedForWantOfAConnectionIsNotReportedAsDone) {
    KanjiListApp app;
    // Thirty held kanji fill all 30 slots, so nothing can be unlocked for free. Two views give 10
    // gold, enough for 2 of the 3 locked kanji, and that is what brings up the question.
    app.Unlock(Names(Table(0, 30)));
    EarnGold(app, 2);
    const auto locked = Table(100, 3);
    auto* m = OpenActions(app, locked);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiMassActions/Card/ButtonUnlockAll"));
    ASSERT_TRUE(app.StepUntil([&] { return app.Visible("Confirmation/PanelConfirmation"); }));
    // The server has to run until here, because the gold was earned through it. Stopping it
    // between the question and the answer makes the payment itself the step that fails.
    app.backend->EmbeddedServer()->Stop();
    ASSERT_TRUE(app.Run("tap Confirmation/PanelConfirmation/Buttons/ButtonConfirm"));
    ASSERT_TRUE(app.StepUntil([&] { return !app.Toast().empty(); }));
    EXPECT_EQ(app.Toast(), LanguageManager::GetText("share.error.internet"));
    EXPECT_EQ(Held(locked), 0) << "nothing is unlocked";
    EXPECT_EQ(GameManager::GoldValue(), 2 * GameManager::KANJI_PRICE) << "the gold is given back";
    EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiMassActions")) << "no success, the popup stays";
    // The button must work again after the refusal, or the player could not retry from the popup
    // that stayed open.
    EXPECT_TRUE(m->buttonUnlockAll->GetComponent<engine::Button>()->interactable);
}

TEST(KanjiMassActions, ResetAllLocksTheShownKanjiOnlyAfterItsQuestion) {
    for (Languages language : {Languages::English, Languages::Vietnamese}) {
        KanjiListApp app(language);
        app.out = Artifacts(language == Languages::English ? "en" : "vi");
        const auto shown = Table(40, 20);
        // Three of the twenty shown are held, and 国 is a fourth that must lie outside the slice:
        // it is the witness that the reset does not reach beyond the view.
        app.Unlock({shown[2]->Kanji(), shown[7]->Kanji(), shown[19]->Kanji(), "国"});
        auto* m = OpenActions(app, shown);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(app.Run("frames 10"));
        ASSERT_TRUE(app.Run("screenshot $OUT/42-mass-actions.png"));
        // The label counts the kanji shown, 20, and not the 3 that are held.
        EXPECT_NE(m->text_ResetAll->text.find("20"), std::string::npos) << m->text_ResetAll->text;
        ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiMassActions/Card/ButtonResetAll"));
        ASSERT_TRUE(app.StepUntil([&] { return app.Visible("Confirmation/PanelConfirmation"); }));
        EXPECT_EQ(ConfirmationText(app), LanguageManager::GetText("kanjilist.confirmation.reset"));
        // The question is declined first and then asked again, so one run covers both answers and
        // also shows that a cancelled question can be reopened.
        ASSERT_TRUE(app.Run("tap Confirmation/PanelConfirmation/Buttons/ButtonCancel"));
        ASSERT_TRUE(app.Run("frames 3"));
        EXPECT_EQ(Held(shown), 3) << "declined: nothing changes";
        EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiMassActions"));
        ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiMassActions/Card/ButtonResetAll"));
        ASSERT_TRUE(app.StepUntil([&] { return app.Visible("Confirmation/PanelConfirmation"); }));
        ASSERT_TRUE(app.Run("tap Confirmation/PanelConfirmation/Buttons/ButtonConfirm"));
        const std::string toast = UntilClosed(app);
        ASSERT_TRUE(app.Flush());
        EXPECT_EQ(Held(shown), 0);
        EXPECT_TRUE(DataBaseManager::UserData_KanjiList.contains("国"))
            << "a kanji the list does not show stays";
        // The toast reports 20, the size of the list the reset went over, although only 3 of them
        // were held before.
        EXPECT_EQ(toast, DoneToast("kanjilist.notification.donereset", 20));
    }
}

TEST(KanjiMassActions, AfterASearchFromTheOverviewTheActionsCoverOnlyTheHits) {
    KanjiListApp app;
    app.Unlock({"日", "国"});
    app.Open();
    ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelInfo/ButtonSearchKanji"));
    Search(app, "nichi");
    const auto hits = app.List()->ShownKanji();
    // Both conditions are needed for the checks further down: 日 must be among the hits to be
    // reset, and 国 must not be, or its survival would say nothing.
    ASSERT_TRUE(Shows(app, "日"));
    ASSERT_FALSE(Shows(app, "国"));
    ASSERT_TRUE(app.Visible("KanjiList/Page/PanelInfo/ButtonMassActions"));
    ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelInfo/ButtonMassActions"));
    ASSERT_TRUE(app.Run("frames 2"));
    auto* m = app.Find<PopupKanjiMassActionsController>();
    EXPECT_EQ(m->kanjiList, hits);
    // Without an open group there is no group name to print, so the label has to carry the text
    // for a filtered list.
    EXPECT_NE(m->text_UnlockAll->text.find(LanguageManager::GetText("kanjilist.filter.filtered")),
              std::string::npos);
    ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiMassActions/Card/ButtonResetAll"));
    ASSERT_TRUE(app.StepUntil([&] { return app.Visible("Confirmation/PanelConfirmation"); }));
    ASSERT_TRUE(app.Run("tap Confirmation/PanelConfirmation/Buttons/ButtonConfirm"));
    const std::string toast = UntilClosed(app);
    ASSERT_TRUE(app.Flush());
    EXPECT_FALSE(DataBaseManager::UserData_KanjiList.contains("日"));
    EXPECT_TRUE(DataBaseManager::UserData_KanjiList.contains("国")) << "no group open is not every kanji";
    EXPECT_EQ(toast, DoneToast("kanjilist.notification.donereset", hits.size()));

    // The second half starts with 国 as the only kanji held. No gold has been earned, so the unlock
    // has to fit into the free slots: the hits may number at most 29 of the 30, or some would stay
    // locked and the count below would fail.
    ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelInfo/ButtonMassActions"));
    ASSERT_TRUE(app.Run("frames 2"));
    ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiMassActions/Card/ButtonUnlockAll"));
    ASSERT_TRUE(app.StepUntil([&] { return !app.Visible("KanjiList/PopupKanjiMassActions"); }));
    ASSERT_TRUE(app.Flush());
    EXPECT_EQ(Held(hits), static_cast<int>(hits.size()));
    // The size of the user's whole record is checked, so an unlock of anything outside the hits
    // would show here even though the hits themselves are right.
    EXPECT_EQ(DataBaseManager::UserData_KanjiList.size(), hits.size() + 1) << "the hits and 国, nothing else";
}

TEST(KanjiMassActions, ItsVideoButtonsEarnGoldForTheUnlockUnderTheDaysCap) {
    KanjiListApp app;
    auto* m = OpenActions(app, Table(100, 7));
    ASSERT_NE(m, nullptr);
    const std::string ads = "KanjiList/PopupKanjiMassActions/Card/PanelAds/";
    // The second network's poll offers its ad after 3 s; the first network's loads at once.
    ASSERT_TRUE(app.Run("seconds 4"));
    for (const char* name : {"ButtonRewardAds", "ButtonRewardedVideo"}) {
        // front() needs a match, so both buttons must exist under this path; a renamed node breaks
        // the test here.
        engine::Object* button = app.driver->Find(ads + name).front();
        EXPECT_TRUE(button->GetComponent<engine::Button>()->interactable) << name;
        EXPECT_TRUE(button->Find("PanelVideoIcon")->ActiveSelf()) << name;
    }
    // Six seconds let the video run to its end before it is closed, which makes this a finished
    // view and not a skipped one.
    ASSERT_TRUE(app.Run("tap " + ads + "ButtonRewardedVideo"));
    ASSERT_TRUE(app.Run("seconds 6"));
    ASSERT_TRUE(app.Run("tap AdVideo/ButtonClose"));
    ASSERT_TRUE(app.StepUntil([] { return GameManager::GoldValue() == GameManager::KANJI_PRICE; }))
        << "a view counted outside the dialog pays its gold through the user's record";
    EXPECT_EQ(GameManager::ViewedVideosToday, 1);
    EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiMassActions")) << "the popup stays for the unlock";

    // At the cap, on the next showing of the screen: both disabled with the cap mark.
    GameManager::ViewedVideosToday = GameManager::MaxVideoViewsADay;
    // The cap is written before the screen is opened again, because the buttons take it up on a
    // new showing. They are then looked up afresh instead of reusing the earlier pointers.
    OpenActions(app, Table(100, 7));
    ASSERT_TRUE(app.Run("seconds 4"));
    for (const char* name : {"ButtonRewardAds", "ButtonRewardedVideo"}) {
        engine::Object* button = app.driver->Find(ads + name).front();
        EXPECT_FALSE(button->GetComponent<engine::Button>()->interactable) << name;
        EXPECT_TRUE(button->Find("PanelVideoMax")->ActiveSelf()) << name;
    }
}

}  // namespace
}  // namespace kanjilisttest
