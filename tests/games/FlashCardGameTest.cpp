// The flash-card game on the headless app: deck, counter and title, postponing, word decisions and
// the learnt-kanji rule, the result, and what is written when.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "GamesTestSupport.h"
#include "core/ColorManager.h"
#include "engine/UI.h"
#include "screens/games/FlashCardGameController.h"
#include "shell/ConfirmationController.h"
#include "shell/InGameTopPanelController.h"
#include "shell/ShellOptions.h"
#include "shell/VolumeSettingController.h"
#include "shell/anim/SlideInObject.h"

using gamestest::GamesApp;
using gamestest::Vocabulary;

namespace {

// Fixture for games played through the real screen: a test deals kanji and words, opens the game,
// presses its controls through the helpers and reads widgets and user data back.
class FlashCards : public ::testing::Test {
protected:
    // With the flag off, opening the screen starts the game at once. The help test turns it on
    // again, because the help would otherwise hold the first card back.
    FlashCards() { GameManager::IsOpenFCGFirstTime = false; }

    // A deck of `n` grade-3 kanji, each with `words` words.
    void Deal(int n, int words = 1) {
        for (int i = 0; i < n; ++i) {
            auto k = vocab.Kanji(i, 3);
            // Ids are 100 * i + w, so Deal(3, 2) makes "0", "1", "100", "101", "200", "201". They
            // stay distinct as long as a kanji gets at most 100 words.
            for (int w = 0; w < words; ++w)
                vocab.Word(std::to_string(100 * i + w), {k});
        }
    }
    // Level is static and has to be set before the switch, since the screen builds its deck while
    // opening. Tests that bring their own deck put it in ReferKanjiList and pass -1.
    FlashCardGameController* Open(int level = 0) {
        FlashCardGameController::Level = level;
        app.Switch(ScreenName::FlashCardGame);
        return app.Controller<FlashCardGameController>();
    }
    // Copies the kanji texts in deck order, so an order taken before a move can still be compared
    // after the deck itself has changed.
    std::vector<std::string> DeckKanji() const {
        std::vector<std::string> out;
        for (const auto& k : GameManager::Game_KanjiList)
            out.push_back(k->Kanji());
        return out;
    }
    // Looks the row up by its id text each time, because a decision can move a row to another
    // position. The words have to be open and belong to the current card: Tick and NotLearn use
    // the result without a null check.
    engine::Object* RowOf(FlashCardGameController* c, const std::string& id) const {
        for (int i = 0; i < c->panelWordContainer->ChildCount(); ++i) {
            engine::Object* row = c->panelWordContainer->GetChild(i);
            if (FlashCardWordRow::Of(row).id->text == id)
                return row;
        }
        return nullptr;
    }
    // Expands the word list and runs one frame per word of the card, whichever of the three lists
    // holds it, plus two spare frames. A card with three words gets 3 + 2 = 5 frames before its
    // rows are used.
    void OpenWords(FlashCardGameController* c) {
        c->ExpandVocab();
        app.Step(static_cast<int>(c->leftWordList.size() + c->checkedWordList.size() +
                                  c->notLearnWordList.size()) +
                 2);
    }
    // Sets the row's toggle instead of calling the controller, so the decision goes through the
    // listener that the row has connected.
    void Tick(FlashCardGameController* c, const std::string& id, bool on) {
        FlashCardWordRow::Of(RowOf(c, id)).check->SetIsOn(on);
    }
    // Presses the row's second button. On an undecided row it means "not learn"; on a row already
    // marked so, the same button means "learn again".
    void NotLearn(FlashCardGameController* c, const std::string& id) {
        FlashCardWordRow::Of(RowOf(c, id)).secondButton->Press();
    }
    bool Learnt(const std::string& kanji) const {
        const auto& l = DataBaseManager::UserData_LeantKanjiCheck;
        return std::find(l.begin(), l.end(), kanji) != l.end();
    }

