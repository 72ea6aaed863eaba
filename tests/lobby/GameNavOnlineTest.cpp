// The card-game mode screen: its opening, the boost-question gate on the computer-player buttons,
// the tutorial offer before a first match, and the six online levels.
#include <gtest/gtest.h>

#include <string>

#include "LobbyTestSupport.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/lobby/GameNavOnlineController.h"
#include "cardgame/online/NetworkLauncher.h"
#include "userdata/GameStatus.h"

namespace {

using lobbytest::LobbyTest;

// Adds to the lobby fixture a way to unlock kanji by their readings and to open the screen. The
// vocabulary and the online recorder live as long as one test, so the cases looped over inside a
// test share them.
class ModeScreen : public LobbyTest {
protected:
    // `withKun` unlocked kanji with a kun reading, `withoutKun` with on readings only.
    void Unlock(int withKun, int withoutKun) {
        // The subscript alone enters the kanji in the user's list; no value has to be assigned.
        // The reading "カ、よ.む" has a katakana on reading and a hiragana kun reading.
        for (int i = 0; i < withKun; ++i)
            DataBaseManager::UserData_KanjiList[vocab.Kanji(gamestest::Ideograph(i), 5, "カ、よ.む")
                                                    ->Kanji()];
        // Ideographs are taken from 500 upwards so that they do not collide with the ones above as
        // long as withKun is at most 500; a collision would turn two kanji into one and spoil the
        // count.
        for (int i = 0; i < withoutKun; ++i)
            DataBaseManager::UserData_KanjiList[vocab.Kanji(gamestest::Ideograph(500 + i), 5, "カン、(ケン)")
                                                    ->Kanji()];
    }
    GameNavOnlineController* Open() {
        app.Switch(ScreenName::GameNavOnline, true);
        return app.Controller<GameNavOnlineController>();
    }
    // The search includes inactive objects, so the label can be read even when the button or its
    // text is hidden.
    static std::string Label(engine::Object* button) {
        return button->GetComponentInChildren<engine::Text>(true)->text;
    }
};

TEST_F(ModeScreen, TheGateCountsUnlockedKanjiWithAKunReading) {
    // The cases sit on both sides of the limit of 30. With 29 and 40 there are 69 unlocked kanji,
    // yet the gate stays shut because 40 of them have no kun reading.
    struct Case {
        int withKun, withoutKun;
        bool botButtons;
        const char* why;
    } cases[] = {
        {29, 0, false, "29 kanji with a kun reading are one short"},
        {30, 0, true, "30 pass"},
        {29, 40, false, "kanji without a kun reading do not count"},
        {0, 0, false, "no kanji at all"},
    };
    for (const Case& c : cases) {
        // Without clearing, the kanji of the previous case would still be unlocked and add to this
        // one.
        gamestest::Vocabulary::Clear();
        Unlock(c.withKun, c.withoutKun);
        GameNavOnlineController* screen = Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->buttonBotModeNormal->ActiveSelf(), c.botButtons) << c.why;
        EXPECT_EQ(screen->buttonBotModeHard->ActiveSelf(), c.botButtons) << c.why;
        EXPECT_EQ(screen->buttonBotModeDisable->ActiveSelf(), !c.botButtons) << c.why;
        // The disabled button tells the user how many kanji count so far: for 29 with and 40
        // without a kun reading it must say 29, not 69.
        if (!c.botButtons) {
            EXPECT_NE(
                Label(screen->buttonBotModeDisable).find("(Current: " + std::to_string(c.withKun) + ")"),
                std::string::npos)
                << c.why << ": " << Label(screen->buttonBotModeDisable);
        }
    }
}

TEST_F(ModeScreen, OpeningSetsTheReturnScreenAndStartsTheLauncher) {
    Unlock(30, 0);
    GameManager::GameLoadScreen = ScreenName::WorldMap;
    Open();
    EXPECT_EQ(GameManager::GameLoadScreen, ScreenName::GameNavOnline) << "a quit match comes back here";
    EXPECT_EQ(online.inits, 1);
    EXPECT_EQ(online.leaves, 0) << "no room to leave without play again";
}

TEST_F(ModeScreen, PlayAgainLeavesTheRoomAndStillSetsTheBotButtonsFromTheGate) {
    // Ten kanji are below the gate's 30, so the computer buttons must stay hidden even on the way
    // back from an online match.
    Unlock(10, 0);
    GameManager::IsPlayAgainMulti = true;
    NetworkLauncher::IsOnGame = true;
    GameNavOnlineController* screen = Open();
    EXPECT_EQ(online.leaves, 1);
    EXPECT_FALSE(NetworkLauncher::IsOnGame);
    EXPECT_FALSE(screen->buttonBotModeNormal->ActiveSelf()) << "a computer match needs its boost kanji";
    EXPECT_TRUE(screen->buttonBotModeDisable->ActiveSelf());
    // The flag is static and the fixture's TearDown does not reset it, so it is put back here in
    // case the screen left it set; otherwise a failure would spill into later tests.
    NetworkLauncher::IsOnGame = false;
}

