/*
 * Tests how ScreenManager maps screens to build indexes and which scenes a switch leaves loaded. A
 * screen's position in ScreenList is its build index, and a switch loads the target first and then
 * its overlays in a fixed order. The expected results are lists of build indexes, so they check
 * the order as well as the set. Other cases cover the frames during a switch, builders registered
 * earlier, and a screen that has no scene.
 */
#include "core/ScreenManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "CoreTestSupport.h"
#include "app/ScreenTable.h"

namespace {

using coretest::CoreEngine;

TEST(ScreenManager, ListPositionsAreBuildIndexes) {
    EXPECT_EQ(ScreenManager::ScreenList.size(), 25u);
    EXPECT_EQ(ScreenManager::BuildIndexOf(ScreenName::KanjiList), 11) << "position 11, not its value 7";
    EXPECT_EQ(ScreenManager::BuildIndexOf(ScreenName::NewsManager), 24);
    // A screen that isn't in the list gives -1, the case that the last test here switches to.
    EXPECT_EQ(ScreenManager::BuildIndexOf(ScreenName::KanjiBreakDownGame), -1);
    for (int i = 0; i < static_cast<int>(ScreenManager::ScreenList.size()); ++i)
        EXPECT_EQ(ScreenManager::BuildIndexOf(ScreenManager::ScreenList[i]), i) << "each screen listed once";
}

// One switch and the build indexes expected after it, target first. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct SwitchCase {
    const char* name;
    ScreenName screen;
    bool isNeedTopBottom;
    std::vector<int> expected;
};

class SwitchToScreen : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchToScreen, LoadsTheTargetThenTheOverlaysInOrder) {
    const SwitchCase& c = GetParam();
    CoreEngine app;
    app.Switch(c.screen, c.isNeedTopBottom);
    EXPECT_EQ(app.LoadedBuildIndexes(), c.expected);
}

// Index 14 appears only when the bars are asked for; 21, 19, 23, 17, 18 and 22 follow in every
// case, even for the splash screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, SwitchToScreen,
    ::testing::Values(
        SwitchCase{"KanjiListWithBars", ScreenName::KanjiList, true, {11, 14, 21, 19, 23, 17, 18, 22}},
        SwitchCase{"SplashWithoutBars", ScreenName::SplashScreen, false, {3, 21, 19, 23, 17, 18, 22}},
        SwitchCase{"NewsWithBars", ScreenName::NewsManager, true, {24, 14, 21, 19, 23, 17, 18, 22}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST(ScreenManager, NoFrameShowsTheNewScreenWithoutItsOverlays) {
    CoreEngine app;
    app.Switch(ScreenName::WorldMap, true);
    const std::vector<int> before = app.LoadedBuildIndexes();
    const std::vector<int> after{11, 14, 21, 19, 23, 17, 18, 22};

    // The switch runs as a task on a host component, so the test can step single frames and look
    // at the loaded scenes after each.
    auto* host = app.engine.Scenes().GetSceneAt(0)->GetRoot(0)->AddComponent<coretest::Host>();
    host->StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiList, true));
    for (int frame = 0; frame < 5; ++frame) {
        app.Step();
        const std::vector<int> now = app.LoadedBuildIndexes();
        // Either the old set or the full new one is accepted, never a mix. The check after the
        // loop then demands the new set, so the switch must be done within five frames.
        EXPECT_TRUE(now == before || now == after) << "frame " << frame << " shows a partial set of screens";
    }
    EXPECT_EQ(app.LoadedBuildIndexes(), after);
}

TEST(ScreenManager, ASwitchReplacesTheOverlaysOfThePreviousOne) {
    CoreEngine app;
    app.Switch(ScreenName::KanjiList, true);
    app.Switch(ScreenName::Shop, true);
    app.Switch(ScreenName::KanjiBoardGame, false);
    // Three switches leave one set of overlays, and the bars at 14 are gone because the last
    // switch didn't ask for them.
    EXPECT_EQ(app.LoadedBuildIndexes(), (std::vector<int>{20, 21, 19, 23, 17, 18, 22}));
}

TEST(ScreenManager, RegisteringAllScenesKeepsABuilderRegisteredBefore) {
    engine::Engine engine;
    const int settings = ScreenManager::BuildIndexOf(ScreenName::Settings);
    // Only this builder makes a root called Real, so finding it after the load proves that
    // RegisterScreens didn't replace the builder.
    engine.Scenes().Register(settings, "Settings", [](engine::Scene& scene) { scene.CreateRoot("Real"); });
    RegisterScreens(engine.Scenes(), {ScreenName::Notification});
    engine::Scene* scene = engine.Scenes().LoadScene(settings);
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->Find("Real"), nullptr) << "the area's own builder is kept";
    for (ScreenName screen : ScreenManager::ScreenList)
        EXPECT_TRUE(engine.Scenes().IsRegistered(ScreenManager::BuildIndexOf(screen)))
            << ScreenManager::NameOf(screen) << " has a scene";
}

TEST(ScreenManager, AScreenWithoutASceneLoadsNothing) {
    CoreEngine app;
    app.Switch(ScreenName::KanjiList, true);
    const std::vector<int> before = app.LoadedBuildIndexes();
    app.Switch(ScreenName::KanjiBreakDownGame, true);
    EXPECT_EQ(app.LoadedBuildIndexes(), before) << "the current screen stays as it is";
}

}  // namespace