    // Declared before app, so the vocabulary is constructed first and destroyed after the app that
    // uses it.
    Vocabulary vocab;
    GamesApp app;
};

TEST_F(FlashCards, CounterRunsFromZeroToOneLessThanTheDeckAndTheTitleNamesAGrade) {
    Deal(10);
    struct Case {
        int level;
        const char* title;
    };
    for (const Case& c :
         {Case{0, "Kanji Flash Card"}, Case{3, "Kanji Flash Card - N3"}, Case{-1, "Kanji Flash Card"}}) {
        // Level -1 plays this list. Levels 0 and 3 reach the same ten cards, since every kanji
        // dealt has grade 3.
        FlashCardGameController::ReferKanjiList = DataBaseManager::KanjiList;
        FlashCardGameController* game = Open(c.level);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->textTitle->text, c.title) << c.level;
        EXPECT_EQ(game->currentWords->text, "0 / 10") << c.level;
        // The counter shows the zero-based index: nine confirms on ten cards lead from "0 / 10" to
        // "9 / 10", which is the last card. One more would open the result.
        for (int i = 0; i < 9; ++i)
            game->Confirm();
        EXPECT_EQ(game->currentWords->text, "9 / 10") << c.level;
        EXPECT_EQ(game->question->text, GameManager::Game_KanjiList[9]->Kanji());
        app.Switch(ScreenName::WorldMap);
    }
}