TEST_F(ModeScreen, TheAppTutorialEndsHereAtItsStepEight) {
    struct Case {
        bool finished;
        int step;
        // The hint needs both an unfinished tutorial and step 8; step 7 or a finished tutorial
        // shows nothing.
        bool hint;
    } cases[] = {{false, 8, true}, {false, 7, false}, {true, 8, false}};
    Unlock(30, 0);
    for (const Case& c : cases) {
        GameManager::IsFinishTutorial = c.finished;
        GameManager::TutorialStep = c.step;
        GameNavOnlineController* screen = Open();
        EXPECT_EQ(screen->panelTutorial->ActiveSelf(), c.hint)
            << "step " << c.step << " finished " << c.finished;
        // Showing the hint also finishes the tutorial: the first case starts with false and ends
        // with true, while at step 7 the flag stays false.
        EXPECT_EQ(GameManager::IsFinishTutorial, c.finished || c.hint);
    }
}

TEST_F(ModeScreen, TheTutorialOfferDecidesTheFirstMatch) {
    struct Case {
        bool firstTime;
        int answer;  // -1: no question expected
        bool hard;
        bool tutorialAfter;
        const char* why;
    } cases[] = {
        {true, 0, false, false, "no: the flags are cleared, a normal match"},
        {true, 1, false, true, "yes: the tutorial match"},
        {true, 0, true, false, "no from the focus button: a focus match"},
        {false, -1, true, false, "the tutorial done before: no question"},
    };
    Unlock(30, 0);
    for (const Case& c : cases) {
        // All three flags are set alike, so the checks below can tell whether the answer cleared
        // or kept the whole set.
        GameManager::IsOpenKBGFirstTime = c.firstTime;
        GameManager::IsOpenKBGSecondTime = c.firstTime;
        GameManager::IsOpenKBGThirdTime = c.firstTime;
        // The starting flags are saved too, so the stored state matches the case before the screen
        // opens.
        GameStatus::SaveStatus();
        GameNavOnlineController* screen = Open();
        (c.hard ? screen->buttonBotModeHard : screen->buttonBotModeNormal)
            ->GetComponent<engine::Button>()
            ->Press();
        app.Step(2);
        EXPECT_EQ(Asking(), c.answer >= 0) << c.why;
        // A confirmation result of 1 is sent while the question is up, without going through the
        // dialog. The screen must ignore it and stay, and must still accept the real answer
        // afterwards.
        if (c.answer >= 0) {
            // Another asker's answer never starts this match.
            GameManager::FinishConfirmation(1);
            app.Step(4);
            EXPECT_EQ(app.Root()->Name(), "GameNavOnline") << c.why;
            Answer(c.answer);
        } else {
            app.Step(4);
        }
        EXPECT_EQ(app.Root()->Name(), "KanjiBoardGame") << c.why;
        EXPECT_EQ(KanjiBoardGameManager::GameMode,
                  c.hard ? GameBoardMode::VSBotsFocus : GameBoardMode::VSBotsNormal)
            << c.why;
        EXPECT_EQ(GameManager::IsOpenKBGFirstTime, c.tutorialAfter) << c.why;
        EXPECT_EQ(GameManager::IsOpenKBGSecondTime, c.tutorialAfter) << c.why;
        EXPECT_EQ(GameManager::IsOpenKBGThirdTime, c.tutorialAfter) << c.why;
        // The flag in memory is flipped to the wrong value before loading, so the next check can
        // pass only if LoadStatus brings back the saved one. After a "no" it is set to true here
        // and must come back false.
        GameManager::IsOpenKBGFirstTime = !c.tutorialAfter;
        ASSERT_TRUE(GameStatus::LoadStatus());
        EXPECT_EQ(GameManager::IsOpenKBGFirstTime, c.tutorialAfter) << c.why << ": as saved";
    }
}

TEST_F(ModeScreen, ASecondPressWhileAskingAsksNothingMore) {
    Unlock(30, 0);
    GameManager::IsOpenKBGFirstTime = true;
    GameNavOnlineController* screen = Open();
    // The two methods are called directly with no step between them, so the second request arrives
    // while the first is still unanswered.
    screen->NavigateToKBGBotNormal();
    screen->NavigateToKBGBotHard();
    app.Step(2);
    EXPECT_TRUE(GameManager::IsOpenKBGFirstTime) << "the first question was not answered no by a second";
    Answer(1);
    EXPECT_EQ(app.Root()->Name(), "KanjiBoardGame");
    // The mode stays that of the first press; had the second replaced it, this would be
    // VSBotsFocus.
    EXPECT_EQ(KanjiBoardGameManager::GameMode, GameBoardMode::VSBotsNormal);
}

TEST_F(ModeScreen, EachLevelButtonJoinsItsMode) {
    Unlock(30, 0);
    Open();
    for (int level = 0; level < GameNavOnlineController::LEVELS; ++level) {
        const std::string name = "Page/PanelMulti/Levels/ButtonMulti" + std::to_string(level);
        engine::Object* button = app.Root()->Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<engine::Button>()->Press();
        // The recorder is never reset within the loop, so the count grows by one per press: level
        // 0 gives 1, level 5 gives 6. A button that joined twice or not at all breaks the sum from
        // there on.
        EXPECT_EQ(online.connects, level + 1) << name;
        // The recorder copies GameMode inside Connect, which proves that the mode was set before
        // the call and not after it.
        EXPECT_EQ(online.modeAtConnect,
                  KanjiBoardGameManager::MultiPlayerMode[static_cast<std::size_t>(level)])
            << name;
    }
    app.Step(4);
    EXPECT_EQ(app.Root()->Name(), "GameNavOnline") << "matchmaking starts on this screen";
}

}  // namespace
