// The matching game on the headless app: the pool, scoring and combos, the question draw, the
// skips, the result with its stored scores and daily task, and the pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GamesTestSupport.h"
#include "screens/games/KanjiMatchingController.h"
#include "shell/InGameTopPanelController.h"

using gamestest::GamesApp;
using gamestest::Vocabulary;

namespace {

// `vocab` is declared before `app`, so the app and its screens are destroyed first and the content
// is cleared after them.
class Matching : public ::testing::Test {
protected:
    // Runs after the members are built, and so after the GameManager::Reset() in GamesApp. Without
    // it the help could open in place of the count-down.
    Matching() { GameManager::IsOpenKMGFirstTime = false; }

    // `n` kanji of `grade`, each with `words` words of its own (popular rank = their order).
    void Set(int n, int grade, int words) {
        // The id encodes kanji and rank: the fourth word of the second kanji is 1000 * 2 + 3 =
        // 2003, and id % 1000 gives back the rank 3. This holds for fewer than 1000 words per
        // kanji. Call it on an empty vocabulary, as the ideographs start from the same one each
        // time.
        for (int i = 0; i < n; ++i) {
            auto k = vocab.Kanji(i, grade);
            for (int w = 0; w < words; ++w)
                vocab.Word(std::to_string(1000 * (i + 1) + w), {k},
                           "よみ" + std::to_string(i) + "-" + std::to_string(w), w);
        }
        vocab.FinishPairs();
        // Copied after FinishPairs(), which replaces the objects in KanjiList by ones with word
        // ids.
        GameManager::Game_KanjiList = DataBaseManager::KanjiList;
    }
    // With `skipCountDown` the first question is up on return; without it the screen stays as it
    // opened, with the pool already built. Returns null if the screen has no such controller.
    KanjiMatchingController* Open(bool skipCountDown = true) {
        app.Switch(ScreenName::KanjiMatchingGame);
        auto* game = app.Controller<KanjiMatchingController>();
        if (game && skipCountDown) {
            game->SkipCountDownReady();
            app.Step(2);
        }
        return game;
    }
    // The kanji of the set that the word asked holds, or one it does not.
    std::string RightKanji(KanjiMatchingController* g) const {
        // The first match in set order. Words made by Set() hold a single kanji of the set, so
        // there it is the only one.
        for (const auto& k : GameManager::Game_KanjiList)
            if (g->answer->Word.find(k->Kanji()) != std::string::npos)
                return k->Kanji();
        return {};
    }
    // Empty when the word holds all the kanji of the set, as with a set of one.
    std::string WrongKanji(KanjiMatchingController* g) const {
        for (const auto& k : GameManager::Game_KanjiList)
            if (g->answer->Word.find(k->Kanji()) == std::string::npos)
                return k->Kanji();
        return {};
    }
    // Three right picks, for kanji, word and meaning, after which the game is at its next question
    // or at the result. The position is read anew for the last pick, as the step before may have
    // moved the right button.
    void AnswerQuestion(KanjiMatchingController* g) {
        g->SelectKanjiPerl(RightKanji(g));
        g->SelectMeaning(g->answerPosition);
        g->SelectMeaning(g->answerPosition);
    }

