// The kanji list screen on the real content: the overview, a group, pages of buttons, the lock
// colours and the hand-over fields, through the headless driver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KanjiListHarness.h"
#include "content/KanjiInstant.h"
#include "core/ColorManager.h"
#include "screens/kanjilist/PopupKanjiDetailController.h"
#include "shell/PopupController.h"
#include "shell/kit/Kit.h"
#include "shell/kit/PagedList.h"

namespace kanjilisttest {
namespace {

// The range is not checked, so n must not be greater than the number of kanji loaded.
std::vector<FireBaseManager::KanjiRef> FirstKanji(int n) {
    return {DataBaseManager::KanjiList.begin(), DataBaseManager::KanjiList.begin() + n};
}

// Counts the buttons in use. Unused buttons stay in the content as inactive children, and the "+"
// is a child as well, so both the active flag and the name prefix are needed.
int ShownKanjiButtons(KanjiListApp& app) {
    int shown = 0;
    engine::Object* content = app.List()->scrollViewContentKanji;
    for (int i = 0; i < content->ChildCount(); ++i) {
        engine::Object* child = content->GetChild(i);
        if (child->ActiveSelf() && !child->IsDestroyed() && child->Name().rfind("ButtonKanji", 0) == 0)
            ++shown;
    }
    return shown;
}

// The "+" sits after the last button: the user scrolls down to it first.
bool TapMore(KanjiListApp& app) {
    // A vertical position of 0 is the bottom of the list. The frame stepped afterwards lets the
    // scroll take effect before the tap looks for the button.
    if (engine::ScrollRect* scroll = kit::ScrollOf(app.List()->scrollViewContentKanji))
        scroll->SetNormalizedPosition({0, 0});
    return app.Run("frames 1") && app.Run("tap KanjiList/Page/ScrollKanji/Content/ButtonMore");
}

// Reads the button's own flag, so the answer does not depend on whether its parents are shown.
bool MoreShown(KanjiListApp& app) {
    return app.List()->KanjiPages()->MoreButton()->GetObject()->ActiveSelf();
}

TEST(KanjiListScreen, ScreenshotsOfTheOverviewAGroupAndPageTwoInBothLanguages) {
    for (Languages language : {Languages::English, Languages::Vietnamese}) {
        const std::string tag = language == Languages::English ? "en" : "vi";
        KanjiListApp app(language);
        // Each language gets a folder of its own; otherwise the second run would overwrite the
        // screenshots of the first.
        app.out = Artifacts(tag);
        // The kanji are unlocked before the list opens, so the first overview already counts them.
        app.Unlock({"国", "日", "人"});
        app.Open();
        ASSERT_NE(app.List(), nullptr);
        ASSERT_TRUE(app.Run("screenshot $OUT/01-overview.png"));
        // The default attribute is the grade: five groups, N1 first.
        ASSERT_TRUE(app.Run("expect KanjiList/Page/ScrollGrand/Content/ButtonGroup0/Key N1"));
        // With five groups numbered from 0 and N1 first, button 4 is N5.
        ASSERT_TRUE(app.Run("tap KanjiList/Page/ScrollGrand/Content/ButtonGroup4"));
        ASSERT_TRUE(app.Run("frames 2"));
        ASSERT_TRUE(app.Run("expect-visible KanjiList/Page/PanelFilterChild"));
        ASSERT_TRUE(app.Run("screenshot $OUT/02-group-n5.png"));
        // The next group is picked from the overview, so the panel of the open group is closed
        // first.
        app.List()->CloseFilterChildPanel();
        ASSERT_TRUE(app.Run("frames 2"));
        ASSERT_TRUE(app.Run("tap KanjiList/Page/ScrollGrand/Content/ButtonGroup0"));
        ASSERT_TRUE(app.Run("frames 2"));
        EXPECT_EQ(ShownKanjiButtons(app), 139);
        ASSERT_TRUE(TapMore(app));
        ASSERT_TRUE(app.Run("frames 2"));
        // 139 from the first page plus a full page of 140. The group is large enough that the rest
        // does not join this page.
        EXPECT_EQ(ShownKanjiButtons(app), 279);
        // Halfway down, the picture shows buttons from the middle of the two pages and not the top
        // of the list again.
        if (auto* scroll = kit::ScrollOf(app.List()->scrollViewContentKanji))
            scroll->SetNormalizedPosition({0, 0.5f});
        ASSERT_TRUE(app.Run("frames 2"));
        ASSERT_TRUE(app.Run("screenshot $OUT/03-group-n1-page2.png"));
    }
}

// Pairs the two sizes on either side of the limit: 185 kanji leave a rest of 46 and show at once,
// 186 leave 47 and need one tap.
TEST(KanjiListScreen, HandedOverListsOpenInPagesOf139ThenTheRest) {
    KanjiListApp app;
    struct Case {
        int n, first;
        bool more;
        int afterTap;
    } cases[] = {{185, 185, false, 185}, {186, 139, true, 186}};
    for (const Case& c : cases) {
        // Opening the list empties this field, so it is filled anew for each case and before Open.
        GameManager::KanjiToShowList = FirstKanji(c.n);
        app.Open();
        EXPECT_TRUE(GameManager::KanjiToShowList.empty()) << "the hand-over list is consumed";
        EXPECT_FALSE(app.List()->isOnOverview);
        EXPECT_EQ(ShownKanjiButtons(app), c.first) << c.n;
        EXPECT_EQ(MoreShown(app), c.more) << c.n;
        // The label counts the whole list from the start: it reads 186 while only 139 buttons
        // show.
        EXPECT_EQ(app.List()->textCurLoadedKanji->text, std::to_string(c.n));
        if (c.more) {
            ASSERT_TRUE(TapMore(app));
            ASSERT_TRUE(app.Run("frames 1"));
            EXPECT_EQ(ShownKanjiButtons(app), c.afterTap) << c.n;
            EXPECT_FALSE(MoreShown(app)) << "no \"+\" once every kanji shows";
        }
    }
}

TEST(KanjiListScreen, FurtherPagesKeepTheScrollPositionAndAnOverviewHidesTheKanjiView) {
    KanjiListApp app;
    GameManager::KanjiToShowList = FirstKanji(300);
    app.Open();
    engine::ScrollRect* scroll = kit::ScrollOf(app.List()->scrollViewContentKanji);
    ASSERT_NE(scroll, nullptr);
    // Scrolling down first gives the offset a value other than 0; at the top, a jump back to the
    // start would go unnoticed.
    scroll->SetNormalizedPosition({0, 0});
    ASSERT_TRUE(app.Run("frames 1"));
    // The offset is taken in layout units. The normalised position would not do, because it
    // changes when the content grows although the view stands still.
    const float before = app.List()->scrollViewContentKanji->rect.anchoredPosition.y;
    ASSERT_GT(before, 0) << "scrolled down to the \"+\"";
    ASSERT_TRUE(app.Run("tap KanjiList/Page/ScrollKanji/Content/ButtonMore"));
    ASSERT_TRUE(app.Run("frames 2"));
    EXPECT_EQ(ShownKanjiButtons(app), 300) << "139 + a second page of 140 + a rest of 21 that joins it";
    EXPECT_FLOAT_EQ(app.List()->scrollViewContentKanji->rect.anchoredPosition.y, before)
        << "a further page leaves the view where the user was";

    // Choosing an attribute goes back to the overview from the kanji view, and the choice is also
    // written to the user's options, which the last check reads.
    app.List()->FilterOverviewKanji(KanjiInstant::StrokeType);
    ASSERT_TRUE(app.Run("frames 2"));
    EXPECT_TRUE(app.List()->isOnOverview);
    EXPECT_FALSE(app.Visible("KanjiList/Page/ScrollKanji")) << "the kanji view is hidden as a whole";
    EXPECT_TRUE(app.Visible("KanjiList/Page/ScrollGrand/Content/ButtonGroup0"));
    EXPECT_FALSE(app.Visible("KanjiList/Page/ButtonQKMG"))
        << "the quick game is offered in the kanji view only";
    EXPECT_EQ(FireBaseManager::GetOption(Options::SortKanji), "1") << "the chosen attribute is kept";
}

TEST(KanjiListScreen, ButtonsAreKeptByPositionAndRefilledForEachList) {
    KanjiListApp app;
    app.Unlock({DataBaseManager::KanjiList[2]->Kanji()});
    GameManager::KanjiToShowList = FirstKanji(185);
    app.Open();
    engine::Object* content = app.List()->scrollViewContentKanji;
    // Hidden children are included, so this number shows whether buttons are made or destroyed
    // later, and not only how many are in use.
    const int children = content->ChildCount();
    engine::Object* first = content->GetChild(0);
    ASSERT_EQ(ShownKanjiButtons(app), 185);
    // A group of N5 kanji, then the list again: the same buttons, refilled.
    app.List()->FilterOverviewKanji(KanjiInstant::GradeType);
    // The key is read with the attribute chosen just before, so "5" means grade N5 here; the two
    // calls cannot change places.
    app.List()->ClearAndInitKanjiButtons("5");
    ASSERT_TRUE(app.Run("frames 2"));
    const auto& group = app.List()->ShownKanji();
    // The group has to be smaller than 185, so that some buttons are left over and must be hidden.
    ASSERT_LT(group.size(), 185u);
    EXPECT_EQ(ShownKanjiButtons(app), static_cast<int>(group.size()));
    EXPECT_EQ(content->ChildCount(), children) << "no button is made or destroyed";
    // The pointers are compared: the first button has to be the same object, not a new one with
    // the same name.
    EXPECT_EQ(content->GetChild(0), first);
    EXPECT_EQ(first->Find("Kanji")->GetComponent<engine::Text>()->text, group[0]->Kanji());
    // The colour is refilled along with the text, so which one is expected depends on the kanji
    // the button shows now, not on the one it showed before.
    EXPECT_EQ(first->GetComponent<engine::Image>()->color.a, group[0]->GetUnlock() == 1
                                                                 ? ColorManager::CellButtonUnlock.a
                                                                 : ColorManager::CellButtonNormal.a);
    // A refilled button opens the kanji it shows now.
    ASSERT_TRUE(app.Run("tap KanjiList/Page/ScrollKanji/Content/ButtonKanji0"));
    ASSERT_TRUE(app.Run("frames 2"));
    ASSERT_TRUE(app.Run("expect KanjiList/PopupKanjiDetail/Card/TextKanji " + group[0]->Kanji()));

    // Group buttons too: the overview of radicals after that of grades keeps button 0 and its click
    // opens the radical group it shows now.
    app.Find<PopupKanjiDetailController>()->ClosePopup();
    app.List()->CloseFilterChildPanel();
    ASSERT_TRUE(app.Run("frames 2"));
    engine::Object* group0 = app.List()->scrollViewContentGrand->GetChild(0);
    app.List()->FilterOverviewKanji(KanjiInstant::RadicalType);
    ASSERT_TRUE(app.Run("frames 2"));
    EXPECT_EQ(app.List()->scrollViewContentGrand->GetChild(0), group0);
    ASSERT_TRUE(app.Run("tap KanjiList/Page/ScrollGrand/Content/ButtonGroup0"));
    ASSERT_TRUE(app.Run("frames 2"));
    EXPECT_EQ(app.List()->sortAttribute, KanjiInstant::RadicalType);
    ASSERT_FALSE(app.List()->ShownKanji().empty());
    // The filter keeps the radical in square brackets, so the radical of the first kanji shown
    // tells which group the click has opened.
    EXPECT_EQ("[" + app.List()->ShownKanji()[0]->SValues().Radical + "]", app.List()->filterValues);
}

// Kanji 150 of 200 lies behind the first page: 139 buttons are built and the rest of 61 is too
// large to join them. The request must therefore survive the opening and be met by the tap on "+".
TEST(KanjiListScreen, LockColoursAndTheHandedOverKanjiOpensItsDetailOnALaterPage) {
    KanjiListApp app;
    app.Unlock({DataBaseManager::KanjiList[1]->Kanji()});
    GameManager::KanjiToShowList = FirstKanji(200);
    GameManager::KanjiToShow = DataBaseManager::KanjiList[150];
    app.Open();
    engine::Object* content = app.List()->scrollViewContentKanji;
    // Looks the button up by its number, which is the index in the handed-over list.
    auto colour = [&](int i) {
        return content->Find("ButtonKanji" + std::to_string(i))->GetComponent<engine::Image>()->color;
    };
    // The alpha value is what is compared between the colours of locked and unlocked buttons.
    EXPECT_EQ(colour(1).a, ColorManager::CellButtonUnlock.a) << "an unlocked kanji";
    EXPECT_EQ(colour(0).a, ColorManager::CellButtonNormal.a) << "a locked kanji";
    EXPECT_FALSE(app.Visible("KanjiList/PopupKanjiDetail")) << "its button is not built yet";
    // The field is still set, as clearing it before the button exists would lose the request.
    ASSERT_TRUE(GameManager::KanjiToShow);
    ASSERT_TRUE(TapMore(app));
    ASSERT_TRUE(app.Run("frames 2"));
    EXPECT_TRUE(app.Visible("KanjiList/PopupKanjiDetail"));
    EXPECT_FALSE(GameManager::KanjiToShow) << "the hand-over is consumed once its button is built";
    ASSERT_TRUE(app.Run("expect KanjiList/PopupKanjiDetail/Card/TextKanji " +
                        DataBaseManager::KanjiList[150]->Kanji()));
}

TEST(KanjiListScreen, APlanDayHandedOverOpensThatDayWithItsCaption) {
    KanjiListApp app;
    // The plan and its grade are options of the user. Both are set before GetProgress runs, and
    // the assertion after it makes sure that a plan is in place before a day is asked for.
    FireBaseManager::SetOptionValue(Options::CurrentProgress, "s");
    FireBaseManager::SetOptionValue(Options::CurrentProgressGrade, "5");
    DataBaseManager::GetProgress();
    ASSERT_TRUE(DataBaseManager::IsSetProgress);
    GameManager::ProgressDayToShow = 2;
    app.Open();
    // A value of 0 stands for no day handed over.
    EXPECT_EQ(GameManager::ProgressDayToShow, 0) << "the day is consumed";
    const auto day = DataBaseManager::GetKanjiInstantProgressListByDay(2, 5);
    ASSERT_FALSE(day.empty());
    // The vectors are compared element by element, so a day with the right kanji in another order
    // fails.
    EXPECT_EQ(app.List()->ShownKanji(), day) << "the day's kanji in plan order";
    // The plan stored as "s" is captioned as the intensive one. The text is English because the
    // app is opened with its default language.
    EXPECT_EQ(app.List()->textCurProgress->text, "Intensive plan N5 - Day 2");
}

}  // namespace
}  // namespace kanjilisttest
