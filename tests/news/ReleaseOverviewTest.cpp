// The release overview on its own scene: when it shows, its arrows, the automatic advance, a tap
// during a slide, a manual step, and the version it records.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "shell/ReleaseOverviewController.h"
#include "shell/ReleaseOverviewScene.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace {

// Runs the release overview in a real engine, stepped by hand at thirty frames a second, and reads
// the result from the controller's public members. Each test builds an Overview, which resets the
// static game state, gives the save data an empty folder and only then builds the panel. Tests
// step two frames before they look at the panel; slides and the automatic advance then move only
// as further frames are stepped.
constexpr float DT = 1.0f / 30.0f;

struct Overview {
    engine::Engine engine;
    ReleaseOverviewController* c = nullptr;
    std::filesystem::path folder;

    explicit Overview(const std::string& viewed, bool tutorialDone = true, int pictures = 4) {
        engine::Files::SetShareDir(MIRELO_SHARE_DIR);
        GameManager::Reset();
        GameManager::ViewedReleaseOverview = viewed;
        GameManager::IsFinishTutorial = tutorialDone;
        // The running test's name is part of the path, so two tests never share a folder. A second
        // Overview inside one test gets the same path again, which is why it is emptied below.
        folder = std::filesystem::temp_directory_path() /
                 ("mirelo-release-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameStatus::curPath = folder.string();
        GameStatus::curPath_ext.clear();
        services::User user;
        user.uid = "player1";
        FireBaseManager::user = user;
        engine::Object* root = engine.Scenes().CreateScene("Host")->CreateRoot("Host");
        root->rect.Stretch();
        c = BuildReleaseOverview(root);
        // The list is cut to size before the first frame is stepped; with pictures = 1 only the
        // first entry stays.
        c->imageList.resize(static_cast<std::size_t>(pictures));
    }
    ~Overview() {
        // The scene goes first, while the static state and the folder it was built on still exist.
        engine.Scenes().DestroyAll();
        FireBaseManager::ResetForTests();
        GameManager::Reset();
        std::filesystem::remove_all(folder);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(DT);
    }
    // Steps until the row stands still.
    void Settle() {
        // The cap of 200 frames, about 6.7 seconds, turns a slide that never ends into a failed
        // expectation instead of a hang.
        for (int i = 0; i < 200 && c->isSliding; ++i)
            Step();
        Step();
    }
    // Previous arrow first, then next, with a dash for a hidden one: "->" is the first picture,
    // "<>" a middle one, "<-" the last.
    std::string Arrows() const {
        return std::string(c->prevButton->ActiveSelf() ? "<" : "-") +
               (c->nextButton->ActiveSelf() ? ">" : "-");
    }
    float X() const { return c->panelSlider->LocalPosition().x; }
};

TEST(ReleaseOverview, ShowsOncePerVersionAfterTheTutorial) {
    // Nothing stored and an older version both show the panel. The current version hides it, and
    // so does an unfinished tutorial, even with nothing stored.
    const struct {
        const char* viewed;
        bool tutorial;
        bool shown;
    } cases[] = {{"", true, true}, {"2.3", true, true}, {"2.4", true, false}, {"", false, false}};
    for (const auto& k : cases) {
        Overview o(k.viewed, k.tutorial);
        o.Step(2);
        EXPECT_EQ(o.c->panelWrapper->ActiveSelf(), k.shown) << "stored \"" << k.viewed << "\"";
        if (k.shown) {
            EXPECT_EQ(o.c->readyCount, 4);
            EXPECT_EQ(o.c->textVersion->text, "Version 2.4");
        }
    }
}

TEST(ReleaseOverview, ArrowsFollowThePositionAndTheLastSlideWrapsInOneSlide) {
    Overview o("");
    o.Step(2);
    ASSERT_TRUE(o.c->panelWrapper->ActiveSelf());
    EXPECT_TRUE(o.c->IsAutoAdvancing());
    const float start = o.X();
    const float d = o.c->Distance;
    EXPECT_EQ(o.Arrows(), "->");
    for (int position = 1; position <= 3; ++position) {
        // The cast drops a part frame, so two frames are added to be sure the picture's time has
        // run out.
        o.Step(static_cast<int>(ReleaseOverviewController::SLIDE_TIME / DT) + 2);
        o.Settle();
        EXPECT_EQ(o.c->curPosition, position);
        EXPECT_FLOAT_EQ(o.X(), start - d * position);
        EXPECT_EQ(o.Arrows(), position == 3 ? "<-" : "<>") << position;
    }
    // The last slide's time runs out: one slide back over three widths.
    int slidingFrames = 0;
    o.Step(static_cast<int>(ReleaseOverviewController::SLIDE_TIME / DT) + 2);
    while (o.c->isSliding) {
        ++slidingFrames;
        o.Step();
    }
    o.Step();
    EXPECT_EQ(o.c->curPosition, 0);
    EXPECT_FLOAT_EQ(o.X(), start);
    // Three separate slides of one width would need about three times this many frames.
    EXPECT_LE(slidingFrames, static_cast<int>(o.c->Duration / DT) + 2) << "one animation, not three";
    EXPECT_EQ(o.Arrows(), "->");
    EXPECT_TRUE(o.c->IsAutoAdvancing());
}

TEST(ReleaseOverview, ATapDuringASlideIsIgnoredAndAManualStepStopsTheAdvance) {
    Overview o("");
    o.Step(2);
    o.c->Next();
    EXPECT_EQ(o.c->curPosition, 1);
    EXPECT_FALSE(o.c->IsAutoAdvancing()) << "a manual step ends the automatic advance";
    o.c->Next();
    o.Step(3);
    // Three frames is a tenth of a second, so this tap lands while the first slide is still
    // moving.
    o.c->Next();
    EXPECT_EQ(o.c->curPosition, 1) << "taps while the row moves do nothing";
    o.Settle();
    const float bar = o.c->timeTransform->rect.sizeDelta.x;
    // Two full picture times pass, enough for an advance that was still running to move the row.
    o.Step(static_cast<int>(2 * ReleaseOverviewController::SLIDE_TIME / DT));
    EXPECT_EQ(o.c->curPosition, 1) << "no automatic step after a manual one";
    EXPECT_EQ(o.c->timeTransform->rect.sizeDelta.x, bar) << "the bar stays where it was";
    o.c->Prev();
    o.Settle();
    EXPECT_EQ(o.c->curPosition, 0);
    EXPECT_EQ(o.Arrows(), "->");
}

TEST(ReleaseOverview, ClosingRecordsTheVersion) {
    {
        Overview o("2.3");
        o.Step(2);
        o.c->CloseReview();
        EXPECT_FALSE(o.c->panelWrapper->ActiveSelf());
        EXPECT_EQ(GameManager::ViewedReleaseOverview, "2.4");
        // Cleared in memory, so the value checked after the load can only come from the file.
        GameManager::ViewedReleaseOverview.clear();
        ASSERT_TRUE(GameStatus::LoadViewedReleaseOverview()) << "the file was written";
        EXPECT_EQ(GameManager::ViewedReleaseOverview, "2.4");
    }
    {
        // A single picture: no arrows, no automatic advance.
        Overview o("", true, 1);
        o.Step(2);
        ASSERT_TRUE(o.c->panelWrapper->ActiveSelf());
        EXPECT_EQ(o.Arrows(), "--");
        EXPECT_FALSE(o.c->IsAutoAdvancing());
    }
    {
        // A picture that does not load: the overview never shows and nothing is recorded.
        Overview o("");
        // One bad picture out of four is enough to keep the panel hidden.
        o.c->imageList[2] = "ReleaseOverview/Missing";
        o.Step(2);
        EXPECT_FALSE(o.c->panelWrapper->ActiveSelf());
        EXPECT_EQ(GameManager::ViewedReleaseOverview, "");
    }
}

}  // namespace
