// The offline games hub on the headless app: the matching game's set (top five, slots, the
// embedded picker), the quick game, the entry faces, and the progress summary's grid and word lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GamesTestSupport.h"
#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/games/FlashCardGameController.h"
#include "screens/games/GameNavOfflineController.h"
#include "screens/kanjilist/KanjiListController.h"

namespace {

using gamestest::GamesApp;
using gamestest::Vocabulary;
using KanjiRef = std::shared_ptr<KanjiInstant>;

// Fixture for the hub: kanji are made locked, Unlock opens the chosen ones, and Open shows the
// hub, so a test sets up user data before calling Open.
class GamesHub : public ::testing::Test {
protected:
    // The hub has to be registered with the scenes before the switch in Open can find it.
    void SetUp() override { RegisterScreen(app.engine.Scenes(), ScreenName::GameNavOffline); }
    // `n` kanji of `grade`, from ideograph `first` on.
    std::vector<KanjiRef> Kanji(int n, int grade, int first = 0) {
        std::vector<KanjiRef> list;
        for (int i = 0; i < n; ++i)
            list.push_back(vocab.Kanji(first + i, grade));
        return list;
    }
    // A kanji is unlocked by having an entry in the user's list. The index operator creates a
    // default one and leaves an existing entry as it is.
    static void Unlock(const std::vector<KanjiRef>& kanji) {
        for (const auto& k : kanji)
            DataBaseManager::UserData_KanjiList[k->Kanji()];
    }
    GameNavOfflineController* Open() {
        app.Switch(ScreenName::GameNavOffline, true);
        return app.Controller<GameNavOfflineController>();
    }
    static std::string Text(engine::Object* o, const char* name) {
        return o->Find(name)->GetComponent<engine::Text>()->text;
    }
    static engine::Color Tint(engine::Object* o) { return o->GetComponent<engine::Image>()->color; }
    // The cards of the summary grid, in order, by their kanji.
    static std::vector<std::string> Cards(GameNavOfflineController* c) {
        std::vector<std::string> cards;
        for (int i = 0; i < c->scrollViewSummary->ChildCount(); ++i)
            if (engine::Object* kanji = c->scrollViewSummary->GetChild(i)->Find("Kanji"))
                cards.push_back(kanji->GetComponent<engine::Text>()->text);
        return cards;
    }
    // Both conditions are needed, because the button can be detached from the grid or merely
    // inactive.
    static bool LoadMoreShown(GameNavOfflineController* c) {
        return c->buttonSummaryLoadMore->Parent() == c->scrollViewSummary &&
               c->buttonSummaryLoadMore->ActiveSelf();
    }
    // At seven cards a frame, 139 cards take 20 frames. The limit of 40 makes a fill that never
    // ends fail the count instead of hanging the test.
    void FillGrid(GameNavOfflineController* c) {
        for (int i = 0; i < 40 && c->IsGeneratingCards(); ++i)
            app.Step();
    }

