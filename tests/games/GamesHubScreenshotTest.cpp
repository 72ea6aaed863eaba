// The offline games hub and its panels drawn headless in both languages; the pictures are saved
// under <build>/screenshots/gameshub/ for a look, and the checks read the texts drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GamesTestSupport.h"
#include "engine/UI.h"
#include "screens/games/GameNavOfflineController.h"
#include "tests/support/ScreenShot.h"

namespace {

using gamestest::GamesApp;
using gamestest::Vocabulary;

// Tells the test which panel to open before the picture is taken.
enum class Shot { Hub, Selector, Summary, Words };

struct ShotCase {
    // Used both as the picture's name and as the test's name suffix, so it has to be unique and
    // made of letters, digits and underscores.
    std::string name;
    Shot shot;
    Languages language;
    // Each of these must occur in the text collected while drawing.
    std::vector<std::string> texts;
};

class GamesHubScreenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(GamesHubScreenshot, DrawsTheHubWithItsTexts) {
    const ShotCase& c = GetParam();
    // Created before the app and so destroyed after it, since the engine is given a pointer to
    // this platform's painter.
    engine::SdlPlatform platform(
        engine::PlatformOptions{1080, 1920, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    Vocabulary vocab;
    GamesApp app;
    const char* kanji[] = {"日", "本", "人", "山", "川", "木", "水", "火", "金", "土", "月", "口"};
    std::vector<std::shared_ptr<KanjiInstant>> list;
    // Grades cycle through 5, 4 and 3, so the first kanji, used for the word list, is grade 5.
    for (int i = 0; i < 12; ++i)
        list.push_back(vocab.Kanji(kanji[i], 5 - i % 3));
    // All four words contain the first kanji, so its list shows every kind of row: "1" learnt, "3"
    // hidden, "4" bookmarked and "2" plain.
    vocab.Word("1", {list[0], list[1]}, "日本", "にほん", "Japan", "nhật bản: Nhật Bản");
    vocab.Word("2", {list[0]}, "毎日", "まいにち", "every day", "mỗi nhật: mỗi ngày");
    vocab.Word("3", {list[0]}, "日曜日", "にちようび", "Sunday", "nhật diệu nhật: chủ nhật");
    vocab.Word("4", {list[0], list[2]}, "日本人", "にほんじん", "Japanese person",
               "nhật bản nhân: người Nhật");
    for (int i = 0; i < 8; ++i) {
        // Creating the entry is what unlocks a kanji. The first eight get one, with levels 0, 1, 2
        // in turn; the last four stay locked.
        DataBaseManager::UserData_KanjiList[kanji[i]];
        list[static_cast<std::size_t>(i)]->SetLevel(i % 3);
    }
    DataBaseManager::UserData_VocabCheck.Insert("1", 1);
    DataBaseManager::UserData_VocabCheck.Insert("3", 0);
    DataBaseManager::UserData_Bookmarks = {"4"};
    DataBaseManager::UserData_LeantKanjiCheck = {"山"};
    RegisterScreen(app.engine.Scenes(), ScreenName::GameNavOffline);
    // Text is measured with the painter that also draws it, so line breaks and sizes in the layout
    // fit the picture.
    app.engine.SetMeasurePainter(&platform.GetPainter());
    // Set before the switch, so the screen fills its texts in this language as it opens.
    GameManager::GameLanguage = c.language;
    app.Switch(ScreenName::GameNavOffline, true);
    auto* hub = app.Controller<GameNavOfflineController>();
    ASSERT_NE(hub, nullptr);
    switch (c.shot) {
        case Shot::Hub:
            break;
        case Shot::Selector:
            hub->ShowSelectorKM();
            // The buttons need a few frames to appear before they can be fetched by position.
            app.Step(3);
            // Two picks leave the remaining slots empty, which is why the English case can look
            // for "?".
            hub->scrollViewRecent->GetChild(0)->GetComponent<engine::Button>()->onClick.Raise();
            hub->scrollViewRecent->GetChild(2)->GetComponent<engine::Button>()->onClick.Raise();
            break;
        case Shot::Summary:
            hub->OpenSummaryDetail();
            hub->SwitchSummaryDetail(5);
            break;
        case Shot::Words:
            hub->OpenSummaryDetail();
            hub->OpenSummaryPairDetail(list[0]);
            break;
    }
    // Cards and rows are added over several frames; the picture must wait until they are all
    // there.
    app.Step(40);
    bool saved = false;
    const std::string texts = testsupport::SaveShot(platform, app.engine, "gameshub", c.name, &saved);
    EXPECT_TRUE(saved);
    // On a failure the whole drawn text is printed, so a changed label can be told from an empty
    // screen.
    for (const std::string& text : c.texts)
        EXPECT_NE(texts.find(text), std::string::npos) << "\"" << text << "\" in:\n" << texts;
}

INSTANTIATE_TEST_SUITE_P(
    Hub, GamesHubScreenshot,
    ::testing::Values(
        ShotCase{"hub_en", Shot::Hub, Languages::English, {"Quick game", "Select your Kanji", "Summary"}},
        ShotCase{"hub_vi", Shot::Hub, Languages::Vietnamese, {"Chơi nhanh", "Tiến độ"}},
        ShotCase{"selector_en", Shot::Selector, Languages::English, {"Recent", "Selected Kanji", "?"}},
        ShotCase{"selector_vi", Shot::Selector, Languages::Vietnamese, {"Gần đây", "Kanji đã chọn"}},
        ShotCase{"summary_en", Shot::Summary, Languages::English, {"N5", "Unlocked"}},
        ShotCase{"summary_vi", Shot::Summary, Languages::Vietnamese, {"Đã mở khóa"}},
        ShotCase{"words_en", Shot::Words, Languages::English, {"Learned", "Hidden", "Sunday"}},
        ShotCase{"words_vi", Shot::Words, Languages::Vietnamese, {"Đã thuộc", "Đã ẩn"}}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return info.param.name; });

}  // namespace
