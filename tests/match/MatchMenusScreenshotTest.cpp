// The match screen's menus drawn headless by the real renderer in both languages on the fixture
// match: the boost question, the card quiz, the status-icon info, the auto confirmation and the
// result panel. Saved under <build>/screenshots/match/ for a look; the checks read the texts drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/sdl/SdlPlatform.h"
#include "localization/LanguageManager.h"
#include "screens/match/MatchAutoPanel.h"
#include "screens/match/MatchInfoPanel.h"
#include "screens/match/MatchQuestionPanels.h"
#include "screens/match/MatchResultPanels.h"
#include "screens/match/MatchWordList.h"
#include "tests/match/MatchBoardFixture.h"
#include "tests/support/ScreenShot.h"

namespace match_test {
namespace {

// One parameterised test brings a fresh match to the state in which the wanted panel is open,
// steps it a little, saves the picture and searches the drawn texts. Each value here has its own
// branch in the switch, and each is listed below once per language. The language and the text
// lookup are static and are set before the screen opens, so texts looked up during opening already
// use them.
enum class Shot { Boost, CardQuiz, IconInfo, AutoConfirmation, Result, Info, WordList, Tutorial };

// The name serves twice: unchanged for the saved picture and, with hyphens replaced, for the test.
struct ShotCase {
    std::string name;
    Shot shot;
    Languages language;
    // Strings that must be among the drawn texts. With an empty list, as for the status-icon info,
    // the test only checks that the picture was saved.
    std::vector<std::string> texts;
};

class MenusScreenshot : public MatchBoardTest, public ::testing::WithParamInterface<ShotCase> {
protected:
    void TearDown() override {
        // The lookup is a static hook set by the test body, so it is cleared here to keep it from
        // reaching later tests.
        KB::TextOf = nullptr;
        MatchBoardTest::TearDown();
    }
};

TEST_P(MenusScreenshot, DrawsThePanelWithItsTexts) {
    const ShotCase& c = GetParam();
    engine::Files::SetShareDir(MIRELO_SHARE_DIR);
    engine::SdlPlatform platform(
        engine::PlatformOptions{540, 960, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    GameManager::GameLanguage = c.language;
    KB::TextOf = [](std::string_view key) { return LanguageManager::GetText(key); };
    // Assigned for every case, not just the tutorial, so a true left by a tutorial case does not
    // carry over into the next one.
    GameManager::IsOpenKBGFirstTime = c.shot == Shot::Tutorial;
    OpenScreen({540, 960}, 0);
    // Has to wait until OpenScreen has run, as it needs the engine. Text is then measured with the
    // platform's own painter.
    engine_->SetMeasurePainter(&platform.GetPainter());
    auto* panels = root_->GetComponent<MatchQuestionPanels>();
    auto* autoPanel = root_->GetComponent<MatchAutoPanel>();
    auto* results = root_->GetComponent<MatchResultPanels>();
    ASSERT_TRUE(panels && autoPanel && results);
    switch (c.shot) {
        case Shot::Boost:
            ASSERT_TRUE(RunUntil([&] { return Seat(0).boostQuestion.interactable; }, 10));
            break;
        case Shot::CardQuiz:
            // The cards are handed out only once round 2 has begun, one waiting and one on the
            // board; the branch then waits for the card question to come up by itself.
            ASSERT_TRUE(RunUntil([] { return KB::CurRound == 2; }, 60));
            Own(0, "日");
            Own(0, "木", true);
            ASSERT_TRUE(RunUntil([&] { return Seat(0).panels.boostCards; }, 10));
            break;
        case Shot::IconInfo:
            ASSERT_TRUE(RunToShopping());
            P(0).SetWinningStreak(2);
            panels->ShowBoostIconInfo(3);
            break;
        case Shot::AutoConfirmation:
            ASSERT_TRUE(RunToShopping());
            // Lowers the flag the card quiz case waits for, so that question is not open along
            // with the confirmation.
            Seat(0).panels.boostCards = false;
            autoPanel->ShowAutoConfirmation();
            break;
        case Shot::Info: {
            ASSERT_TRUE(RunToShopping());
            Seat(0).panels.boostCards = false;
            KanjiCardRef root = Own(0, "林");
            KanjiCardRef partner = Own(0, "木");
            // One below the full five stars, so an upgrade is still on offer and its preview holds
            // the five stars this case looks for.
            root->Star = 4;
            root->HasBonusInit = partner->HasBonusInit = true;
            Seat(0).rows.CalculateOnWaitTeamAttributes(NeedUpdate::No);
            // With the shop closed: its open panel keeps the info panel shut.
            if (Shop(0).panels.shopping)
                Shop(0).SwitchShop();
            // Lets the shop's change take effect before the tap, which is handled at once.
            Step();
            // With dragging off, the tap would float a reading and leave the panel unfilled.
            UICardDragger::IsDraggingEnabled = true;
            Shop(0).SelectCard(*root);
            break;
        }
        case Shot::Tutorial:
            ASSERT_TRUE(RunUntil(
                [&] {
                    // Both are needed: the question must accept an answer and the tutorial must
                    // have made its copies, or the picture could be taken too early.
                    return Seat(0).boostQuestion.interactable && !match_->tutorialController.copies.empty();
                },
                10));
            break;
        case Shot::WordList:
            ASSERT_TRUE(RunToShopping());
            root_->GetComponent<MatchWordList>()->ShowWordList();
            Step(25);
            break;
        case Shot::Result:
            ASSERT_TRUE(RunToShopping());
            Own(0, "日", true);
            Own(0, "木");
            KB::RankTable.push_back(KB::AllPlayerInfo[4]);
            KB::RankTable.push_back(KB::AllPlayerInfo[2]);
            results->EndHalfGame();
            break;
    }
    Step(3);
    bool saved = false;
    const std::string texts = testsupport::SaveShot(platform, *engine_, "match", c.name, &saved);
    EXPECT_TRUE(saved);
    // A missing text does not stop the loop, so one run reports all that are missing.
    for (const std::string& t : c.texts)
        EXPECT_NE(texts.find(t), std::string::npos) << c.name << " shows " << t;
}

// "Kunyomi" and "単語" are expected in both languages, so those cases do not tell the languages
// apart; the confirmation and result cases do, through their translated labels.
INSTANTIATE_TEST_SUITE_P(
    Panels, MenusScreenshot,
    ::testing::Values(ShotCase{"boost-en", Shot::Boost, Languages::English, {"Kunyomi"}},
                      ShotCase{"boost-vi", Shot::Boost, Languages::Vietnamese, {"Kunyomi"}},
                      ShotCase{"cardquiz-en", Shot::CardQuiz, Languages::English, {"日"}},
                      ShotCase{"cardquiz-vi", Shot::CardQuiz, Languages::Vietnamese, {"日"}},
                      ShotCase{"iconinfo-en", Shot::IconInfo, Languages::English, {}},
                      ShotCase{"iconinfo-vi", Shot::IconInfo, Languages::Vietnamese, {}},
                      ShotCase{"auto-en", Shot::AutoConfirmation, Languages::English, {"Don't ask again"}},
                      ShotCase{"auto-vi", Shot::AutoConfirmation, Languages::Vietnamese, {"Không hỏi lại"}},
                      ShotCase{"info-en", Shot::Info, Languages::English, {"林", "★★★★★"}},
                      ShotCase{"info-vi", Shot::Info, Languages::Vietnamese, {"林", "★★★★★"}},
                      ShotCase{"wordlist-en", Shot::WordList, Languages::English, {"単語"}},
                      ShotCase{"wordlist-vi", Shot::WordList, Languages::Vietnamese, {"単語"}},
                      ShotCase{"tutorial-en", Shot::Tutorial, Languages::English, {"Kunyomi"}},
                      ShotCase{"tutorial-vi", Shot::Tutorial, Languages::Vietnamese, {"Kunyomi"}},
                      ShotCase{"result-en", Shot::Result, Languages::English, {"???", "Play again"}},
                      ShotCase{"result-vi", Shot::Result, Languages::Vietnamese, {"???", "Chơi lại"}}),
    [](const ::testing::TestParamInfo<ShotCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "boost-en"
        // becomes "boost_en". This works on a copy; the picture keeps the hyphen.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

}  // namespace
}  // namespace match_test