    Vocabulary vocab;
    GamesApp app;
};

// Checks the pool from outside: its size per case, that its words come from the popular end of the
// list, and that no word is drawn twice.
TEST_F(Matching, ThePoolCutsEachKanjisWordsByGradeAndDrawsOnePerKanjiOfTheSet) {
    struct Case {
        int n, grade, words;
        int cut;    // best candidates kept per kanji
        int drawn;  // per kanji
    };
    // In these cases the cut is the set size times a factor that grows for lower grades: 5 * 2 =
    // 10 for grade 5, 5 * 4 = 20 for grade 1, 3 * 3 = 9 for grade 3. The number drawn is the set
    // size, or all the words if there are fewer: the last case has a cut of 6 but just 2 words, so
    // 2 are drawn.
    const Case cases[] = {{5, 5, 12, 10, 5}, {5, 1, 30, 20, 5}, {3, 3, 12, 9, 3}, {3, 5, 2, 6, 2}};
    for (const Case& c : cases) {
        Vocabulary::Clear();
        Set(c.n, c.grade, c.words);
        // The count-down is left running, since the pool exists as soon as the screen is open.
        KanjiMatchingController* game = Open(false);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->totalWords, c.n * c.drawn) << c.n << " kanji of grade " << c.grade;
        // Nothing stands before the slash until a word is done; later it reads like "1 / 3".
        EXPECT_EQ(game->currentWords->text, " / " + std::to_string(c.n * c.drawn));
        // Every word drawn is among its kanji's `cut` most popular (none is learnt).
        for (const auto& w : game->KanjiMatch_Vocabulary)
            EXPECT_LT(std::stoi(w->ID) % 1000, c.cut) << w->ID;
        // A set of ids is as large as the pool only if no id repeats.
        std::set<std::string> distinct;
        for (const auto& w : game->KanjiMatch_Vocabulary)
            distinct.insert(w->ID);
        EXPECT_EQ(distinct.size(), game->KanjiMatch_Vocabulary.size()) << "drawn without replacement";
        // Leaves the game, so that the next case opens a new controller and builds its pool anew.
        app.Switch(ScreenName::WorldMap);
    }
}

// No frame passes between the picks, so the thinking time never runs down and each right pick
// continues the streak.
TEST_F(Matching, QuickRightStepsScoreFifteenTwentyTwentyFiveAndAWrongOneResets) {
    Set(3, 5, 4);
    KanjiMatchingController* game = Open();
    ASSERT_TRUE(game->IsAsking());
    game->SelectKanjiPerl(RightKanji(game));
    EXPECT_EQ(game->score, 15);
    EXPECT_NE(game->textCombo->text.find("1 "), std::string::npos);
    // The running total goes 15, then 15 + 20 = 35, then 35 + 25 = 60. The streak counts steps,
    // not questions.
    game->SelectMeaning(game->answerPosition);
    EXPECT_EQ(game->score, 35);
    game->SelectMeaning(game->answerPosition);
    EXPECT_EQ(game->score, 60);
    EXPECT_EQ(game->textCombo->text.substr(0, 2), "3 ");
    EXPECT_EQ(game->textScore->text, "60");
    // The question before is complete, so this is the first step of a new one. The wrong pick
    // hides the combo, costs no points and moves on to yet another question.
    game->SelectKanjiPerl(WrongKanji(game));
    EXPECT_FALSE(game->panelCombo->ActiveSelf());
    EXPECT_EQ(game->score, 60);
    // RightKanji() looks at the new answer; the step scores 60 + 15 = 75.
    game->SelectKanjiPerl(RightKanji(game));
    EXPECT_EQ(game->score, 75) << "a wrong answer starts the streak again at 15";
}

// A late pick is still accepted, but earns a flat 5 and does not count towards the streak.
TEST_F(Matching, APickAfterTheThinkingTimeScoresFiveWithoutACombo) {
    Set(3, 5, 4);
    KanjiMatchingController* game = Open();
    // 200 frames at 1/30 s are about 6.7 s, past the 6 s of one step.
    app.Step(200);  // more than 6 s
    EXPECT_LE(game->thinkingTime, 0);
    EXPECT_EQ(game->panelTime->rect.sizeDelta.x, 0);
    game->SelectKanjiPerl(RightKanji(game));
    EXPECT_EQ(game->score, 5);
    EXPECT_FALSE(game->panelCombo->ActiveSelf());
    EXPECT_EQ(game->thinkingTime, 6) << "the word step starts with a full time";
    game->SelectMeaning(game->answerPosition);
    // 5 from the late pick plus 15 for the first quick one.
    EXPECT_EQ(game->score, 20) << "and a combo of 1";
}

