// The in-game top bar on the match screen: the copy in use by screen ratio, settings and help,
// quitting (an online match is left first) and the invitation to a room another user opened.
#include <gtest/gtest.h>

#include <string>

#include "LobbyTestSupport.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/match/MatchMenusScene.h"
#include "shell/InGameTopPanelController.h"
#include "cardgame/online/NetworkLauncher.h"

namespace {

using lobbytest::LobbyTest;

// Opens the match screen with the tutorial finished and no online match running, the state in
// which invitations may show. Tests that need another state change the flags after SetUp.
class MatchTopBar : public LobbyTest {
protected:
    // The base registers the two screens and installs the online recorder, which Open and the
    // checks on calls rely on.
    void SetUp() override {
        LobbyTest::SetUp();
        GameManager::IsFinishTutorial = true;
        NetworkLauncher::IsMatchingMultiPlay = false;
        NetworkLauncher::IsOnGame = false;
    }
    // These flags are static and the base does not reset them, so they are cleared here to keep
    // one test from changing the next.
    void TearDown() override {
        NetworkLauncher::IsMatchingMultiPlay = false;
        NetworkLauncher::IsOnGame = false;
        LobbyTest::TearDown();
    }
    InGameTopPanelController* Open() {
        app.Switch(ScreenName::KanjiBoardGame, false);
        EXPECT_EQ(app.Root()->Name(), "KanjiBoardGame");
        // Chooses for a 1080x1920 screen, so tests that use Open work on the panelTopInGame copy.
        return ChooseMatchTopPanel(app.Root(), 1080, 1920);
    }
    // Asks for the whole chain of parents, since an active panel under a hidden bar is not
    // visible; null counts as not shown.
    static bool Shown(engine::Object* o) { return o && o->ActiveInHierarchy(); }
};

TEST_F(MatchTopBar, TheThreeByFourCopyServesThreeByFourScreens) {
    Open();
    engine::Object* root = app.Root();
    // The adjusted copy belongs to a ratio of 0.75, as in 1440/1920, 768/1024 and 1080/1440. The
    // others are narrower: 1080/1920 is 0.5625 and 1200/1920 is 0.625.
    struct Case {
        int width, height;
        const char* inUse;
    } cases[] = {{1080, 1920, "panelTopInGame"},
                 {1440, 1920, "panelTopInGameAdjusted"},
                 {768, 1024, "panelTopInGameAdjusted"},
                 {1080, 1440, "panelTopInGameAdjusted"},
                 {1200, 1920, "panelTopInGame"}};
    for (const Case& c : cases) {
        // The same root serves all the cases, so the choice must also undo the previous one; the
        // last case goes back from the adjusted copy to the plain one.
        InGameTopPanelController* bar = ChooseMatchTopPanel(root, c.width, c.height);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->GetObject()->IsSelfOrDescendantOf(root->Find(c.inUse)))
            << c.width << "x" << c.height;
        EXPECT_TRUE(Shown(bar->GetObject())) << c.width << "x" << c.height;
        const bool adjusted = std::string(c.inUse) == "panelTopInGameAdjusted";
        // Exactly one copy may be active, otherwise two bars would lie over each other.
        EXPECT_EQ(root->Find("panelTopInGame")->ActiveSelf(), !adjusted);
        EXPECT_EQ(root->Find("panelTopInGameAdjusted")->ActiveSelf(), adjusted);
    }
}

TEST_F(MatchTopBar, SettingsPauseAndHelpReportsItsClosing) {
    InGameTopPanelController* bar = Open();
    bar->ShowSetting();
    EXPECT_TRUE(GameManager::IsPausingGame);
    EXPECT_TRUE(Shown(bar->panelSetting));
    bar->CloseSetting();
    EXPECT_FALSE(GameManager::IsPausingGame);
    EXPECT_FALSE(Shown(bar->panelSetting));
    int closed = 0;
    // The handler holds a reference to the local counter, so it is removed before the test ends
    // and the counter disappears.
    const auto id = bar->OnCloseHelp.Add([&] { ++closed; });
    bar->ShowHelp();
    EXPECT_TRUE(Shown(bar->panelHelp));
    bar->CloseHelp();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown(bar->panelHelp));
    bar->OnCloseHelp.Remove(id);
}