TEST_F(FlashCards, LaterMovesTheCardFourOnOrJustBeforeTheLast) {
    struct Case {
        // current is the position of the card on view when Later is pressed.
        int n, current;
        std::vector<int> order;  // old positions, new order
        int shown;               // old position of the card shown next
    };
    // The card at position i goes to the smaller of i + 4 and n - 2, and stays where it is if i is
    // already n - 2 or more. With ten cards, 0 goes to 4, while 6 goes to 8 and not to 10. With
    // three cards, 0 goes to 1. The index does not change, so the card that slides into position i
    // is shown next.
    const Case cases[] = {
        {10, 0, {1, 2, 3, 4, 0, 5, 6, 7, 8, 9}, 1},
        {3, 0, {1, 0, 2}, 1},
        {10, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
        {10, 8, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 8},
        {1, 0, {0}, 0},
        {10, 6, {0, 1, 2, 3, 4, 5, 7, 8, 6, 9}, 7},
    };
    Deal(10);
    for (const Case& c : cases) {
        // A copy of the first n dealt kanji, so each case has a deck of its own size from the same
        // ten.
        std::vector<std::shared_ptr<KanjiInstant>> refer(DataBaseManager::KanjiList.begin(),
                                                         DataBaseManager::KanjiList.begin() + c.n);
        FlashCardGameController::ReferKanjiList = refer;
        FlashCardGameController* game = Open(-1);
        for (int i = 0; i < c.current; ++i)
            game->Confirm();
        // Positions in `order` refer to the deck as the game opened it, so the snapshot is read
        // from the game and not from `refer`.
        const std::vector<std::string> before = DeckKanji();
        game->SetLater();
        std::vector<std::string> expected;
        for (int i : c.order)
            expected.push_back(before[static_cast<std::size_t>(i)]);
        EXPECT_EQ(DeckKanji(), expected) << c.n << " cards, Later on " << c.current;
        EXPECT_EQ(game->question->text, before[static_cast<std::size_t>(c.shown)]) << c.n << "/" << c.current;
        EXPECT_EQ(FlashCardGameController::ReferKanjiList.size(), static_cast<std::size_t>(c.n))
            << "the caller's list is left alone";
        app.Switch(ScreenName::WorldMap);
    }
}

TEST_F(FlashCards, BackOnTheFirstCardDoesNothingAndElseSlidesInFromTheLeft) {
    Deal(4);
    FlashCardGameController* game = Open();
    // At index 0 there is no earlier card, so the index must stay 0 and not drop to -1, the value
    // it has before a game starts.
    game->BackCard();
    EXPECT_EQ(game->curInstantIndex, 0);
    game->Confirm();
    game->Confirm();
    game->BackCard();
    EXPECT_EQ(game->curInstantIndex, 1);
    EXPECT_EQ(game->question->text, GameManager::Game_KanjiList[1]->Kanji());
    EXPECT_EQ(game->panelQuestionSlide->Direction, "l2r");
    // Going forward again must turn the direction back, which shows that each move sets it and
    // none inherits it from the move before.
    game->Confirm();
    EXPECT_EQ(game->panelQuestionSlide->Direction, "r2l");
}

// A word counts as decided once it is ticked or marked not-learn. The steps below go through the
// mixes of both and check when the kanji enters or leaves the learnt list.
TEST_F(FlashCards, AKanjiIsLearntOnceNoneOfItsWordsIsUndecided) {
    auto k = vocab.Kanji(0, 3);
    vocab.Word("1", {k});
    vocab.Word("2", {k});
    vocab.Word("3", {k});
    FlashCardGameController* game = Open();
    OpenWords(game);
    ASSERT_EQ(game->panelWordContainer->ChildCount(), 3);
    const std::string kanji = k->Kanji();
    for (const char* id : {"1", "2", "3"})
        Tick(game, id, true);
    EXPECT_TRUE(Learnt(kanji)) << "all three ticked";
    // Unticking makes word 1 undecided, yet the kanji stays in the list, because taking a tick
    // back does not run the rule again.
    Tick(game, "1", false);
    EXPECT_TRUE(Learnt(kanji)) << "undoing alone changes nothing";
    Tick(game, "2", false);
    // This decision does run the rule again. Word 1 has no decision at this point, so the kanji is
    // taken out of the list.
    NotLearn(game, "2");
    EXPECT_FALSE(Learnt(kanji)) << "word 1 is still undecided";
    EXPECT_EQ(game->panelWordContainer->GetChild(2), RowOf(game, "2"))
        << "a not-learn row goes to the bottom";
    // Words 1 and 3 are now ticked and word 2 is not-learn. Nothing is undecided, so the kanji is
    // learnt although one word was turned down.
    Tick(game, "1", true);
    EXPECT_TRUE(Learnt(kanji));
    // A not-learn word is stored with the value 0. It differs from an undecided word, which has no
    // entry at all.
    EXPECT_EQ(*DataBaseManager::UserData_VocabCheck.Find("2"), 0);

    // Learn again: the box is back, unticked; ticking it lowers the count by exactly one.
    FlashCardWordRow::Of(RowOf(game, "2")).secondButton->Press();
    EXPECT_TRUE(FlashCardWordRow::Of(RowOf(game, "2")).check->GetObject()->ActiveSelf());
    // Learning again erases the entry instead of storing another value, which makes the word
    // undecided.
    EXPECT_EQ(DataBaseManager::UserData_VocabCheck.Find("2"), nullptr);
    // Read after the row is back, so the difference comes from the tick alone. A drop of two would
    // mean that one tick was handled twice.
    const int left = game->curLeftWord;
    Tick(game, "2", true);
    EXPECT_EQ(game->curLeftWord, left - 1);
}

TEST_F(FlashCards, TheResultListsEachTickedWordOnceAndMarksTheDailyTask) {
    auto k = vocab.Kanji(0, 3);
    vocab.Word("7", {k});
    vocab.Word("8", {k});
    FlashCardGameController* game = Open();
    OpenWords(game);
    // Ticked, unticked and ticked again: word 7 must be listed once and not once per tick. Word 8
    // ends unticked and must not be listed.
    Tick(game, "7", true);
    Tick(game, "7", false);
    Tick(game, "7", true);
    Tick(game, "8", true);
    Tick(game, "8", false);
    // The deck has a single card, so one confirm runs past its end and opens the result.
    game->Confirm();
    ASSERT_TRUE(game->resultPanel->ActiveSelf());
    const std::string& text = game->textResult->text;
    EXPECT_EQ(game->resultWordList, (std::vector<std::string>{"7"}));
    EXPECT_NE(text.find(DataBaseManager::VocabDict.Find("7")->get()->Word), std::string::npos);
    EXPECT_EQ(text.find("meaning of 8"), std::string::npos) << "ticked, then unticked";
    EXPECT_EQ(GameManager::DailyTasksStep, "20261229-00001");
    EXPECT_TRUE(std::filesystem::exists(app.UserFile(GameStatus::VOCABCHECK_FILE)));
    // Behind the result there is no current card, so both calls must return without reading the
    // deck.
    game->Confirm();
    game->SetLater();
    EXPECT_TRUE(game->resultPanel->ActiveSelf()) << "no card: Known and Later do nothing";
}

TEST_F(FlashCards, AnEmptyDeckGoesStraightToTheResult) {
    FlashCardGameController::ReferKanjiList = {};
    // No button is pressed here: opening with an empty deck has to do all the end-of-game work
    // itself, with an empty result text, the daily task marked and the lists written.
    FlashCardGameController* game = Open(-1);
    EXPECT_TRUE(game->resultPanel->ActiveSelf());
    EXPECT_EQ(game->textResult->text, "");
    EXPECT_EQ(GameManager::DailyTasksStep, "20261229-00001");
    EXPECT_TRUE(std::filesystem::exists(app.UserFile(GameStatus::LEANTKANJICHECK_FILE)));
}

// Each round decides a word, leaves the screen in one of three ways and looks at whether leaving
// wrote the two files.
TEST_F(FlashCards, LeavingWritesTheListsUnlessAResultWroteThemAndNothingChangedSince) {
    struct Case {
        const char* name;
        bool finish;
        bool decideAfter;
        bool written;
    };
    const Case cases[] = {{"left mid-game", false, false, true},
                          {"left after the result", true, false, false},
                          {"decided after the result", true, true, true}};
    for (const Case& c : cases) {
        // Clears what the round before left behind, so that kanji 0 and word "5" can be made anew.
        Vocabulary::Clear();
        auto k = vocab.Kanji(0, 3);
        vocab.Word("5", {k});
        FlashCardGameController* game = Open();
        OpenWords(game);
        Tick(game, "5", true);
        if (c.finish) {
            game->Confirm();
            // The result has just written both files. With them removed, a file found after
            // leaving can only have been written later.
            std::filesystem::remove(app.UserFile(GameStatus::VOCABCHECK_FILE));
            std::filesystem::remove(app.UserFile(GameStatus::LEANTKANJICHECK_FILE));
        }
        if (c.decideAfter) {
            game->PlayAgain();
            OpenWords(game);
            // The decision is kept across PlayAgain, so unticking is a real change after the last
            // write and leaving has to save again.
            Tick(game, "5", false);
        }
        app.Switch(ScreenName::WorldMap);
        EXPECT_EQ(std::filesystem::exists(app.UserFile(GameStatus::VOCABCHECK_FILE)), c.written) << c.name;
        EXPECT_EQ(std::filesystem::exists(app.UserFile(GameStatus::LEANTKANJICHECK_FILE)), c.written)
            << c.name;
        // The next round must start without files. Removing a file that does not exist is not an
        // error here, as in the second case.
        std::filesystem::remove(app.UserFile(GameStatus::VOCABCHECK_FILE));
        std::filesystem::remove(app.UserFile(GameStatus::LEANTKANJICHECK_FILE));
    }
}

TEST_F(FlashCards, HideLearntLeavesLearntKanjiOutAndRestartsKeepingDecisions) {
    Deal(5);
    // Kanji 1 and 3 are put in the learnt list directly, without deciding words. Hiding them must
    // take the deck from five cards to three.
    DataBaseManager::UserData_LeantKanjiCheck = {DataBaseManager::KanjiList[1]->Kanji(),
                                                 DataBaseManager::KanjiList[3]->Kanji()};
    FlashCardGameController* game = Open();
    EXPECT_EQ(game->totalWords, 5);
    // Word "0" belongs to the first kanji. It is decided after the opening, so finding it at the
    // end shows that the restart did not reset decisions.
    DataBaseManager::UserData_VocabCheck.Insert("0", 1);
    game->toggleHideLeant->SetIsOn(true);
    EXPECT_EQ(*FireBaseManager::UserOptions().Find(Options::HideLearntFlashCard), "1");
    EXPECT_EQ(game->totalWords, 3) << "restarted with a new deck";
    for (const auto& kanji : DeckKanji())
        EXPECT_FALSE(Learnt(kanji));
    EXPECT_EQ(*DataBaseManager::UserData_VocabCheck.Find("0"), 1);
}

TEST_F(FlashCards, TheFirstOpeningShowsTheHelpAndClosingItStartsTheGame) {
    Deal(2);
    GameManager::IsOpenFCGFirstTime = true;
    FlashCardGameController* game = Open();
    EXPECT_TRUE(game->topPanel->panelHelp->ActiveSelf());
    EXPECT_FALSE(GameManager::IsOpenFCGFirstTime);
    // -1 stands for no card yet; the first card, index 0, comes when the help is closed.
    EXPECT_EQ(game->curInstantIndex, -1) << "not started behind the help";
    game->topPanel->CloseHelp();
    EXPECT_EQ(game->curInstantIndex, 0);
    // If the handler stayed subscribed, closing the help later in the game would start the game
    // over.
    EXPECT_EQ(game->topPanel->OnCloseHelp.Count(), 0u) << "the handler removed itself";
}

}  // namespace

