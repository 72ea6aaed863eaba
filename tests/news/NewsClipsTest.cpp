// A word's clips under its article (fixture video table), the watch page, and the in-app player on a
// test video served by the loopback resolver.
#include <gtest/gtest.h>

#include "NewsTestSupport.h"
#include "content/VideoData.h"
#include "engine/VideoPlayer.h"
#include "screens/news/YoutubePlayer.h"
#include "tests/support/TestClip.h"

namespace {

using newstest::Feed;
using newstest::FeedPath;
using newstest::NewsApp;
using newstest::Vocabulary;

// Each line is a key, a tab and a video id; the blank first line and the CRLF endings have to be
// read without harm. Key 41 has a malformed id, so that a clip naming it can be seen to be
// skipped.
constexpr const char* TABLE = "\r\n7\tAAAAAAAAAA7\r\n12\tBBBBBBBBB12\r\n40\tCCCCCCCCC40\r\n41\tnot-an-id\r\n";

// Builds the least data a clip needs: one kanji, one word containing it, and the video table. The
// tests create it before the `NewsApp` and keep it until their end, because the screen reads this
// shared data when it opens.
struct ClipWords {
    Vocabulary vocab;
    ClipWords(const std::string& videoSub) {
        auto day = vocab.Kanji("日", 5);
        auto w = vocab.Word("1", {day}, "日本", "にほん", "Japan", "Nhật Bản");
        // The text lists clips as `key:second`, parted by semicolons, where the key points into
        // the video table.
        w->VideoSub = videoSub;
        vocab.FinishPairs();
        DataBaseManager::UserData_KanjiList.Insert("日", {});
        VideoData::GetVideoData(TABLE);
    }
};

// Collects the clip rows of all groups in order. `rfind(prefix, 0) == 0` tests whether the name
// starts with the prefix, which passes over the article rows.
std::vector<engine::Object*> ClipRows(NewsApp& app) {
    std::vector<engine::Object*> rows;
    for (engine::Object* group : app.Rows())
        if (group->Name().rfind("panelVideoWrapper", 0) == 0)
            for (int i = 0; i < group->ChildCount(); ++i)
                rows.push_back(group->GetChild(i));
    return rows;
}

TEST(NewsClips, EachEntryIsARowThatOpensTheWatchPageFiveSecondsEarly) {
    // The page opens at the listed second minus five, but not before 0: 42 gives 37, and 3 gives
    // 0. In the last case 99 is not in the table, 41 has a bad id, "7" has no second and "7:x" no
    // number, so just 7:12 is left.
    const struct {
        const char* videoSub;
        std::vector<std::string> watch;  // the pages the rows open, in order
    } cases[] = {
        {"7:3", {"https://watch.example/watch?v=AAAAAAAAAA7&t=0"}},
        {"7:42", {"https://watch.example/watch?v=AAAAAAAAAA7&t=37"}},
        {"12:10;40:95",
         {"https://watch.example/watch?v=BBBBBBBBB12&t=5", "https://watch.example/watch?v=CCCCCCCCC40&t=90"}},
        // A key missing from the table, a bad id, a broken entry: skipped.
        {"99:10;41:20;7;7:x;7:12", {"https://watch.example/watch?v=AAAAAAAAAA7&t=7"}},
    };
    // The data and the app are built anew for each case, so that pages opened and paths requested
    // in one case do not count in the next.
    for (const auto& k : cases) {
        ClipWords data(k.videoSub);
        NewsApp app(newstest::Bodies{{FeedPath("日本"), Feed({{"日本の話", "https://a.example/1"}})}});
        NewsManagerController* c = app.Open();
        ASSERT_NE(c, nullptr);
        const auto rows = app.Rows();
        ASSERT_EQ(rows.size(), 2u) << k.videoSub << ": the article and one clip group";
        EXPECT_EQ(rows[1]->Name(), "panelVideoWrapper");
        const auto clips = ClipRows(app);
        ASSERT_EQ(clips.size(), k.watch.size()) << k.videoSub;
        for (std::size_t i = 0; i < clips.size(); ++i)
            app.engine.Click(clips[i]);
        EXPECT_EQ(app.opened, k.watch) << k.videoSub;
        EXPECT_EQ(GameManager::DailyTasksStep.substr(10, 1), "1") << "opening a clip marks task 1";
        // Each row asked for its thumbnail.
        ASSERT_TRUE(app.StepUntil([&] {
            // Adding the comparison's result counts the thumbnail paths, one for each clip row;
            // requests for other things are passed over.
            int n = 0;
            for (const std::string& p : app.Paths())
                n += p.rfind("/vi/", 0) == 0;
            return n == static_cast<int>(k.watch.size());
        }));
    }
}

TEST(NewsClips, AThumbnailThatArrivesBecomesTheRowsPicture) {
    ClipWords data("7:3");
    // A 2x2 BMP is a picture SDL_image reads.
    std::string bmp = "BM";
    const unsigned char header[] = {70,   0,    0, 0, 0,    0,    0, 0, 54, 0, 0, 0, 40, 0, 0,  0, 2, 0,
                                    0,    0,    2, 0, 0,    0,    1, 0, 24, 0, 0, 0, 0,  0, 16, 0, 0, 0,
                                    0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    // The length is given explicitly because the header holds zero bytes, at which appending it as
    // a C string would stop.
    bmp.append(reinterpret_cast<const char*>(header), sizeof header);
    bmp.append(16, '\x7f');
    NewsApp app(newstest::Bodies{{FeedPath("日本"), Feed({{"日本", "https://a.example/1"}})},
                                 {"/vi/AAAAAAAAAA7/mqdefault.jpg", bmp}});
    ASSERT_NE(app.Open(), nullptr);
    const auto clips = ClipRows(app);
    ASSERT_EQ(clips.size(), 1u);
    auto* image = clips[0]->Find("ImageThumbnail")->GetComponent<engine::Image>();
    // The sprite stays null until the thumbnail has arrived and been decoded; the width of 2 then
    // shows that it is the served picture.
    ASSERT_TRUE(app.StepUntil([&] { return image->sprite != nullptr; }));
    EXPECT_EQ(image->sprite->Width(), 2);
}

TEST(NewsClips, ThePlayerLoopsItsStretchAndTheAppSoundWaits) {
    ClipWords data("7:3");
    const std::string clip = testsupport::TestClipBytes({});
    ASSERT_FALSE(clip.empty());
    NewsApp app(newstest::Bodies{{FeedPath("日本"), Feed({{"日本", "https://a.example/1"}})},
                                 {"/watch?v=AAAAAAAAAA7&options=-f+worst", clip}});
    NewsManagerController* c = app.Open();
    ASSERT_NE(c, nullptr);
    // Checked first, so that the silence during the clip and the music's return after it are real
    // changes.
    EXPECT_TRUE(AudioController::Instance()->IsPlaying(AudioSourceIndex::BGNormal));
    YoutubePlayer* player = c->youtubePlayer;
    ASSERT_NE(player, nullptr);
    // The stretch is set before `PlayVideo`, which takes just the id.
    player->start = 0;
    player->end = 5;
    c->PlayVideo("AAAAAAAAAA7");
    EXPECT_FALSE(player->playerFrame->ActiveSelf()) << "the frame waits for the clip";
    ASSERT_TRUE(app.StepUntil([&] { return player->IsLooping(); }));
    EXPECT_TRUE(player->playerFrame->ActiveSelf());
    EXPECT_FALSE(AudioController::Instance()->IsPlaying(AudioSourceIndex::BGNormal))
        << "the app's sound stops";
    EXPECT_NE(player->videoPlayer->Voice(), 0) << "the clip's own sound plays";

    double latest = 0;
    bool wrapped = false;
    double previous = player->videoPlayer->Time();
    // Twelve seconds of frames cover the five-second stretch more than twice. A time lower than
    // the one before it is the sign that the clip has started over.
    for (int frame = 0; frame < 12 * 30; ++frame) {
        app.Step();
        const double t = player->videoPlayer->Time();
        latest = std::max(latest, t);
        wrapped = wrapped || t < previous;
        previous = t;
    }
    EXPECT_TRUE(wrapped) << "the stretch starts over";
    // The end is noticed on a frame, so the time may run past it slightly: two frames are allowed.
    // The lower bound of 4.5 shows that the stretch is not cut short either.
    EXPECT_LT(latest, 5 + 2 * newstest::DT) << "nothing past `end` plays";
    EXPECT_GT(latest, 4.5);
    EXPECT_TRUE(player->videoPlayer->IsPlaying());

    player->ClosePlayerFrame();
    // One frame passes after closing before the player and the music are checked.
    app.Step();
    EXPECT_FALSE(player->playerFrame->ActiveSelf());
    EXPECT_FALSE(player->videoPlayer->IsPlaying());
    EXPECT_EQ(player->videoPlayer->Voice(), 0);
    EXPECT_TRUE(AudioController::Instance()->IsPlaying(AudioSourceIndex::BGNormal))
        << "the menu music is back";
}

TEST(NewsClips, ARowsPlayMarkPlaysTenSecondsFromWhereTheRowOpens) {
    ClipWords data("7:8");
    NewsApp app(newstest::Bodies{{FeedPath("日本"), Feed({{"日本", "https://a.example/1"}})},
                                 {"/watch?v=AAAAAAAAAA7&options=-f+worst", testsupport::TestClipBytes({})}});
    NewsManagerController* c = app.Open();
    ASSERT_NE(c, nullptr);
    const auto clips = ClipRows(app);
    ASSERT_EQ(clips.size(), 1u);
    // The click goes to the mark inside the row and not to the row itself, which would open the
    // watch page.
    app.engine.Click(clips[0]->Find("ButtonPlay"));
    EXPECT_EQ(c->youtubePlayer->videoId, std::optional<std::string>("AAAAAAAAAA7"));
    // The entry 7:8 starts at 8 - 5 = 3, the same second the watch page would open at, and ends
    // one `PLAYER_STRETCH` later.
    EXPECT_EQ(c->youtubePlayer->start, 3);
    EXPECT_EQ(c->youtubePlayer->end, 3 + NewsManagerController::PLAYER_STRETCH);
    EXPECT_TRUE(app.opened.empty()) << "the play mark plays in the app, not in the browser";
    ASSERT_TRUE(app.StepUntil([&] { return c->youtubePlayer->IsLooping(); }, 3000));
    // The 8-second clip ends before `end`: it starts over from `start` as well.
    double lowest = 100;
    // From 3 to the end of the clip is five seconds, so eight seconds of frames include at least
    // one restart. `lowest` begins above the clip's length, and a value near 3 shows that the clip
    // goes back to `start` and not to 0.
    for (int frame = 0; frame < 8 * 30; ++frame) {
        app.Step();
        lowest = std::min(lowest, c->youtubePlayer->videoPlayer->Time());
    }
    EXPECT_NEAR(lowest, 3, 0.05);
    EXPECT_TRUE(c->youtubePlayer->IsLooping());
}

TEST(NewsClips, ThePlayerRefusesABadIdAndAMissingResolverAnswer) {
    ClipWords data("7:3");
    NewsApp app(newstest::Bodies{{FeedPath("日本"), Feed({{"日本", "https://a.example/1"}})}});
    NewsManagerController* c = app.Open();
    ASSERT_NE(c, nullptr);
    // The row's thumbnail request first, so that it is not counted below.
    ASSERT_TRUE(app.StepUntil([&] {
        for (const std::string& p : app.Paths())
            if (p.rfind("/vi/", 0) == 0)
                return true;
        return false;
    }));
    // The count is taken once the thumbnail request is out, so that a later rise can come from the
    // player alone.
    const std::size_t before = app.Paths().size();
    c->PlayVideo("../../etc/x");
    app.Step(30);
    EXPECT_EQ(app.Paths().size(), before) << "a bad id asks nothing";
    c->PlayVideo("AAAAAAAAAA7");  // the resolver has no such clip: 404
    ASSERT_TRUE(app.StepUntil([&] { return app.Paths().size() == before + 1; }));
    // These frames let the failed answer be handled. The frame then has to stay hidden and the
    // music go on, since no clip took its place.
    app.Step(30);
    EXPECT_FALSE(c->youtubePlayer->IsLooping());
    EXPECT_FALSE(c->youtubePlayer->playerFrame->ActiveSelf());
    EXPECT_TRUE(AudioController::Instance()->IsPlaying(AudioSourceIndex::BGNormal));
}

}  // namespace
