// The statistics screen drawn headless in both languages, at the top and scrolled to the end; the
// pictures are saved under <build>/screenshots/statistics/ for a look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../games/GamesTestSupport.h"
#include "core/Helper.h"
#include "engine/UI.h"
#include "screens/statistics/StatisticsController.h"
#include "shell/kit/Kit.h"
#include "tests/support/ScreenShot.h"

namespace {

using gamestest::GamesApp;
using gamestest::Vocabulary;

// One picture: its language, whether it shows the top or the end of the page, and the texts that
// must be found in it.
struct ShotCase {
    // Names both the saved picture and the test, so it must be unique and keep to letters, digits
    // and underscores, as GoogleTest requires of parameter names.
    std::string name;
    bool scrolled;
    Languages language;
    std::vector<std::string> texts;
};

class StatisticsScreenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(StatisticsScreenshot, DrawsTheStatisticsWithTheirTexts) {
    const ShotCase& c = GetParam();
    // Declared before the app and so destroyed after it, because the engine keeps a pointer to
    // this platform's painter.
    engine::SdlPlatform platform(
        engine::PlatformOptions{1080, 1920, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    Vocabulary vocab;
    GamesApp app;
    const char* kanji[] = {"日", "本", "人", "山", "川", "木", "水", "火", "金", "土"};
    for (int i = 0; i < 10; ++i) {
        // Grades run 5, 4, 3, 2, 1 and then again, two kanji for each; levels cycle through 0, 1
        // and 2.
        auto k = vocab.Kanji(kanji[i], 5 - i % 5);
        k->SetLevel(i % 3);
    }
    const int now = Helper::GetDateTimeHourStamp();
    DataBaseManager::UserData_KanjiList["日"]["1"] = {{"l", 1}, {"m", now}};
    DataBaseManager::UserData_KanjiList["人"]["2"] = {{"l", 1}, {"m", now}};
    // An old stamp, so 川 must stay out of today's kanji. Of the other two, 人 has level 2 and 日
    // level 0, which gives the "人 日" expected in the first case.
    DataBaseManager::UserData_KanjiList["川"]["3"] = {{"l", 1}, {"m", 2020010100}};
    FireBaseManager::WorldData()["k5"] = "1204";
    FireBaseManager::WorldData()["k4"] = "388";
    FireBaseManager::WorldData()["b1"] = "2150";
    FireBaseManager::WorldData()["b2"] = "1980";
    FireBaseManager::WorldData()["b3"] = "1730";
    FireBaseManager::SetOptionValue(Options::KanjiMatchingBestScores, "860");
    FireBaseManager::SetOptionValue(Options::KanjiMatchingLastScores, "420");
    FireBaseManager::TopPlayer()["0"] = {"03-Lan", "02-Minh"};
    FireBaseManager::TopPlayer()["1"] = {"13-Hoa", ""};
    FireBaseManager::TopPlayer()["5"] = {"53-<b>Tuan</b>", "4-Kenji"};
    // The first digit, 4, picks the Warrior title that the scrolled English case looks for.
    GameManager::UserRank = "42";
    RegisterScreen(app.engine.Scenes(), ScreenName::Statistics);
    // Set before the screen opens, so that its layout is measured with the painter that later
    // draws it.
    app.engine.SetMeasurePainter(&platform.GetPainter());
    GameManager::GameLanguage = c.language;
    app.Switch(ScreenName::Statistics, true);
    auto* stats = app.Controller<StatisticsController>();
    ASSERT_NE(stats, nullptr);
    // The layout needs some frames before there is a height to scroll through, and the frames
    // after scrolling let the new position settle before the picture is taken.
    app.Step(5);
    if (c.scrolled)
        kit::ScrollOf(stats->panelKanjiStatus->Parent()->Parent())->SetNormalizedPosition({0, 0});
    app.Step(5);
    bool saved = false;
    // Returns the texts of the drawn screen, which the checks below search; `saved` tells whether
    // the picture was written.
    const std::string texts = testsupport::SaveShot(platform, app.engine, "statistics", c.name, &saved);
    // The shared tables are emptied before the checks, as the picture and its texts are already
    // taken.
    FireBaseManager::WorldData() = {};
    FireBaseManager::TopPlayer() = {};
    EXPECT_TRUE(saved);
    for (const std::string& text : c.texts)
        EXPECT_NE(texts.find(text), std::string::npos) << "\"" << text << "\" in:\n" << texts;
}

// The first two cases look for texts near the top and the last two for those at the end, such as
// the top players. "<b>Tuan</b>" must appear with its tags, since markup in names is not
// interpreted.
INSTANTIATE_TEST_SUITE_P(
    Statistics, StatisticsScreenshot,
    ::testing::Values(
        ShotCase{"top_en", false, Languages::English, {"Learned Kanji", "N5", "1204", "人 日"}},
        ShotCase{"top_vi", false, Languages::Vietnamese, {"Kanji đã thuộc", "người chơi"}},
        ShotCase{
            "end_en", true, Languages::English, {"Top players", "Lan", "<b>Tuan</b>", "Warrior Of Kanji"}},
        ShotCase{"end_vi", true, Languages::Vietnamese, {"Người chơi hàng đầu", "Chiến Binh Kanji"}}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return info.param.name; });

}  // namespace