    Vocabulary vocab;
    GamesApp app;
};

TEST_F(GamesHub, FivePicksShowStartAndRemovingASlotShiftsTheRestUp) {
    auto kanji = Kanji(7, 5);
    for (int i = 0; i < 7; ++i)
        kanji[static_cast<std::size_t>(i)]->SetLevel(7 - i);  // the first five are the top five
    Unlock(kanji);
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GameManager::GameLoadScreen, ScreenName::GameNavOffline);
    c->ShowSelectorKM();
    app.Step(3);
    ASSERT_EQ(c->scrollViewRecent->ChildCount(), 5);
    EXPECT_TRUE(c->buttonStartRecent->ActiveSelf());
    auto* picker = c->panelKanjiList->GetComponentInChildren<KanjiListController>();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->ShownKanji().size(), 2u) << "the top five are not in the list below";
    EXPECT_EQ(picker->ShownKanji()[0]->Kanji(), kanji[5]->Kanji());
    // The list is shared between screens; kanji left in it would turn up in the next screen that
    // shows a kanji list.
    EXPECT_TRUE(GameManager::KanjiToShowList.empty()) << "the list took its kanji";

    // Four from the top five, the fifth from the embedded list.
    for (int i = 0; i < 4; ++i)
        c->scrollViewRecent->GetChild(i)->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_FALSE(c->startGameButton->ActiveSelf());
    // The second of the two listed cards, which is kanji[6].
    engine::Object* listed = picker->scrollViewContentKanji->Find("ButtonKanji1");
    listed->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_TRUE(c->startGameButton->ActiveSelf()) << "five chosen";
    EXPECT_EQ(Tint(listed).b, ColorManager::CellButtonSelect.b);
    c->scrollViewRecent->GetChild(4)->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_EQ(GameManager::Game_KanjiList.size(), 5u) << "a sixth pick is ignored";

    // Slot numbers start at 0, so this removes kanji[1]. The three after it move up, and the last
    // slot falls back to "?".
    c->OnTopButtonClick(1);
    EXPECT_FALSE(c->startGameButton->ActiveSelf());
    std::vector<std::string> slots;
    for (engine::Text* t : c->textSelectedKanjisInTeam)
        slots.push_back(t->text);
    EXPECT_EQ(slots, (std::vector<std::string>{kanji[0]->Kanji(), kanji[2]->Kanji(), kanji[3]->Kanji(),
                                               kanji[6]->Kanji(), "?"}));
    EXPECT_EQ(c->textSelectedKanjisInTeam[4]->color.b, ColorManager::White.b);
    EXPECT_EQ(c->textSelectedKanjisInTeam[0]->color.b, ColorManager::Primary.b);
    EXPECT_EQ(Tint(c->scrollViewRecent->GetChild(1)).a, ColorManager::CellButtonNormal.a)
        << "the removed kanji's button is drawn normal again";
    // The button kept for a chosen kanji must go with it, or a later removal could act on a kanji
    // that is no longer picked.
    EXPECT_FALSE(GameManager::Game_SelectedKanjiButtons->contains(kanji[1]->Kanji()));
    c->OnTopButtonClick(4);  // "?": nothing
    EXPECT_EQ(GameManager::Game_KanjiList.size(), 4u);

    // Picking it again from the list's card removes it (a toggle), from the slot as well.
    listed->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_EQ(GameManager::Game_KanjiList.size(), 3u);
    EXPECT_EQ(Tint(listed).a, ColorManager::CellButtonNormal.a);

    // The selector keeps its state across a close and reopen.
    c->HideSelector();
    c->ShowSelector();
    // After both removals the third slot still holds kanji[3], which shows that reopening did not
    // reset the selection.
    EXPECT_EQ(c->textSelectedKanjisInTeam[2]->text, kanji[3]->Kanji());
    EXPECT_TRUE(GameManager::KanjiToShowList.empty()) << "nothing left for another screen";
}

TEST_F(GamesHub, WithExactlyFiveUnlockedTheQuickGameTakesAllFive) {
    auto kanji = Kanji(5, 5);
    // These three must not turn up in the quick game's set.
    Kanji(3, 4, 10);  // locked
    Unlock(kanji);
    auto* c = Open();
    EXPECT_TRUE(c->quickStartGameButton_KM->ActiveSelf());
    c->NavigateToQKMG();
    // Compared as sets, because the order of the quick game's choice does not matter. The size is
    // checked separately, since a set would hide a repeated kanji.
    std::set<std::string> chosen, unlocked;
    for (const auto& k : GameManager::Game_KanjiList)
        chosen.insert(k->Kanji());
    for (const auto& k : kanji)
        unlocked.insert(k->Kanji());
    EXPECT_EQ(GameManager::Game_KanjiList.size(), 5u);
    EXPECT_EQ(chosen, unlocked);
    app.Step(4);
    EXPECT_EQ(app.Root()->Name(), "KanjiMatchingGame");
}

TEST_F(GamesHub, AFlashCardLevelIsHandedToTheGameWhichReturnsToTheHub) {
    Unlock(Kanji(3, 3));
    auto* c = Open();
    c->NavigateToFlashCardGame(3);
    EXPECT_EQ(FlashCardGameController::Level, 3);
    // The level is already set by the call itself; the switch to the game needs some frames.
    app.Step(4);
    EXPECT_EQ(app.Root()->Name(), "FlashCardGame");
    EXPECT_EQ(GameManager::GameLoadScreen, ScreenName::GameNavOffline) << "where its quit control goes";
    // Level is static and outlives the test, so it is put back for whatever runs next.
    FlashCardGameController::Level = 0;
}

