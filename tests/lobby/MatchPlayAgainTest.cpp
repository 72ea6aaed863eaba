// Play again from the match screen's result panel: offline the match screen opens anew, online the
// mode screen opens for another room (it leaves the last one first).
#include <gtest/gtest.h>

#include "LobbyTestSupport.h"
#include "engine/Object.h"
#include "screens/match/MatchResultPanels.h"

namespace {

using lobbytest::LobbyTest;

class PlayAgain : public LobbyTest {
protected:
    MatchResultPanels* OpenMatch() {
        for (int i = 0; i < 40; ++i)
            DataBaseManager::UserData_KanjiList[vocab.Kanji(gamestest::Ideograph(i), 5, "カ、よ.む")->Kanji()];
        app.Switch(ScreenName::KanjiBoardGame, false);
        app.Step(4);
        return app.Root()->GetComponentInChildren<MatchResultPanels>(true);
    }
};

TEST_F(PlayAgain, OfflineReopensTheMatchScreen) {
    MatchResultPanels* results = OpenMatch();
    ASSERT_NE(results, nullptr);
    const engine::Object* before = app.Root();
    results->PlayAgain();
    app.Step(6);
    EXPECT_EQ(app.Root()->Name(), "KanjiBoardGame");
    EXPECT_NE(app.Root(), before) << "a new match screen";
    EXPECT_FALSE(GameManager::IsPlayAgainMulti);
}

TEST_F(PlayAgain, OnlineGoesBackToTheModeScreenForAnotherRoom) {
    MatchResultPanels* results = OpenMatch();
    ASSERT_NE(results, nullptr);
    KanjiBoardGameManager::IsMultiplayMode = true;
    results->PlayAgain();
    app.Step(6);
    EXPECT_EQ(app.Root()->Name(), "GameNavOnline");
    EXPECT_TRUE(GameManager::IsPlayAgainMulti);
    EXPECT_EQ(online.leaves, 1) << "the last room is left; matchmaking restarts from its report";
}

}  // namespace