// Wrong kanji picks go from question to question without any entry leaving the pool, so there are
// three to choose from throughout. Were each draw an even one among the three, thirty questions
// without a repeat would come about five times in a million.
TEST_F(Matching, TheSameWordIsNeverAskedTwiceInARowWithThreeEntriesOrMore) {
    Set(3, 5, 1);  // three entries of three words
    KanjiMatchingController* game = Open();
    auto last = game->answer;
    for (int i = 0; i < 30; ++i) {
        game->SelectKanjiPerl(WrongKanji(game));
        EXPECT_NE(game->answer, last) << "question " << i;
        last = game->answer;
    }
}

// Follows two ways out of the pool, being answered often enough and being skipped, through to the
// rows of the result.
TEST_F(Matching, AWordLeavesAfterThreeRightPicksAndSkipWordDropsItFromTheResult) {
    Set(3, 5, 1);
    // Creates an empty entry for each kanji in the user's data. The result lists words under kanji
    // held there, so the row count below depends on these lines.
    DataBaseManager::UserData_KanjiList[DataBaseManager::KanjiList[0]->Kanji()];
    DataBaseManager::UserData_KanjiList[DataBaseManager::KanjiList[1]->Kanji()];
    DataBaseManager::UserData_KanjiList[DataBaseManager::KanjiList[2]->Kanji()];
    KanjiMatchingController* game = Open();
    const auto skipped = game->answer;
    game->SkipThisWord();
    EXPECT_EQ(game->KanjiMatch_Vocabulary.size(), 2u);
    // A skipped word counts as done: one of the three is behind the player.
    EXPECT_EQ(game->currentWords->text, "1 / 3");
    int guard = 0;
    // `guard` goes up only while the result is closed, so at the end it equals the number of
    // questions answered: 2 words * 3 = 6. The limit of 20 stops a round that would not finish.
    while (!game->resultPanel->ActiveSelf() && guard++ < 20)
        AnswerQuestion(game);
    ASSERT_TRUE(game->resultPanel->ActiveSelf());
    EXPECT_EQ(guard, 6) << "two words, three right picks each";
    int rows = 0;
    for (int i = 0; i < game->resultWordsScrollContent->ChildCount(); ++i) {
        engine::Object* row = game->resultWordsScrollContent->GetChild(i);
        // The scroll content also holds the heading panel and may hold objects already destroyed;
        // neither is a row.
        if (row == game->resultTextPanel || row->IsDestroyed())
            continue;
        ++rows;
        // The first text of a row contains the word and the second its stars.
        EXPECT_EQ(row->GetComponentsInChildren<engine::Text>(true)[0]->text.find(skipped->Word),
                  std::string::npos);
        EXPECT_EQ(row->GetComponentsInChildren<engine::Text>(true)[1]->text, "★");
    }
    EXPECT_EQ(rows, 2);
    // Finishing the round moved the ending from 00000 to 00010, and the last score is stored as
    // decimal text.
    EXPECT_EQ(GameManager::DailyTasksStep, "20261229-00010");
    EXPECT_EQ(*FireBaseManager::UserOptions().Find(Options::KanjiMatchingLastScores),
              std::to_string(game->score));
}

TEST_F(Matching, SkipAllRemovesMasteredWordsOnceKeepsThemInTheResultAndFadesItsControl) {
    Set(3, 5, 1);
    // The first word of the first kanji: 1000 * (0 + 1) + 0.
    const std::string mastered = "1000";
    // User data is nested as kanji, then word id, then field; here "l" is the level, set to its
    // maximum before the game opens.
    DataBaseManager::UserData_KanjiList[DataBaseManager::KanjiList[0]->Kanji()][mastered]["l"] =
        GameManager::MAX_WORD_LEVEL;
    KanjiMatchingController* game = Open();
    game->SkipAll();
    EXPECT_EQ(game->KanjiMatch_Vocabulary.size(), 2u);
    EXPECT_TRUE(game->IsSkipAllUsed());
    EXPECT_FLOAT_EQ(game->buttonSkipAll->GetComponent<engine::Image>()->color.a, 0.4f);
    EXPECT_FALSE(game->buttonSkipAll->GetComponent<engine::Button>()->interactable);
    // A second call is harmless: the pool still holds the two words not mastered.
    game->SkipAll();
    EXPECT_EQ(game->KanjiMatch_Vocabulary.size(), 2u);
    // The game keeps a clone of the pool for the result, so taking a word out of play does not
    // take it out of the clone.
    const bool kept =
        std::any_of(game->KanjiMatching_Vocabulary_Clone.begin(), game->KanjiMatching_Vocabulary_Clone.end(),
                    [&](const auto& w) { return w->ID == mastered; });
    EXPECT_TRUE(kept);
}