TEST_F(GamesHub, TheMatchingEntryIsDisabledWhenNoUnlockedKanjiIsBelowItsMaximum) {
    const struct {
        int unlocked;
        int level;  // of every unlocked kanji (the maximum is 2)
        bool enabled;
        // The two entries follow different rules. Six kanji at the maximum level disable the
        // normal entry but are enough for the quick game; four at level 1 enable the normal entry
        // but are fewer than the five a game needs.
        bool quick;
    } cases[] = {{0, 0, false, false}, {6, 2, false, true}, {4, 1, true, false}};
    for (const auto& c : cases) {
        Vocabulary fresh;
        auto kanji = Kanji(6, 5);
        for (auto& k : kanji)
            k->SetLevel(c.level);
        // All six kanji exist in each round, but just the first `unlocked` of them get an entry.
        // With 0 the range is empty and nothing is unlocked.
        Unlock({kanji.begin(), kanji.begin() + c.unlocked});
        auto* hub = Open();
        EXPECT_EQ(hub->panelStartKanjiMatchingGame->ActiveSelf(), c.enabled)
            << c.unlocked << " at " << c.level;
        EXPECT_EQ(hub->panelDisableStartKanjiMatchingGame->ActiveSelf(), !c.enabled) << c.unlocked;
        EXPECT_EQ(hub->quickStartGameButton_KM->ActiveSelf(), c.quick) << c.unlocked;
    }
}

TEST_F(GamesHub, TheGridShows139CardsThenTheRestAndASwitchMidFillLeavesOnlyTheNewCards) {
    // One more than a page of 139, so load-more has exactly one card left to add. The groups start
    // at 0, 200 and 300 and do not overlap.
    Kanji(140, 5);
    auto n4 = Kanji(10, 4, 200);
    Kanji(139, 3, 300);
    auto* c = Open();
    c->OpenSummaryDetail();
    c->SwitchSummaryDetail(5);
    EXPECT_TRUE(c->IsGeneratingCards());
    // No frame has run yet: the first seven cards are placed by the switch itself.
    EXPECT_EQ(Cards(c).size(), 7u) << "seven cards a frame";
    FillGrid(c);
    EXPECT_EQ(Cards(c).size(), 139u);
    EXPECT_TRUE(LoadMoreShown(c));
    // The total covers the whole grade and not just the 139 cards in the grid.
    EXPECT_EQ(c->textSummaryCount->text, "0/140");
    c->buttonSummaryLoadMore->GetComponent<engine::Button>()->onClick.Raise();
    FillGrid(c);
    EXPECT_EQ(Cards(c).size(), 140u);
    EXPECT_FALSE(LoadMoreShown(c));

    c->SwitchSummaryDetail(3);
    FillGrid(c);
    EXPECT_EQ(Cards(c).size(), 139u);
    EXPECT_FALSE(LoadMoreShown(c)) << "exactly 139: no load-more";

    c->SwitchSummaryDetail(5);
    // Two frames leave the 140-card fill unfinished, so the next switch has to drop both the cards
    // already placed and those still waiting.
    app.Step(2);
    c->SwitchSummaryDetail(4);
    FillGrid(c);
    std::vector<std::string> expected;
    for (const auto& k : n4)
        expected.push_back(k->Kanji());
    EXPECT_EQ(Cards(c), expected) << "only the new filter's cards";
    // Filter buttons are indexed by grade, so index 4 is the one just chosen.
    EXPECT_EQ(c->filterButtonList[4]->GetObject()->Find("Text")->GetComponent<engine::Text>()->color.b,
              ColorManager::Primary.b);
}

