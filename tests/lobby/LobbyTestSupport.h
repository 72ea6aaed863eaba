#pragma once
// The lobby's tests: the practice games' headless app with the mode screen and the match screen's
// real scenes, and an online client that records what the screens ask of it.
#include <gtest/gtest.h>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "core/GameManager.h"
#include "core/OnlinePlay.h"
#include "shell/ConfirmationController.h"
#include "tests/games/GamesTestSupport.h"

namespace lobbytest {

// Counts the calls and keeps the mode a join request was made for.
class RecordingOnline : public OnlinePlay {
public:
    void Init() override { ++inits; }
    void Connect() override {
        ++connects;
        modeAtConnect = KanjiBoardGameManager::GameMode;
    }
    void LeaveRoomToPlayAgain() override { ++leaves; }
    void QuitGame() override { ++quits; }
    int inits = 0, connects = 0, leaves = 0, quits = 0;
    GameBoardMode modeAtConnect = GameBoardMode::VSBotsNormal;
};

class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreen(app.engine.Scenes(), ScreenName::GameNavOnline);
        RegisterScreen(app.engine.Scenes(), ScreenName::KanjiBoardGame);
        GameManager::Online = &online;
        KanjiBoardGameManager::GameMode = GameBoardMode::VSBotsNormal;
        KanjiBoardGameManager::IsMultiplayMode = false;
    }
    void TearDown() override {
        GameManager::Online = nullptr;
        KanjiBoardGameManager::IsMultiplayMode = false;
    }
    // The dialog's answer, as a tap on its button gives it.
    void Answer(int value) {
        auto* dialog = Dialog();
        ASSERT_TRUE(dialog && dialog->IsOpen()) << "a question is up";
        dialog->Confirm(value);
        app.Step(6);
    }
    ConfirmationController* Dialog() {
        return app.engine.Scenes().FindObjectOfType<ConfirmationController>(
            engine::Visibility::IncludeHidden);
    }
    bool Asking() {
        auto* dialog = Dialog();
        return dialog && dialog->IsOpen();
    }

    gamestest::GamesApp app;
    gamestest::Vocabulary vocab;
    RecordingOnline online;
};

}  // namespace lobbytest