// Drives the score to exactly 60 and ends the round, to compare it with a stored best that is
// higher, equal, lower or not a number.
TEST_F(Matching, TheBestScoreChangesOnlyWhenStrictlyHigher) {
    struct Case {
        const char* best;
        int score;
        const char* after;
    };
    // An equal best stays, 59 gives way to 60, and "x" is treated as a best that any such score
    // beats, so 60 is stored.
    for (const Case& c :
         {Case{"100", 60, "100"}, Case{"60", 60, "60"}, Case{"59", 60, "60"}, Case{"x", 60, "60"}}) {
        Vocabulary::Clear();
        Set(1, 5, 1);
        FireBaseManager::UserOptions()[Options::KanjiMatchingBestScores] = c.best;
        KanjiMatchingController* game = Open();
        // One word, asked three times: 15 + 20 + 25 the first time, then the streak goes on.
        game->score = c.score - 5;
        // With no time left the next right pick is worth 5, so the score set above goes from 55 to
        // 60.
        game->thinkingTime = 0;
        game->SelectKanjiPerl(RightKanji(game));         // +5
        game->SelectMeaning(game->answerPosition + 10);  // out of range: ignored
        // The pool and its counter are emptied together, so that they stay in step with each
        // other.
        game->KanjiMatch_Vocabulary.clear();
        game->KanjiMatch_Vocabulary_Counter.clear();
        // (position + 1) % 4 is always a different one of the four slots: position 3 gives 0. A
        // wrong pick adds nothing, so the score stays at 60.
        game->SelectMeaning((game->answerPosition + 1) % 4);  // wrong: next question finds the pool empty
        ASSERT_TRUE(game->resultPanel->ActiveSelf());
        EXPECT_EQ(game->score, c.score);
        EXPECT_EQ(*FireBaseManager::UserOptions().Find(Options::KanjiMatchingBestScores), c.after) << c.best;
        app.Switch(ScreenName::WorldMap);
    }
}

// Pausing stops the thinking time of a question, while the count-down before the first one keeps
// running.
TEST_F(Matching, PauseHoldsTheTimeBarButNotTheCountDown) {
    Set(3, 5, 4);
    KanjiMatchingController* game = Open(false);
    // Opened during the count-down, so the pause is in force when the first question arrives.
    game->topPanel->ShowSetting();
    EXPECT_TRUE(GameManager::IsPausingGame);
    app.Step(30);
    EXPECT_LT(game->countDownReady, 5.1f) << "the count-down runs on";
    // Together with the 30 frames above this makes 190, about 6.3 s, enough for the count-down to
    // end although the game is paused.
    app.Step(160);
    ASSERT_TRUE(game->IsAsking());
    const float left = game->thinkingTime;
    app.Step(30);
    // Exact equality is meant: a paused frame must not touch the value at all.
    EXPECT_EQ(game->thinkingTime, left);
    game->topPanel->CloseSetting();
    app.Step(30);
    EXPECT_LT(game->thinkingTime, left);
}