namespace {

TEST_F(FlashCards, QuittingAsksFirstAndANoLeavesTheGameRunning) {
    Deal(2);
    // Quitting goes to this screen once the question is answered with yes.
    GameManager::GameLoadScreen = ScreenName::GameNavOffline;
    FlashCardGameController* game = Open();
    std::vector<std::string> asked;
    // Stores the type in front of the message, so the first character of an entry tells the kind
    // of question. The vector is declared before the subscription and so outlives it.
    const auto ask = GameManager::OnShowConfirmation().Subscribe(
        [&](const std::string& message, int type, int) { asked.push_back(std::to_string(type) + message); });
    game->topPanel->QuitGame(true);
    game->topPanel->QuitGame(true);
    ASSERT_EQ(asked.size(), 1u) << "asked once while the question is up";
    EXPECT_EQ(asked[0][0], '1') << "a yes/no question";
    // Only the dialog's answer to this question counts.
    auto* dialog =
        app.engine.Scenes().FindObjectOfType<ConfirmationController>(engine::Visibility::IncludeHidden);
    ASSERT_NE(dialog, nullptr);
    // Raises a yes without going through the dialog. The quit request must ignore an answer that
    // does not belong to it.
    GameManager::FinishConfirmation(1);
    app.Step(4);
    EXPECT_EQ(app.Root()->Name(), "FlashCardGame") << "another asker's yes quits nothing";
    dialog->Confirm(0);
    app.Step(4);
    EXPECT_EQ(ConfirmationController::PendingRequestCount(), 0u);
    EXPECT_EQ(app.Root()->Name(), "FlashCardGame");
    // After the no, the game may ask again; the guard against a second question holds just while
    // one is waiting.
    game->topPanel->QuitGame(true);
    dialog->Confirm(1);
    app.Step(6);
    EXPECT_EQ(app.Root()->Name(), "GameNavOffline");
    EXPECT_TRUE(GameManager::IsExittingGame_Top);
    EXPECT_TRUE(GameManager::IsExittingGame_Bottom);
    EXPECT_EQ(ConfirmationController::PendingRequestCount(), 0u);
}

TEST_F(FlashCards, TheSettingsPanelPausesTheGameWhileOpen) {
    Deal(2);
    FlashCardGameController* game = Open();
    game->topPanel->ShowSetting();
    EXPECT_TRUE(GameManager::IsPausingGame);
    EXPECT_TRUE(game->topPanel->panelSetting->ActiveSelf());
    // The pause panel carries the volume sliders: a moved slider is stored once it rests.
    auto* volumes = game->topPanel->panelSetting->GetComponent<VolumeSettingController>();
    ASSERT_TRUE(volumes && volumes->musicVolumeSlider && volumes->soundVolumeSlider);
    volumes->musicVolumeSlider->SetValue(0.25f);
    // The slider's value is not stored at the moment it moves, so some frames have to pass before
    // the option is read.
    app.Step(15);
    EXPECT_EQ(ShellOptions::Get(Options::MusicVolume), "0.25");
    game->topPanel->ShowHelp();
    EXPECT_FALSE(game->topPanel->panelSetting->ActiveSelf()) << "the help takes the settings' place";
    EXPECT_TRUE(game->topPanel->panelHelp->ActiveSelf());
    // The pause ends here even though the help had already replaced the settings panel.
    game->topPanel->CloseSetting();
    EXPECT_FALSE(GameManager::IsPausingGame);
}

}  // namespace

