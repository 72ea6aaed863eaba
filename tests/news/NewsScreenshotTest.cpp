// The news screen, its panels, a playing clip and the release overview drawn headless by the real
// renderer, in both languages. Each picture is saved under <build>/screenshots/news/ for a look; the
// checks read the texts that were drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "NewsTestSupport.h"
#include "content/VideoData.h"
#include "engine/sdl/SdlPlatform.h"
#include "screens/news/YoutubePlayer.h"
#include "shell/ReleaseOverviewController.h"
#include "shell/ReleaseOverviewScene.h"
#include "tests/support/TestClip.h"
#include "tests/support/TextRecorder.h"

namespace {

using newstest::Feed;
using newstest::FeedPath;
using newstest::NewsApp;
using newstest::Vocabulary;

// Picks the state the screen is brought into before the picture is taken. Release is the odd one
// out: it builds the release overview and never opens the news screen.
enum class Shot { List, Detail, Search, Offline, Empty, Player, Release };

// The name serves as both the picture's file name and the test's suffix, so it must be unique and,
// as GoogleTest demands, hold only letters, digits and underscores.
struct ShotCase {
    std::string name;
    Shot shot;
    Languages language;
    std::vector<std::string> texts;
};

class NewsScreenshot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(NewsScreenshot, DrawsThePanelWithItsTexts) {
    const ShotCase& c = GetParam();
    // Declared before the app, so it is destroyed after it; the app's engine is given a pointer to
    // this platform's painter. The size matches the one in NewsApp::Settings().
    engine::SdlPlatform platform(
        engine::PlatformOptions{1080, 1920, engine::DisplayMode::Headless, "shot", {}});
    ASSERT_TRUE(platform.Ok());
    Vocabulary vocab;
    auto day = vocab.Kanji("日", 5, "ニチ、ジツ / ひ、か", "day, sun", "nhật: ngày, mặt trời");
    auto book = vocab.Kanji("本", 5, "ホン / もと", "book, origin", "bản: sách, gốc");
    auto japan = vocab.Word("1", {day, book}, "日本", "にほん", "Japan", "nhật bản: Nhật Bản");
    japan->KanjiPairs = "日本";
    japan->VideoSub = "1:12;2:40";
    auto daily = vocab.Word("2", {day}, "毎日", "まいにち", "every day", "mỗi nhật: mỗi ngày");
    daily->KanjiPairs = "日";
    auto shop = vocab.Word("3", {book}, "本屋", "ほんや", "bookshop", "bản ốc: hiệu sách");
    shop->KanjiPairs = "本";
    vocab.FinishPairs();
    // With nothing unlocked the screen shows its empty panel. The entry has to be made before
    // NewsApp is built, which carries the list across its own reset.
    if (c.shot != Shot::Empty)
        DataBaseManager::UserData_KanjiList.Insert("日", {});
    // Gives ids to clips 1 and 2, the ones named in the VideoSub of 日本.
    VideoData::GetVideoData("1\tAAAAAAAAAA1\n2\tBBBBBBBBBB2\n");
    const std::string clip = c.shot == Shot::Player ? testsupport::TestClipBytes({}) : std::string();
    NewsApp app(
        newstest::Bodies{
            {FeedPath("日本"), Feed({{"日本の本屋、２０２４年の売り上げ＜速報＞", "https://a.example/1"}})},
            {FeedPath("毎日"), Feed({{"毎日のニュース: 天気", "https://a.example/2"}})},
            {"/watch?v=AAAAAAAAAA1&options=-f+worst", clip}},
        c.shot == Shot::Offline ? NewsApp::Network::Offline : NewsApp::Network::Online);
    // Text is measured by the same painter that draws it, so the layout fits the real glyphs.
    app.engine.SetMeasurePainter(&platform.GetPainter());
    // Set after the app is built, because its constructor resets GameManager, and before any
    // screen is opened, so that the screen is built in this language.
    GameManager::GameLanguage = c.language;
    if (c.shot == Shot::Release) {
        GameManager::IsFinishTutorial = true;
        engine::Object* host = app.engine.Scenes().CreateScene("Host")->CreateRoot("Host");
        host->rect.Stretch();
        ReleaseOverviewController* overview = BuildReleaseOverview(host);
        app.Step(2);
        ASSERT_TRUE(overview->panelWrapper->ActiveSelf());
        overview->Next();
        app.Step(60);
    } else {
        NewsManagerController* news = app.Open();
        ASSERT_NE(news, nullptr);
        if (c.shot == Shot::Detail) {
            // Clip rows have no TextTitle and are passed over. The feed was found for 日本, so only
            // that word is wrapped in colour tags and "本屋" stays in one piece in the label.
            for (engine::Object* row : app.Rows())
                if (row->Find("TextTitle") &&
                    NewsApp::Label(row, "TextTitle").find("本屋") != std::string::npos)
                    app.engine.Click(row);
            ASSERT_TRUE(news->panelDetails->ActiveSelf());
        }
        if (c.shot == Shot::Search) {
            news->OpenSearchInput();
            news->inputSearch->SetText("本屋");
            // 40 frames are about 1.33 s, past the one second the input waits after its last
            // change.
            app.Step(40);
        }
        if (c.shot == Shot::Player) {
            // Both bounds are in place before PlayVideo starts. The id must be the one whose
            // resolver path is served above.
            news->youtubePlayer->start = 2;
            news->youtubePlayer->end = 6;
            news->PlayVideo("AAAAAAAAAA1");
            ASSERT_TRUE(app.StepUntil([&] { return news->youtubePlayer->IsLooping(); }));
        }
    }
    app.Step(20);

