// The match's word list on the menus' scene: pages of twenty rows added one per frame, the search
// one second after the last edit (by romaji, by word or reading, by the plain text of a
// highlighted word), and the pool's kanji by rarity.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "content/WordInstant.h"
#include "core/ColorManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "screens/match/MatchMenusScene.h"
#include "screens/match/MatchWordList.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

namespace {

using KB = KanjiBoardGameManager;
// One frame at the 30 frames a second given to the engine, so frame counts below read as time: 45
// frames are 1.5 seconds.
constexpr float DT = 1.0f / 30.0f;

// The number n makes each record distinct: n = 7 gives ID "90007" and the meanings "meaning 7" and
// "nghĩa 7". IDs stay ordered with n, which lets the search cases name their expected words by ID.
WordRef MakeWord(int n, std::string word, std::string reading, std::string romaji) {
    auto w = std::make_shared<WordInstant>();
    w->ID = std::to_string(90000 + n);
    w->Word = std::move(word);
    w->Pronounce = std::move(reading);
    w->Romaji = std::move(romaji);
    w->MeaningEn = "meaning " + std::to_string(n);
    w->MeaningVi = "nghĩa " + std::to_string(n);
    return w;
}

class WordList : public rules_test::RulesTest {
protected:
    // The word pool is stored before the scene is built, so the list finds its words when it is
    // shown and initialised. A second call replaces the engine and with it the old scene, so
    // pointers taken from an earlier `list` must not be used afterwards. The assertion on `list`
    // leaves only this helper, not the test that called it.
    void Open(std::vector<WordRef> tango) {
        KB::TangoList = std::move(tango);
        engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{{540, 960}, {}, 30, false, 1});
        engine::Object* root = engine_->Scenes().CreateScene("menus")->CreateRoot("Menus");
        BuildMatchMenus(root);
        list = root->GetComponent<MatchWordList>();
        ASSERT_NE(list, nullptr);
        list->ShowWordList();
        list->InitWordList();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine_->Step(DT);
    }
    // The rows shown, in order, by their first label.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        // The load-more button can sit in the same container as the rows, so it is skipped by
        // identity, and hidden children are not counted as rows.
        engine::Object* c = list->panelWordListButtonsContainer;
        for (int i = 0; i < c->ChildCount(); ++i)
            if (c->GetChild(i) != list->buttonLoadMore && c->GetChild(i)->ActiveSelf())
                rows.push_back(c->GetChild(i)->Find("Text0")->GetComponent<engine::Text>()->text);
        return rows;
    }
    // Both conditions matter: the button may be active under another parent, or in the container
    // but hidden, and in neither case does the user see it in the list.
    bool LoadMoreShown() const {
        return list->buttonLoadMore->Parent() == list->panelWordListButtonsContainer &&
               list->buttonLoadMore->ActiveSelf();
    }
    static std::vector<WordRef> Numbered(int n) {
        std::vector<WordRef> words;
        for (int i = 0; i < n; ++i)
            words.push_back(MakeWord(i, "語" + std::to_string(i), "ご", "go" + std::to_string(i)));
        return words;
    }
    std::unique_ptr<engine::Engine> engine_;
    MatchWordList* list = nullptr;
};

TEST_F(WordList, PagesOfTwentyRowsWithLoadMore) {
    // The three sizes stand around the page limit: 21 words leave one for a second page, 20 fill
    // the page exactly and must offer no more, and 0 must show the empty-result text.
    struct Case {
        int words;
        std::size_t firstPage;
        bool more;
    } cases[] = {{21, 20, true}, {20, 20, false}, {0, 0, false}};
    for (const Case& c : cases) {
        Open(Numbered(c.words));
        // At one row per frame a full page needs about 20 frames, so 25 leave a small margin.
        Step(25);
        EXPECT_EQ(Rows().size(), c.firstPage) << c.words << " words";
        EXPECT_EQ(LoadMoreShown(), c.more) << c.words << " words";
        EXPECT_EQ(list->textResultEmpty->GetObject()->ActiveSelf(), c.words == 0);
        if (!c.more)
            continue;
        // The page must have finished rendering before the button is pressed, otherwise the press
        // would meet a list still being filled.
        ASSERT_FALSE(list->Rendering());
        list->buttonLoadMore->GetComponent<engine::Button>()->Press();
        // The index moves at the press, before any frame runs; the one remaining row then needs
        // only a frame or so to appear.
        EXPECT_EQ(list->curIndexSearchWord, 21);
        Step(3);
        ASSERT_EQ(Rows().size(), 21u);
        // Row labels count from 1 across pages, so the word with index 20 is labelled "21 - ". The
        // prefix is five bytes long.
        EXPECT_EQ(Rows().back().substr(0, 5), "21 - ");
        EXPECT_FALSE(LoadMoreShown());
    }
}