namespace {

TEST_F(FlashCards, OpeningACardWithEveryWordDecidedDoesNotMarkItsKanjiAndRowsAreReused) {
    auto k = vocab.Kanji(0, 3);
    vocab.Word("1", {k});
    vocab.Word("2", {k});
    // Both words are decided before the game opens. The rule runs when a decision is made, not
    // when a card is shown, so the kanji must stay out of the learnt list.
    DataBaseManager::UserData_VocabCheck.Insert("1", 1);
    DataBaseManager::UserData_VocabCheck.Insert("2", 0);
    FlashCardGameController* game = Open();
    OpenWords(game);
    EXPECT_FALSE(Learnt(k->Kanji()));
    // One known word out of two. The not-learn word counts in the total but not as known.
    EXPECT_EQ(game->textWordsCount->text, "1/2");
    engine::Object* first = game->panelWordContainer->GetChild(0);
    game->CollapseCurrentVocab();
    OpenWords(game);
    EXPECT_EQ(game->panelWordContainer->ChildCount(), 2);
    bool reused = false;
    // Either position will do: what matters is that the same object is back, not where it sits.
    for (int i = 0; i < game->panelWordContainer->ChildCount(); ++i)
        reused = reused || game->panelWordContainer->GetChild(i) == first;
    EXPECT_TRUE(reused) << "rows come back from the pool before new ones are made";
}

TEST(FlashCardScreen, AThreeByFourScreenLowersTheCardArea) {
    // 1440 x 1920 is 3:4 and gets the lowered top edge of -60. 1080 x 1920 is 9:16 and keeps 0.
    for (const engine::Vec2 size : {engine::Vec2{1440, 1920}, engine::Vec2{1080, 1920}}) {
        Vocabulary vocab;
        vocab.Kanji(0, 3);
        engine::EngineSettings settings = GamesApp::DefaultSettings();
        settings.screenSize = size;
        GamesApp app(settings);
        // This test does not use the fixture, so it has to turn the first-time help off itself.
        GameManager::IsOpenFCGFirstTime = false;
        FlashCardGameController::Level = 0;
        app.Switch(ScreenName::FlashCardGame);
        auto* game = app.Controller<FlashCardGameController>();
        EXPECT_EQ(game->panelWrapper->rect.OffsetMax().y, size.x == 1440 ? -60.0f : 0.0f) << size.x;
    }
}

}  // namespace