// One kanji without words gives a pool of none. The round still counts as finished: a score of 0
// is stored and the daily string moves on.
TEST_F(Matching, AnEmptyPoolGoesStraightToTheResult) {
    vocab.Kanji(0, 5);
    vocab.FinishPairs();
    GameManager::Game_KanjiList = DataBaseManager::KanjiList;
    KanjiMatchingController* game = Open();
    EXPECT_TRUE(game->resultPanel->ActiveSelf());
    EXPECT_EQ(*FireBaseManager::UserOptions().Find(Options::KanjiMatchingLastScores), "0");
    EXPECT_EQ(GameManager::DailyTasksStep, "20261229-00010");
}

// The choices have four places, but only two words exist. Places without a word are hidden rather
// than filled with a repeat.
TEST_F(Matching, AQuestionWithFewWrongWordsShowsTheOnesThatExist) {
    Set(1, 5, 2);
    KanjiMatchingController* game = Open();
    // Moves on from the kanji step to the word step, where the choices are shown.
    game->SelectKanjiPerl(RightKanji(game));
    int shown = 0;
    for (auto* b : game->meaningButtons)
        shown += b->GetObject()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2) << "the word and the one other word of the vocabulary";
}

}  // namespace

namespace {

// Entries are made per kanji, so a word shared by two kanji of the set is in the pool twice and
// has to be answered for both.
TEST_F(Matching, AWordOfTwoKanjiOfTheSetIsTwoEntriesListedUnderEach) {
    auto a = vocab.Kanji(0, 5);
    auto b = vocab.Kanji(1, 5);
    vocab.Word("1", {a, b});
    vocab.FinishPairs();
    GameManager::Game_KanjiList = DataBaseManager::KanjiList;
    for (const auto& k : DataBaseManager::KanjiList)
        DataBaseManager::UserData_KanjiList[k->Kanji()];
    KanjiMatchingController* game = Open();
    ASSERT_EQ(game->KanjiMatch_Vocabulary.size(), 2u);
    EXPECT_EQ(game->KanjiMatch_Vocabulary[0], game->KanjiMatch_Vocabulary[1]) << "the same word object";
    // Joined in the order of the set. `a` and `b` are the objects from before FinishPairs(), but
    // their text is unchanged.
    EXPECT_EQ(*game->Vocabulary_Kanji.Find("1"), a->Kanji() + "," + b->Kanji());
    // Two entries at three questions each give 6. With fewer than three entries the same word may
    // follow itself, which this round relies on.
    int guard = 0;
    while (!game->resultPanel->ActiveSelf() && guard++ < 20)
        AnswerQuestion(game);
    EXPECT_EQ(guard, 6) << "each entry retires after three right picks";
    int rows = 0;
    for (int i = 0; i < game->resultWordsScrollContent->ChildCount(); ++i) {
        engine::Object* row = game->resultWordsScrollContent->GetChild(i);
        rows += (row != game->resultTextPanel && !row->IsDestroyed()) ? 1 : 0;
    }
    // Two entries, each listed under both kanji: 2 * 2 = 4 rows.
    EXPECT_EQ(rows, 4) << "listed twice under each of the two kanji held";
}

// The help stands in front of the count-down on a first opening, and closing it is what starts the
// game.
TEST_F(Matching, TheFirstOpeningShowsTheHelpAndClosingItStartsTheCountDown) {
    Set(3, 5, 2);
    // Undoes what the fixture's constructor set, and has to come before the screen opens.
    GameManager::IsOpenKMGFirstTime = true;
    // The count-down is not skipped, since it must not have started yet.
    KanjiMatchingController* game = Open(false);
    EXPECT_TRUE(game->topPanel->panelHelp->ActiveSelf());
    // Three kanji with two words each, both drawn: 3 * 2 = 6.
    EXPECT_EQ(game->totalWords, 6) << "the pool is built behind the help";
    EXPECT_FALSE(game->panelReady->ActiveSelf());
    game->topPanel->CloseHelp();
    EXPECT_TRUE(game->panelReady->ActiveSelf());
    // The handler is gone after its one use, so closing the help again later finds none that would
    // start the count-down a second time.
    EXPECT_EQ(game->topPanel->OnCloseHelp.Count(), 0u);
}

}  // namespace
