// The kanji list's quick matching game, its tutorial hints, and the detail popup's learnt words
// and example popup, on the real content and the embedded server.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "KanjiListHarness.h"
#include "content/WordInstant.h"
#include "localization/LanguageManager.h"
#include "screens/kanjilist/PopupExampleController.h"
#include "screens/kanjilist/PopupKanjiDetailController.h"
#include "shell/PopupController.h"

namespace kanjilisttest {
namespace {

using KanjiRef = FireBaseManager::KanjiRef;

// The first n entries in table order; n must not exceed the table's size.
std::vector<KanjiRef> Table(std::size_t n) {
    return {DataBaseManager::KanjiList.begin(), DataBaseManager::KanjiList.begin() + static_cast<long>(n)};
}

// Reads the scene in slot 0 and gives an empty string when there is none, so it can be polled
// during a scene change.
std::string SceneName(KanjiListApp& app) {
    engine::Scene* s = app.app->Scenes().GetSceneAt(0);
    return s ? s->Name() : std::string();
}

// The two rows lie on either side of the five kanji the game needs. Both use a view of twelve, so
// what decides is how many of those are unlocked and not how many are shown.
TEST(KanjiListQuickGame, FiveDistinctUnlockedKanjiOfTheViewOrAToast) {
    struct Case {
        int unlocked;
        bool starts;
    } cases[] = {{4, false}, {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        KanjiListApp app;
        const auto shown = Table(12);
        std::vector<std::string> held;
        // Takes every second kanji of the view, so held and locked ones alternate. Four steps give
        // entries 0, 2, 4 and 6. Seven give 0 to 10 and then 12 % 12 = 0 again, which makes six
        // different kanji, still enough for five.
        for (int i = 0; i < c.unlocked; ++i)
            held.push_back(shown[static_cast<std::size_t>(2 * i % 12)]->Kanji());
        // In the first row this is the fifth unlocked kanji overall. A count over the whole table
        // would start the game; a count over the view must not.
        held.push_back(DataBaseManager::KanjiList[500]->Kanji());  // unlocked, but not in the view
        app.Unlock(held);
        GameManager::KanjiToShowList = shown;
        app.Open();
        // A leftover entry from an earlier game, taken from outside the view. If the new list were
        // appended to it, the size check below would see six.
        GameManager::Game_KanjiList = {DataBaseManager::KanjiList[900]};
        ASSERT_TRUE(app.Run("tap KanjiList/Page/PanelInfo/ButtonQKMG"));
        if (!c.starts) {
            ASSERT_TRUE(app.Run("frames 2"));
            EXPECT_EQ(app.Toast(), LanguageManager::GetText("kanjilist.notification.notenoughkanjiforqkmg"));
            EXPECT_EQ(SceneName(app), "KanjiList");
            continue;
        }
        const auto game = GameManager::Game_KanjiList;
        ASSERT_EQ(game.size(), static_cast<std::size_t>(GameManager::KMG_MAX_QUICK_KANJI))
            << "a new list of five, the earlier one dropped";
        // A set keeps equal refs once, so the sizes match only when no kanji was drawn twice.
        EXPECT_EQ(std::set<KanjiRef>(game.begin(), game.end()).size(), game.size()) << "no kanji twice";
        for (const auto& k : game) {
            EXPECT_EQ(k->GetUnlock(), 1) << k->Kanji();
            EXPECT_NE(std::find(shown.begin(), shown.end(), k), shown.end())
                << k->Kanji() << " is not in the view";
        }
        EXPECT_EQ(GameManager::KanjiToShowList, shown) << "the game comes back to this view";
        EXPECT_EQ(GameManager::GameLoadScreen, ScreenName::KanjiList);
        // The scene change is awaited last: the lists above are checked as the tap left them,
        // before the game's own scene takes over.
        ASSERT_TRUE(app.StepUntil([&] { return SceneName(app) == "KanjiMatchingGame"; }));
    }
}

TEST(KanjiListTutorial, HintsFollowTheStepsAndTheCoverComesAfterTheDialog) {
    struct Case {
        bool tutorial;
    } cases[] = {{true}, {false}};
    // Both rows walk the same path. Comparing visibility with `c.tutorial` asks for each hint in
    // the first row and for its absence in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorial ? "during the tutorial" : "after it");
        KanjiListApp app;
        // Has to be set before the screen opens, since the first hint is already expected right
        // after opening.
        GameManager::IsFinishTutorial = !c.tutorial;
        app.Open();
        EXPECT_EQ(app.Visible("KanjiList/PanelTutorialStep3"), c.tutorial);
        EXPECT_FALSE(app.Visible("KanjiList/PanelTutorialStep4"));
        ASSERT_TRUE(app.Run("tap KanjiList/Page/ScrollGrand/Content/ButtonGroup4"));
        ASSERT_TRUE(app.Run("frames 2"));
        EXPECT_FALSE(app.Visible("KanjiList/PanelTutorialStep3"));
        EXPECT_EQ(app.Visible("KanjiList/PanelTutorialStep4"), c.tutorial) << "a group swaps the hints";
        if (c.tutorial) {
            EXPECT_EQ(app.List()->ShownKanji().front()->GetUnlock(), 0) << "locked kanji first";
        }
        ASSERT_TRUE(app.Run("tap KanjiList/Page/ScrollKanji/Content/ButtonKanji0"));
        ASSERT_TRUE(app.Run("frames 2"));
        EXPECT_FALSE(app.Visible("KanjiList/PanelTutorialStep4")) << "a kanji's detail hides the hint";
        EXPECT_EQ(app.Visible("KanjiList/PopupKanjiDetail/PanelTutorialStep5"), c.tutorial);
        // The cover must be absent before the event, so that its appearance afterwards can be put
        // down to the event alone.
        EXPECT_FALSE(app.Visible("KanjiList/PanelTutorialCover"));
        // Raised directly in place of playing the step that would cause it. Without a running
        // tutorial the same event must have no effect.
        GameManager::OnFinishedTutorialStep6().Raise();
        ASSERT_TRUE(app.Run("frames 1"));
        EXPECT_EQ(app.Visible("KanjiList/PanelTutorialCover"), c.tutorial)
            << "only a running tutorial listens";
    }
}

TEST(KanjiDetailWords, HideAndShowLearntToggleTheLearntRowsOnly) {
    KanjiListApp app;
    app.Unlock({"国"});
    const auto& kuni = *DataBaseManager::KanjiDict.Find("国");
    const auto words = kuni->GetPairWordList();
    // Indices 2 and 3 are used below, so fewer than four words would read past the end.
    ASSERT_GE(words.size(), 4u);
    // The third and fourth words learnt: they come first.
    for (std::size_t i : {2u, 3u}) {
        // One call takes the word to the top level, and the assertion right after it guards that:
        // the row order and the learnt marks below depend on it.
        FireBaseManager::UpdatePairLevel("国", words[i]->ID);
        ASSERT_EQ(kuni->GetWordLevel(words[i]->ID), GameManager::MAX_WORD_LEVEL);
    }
    GameManager::KanjiToShowList = {kuni};
    // With the list and this kanji both set, the detail popup is there as soon as the screen
    // opens, so no button has to be tapped.
    GameManager::KanjiToShow = kuni;
    app.Open();
    auto* d = app.Find<PopupKanjiDetailController>();
    const int rows = static_cast<int>(words.size());
    // The rows are built over several frames. Reading them before the count is reached would find
    // some missing.
    ASSERT_TRUE(app.StepUntil([&] { return d->BuiltRows() == rows; }));
    ASSERT_EQ(d->LearntPairWord.size(), 2u);
    const auto learnt = [&](int i) {
        return d->pairListContainer->GetChild(i)->Find("Learnt")->GetComponent<engine::Text>()->text != "";
    };
    // words[2] and words[3] have moved to rows 0 and 1, so row numbers here are not indices into
    // `words`.
    EXPECT_TRUE(learnt(0));
    EXPECT_TRUE(learnt(1));
    EXPECT_FALSE(learnt(2));
    EXPECT_FALSE(d->pairListContainer->GetChild(0)->Find("Bookmark")->ActiveSelf())
        << "no bookmark when learnt";
    // Hidden rows stay children of the container and are just inactive, so ChildCount() alone
    // would not show the change.
    const auto shownRows = [&] {
        int n = 0;
        for (int i = 0; i < d->pairListContainer->ChildCount(); ++i)
            n += d->pairListContainer->GetChild(i)->ActiveSelf() ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiDetail/Card/Actions/ButtonHideLearnt"));
    // Two rows are learnt, so exactly two disappear: with four words, two would be left. The two
    // buttons then change places, so one of them is offered at a time.
    EXPECT_EQ(shownRows(), rows - 2);
    EXPECT_FALSE(d->pairListContainer->GetChild(0)->ActiveSelf());
    EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiDetail/Card/Actions/ButtonShowLearnt"));
    EXPECT_FALSE(app.Visible("KanjiList/PopupKanjiDetail/Card/Actions/ButtonHideLearnt"));
    ASSERT_TRUE(app.Run("screenshot $OUT/31-detail-learnt-hidden.png"));
    ASSERT_TRUE(app.Run("tap KanjiList/PopupKanjiDetail/Card/Actions/ButtonShowLearnt"));
    EXPECT_EQ(shownRows(), rows);
    EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiDetail/Card/Actions/ButtonHideLearnt"));
}

TEST(KanjiDetailWords, TheExamplePopupRefillsOnlyForAnotherWord) {
    KanjiListApp app;
    const auto& kuni = *DataBaseManager::KanjiDict.Find("国");
    GameManager::KanjiToShowList = {kuni};
    GameManager::KanjiToShow = kuni;
    app.Open();
    auto* d = app.Find<PopupKanjiDetailController>();
    auto* e = app.Find<PopupExampleController>();
    // The popup's opening and closing sit in a second component on the same object as the
    // example's texts.
    auto* carrier = e->GetComponent<PopupController>();
    const auto words = kuni->GetPairWordList();
    ASSERT_GE(words.size(), 2u);
    d->ShowExample(words[0]);
    ASSERT_TRUE(app.Run("frames 1"));
    ASSERT_EQ(e->exampleWord->text, words[0]->Word);
    // A marker no word would write: if it is still there after the next showing, the texts were
    // not filled again. The popup is closed in between, so the second call is a real reopening.
    e->exampleWord->text = "kept";
    carrier->ClosePopup();
    d->ShowExample(words[0]);
    ASSERT_TRUE(app.Run("frames 1"));
    EXPECT_EQ(e->exampleWord->text, "kept") << "the same word again is not filled again";
    carrier->ClosePopup();
    d->ShowExample(words[1]);
    ASSERT_TRUE(app.Run("frames 1"));
    EXPECT_EQ(e->exampleWord->text, words[1]->Word);
    EXPECT_EQ(e->exampleMeaning->text, words[1]->Meaning());
    carrier->ClosePopup();
    // Here the popup is opened with a button object instead of a word. It must ignore that object
    // and not clear its texts.
    carrier->ShowPopup(d->kanjiButton);
    ASSERT_TRUE(app.Run("frames 1"));
    EXPECT_EQ(e->exampleWord->text, words[1]->Word) << "an object of another type leaves the last word";
}

}  // namespace
}  // namespace kanjilisttest