namespace {

TEST_F(FlashCards, TheBookmarkButtonTogglesTheBookmarkAndItsColour) {
    auto k = vocab.Kanji(0, 3);
    vocab.Word("1", {k});
    vocab.Word("2", {k});
    // Set before opening, because the word lists are sorted when the card is set up.
    DataBaseManager::UserData_Bookmarks = {"2"};
    FlashCardGameController* game = Open();
    EXPECT_EQ(game->leftWordList.front()->ID, "2") << "bookmarked words first";
    OpenWords(game);
    FlashCardWordRow row = FlashCardWordRow::Of(RowOf(game, "1"));
    EXPECT_EQ(row.bookmarkIcon->color, ColorManager::Information);
    row.bookmarkButton->Press();
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(row.bookmarkIcon->color, ColorManager::Primary);
    row.bookmarkButton->Press();
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, (std::vector<std::string>{"2"}));
    // Called directly, since no row exists for an id without a word. The id must not end up in the
    // saved bookmarks.
    game->Bookmark(row.bookmarkIcon, "999");
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, (std::vector<std::string>{"2"})) << "not a word: nothing";
    Tick(game, "1", true);
    row.bookmarkButton->Press();
    EXPECT_EQ(DataBaseManager::UserData_Bookmarks, (std::vector<std::string>{"2"}))
        << "a learnt row's button does nothing";
}

}  // namespace
