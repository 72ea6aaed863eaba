// The dictionary screen on the headless app: tabs and pages, the learnt toggle, bookmarks, the
// delayed search and a word's kanji, on a small made-up vocabulary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../games/GamesTestSupport.h"
#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/dictionary/VocabularyController.h"

namespace {

using gamestest::GamesApp;
using gamestest::Vocabulary;

// Each test fills the vocabulary and the user data first, then opens the screen and drives its
// controller directly. Results are read from the row objects under the scroll content, not from
// the controller's lists.
class Dictionary : public ::testing::Test {
protected:
    void SetUp() override {
        // Made before any word, since the words are attached to it and Learn files them under it.
        kanji = vocab.Kanji("食", 5, "ショク / た-べる");
        RegisterScreen(app.engine.Scenes(), ScreenName::Dictionary);
    }
    // `n` words "w0".. under the one kanji.
    void Words(int n) {
        for (int i = 0; i < n; ++i)
            vocab.Word("w" + std::to_string(i), {kanji}, "語" + std::to_string(i), "ご",
                       "word " + std::to_string(i), "từ " + std::to_string(i));
    }
    // Indexing alone inserts an entry for the word under its kanji, and that entry is what makes
    // the word learnt.
    void Learn(const std::string& id) { DataBaseManager::UserData_KanjiList[kanji->Kanji()][id]; }
    // Call it after the words, learnt entries and bookmarks are set, because the tests read the
    // list straight after opening. The screen starts on My Words.
    VocabularyController* Open() {
        app.Switch(ScreenName::Dictionary, true);
        return app.Controller<VocabularyController>();
    }
    // Rows shown now, in order, as their id labels read.
    std::vector<std::string> ShownIds(VocabularyController* c) const {
        std::vector<std::string> ids;
        for (int i = 0; i < c->scrollViewContent->ChildCount(); ++i) {
            engine::Object* row = c->scrollViewContent->GetChild(i);
            // Skips rows that are hidden for reuse, and the load-more control, which shares the
            // parent but has no TextID.
            if (row->ActiveSelf() && row->Find("TextID"))
                ids.push_back(row->Find("TextID")->GetComponent<engine::Text>()->text);
        }
        return ids;
    }
    static bool MoreShown(VocabularyController* c) {
        engine::Object* more = c->buttonLoadMore->GetObject();
        // Being active is not enough: the control must also be attached to the list's content.
        return more->Parent() == c->scrollViewContent && more->ActiveSelf();
    }
    static engine::Object* RowOf(VocabularyController* c, const std::string& id) {
        for (int i = 0; i < c->scrollViewContent->ChildCount(); ++i) {
            engine::Object* row = c->scrollViewContent->GetChild(i);
            if (row->Find("TextID") && row->Find("TextID")->GetComponent<engine::Text>()->text == id)
                return row;
        }
        return nullptr;
    }

    Vocabulary vocab;
    GamesApp app;
    std::shared_ptr<KanjiInstant> kanji;
};

TEST_F(Dictionary, AllWordsPagesAHundredThen101ThenTheRestWithBookmarkedWordsFirst) {
    Words(235);
    // A word far beyond the first page, so finding it at the top shows that bookmarks are moved
    // ahead before the list is cut into pages.
    DataBaseManager::UserData_Bookmarks = {"w200"};
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ShownIds(c), std::vector<std::string>{"w200"}) << "My Words: nothing learnt, one bookmark";
    c->SwitchDictionaryPanel();
    EXPECT_EQ(c->textCurLoadedWord->text, "235");
    auto ids = ShownIds(c);
    ASSERT_EQ(ids.size(), 100u);
    EXPECT_EQ(ids[0], "w200") << "bookmarked words lead the whole vocabulary";
    EXPECT_EQ(ids[1], "w0");
    EXPECT_TRUE(MoreShown(c));
    c->buttonLoadMore->onClick.Raise();
    // The 100 rows already there stay and the page of 101 is added below them; the next click adds
    // the remaining 34.
    EXPECT_EQ(ShownIds(c).size(), 201u);
    EXPECT_TRUE(MoreShown(c));
    c->buttonLoadMore->onClick.Raise();
    EXPECT_EQ(ShownIds(c).size(), 235u);
    EXPECT_FALSE(MoreShown(c));
    // With w200 moved to the front, w0 to w199 take places 1 to 200 and w201 onwards keep their
    // own, so w234 is still last. Had the control stayed among the rows, this index would hit
    // another object.
    EXPECT_EQ(c->scrollViewContent->GetChild(234)->Find("TextID")->GetComponent<engine::Text>()->text, "w234")
        << "the load-more control is never left between the rows";
    // Counted while all 235 rows exist, to compare after the switch to a list of one.
    const int rows = c->scrollViewContent->ChildCount();
    c->SwitchMyWordsPanel();
    EXPECT_EQ(ShownIds(c), std::vector<std::string>{"w200"});
    EXPECT_EQ(c->scrollViewContent->ChildCount(), rows) << "rows are reused, never made again";
}

TEST_F(Dictionary, AnEmptyMyWordsShowsCountZeroAndNoLoadMore) {
    Words(3);
    auto* c = Open();
    EXPECT_EQ(c->textCurLoadedWord->text, "0");
    EXPECT_TRUE(ShownIds(c).empty());
    EXPECT_FALSE(MoreShown(c));
}