TEST_F(GamesHub, TheSummaryCountsLearntKanjiPerLineAndTheWordListGroupsAndBookmarks) {
    auto n3 = vocab.Kanji("語", 3);
    auto bare = vocab.Kanji("乙", 5);
    auto other = vocab.Kanji("木", 5);
    Kanji(3, 1, 50);
    const char* ids[] = {"a", "b", "c", "d", "e", "f", "g"};
    for (const char* id : ids)
        vocab.Word(id, {n3});
    vocab.Word("x", {other});
    Unlock({n3, bare});
    // The second entry matches no kanji of this vocabulary, so it must not raise any count: the
    // first line stays at 1 of 2 unlocked.
    DataBaseManager::UserData_LeantKanjiCheck = {n3->Kanji(), "無"};
    // The seven words end up as three learnt (a, c, f), one hidden (b) and three undecided (d, e,
    // g), of which g is bookmarked.
    for (const char* id : {"a", "c", "f"})
        DataBaseManager::UserData_VocabCheck.Insert(id, 1);
    DataBaseManager::UserData_VocabCheck.Insert("b", 0);
    DataBaseManager::UserData_Bookmarks = {"g"};
    auto* c = Open();
    const std::string info = "<color=" + ColorManager::Hex_Info + ">/";
    // The first line counts learnt among unlocked kanji; the grade lines count locked ones too. N5
    // shows 0/2 because one of its two kanji is locked.
    EXPECT_EQ(c->textSummary->text, "Unlocked 1" + info + "2</color>\nN1 0" + info + "3</color>\nN2 0" +
                                        info + "0</color>\nN3 1" + info + "1</color>\nN4 0" + info +
                                        "0</color>\nN5 0" + info + "2</color>");

    c->OpenSummaryDetail();
    FillGrid(c);
    ASSERT_EQ(Cards(c), (std::vector<std::string>{"語", "乙"}));
    EXPECT_EQ(Text(c->scrollViewSummary->GetChild(0), "Count"), "3/7");
    EXPECT_EQ(Text(c->scrollViewSummary->GetChild(1), "Count"), "0/0");

    // A kanji without words: an empty list and "-".
    c->scrollViewSummary->GetChild(1)->GetComponent<engine::Button>()->onClick.Raise();
    app.Step(5);
    EXPECT_EQ(c->textSummaryPairKanji->text, "乙");
    EXPECT_EQ(c->textSummaryPairCount->text, "-");
    EXPECT_EQ(c->scrollViewSummaryPair->ChildCount(), 0);

    // Closed while filling, then another kanji: only the second's words.
    c->OpenSummaryPairDetail(other);
    c->CloseSummaryPairDetail();
    c->OpenSummaryPairDetail(n3);
    // Three learnt, one hidden, seven in all.
    EXPECT_EQ(c->textSummaryPairCount->text, "3-1/7");
    app.Step(10);
    std::vector<std::string> rows;
    for (int i = 0; i < c->scrollViewSummaryPair->ChildCount(); ++i)
        rows.push_back(Text(c->scrollViewSummaryPair->GetChild(i), "TextID"));
    EXPECT_EQ(rows, (std::vector<std::string>{"a", "c", "f", "g", "d", "e", "b"}))
        << "learnt, undecided with the bookmarked first, hidden";
    engine::Object* learnt = c->scrollViewSummaryPair->GetChild(0);
    EXPECT_FALSE(learnt->Find("ButtonBookmark")->ActiveSelf());
    EXPECT_EQ(Text(learnt, "TextStatus"), "<color=#FFAE00>Learned</color>");
    EXPECT_EQ(Text(c->scrollViewSummaryPair->GetChild(6), "TextStatus"), "<color=#FFAE00>Hidden</color>");

    // Row 4 is word "d", the first undecided word after the bookmarked one.
    engine::Object* undecided = c->scrollViewSummaryPair->GetChild(4);
    auto* icon = undecided->Find("ButtonBookmark/Icon")->GetComponent<engine::Text>();
    EXPECT_EQ(icon->color.r, ColorManager::Information.r);
    undecided->Find("ButtonBookmark")->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_EQ(icon->color.r, ColorManager::Primary.r);
    // A new bookmark is added at the end, and the second press removes that one and leaves "g"
    // alone.
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, (std::vector<std::string>{"g", "d"}));
    undecided->Find("ButtonBookmark")->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_EQ(icon->color.r, ColorManager::Information.r);
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, std::vector<std::string>{"g"});
}

}  // namespace
