// The statistics screen on the headless app, filled from a small made-up table.
#include <gtest/gtest.h>

#include <string>

#include "../games/GamesTestSupport.h"
#include "core/Helper.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/statistics/StatisticsController.h"

namespace {

using gamestest::GamesApp;
using gamestest::Vocabulary;

// Opens the statistics screen for each test with its own vocabulary and app. A test first fills
// the tables and then calls Open(), since the screen takes its texts from them when it is shown.
class Statistics : public ::testing::Test {
protected:
    void SetUp() override { RegisterScreen(app.engine.Scenes(), ScreenName::Statistics); }
    // Both tables are static and would carry their entries into the next test.
    void TearDown() override {
        FireBaseManager::WorldData() = {};
        FireBaseManager::TopPlayer() = {};
    }
    StatisticsController* Open() {
        app.Switch(ScreenName::Statistics, true);
        return app.Controller<StatisticsController>();
    }
    // The named child must exist and carry a Text, as the lookups are used without a check.
    static std::string Label(engine::Object* row, const char* name) {
        return row->Find(name)->GetComponent<engine::Text>()->text;
    }

    // Declared before the app, so the made-up words outlive the screens that show them.
    Vocabulary vocab;
    GamesApp app;
};

// Three kanji of grade 5 and one each of grades 3 and 2 make the total of 5. Rows run from N5 down
// to N1 with the total last, so child 2 is N3 and child 5 the total.
TEST_F(Statistics, AUserWithNoKanjiSeesEveryGradeAtZeroTheEmptyTextAndNoOpenButton) {
    for (int i = 0; i < 3; ++i)
        vocab.Kanji(i, 5);
    vocab.Kanji(5, 3);
    vocab.Kanji(6, 2)->SetTemp(0);
    // The global counts are keyed by "k" and the grade. Only grade 5 gets one, which leaves N4 to
    // show the 0 for a missing value.
    FireBaseManager::WorldData()["k5"] = "12";
    auto* c = Open();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->panelKanjiStatus->ChildCount(), 6) << "five grade rows and the total";
    engine::Object* n5 = c->panelKanjiStatus->GetChild(0);
    EXPECT_EQ(Label(n5, "TextGrade"), "N5") << "N5 first";
    EXPECT_EQ(Label(n5, "TextCount"), "<color=#FFAE00>0</color> / 3");
    EXPECT_NE(Label(n5, "TextWorld").find(">12</color>"), std::string::npos);
    EXPECT_NE(Label(c->panelKanjiStatus->GetChild(1), "TextWorld").find(">0</color>"), std::string::npos)
        << "a missing global value reads 0";
    EXPECT_EQ(Label(c->panelKanjiStatus->GetChild(2), "TextCount"), "<color=#FFAE00>0</color> / 1");
    // The bar's range is the number of kanji in the grade, so a full bar means all of them
    // learned.
    EXPECT_EQ(n5->Find("ProgressBar")->GetComponent<engine::Slider>()->maxValue, 3);
    EXPECT_EQ(Label(c->panelKanjiStatus->GetChild(5), "Text"), "<color=#FFAE00>0</color>\n/5");
    EXPECT_EQ(c->textTodayLearntKanji->text, "(You've not learnt any today)");
    EXPECT_EQ(c->textTodayLearntKanji->fontStyle, engine::FontStyle::Italic);
    EXPECT_FALSE(c->buttonOpenTodayLearntKanji->ActiveSelf());
    EXPECT_EQ(c->textUserRank->text, "Newbie");
    EXPECT_FALSE(c->imageRankBadge->GetObject()->ActiveSelf());
    EXPECT_EQ(c->textKMGBestScores->text, "0");
}

TEST_F(Statistics, TodaysKanjiOpenInTheKanjiListAndTopPlayersShowBadgeAndPlainName) {
    auto day = vocab.Kanji("日", 5);
    vocab.Word("1", {day});
    // Stamped with the current hour, so that the kanji counts as learned today.
    DataBaseManager::UserData_KanjiList["日"]["1"] = {{"l", 1}, {"m", Helper::GetDateTimeHourStamp()}};
    // Each key is a row with two entries, and slots are numbered on across the rows: the second
    // entry of row "0" is Slot1 and the first of row "1" is Slot2.
    FireBaseManager::TopPlayer()["0"] = {"4-Lan", ""};
    FireBaseManager::TopPlayer()["1"] = {"12-<color=red>Mai</color>", "-"};
    GameManager::UserRank = "23";
    auto* c = Open();
    EXPECT_EQ(c->textTodayLearntKanji->text, "日 ");
    ASSERT_TRUE(c->buttonOpenTodayLearntKanji->ActiveSelf());
    EXPECT_EQ(c->textUserRank->text, "        Guardian Of Kanji ");
    EXPECT_TRUE(c->imageRankBadge->GetObject()->ActiveSelf());

    engine::Object* players = c->panelTopPlayers;
    EXPECT_TRUE(players->Find("Row0/Slot0/Badge0")->ActiveSelf());
    EXPECT_EQ(players->Find("Row0/Slot0/Name0")->GetComponent<engine::Text>()->text, "Lan");
    EXPECT_FALSE(players->Find("Row0/Slot1/Badge1")->ActiveSelf())
        << "an empty entry keeps the layout's slot";
    // The dash comes from the layout, since the stored entry is empty.
    EXPECT_EQ(players->Find("Row0/Slot1/Name1")->GetComponent<engine::Text>()->text, "-");
    auto* mai = players->Find("Row1/Slot2/Name2")->GetComponent<engine::Text>();
    EXPECT_EQ(mai->text, "<color=red>Mai</color>");
    // With rich text off, the tags in a player's name are drawn as characters and cannot restyle
    // the table.
    EXPECT_FALSE(mai->richText) << "a name's markup is shown as typed";

    engine::Button* open = c->buttonOpenTodayLearntKanji->GetComponent<engine::Button>();
    // Raises the click directly, without a pointer event. The frames after it let the screen
    // change take place, and KanjiToShowList carries the kanji over to the list screen.
    open->onClick.Raise();
    app.Step(4);
    EXPECT_EQ(app.Root()->Name(), "KanjiList");
    ASSERT_EQ(GameManager::KanjiToShowList.size(), 1u);
    EXPECT_EQ(GameManager::KanjiToShowList[0]->Kanji(), "日");
}

}  // namespace