TEST_F(Dictionary, UnbookmarkingKeepsALearntWordAndDropsAnotherAtTheNextRender) {
    Words(4);
    Learn("w0");
    // w0 is both learnt and bookmarked, w2 only bookmarked, so removing both bookmarks separates
    // the two reasons for being in My Words.
    DataBaseManager::UserData_Bookmarks = {"w0", "w2"};
    auto* c = Open();
    EXPECT_EQ(ShownIds(c), (std::vector<std::string>{"w0", "w2"}));
    // The colour is part of the label's rich text, so the hex code can be searched for in the
    // string.
    const std::string learnt = RowOf(c, "w0")->Find("TextWord/Text")->GetComponent<engine::Text>()->text;
    EXPECT_NE(learnt.find(ColorManager::Hex_Primary), std::string::npos)
        << "learnt words in the primary colour";

    // Bookmark toggles: on a bookmarked word it removes the entry, and on w3 further down it adds
    // one.
    c->Bookmark(RowOf(c, "w0"));
    c->Bookmark(RowOf(c, "w2"));
    EXPECT_TRUE(DataBaseManager::UserData_Bookmarks.empty());
    EXPECT_EQ(ShownIds(c), (std::vector<std::string>{"w0", "w2"})) << "nothing moves before the next render";
    EXPECT_EQ(RowOf(c, "w2")->Find("ButtonBookmark/Icon")->GetComponent<engine::Text>()->color.r,
              ColorManager::Information.r);
    // The first call hides learnt words and renders the list again, which drops both rows. The
    // second shows them again, and w0 returns because it is learnt.
    c->SwitchLearnt();
    EXPECT_TRUE(ShownIds(c).empty()) << "bookmarked only: none left";
    c->SwitchLearnt();
    EXPECT_EQ(ShownIds(c), std::vector<std::string>{"w0"}) << "the learnt word stays in My Words";

    // Bookmarking on All Words adds to My Words' bookmarked part.
    c->SwitchDictionaryPanel();
    c->Bookmark(RowOf(c, "w3"));
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, std::vector<std::string>{"w3"});
    EXPECT_EQ(ShownIds(c)[0], "w0") << "not moved to the top until the tab is chosen again";
    c->SwitchMyWordsPanel();
    c->SwitchLearnt();
    EXPECT_EQ(ShownIds(c), std::vector<std::string>{"w3"});
    // The label names what the next press does, so it offers to show learnt words while they are
    // hidden.
    EXPECT_EQ(c->buttonHideLearnt->GetObject()->Find("Text")->GetComponent<engine::Text>()->text,
              "Show Learned");
}

TEST_F(Dictionary, ThreeLettersTypedWithinHalfASecondGiveOneSearchASecondAfterTheFirst) {
    Words(3);
    // With the three plain words this makes five rows, the number expected whenever no search is
    // applied.
    vocab.Word("t", {kanji}, "食べる", "たべる", "to eat", "ăn")->Romaji = "taberu";
    vocab.Word("u", {kanji}, "食べ物", "たべもの", "food", "đồ ăn")->Romaji = "tabemono";
    auto* c = Open();
    c->SwitchDictionaryPanel();
    c->ShowSearchPanel();
    ASSERT_TRUE(c->panelSearchInput->ActiveSelf());
    c->inputFieldSearch->SetText("t");
    // Frames last a thirtieth of a second, so the letters come at frames 0, 7 and 14.
    app.Step(7);
    c->inputFieldSearch->SetText("ta");
    app.Step(7);
    c->inputFieldSearch->SetText("taberu");
    app.Step(14);  // 28 frames (0.93 s) after the first letter
    EXPECT_EQ(ShownIds(c).size(), 5u) << "no search before the wait ends";
    // Now 31 frames, just over a second, have passed since the first letter. A wait restarted by
    // each change would run until frame 44 and still show five rows here.
    app.Step(3);
    EXPECT_EQ(ShownIds(c), std::vector<std::string>{"t"}) << "one search on all the letters";
    // A second search would read the field again.
    c->inputFieldSearch->SetTextWithoutNotify("tabe");
    // Two seconds, long enough for a search started by the second or third letter to show up. It
    // would read "tabe" and find u as well as t.
    app.Step(60);
    EXPECT_EQ(ShownIds(c), std::vector<std::string>{"t"});

    c->HideSearchPanel();
    EXPECT_EQ(ShownIds(c).size(), 5u) << "closing the search shows the tab's list again";
    EXPECT_EQ(c->inputFieldSearch->GetText(), "tabe") << "the field keeps its text";
}

TEST_F(Dictionary, DetailsHandTheWordsKnownKanjiToTheKanjiList) {
    auto eat = vocab.Word("e", {kanji}, "食べ物", "たべもの", "food", "đồ ăn");
    eat->KanjiPairs = "食物";  // 物 is not in this table
    // Puts the word into My Words, the tab that is open at the start, so that it has a row to pass
    // to ShowDetails.
    Learn("e");
    auto* c = Open();
    c->ShowDetails(RowOf(c, "e"));
    app.Step(4);
    EXPECT_EQ(app.Root()->Name(), "KanjiList");
    // KanjiPairs names two characters, but just the one found in the kanji table is handed over;
    // the other is left out without stopping the switch.
    ASSERT_EQ(GameManager::KanjiToShowList.size(), 1u);
    EXPECT_EQ(GameManager::KanjiToShowList[0]->Kanji(), "食");
}

}  // namespace