TEST_F(MatchTopBar, QuittingAsksAndLeavesAnOnlineMatchFirst) {
    struct Case {
        bool online;
        int answer;
        bool quits;
    } cases[] = {{false, 0, false}, {false, 1, true}, {true, 0, false}, {true, 1, true}};
    for (const Case& c : cases) {
        // One recorder serves all four cases; without the reset the offline cases would see no
        // difference, but a second online quit would count as 2.
        online.quits = 0;
        GameManager::IsExittingGame_Top = false;
        GameManager::IsExittingGame_Bottom = false;
        // A confirmed quit goes to this screen, so it is set anew for each case.
        GameManager::GameLoadScreen = ScreenName::GameNavOnline;
        InGameTopPanelController* bar = Open();
        // Set after the screen has opened and before quitting, which is when the bar has to know
        // whether there is an online match to leave.
        KanjiBoardGameManager::IsMultiplayMode = c.online;
        // The second call comes while the first is still open and must not queue another question;
        // the pending count of 0 at the end confirms it.
        bar->QuitGame(true);
        bar->QuitGame(true);
        app.Step(2);
        // An answer that is not this bar's question's quits nothing.
        GameManager::FinishConfirmation(1);
        app.Step(4);
        EXPECT_EQ(app.Root()->Name(), "KanjiBoardGame");
        Answer(c.answer);
        const std::string why =
            std::string(c.online ? "online" : "offline") + " answer " + std::to_string(c.answer);
        EXPECT_EQ(app.Root()->Name(), c.quits ? "GameNavOnline" : "KanjiBoardGame") << why;
        // Only the online case answered with 1 leaves a match; the offline quit changes the screen
        // without calling the client.
        EXPECT_EQ(online.quits, c.online && c.quits ? 1 : 0) << why;
        EXPECT_EQ(GameManager::IsExittingGame_Top, c.quits) << why;
        EXPECT_EQ(GameManager::IsExittingGame_Bottom, c.quits) << why;
        EXPECT_EQ(ConfirmationController::PendingRequestCount(), 0u) << why;
        // Cleared so that the next case opens its match screen as an offline one.
        KanjiBoardGameManager::IsMultiplayMode = false;
    }
}

TEST_F(MatchTopBar, TheInvitationShowsOnlyWhenFreeToJoin) {
    // Level 0 is a real level and must show "N0"; having no room is -1. The last three cases each
    // break one condition: matching, already in a game, or the tutorial not done.
    struct Case {
        bool matching, onGame, tutorialDone;
        int level;
        const char* shows;  // null: hidden
    } cases[] = {
        {false, false, true, 0, "N0"},   {false, false, true, 3, "N3"},     {true, false, true, 3, nullptr},
        {false, true, true, 3, nullptr}, {false, false, false, 3, nullptr},
    };
    for (const Case& c : cases) {
        NetworkLauncher::IsMatchingMultiPlay = c.matching;
        NetworkLauncher::IsOnGame = c.onGame;
        GameManager::IsFinishTutorial = c.tutorialDone;
        // Forgets the room announced by the previous case, which the new bar would otherwise show
        // at once.
        GameManager::OpenningRoomLevel = -1;
        InGameTopPanelController* bar = Open();
        app.Step();
        EXPECT_FALSE(Shown(bar->panelRoomOpened)) << "no room yet";
        GameManager::NotifyRoomOpened(c.level);
        EXPECT_EQ(Shown(bar->panelRoomOpened), c.shows != nullptr) << "level " << c.level;
        if (c.shows) {
            EXPECT_NE(bar->textRoomOpened->text.find(c.shows), std::string::npos)
                << bar->textRoomOpened->text;
        }
        // A bar that opens while a room is announced shows it at once.
        bar = Open();
        app.Step();
        EXPECT_EQ(Shown(bar->panelRoomOpened), c.shows != nullptr) << "opened after the announcement";
    }
}

TEST_F(MatchTopBar, TheInvitationJoinsItsLevelOrOpensTheModeScreen) {
    InGameTopPanelController* bar = Open();
    app.Step();
    GameManager::NotifyRoomOpened(2);
    ASSERT_TRUE(Shown(bar->panelRoomOpened));
    bar->panelRoomOpened->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(online.connects, 1);
    // The invitation for level 2 must pick the mode at index 2 before connecting, since the
    // recorder stores the mode at the moment of the call.
    EXPECT_EQ(online.modeAtConnect, KanjiBoardGameManager::MultiPlayerMode[2]);
    EXPECT_FALSE(Shown(bar->panelRoomOpened));
    app.Step(4);
    EXPECT_EQ(app.Root()->Name(), "KanjiBoardGame") << "matchmaking starts without leaving the screen";

    // The room gone without an event: the shown invitation leads to the mode screen.
    GameManager::NotifyRoomOpened(4);
    // The level is cleared directly, so the bar gets no event and its invitation is out of date.
    GameManager::OpenningRoomLevel = -1;
    bar->NavigateToKBGMulti();
    app.Step(6);
    // Still 1 from the first press: with no room to join, the bar opens the mode screen and does
    // not connect.
    EXPECT_EQ(online.connects, 1);
    EXPECT_EQ(app.Root()->Name(), "GameNavOnline");
}

}  // namespace