TEST_F(WordList, RowsAreAddedOnePerFrame) {
    Open(Numbered(5));
    // The early checks are upper bounds because the first row may be added at once or on the first
    // frame. Building all five rows in one go would break them. Only the last check, after seven
    // frames in all, asks for the exact count.
    EXPECT_LE(Rows().size(), 1u);
    Step(2);
    EXPECT_LE(Rows().size(), 3u);
    Step(5);
    EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(WordList, AKeyTypedAndDeletedWithinASecondAppliesNoSearch) {
    Open(Numbered(3));
    Step(10);
    const std::vector<std::string> before = Rows();
    // This pointer is only compared later, never followed, so the check still works if the row has
    // been replaced: equal text with a different object would reveal a rebuild.
    engine::Object* first = list->panelWordListButtonsContainer->GetChild(0);
    list->inputFieldSearch->SetText("g");
    Step(5);
    list->inputFieldSearch->SetText("go");
    Step(5);
    list->inputFieldSearch->SetText("");
    // The edits are five frames apart, about 0.17 seconds, so each restarts the wait before it
    // ends. These 45 frames then outlast the delay after the last edit, when the key is again the
    // one already applied.
    Step(45);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(list->panelWordListButtonsContainer->GetChild(0), first) << "the rows were not rebuilt";
    EXPECT_EQ(list->prevSearchKey, "");
}

TEST_F(WordList, KeysMatchRomajiOrWordAndReadingAndPlainTexts) {
    // Each kanji of the first word gets its own colour tags, so "日本" is not a contiguous piece of
    // the stored string. The word is found only if the search compares the text without its tags.
    const std::string hex = ColorManager::Hex_Primary;
    std::vector<WordRef> words{
        MakeWord(0, "<color=" + hex + ">日</color><color=" + hex + ">本</color>", "にほん", "nihon"),
        MakeWord(1, "本気", "ほんき", "honki"),
        MakeWord(2, "日記", "にっき", "nikki"),
    };
    // The expected IDs are in pool order, and the comparison is order-sensitive. The key "hon"
    // shows why two words match: it lies inside both "nihon" and "honki".
    struct Case {
        const char* key;
        std::vector<std::string> ids;
        const char* why;
    } cases[] = {
        {"hon", {"90000", "90001"}, "a Latin key matches romaji"},
        {"  HON ", {"90000", "90001"}, "trimmed and lower-cased"},
        {"ほん", {"90000", "90001"}, "a kana key matches the reading"},
        {"日本", {"90000"}, "a two-kanji key finds its word, however it is highlighted"},
        {"記", {"90002"}, "a kanji key matches the word"},
        {"niっ", {}, "a mixed key matches romaji only"},
        {"", {"90000", "90001", "90002"}, "an empty key lists every word"},
    };
    Open(words);
    Step(5);
    for (const Case& c : cases) {
        list->inputFieldSearch->SetText(c.key);
        // The wait is derived from the list's own delay constant, converted to frames, plus five
        // frames for the search to run and its rows (three at most) to appear.
        Step(static_cast<int>(MatchWordList::SEARCH_DELAY_SECONDS * 30) + 5);
        std::vector<std::string> ids;
        for (const WordRef& w : list->filteredWordInstants)
            ids.push_back(w->ID);
        EXPECT_EQ(ids, c.ids) << c.why;
        EXPECT_EQ(Rows().size(), c.ids.size()) << c.why;
    }
    // The records are shared pointers, so this vector and the list refer to the same words; markup
    // written into a record while drawing a row would show up here.
    EXPECT_EQ(words[1]->Word, "本気") << "no word record is changed by the rows";
}

TEST_F(WordList, TheKanjiListShowsTheRarestLineFirst) {
    // 日 is in the pool twice but expected once in the result, so the list must drop duplicates.
    KB::KanjiList = {rules_test::K("日"), rules_test::K("木"), rules_test::K("水"), rules_test::K("日")};
    KB::RarityMap = {};
    KB::RarityMap.Insert("日", 5);
    KB::RarityMap.Insert("木", 1);
    KB::RarityMap.Insert("水", 3);
    // Rarities run from 1 to 5 while the colour table starts at 0, hence the subtraction: rarity 5
    // uses entry 4. A rarity with no kanji still yields its coloured line with nothing between the
    // tags, as for 4 and 2.
    const auto& R = ColorManager::Hex_KanjiCardRarityColors;
    const auto line = [&](int rarity, const std::string& kanji) {
        return "<color=" + R[static_cast<std::size_t>(rarity - 1)] + ">" + kanji + "</color>\n";
    };
    EXPECT_EQ(MatchWordList::ParseKanjiListDetailString(),
              line(5, "日") + line(4, "") + line(3, "水") + line(2, "") + line(1, "木"));
}

TEST_F(WordList, ABookmarkToggledTwiceIsBackAsItWas) {
    // The pool is left empty because the word is handed straight to RenderButtons further down.
    Open({});
    WordRef word = MakeWord(7, "本気", "ほんき", "honki");
    DataBaseManager::VocabDict.Insert(word->ID, word);
    // Both starting states are tried, so adding then removing and removing then adding are each
    // covered. The bookmark list is cleared on each pass to keep the first from deciding the
    // second.
    for (bool bookmarkedBefore : {false, true}) {
        DataBaseManager::UserData_Bookmarks = {};
        if (bookmarkedBefore)
            DataBaseManager::UserData_Bookmarks.push_back(word->ID);
        list->RenderButtons({word});
        list->GetObject()->Find("panelResultDetails")->SetActive(true);
        engine::Object* content = list->resultDetailsScrollViewContent;
        ASSERT_NE(content, nullptr);
        // The last child is taken because the container may hold other children before the row
        // just rendered.
        engine::Object* row = content->GetChild(content->ChildCount() - 1);
        auto* button = row->Find("ButtonBookmark")->GetComponent<engine::Button>();
        const auto marked = [&] {
            const auto& b = DataBaseManager::UserData_Bookmarks;
            return std::find(b.begin(), b.end(), word->ID) != b.end();
        };
        // The colour is read from the component on each call, so the value stored before the
        // presses stays as a copy to compare with.
        const auto icon = [&] { return row->Find("ButtonBookmark")->GetComponent<engine::Image>()->color; };
        const engine::Color iconBefore = icon();
        button->Press();
        EXPECT_NE(marked(), bookmarkedBefore) << "one tap toggles";
        button->Press();
        EXPECT_EQ(marked(), bookmarkedBefore) << "two taps restore";
        EXPECT_EQ(icon().r, iconBefore.r);
        EXPECT_EQ(icon().g, iconBefore.g);
    }
}

}  // namespace
