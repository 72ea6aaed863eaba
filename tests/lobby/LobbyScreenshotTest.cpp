// The mode screen and the match screen's top bar drawn headless in both languages; the pictures are
// saved under <build>/screenshots/lobby/ for a look, and the checks read the texts drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LobbyTestSupport.h"
#include "engine/UI.h"
#include "screens/lobby/GameNavOnlineController.h"
#include "screens/match/MatchMenusScene.h"
#include "shell/InGameTopPanelController.h"
#include "tests/support/ScreenShot.h"

namespace {

// Selects the state the test sets up before drawing; it also decides how many kanji are unlocked
// and which of the two screens opens.
enum class Shot { Modes, Gated, TutorialHint, TopBarInvitation };

struct ShotCase {
    std::string name;
    Shot shot;
    Languages language;
    // Pieces that must occur somewhere in the drawn texts; other texts on the screen do not
    // matter.
    std::vector<std::string> texts;
};

class LobbyScreenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(LobbyScreenshot, DrawsTheScreenWithItsTexts) {
    const ShotCase& c = GetParam();
    // The platform is declared before the app, so it is destroyed after it; the engine is given
    // the platform's painter below and must not outlive it.
    engine::SdlPlatform platform(
        engine::PlatformOptions{1080, 1920, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    gamestest::Vocabulary vocab;
    gamestest::GamesApp app;
    lobbytest::RecordingOnline online;
    GameManager::Online = &online;
    RegisterScreen(app.engine.Scenes(), ScreenName::GameNavOnline);
    RegisterScreen(app.engine.Scenes(), ScreenName::KanjiBoardGame);
    // Twelve kanji stay under the gate of 30, which makes the disabled button show its count; the
    // expected "(Current: 12)" depends on this number.
    const int kanji = c.shot == Shot::Gated ? 12 : 30;
    for (int i = 0; i < kanji; ++i)
        DataBaseManager::UserData_KanjiList[vocab.Kanji(gamestest::Ideograph(i), 5, "カ、よ.む")->Kanji()];
    app.engine.SetMeasurePainter(&platform.GetPainter());
    // Language and tutorial state are set before the switch, because the screen reads them as it
    // opens.
    GameManager::GameLanguage = c.language;
    GameManager::IsFinishTutorial = c.shot != Shot::TutorialHint;
    // The hint needs step 8 together with the unfinished tutorial set one line above.
    GameManager::TutorialStep = c.shot == Shot::TutorialHint ? 8 : 0;
    if (c.shot == Shot::TopBarInvitation) {
        // The bar in use is chosen first and gets a step to start; the room of level 4 is
        // announced after that, which is where the expected "N4" comes from.
        app.Switch(ScreenName::KanjiBoardGame, false);
        ChooseMatchTopPanel(app.Root(), 1080, 1920);
        app.Step();
        GameManager::NotifyRoomOpened(4);
    } else {
        app.Switch(ScreenName::GameNavOnline, true);
    }
    // The steps let the opening settle before the picture is taken.
    app.Step(40);
    bool saved = false;
    const std::string texts = testsupport::SaveShot(platform, app.engine, "lobby", c.name, &saved);
    EXPECT_TRUE(saved);
    for (const std::string& t : c.texts)
        EXPECT_NE(texts.find(t), std::string::npos) << c.name << " shows " << t;
    // The recorder is a local of this test, so the global pointer must be cleared before it goes
    // out of scope.
    GameManager::Online = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LobbyScreenshot,
    ::testing::Values(
        ShotCase{"modes-en", Shot::Modes, Languages::English, {"Versus computer players", "N5", "All"}},
        ShotCase{"modes-vi", Shot::Modes, Languages::Vietnamese, {"Chơi với máy", "N1"}},
        ShotCase{"gated-en", Shot::Gated, Languages::English, {"(Current: 12)"}},
        ShotCase{"gated-vi", Shot::Gated, Languages::Vietnamese, {"(Hiện tại: 12)"}},
        ShotCase{"tutorial-en", Shot::TutorialHint, Languages::English, {"First Game"}},
        ShotCase{"tutorial-vi", Shot::TutorialHint, Languages::Vietnamese, {"Game đầu tiên"}},
        ShotCase{"topbar-en", Shot::TopBarInvitation, Languages::English, {"N4"}},
        ShotCase{"topbar-vi", Shot::TopBarInvitation, Languages::Vietnamese, {"N4"}}),
    [](const ::testing::TestParamInfo<ShotCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "modes-en"
        // becomes "modes_en"; the picture keeps the hyphen because it is saved under the case's
        // own name.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

}  // namespace