    // The recorder wraps the frame's real painter, so one Draw both fills the picture and collects
    // the texts. It is valid for drawing only until EndFrame.
    testsupport::TextRecorder painter(platform.BeginFrame());
    app.engine.Draw(painter);
    platform.EndFrame();
    // Relies on the share directory lying directly inside the build directory.
    const std::filesystem::path dir =
        std::filesystem::path(MIRELO_SHARE_DIR).parent_path() / "screenshots" / "news";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform.SaveScreenshot((dir / (c.name + ".png")).string()));
    // The picture is already saved here, so a missing text still leaves an image to look at.
    for (const std::string& text : c.texts)
        EXPECT_NE(painter.texts.find(text), std::string::npos) << "\"" << text << "\" in:\n" << painter.texts;
}

// The texts are chosen to show work done on the way: "2024" comes from full-width digits in the
// title, "29/12/2026" is the day-first form of the feed's date, and "bookshop" appears although
// its kanji 本 is not unlocked, since the detail panel covers both kanji of 日本.
INSTANTIATE_TEST_SUITE_P(
    News, NewsScreenshot,
    ::testing::Values(
        ShotCase{"list_en", Shot::List, Languages::English, {"News", "Mirelo Times", "2024"}},
        ShotCase{"list_vi", Shot::List, Languages::Vietnamese, {"Tin tức", "29/12/2026"}},
        ShotCase{"detail_en", Shot::Detail, Languages::English, {"bookshop", "day, sun"}},
        ShotCase{"detail_vi", Shot::Detail, Languages::Vietnamese, {"bản ốc: hiệu sách"}},
        ShotCase{"search_en", Shot::Search, Languages::English, {"maximum 1 Kanji/Word", "Search"}},
        ShotCase{"search_vi", Shot::Search, Languages::Vietnamese, {"tối đa 1 Kanji/Từ vựng"}},
        ShotCase{"offline_en", Shot::Offline, Languages::English, {"Cannot access the internet"}},
        ShotCase{"offline_vi", Shot::Offline, Languages::Vietnamese, {"Không có internet"}},
        ShotCase{"empty_en", Shot::Empty, Languages::English, {"You don't have any unlock Kanji"}},
        ShotCase{"empty_vi", Shot::Empty, Languages::Vietnamese, {"Bạn chưa mở khóa Kanji nào"}},
        ShotCase{"player_en", Shot::Player, Languages::English, {"Close"}},
        ShotCase{"player_vi", Shot::Player, Languages::Vietnamese, {"Đóng"}},
        ShotCase{"release_en", Shot::Release, Languages::English, {"New Features", "Version 2.4"}},
        ShotCase{"release_vi", Shot::Release, Languages::Vietnamese, {"Tính năng mới"}}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return info.param.name; });

}  // namespace
