// The list as the games hub's picker (select mode), and the example-word popup and bookmarks of
// the detail popup's word rows.

#include <gtest/gtest.h>

#include <string>

#include "KanjiListHarness.h"
#include "content/WordInstant.h"
#include "core/ColorManager.h"
#include "screens/kanjilist/KanjiListScenes.h"
#include "screens/kanjilist/PopupExampleController.h"
#include "screens/kanjilist/PopupKanjiDetailController.h"

namespace kanjilisttest {
namespace {

// The hand-over fields are filled before the screen opens, since the list reads them while it is
// set up. The chosen kanji must then be coloured and recorded, and a tap must reach the listener
// instead of the detail popup.
TEST(KanjiListSelectMode, ChosenKanjiAreDrawnSelectedAndTapsRaiseOnSelectCard) {
    KanjiListApp app;
    // The hub embeds the list with a display mode of its own.
    const int hub = ScreenManager::BuildIndexOf(ScreenName::GameNavOffline);
    // Registration has to come before Open, which loads the scene by this index. The mode is set
    // inside the builder because Open already steps frames before the test can reach the
    // controller.
    app.app->Scenes().Register(hub, "GameNavOffline", [](engine::Scene& scene) {
        BuildKanjiListScene(scene);
        scene.GetRoot(0)->GetComponent<KanjiListController>()->DisplayMode = "Select";
    });
    // Buttons are numbered by position in the handed-over list, so with the first 20 kanji
    // ButtonKanji3 stands for KanjiList[3].
    GameManager::KanjiToShowList = {DataBaseManager::KanjiList.begin(),
                                    DataBaseManager::KanjiList.begin() + 20};
    GameManager::Game_KanjiList = {DataBaseManager::KanjiList[3]};
    // The field is an optional map. It needs a value before the list opens so that there is a map
    // to record the chosen buttons in, and the checks below dereference it.
    GameManager::Game_SelectedKanjiButtons.emplace();
    app.Open(ScreenName::GameNavOffline, false);
    KanjiListController* list = app.List();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsBrowseMode());
    engine::Object* chosen = list->scrollViewContentKanji->Find("ButtonKanji3");
    EXPECT_EQ(chosen->GetComponent<engine::Image>()->color.b, ColorManager::CellButtonSelect.b);
    ASSERT_TRUE(GameManager::Game_SelectedKanjiButtons->contains(DataBaseManager::KanjiList[3]->Kanji()));
    EXPECT_EQ((*GameManager::Game_SelectedKanjiButtons)[DataBaseManager::KanjiList[3]->Kanji()].Get(),
              chosen->GetComponent<engine::Button>());
    // Kanji 2 is in the shown list but not among the chosen ones, so it keeps the normal colour.
    EXPECT_EQ(list->scrollViewContentKanji->Find("ButtonKanji2")->GetComponent<engine::Image>()->color.a,
              ColorManager::CellButtonNormal.a);

    engine::Button* tapped = nullptr;
    // The listener writes to a local of this test, so the button must not be tapped after the test
    // body ends.
    list->OnSelectCard.Add([&](engine::Button* b) { tapped = b; });
    ASSERT_TRUE(app.Run("tap GameNavOffline/Page/ScrollKanji/Content/ButtonKanji2"));
    ASSERT_TRUE(app.Run("frames 2"));
    EXPECT_EQ(tapped, list->scrollViewContentKanji->Find("ButtonKanji2")->GetComponent<engine::Button>());
    EXPECT_FALSE(app.Visible("GameNavOffline/PopupKanjiDetail")) << "select mode never opens the detail";
}

// Follows one word row through both of its actions: the row's own click fills the example popup,
// and the button inside the row changes the bookmarks.
TEST(KanjiDetailWords, ARowOpensItsExampleAndTheBookmarkToggles) {
    KanjiListApp app;
    GameManager::KanjiToShowList = {*DataBaseManager::KanjiDict.Find("国")};
    // Naming the kanji here as well makes the list open its detail popup by itself, without a tap,
    // as its button is on the first page.
    GameManager::KanjiToShow = GameManager::KanjiToShowList[0];
    app.Open();
    auto* detail = app.Find<PopupKanjiDetailController>();
    ASSERT_TRUE(app.Run("frames 3"));
    ASSERT_GE(detail->pairListContainer->ChildCount(), 2);
    // Rows follow the order of this word list, so row 0 is compared with words[0] from here on.
    const auto words = detail->kanjiInstant->GetPairWordList();
    engine::Object* row = detail->pairListContainer->GetChild(0);
    // Raising the click directly does not depend on where the row lies on the screen.
    row->GetComponent<engine::Button>()->onClick.Raise();
    ASSERT_TRUE(app.Run("frames 2"));
    ASSERT_TRUE(app.Visible("KanjiList/PopupExample"));
    auto* example = app.Find<PopupExampleController>();
    EXPECT_EQ(example->exampleWord->text, words[0]->Word);
    EXPECT_EQ(example->exampleMeaning->text, words[0]->Meaning());
    ASSERT_TRUE(app.Run("screenshot $OUT/30-example-word.png"));

    // The bookmark of a word that is not learnt: on, then off again.
    auto* mark = row->Find("Bookmark")->GetComponent<engine::Button>();
    mark->onClick.Raise();
    // The whole vector is compared, so the bookmarks must have been empty before and the ID must
    // be added just once.
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, std::vector<std::string>{words[0]->ID});
    EXPECT_EQ(row->Find("Bookmark")->GetComponent<engine::Image>()->color.r, ColorManager::Primary.r);
    // The same button takes the ID out again, which leaves the bookmarks as they were at the
    // start.
    mark->onClick.Raise();
    EXPECT_TRUE(DataBaseManager::UserData_Bookmarks.empty());
}

}  // namespace
}  // namespace kanjilisttest
