// The dictionary, statistics and offline games hub opened the way the home hub opens them (with
// the bars), on the shipped content, for a guest on the embedded server; a screenshot of each in
// both languages under <build>/tests/learningscreens/artifacts/.
#include <gtest/gtest.h>

#include <string>

#include "../kanjilist/KanjiListHarness.h"
#include "screens/dictionary/VocabularyController.h"
#include "screens/games/GameNavOfflineController.h"
#include "screens/statistics/StatisticsController.h"

namespace {

using kanjilisttest::KanjiListApp;

class LearningScreens : public ::testing::TestWithParam<Languages> {
protected:
    // The suffix is part of each screenshot name here, so the English and the Vietnamese run write
    // separate pictures, such as statistics-en.png and statistics-vi.png, instead of overwriting
    // each other.
    std::string Suffix() const { return GetParam() == Languages::English ? "en" : "vi"; }
};

TEST_P(LearningScreens, TheDictionaryListsTheWholeVocabularyAndABookmarkReachesTheServer) {
    KanjiListApp app(GetParam());
    app.Unlock({"日", "本"});
    app.Open(ScreenName::Dictionary);
    auto* dict = app.Find<VocabularyController>();
    ASSERT_NE(dict, nullptr);
    // Unlocking 日 and 本 opens two kanji but counts no word as learnt, so the panel shown first
    // starts at 0.
    EXPECT_EQ(dict->textCurLoadedWord->text, "0") << "a new user has learnt and bookmarked nothing";
    ASSERT_TRUE(app.Run("screenshot $OUT/dictionary-mywords-" + Suffix() + ".png"));
    dict->SwitchDictionaryPanel();
    // After the switch the label counts the whole vocabulary, while the list below it holds just
    // its first hundred rows.
    EXPECT_EQ(dict->textCurLoadedWord->text, std::to_string(DataBaseManager::VocabList.size()));
    EXPECT_EQ(dict->scrollViewContent->ChildCount(), 101) << "a hundred rows and the load-more control";
    dict->Bookmark(dict->scrollViewContent->GetChild(3));
    // The bookmark must be in memory before Flush has anything to write, so a wrong count stops
    // the test here.
    ASSERT_EQ(DataBaseManager::UserData_Bookmarks.size(), 1u);
    EXPECT_TRUE(app.Flush()) << "the bookmark is written to the user's record";
    ASSERT_TRUE(app.Run("screenshot $OUT/dictionary-allwords-" + Suffix() + ".png"));
}

TEST_P(LearningScreens, TheStatisticsShowEveryGradeOfTheTable) {
    KanjiListApp app(GetParam());
    app.Open(ScreenName::Statistics);
    auto* stats = app.Find<StatisticsController>();
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(stats->panelKanjiStatus->ChildCount(), 6);
    // This test unlocks no kanji, so there is nothing learnt today to open and the button stays
    // hidden.
    EXPECT_FALSE(stats->buttonOpenTodayLearntKanji->ActiveSelf());
    ASSERT_TRUE(app.Run("screenshot $OUT/statistics-" + Suffix() + ".png"));
}

TEST_P(LearningScreens, TheGamesHubSummarisesTheTableAndItsSelectorPicksFromTheUnlockedKanji) {
    KanjiListApp app(GetParam());
    app.Unlock({"日", "本", "人", "大", "小", "山", "川"});
    app.Open(ScreenName::GameNavOffline);
    auto* hub = app.Find<GameNavOfflineController>();
    ASSERT_NE(hub, nullptr);
    // Index 0 holds the unlocked kanji, seven here; index 5, used further down, holds the N5 kanji
    // of the table.
    EXPECT_EQ(hub->KanjiListAll[0].size(), 7u);
    EXPECT_TRUE(hub->quickStartGameButton_KM->ActiveSelf());
    ASSERT_TRUE(app.Run("screenshot $OUT/gameshub-" + Suffix() + ".png"));
    hub->ShowSelectorKM();
    ASSERT_TRUE(app.Run("frames 3"));
    ASSERT_TRUE(app.Run("screenshot $OUT/gameshub-selector-" + Suffix() + ".png"));
    hub->HideSelector();
    hub->OpenSummaryDetail();
    hub->SwitchSummaryDetail(5);
    ASSERT_TRUE(app.Run("frames 30"));
    const int n5 = static_cast<int>(hub->KanjiListAll[5].size());
    // The list is capped at 139 cards plus one control: 100 kanji give 100 children, 139 give 139,
    // and 140 or 200 both give 140.
    EXPECT_EQ(hub->scrollViewSummary->ChildCount(), n5 > 139 ? 140 : n5) << "139 cards and the load-more";
    ASSERT_TRUE(app.Run("screenshot $OUT/gameshub-summary-" + Suffix() + ".png"));
    // The pair detail needs a kanji to open on, so the N5 list must not be empty here.
    hub->OpenSummaryPairDetail(hub->KanjiListAll[5][0]);
    ASSERT_TRUE(app.Run("frames 20"));
    ASSERT_TRUE(app.Run("screenshot $OUT/gameshub-words-" + Suffix() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LearningScreens,
                         ::testing::Values(Languages::English, Languages::Vietnamese),
                         [](const ::testing::TestParamInfo<Languages>& info) {
                             // These names match Suffix(), so a failing case and its pictures
                             // carry the same ending.
                             return info.param == Languages::English ? std::string("en") : std::string("vi");
                         });

}  // namespace
