/*
 * Checks the loading overlay in a headless app: the bounce of its four images, the panel that
 * blocks input without motion, and the rule that one overlay exists per screen. The fixture
 * switches to a screen that carries the overlay and keeps the instance found there. The tests
 * start and end the animation, step frames of 1/30 second and compare how far each image is from
 * its anchor. Instance() is shared state that follows the current screen, so it has to be asked
 * again after a switch.
 */
#include "shell/LoadingAnimationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ShellTestSupport.h"

namespace {

using shelltest::ShellApp;

class LoadingOverlay : public ::testing::Test {
protected:
    LoadingOverlay() {
        app.Switch(ScreenName::KanjiList);
        overlay = LoadingAnimationController::Instance();
    }
    // Offsets of the four images from their anchors along their axes of motion.
    struct Offsets {
        float top, right, bottom, left;
    };
    // Vertical distance for top and bottom, horizontal for right and left. Measuring from the
    // anchors makes 0 the resting place of all four images.
    Offsets Now() const {
        return {overlay->objectTop->LocalPosition().y - overlay->objectTop_Anchor.y,
                overlay->objectRight->LocalPosition().x - overlay->objectRight_Anchor.x,
                overlay->objectBottom->LocalPosition().y - overlay->objectBottom_Anchor.y,
                overlay->objectLeft->LocalPosition().x - overlay->objectLeft_Anchor.x};
    }

    ShellApp app;
    LoadingAnimationController* overlay = nullptr;
};

TEST_F(LoadingOverlay, TheImagesBounceOutToTheDistanceAndBackAtTheirSpeed) {
    ASSERT_NE(overlay, nullptr);
    overlay->StartAnimation(true);
    EXPECT_TRUE(overlay->wrapperPanelAnimation->ActiveSelf());
    // The offsets are recorded before any frame is stepped, because StartAnimation already makes
    // the first move.
    std::vector<Offsets> frames{Now()};
    // Forty moves make one full bounce, so 45 frames also show the images turning outward for the
    // second time.
    for (int i = 0; i < 45; ++i) {
        app.Step();
        frames.push_back(Now());
    }
    // 60 units a second at 1/30 second a frame is 2 units a frame.
    const float step = 60.0f * shelltest::DT;
    EXPECT_NEAR(frames[0].top, step, 1e-4f) << "an offset of exactly 0 turns the images outward";
    float highest = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Offsets& f = frames[i];
        EXPECT_NEAR(f.right, f.top, 1e-3f) << "top and right move out together, frame " << i;
        EXPECT_NEAR(f.bottom, -f.top, 1e-3f) << "bottom moves out opposite, frame " << i;
        EXPECT_NEAR(f.left, -f.top, 1e-3f) << "left moves out opposite, frame " << i;
        if (i > 0) {
            EXPECT_NEAR(std::abs(f.top - frames[i - 1].top), step, 1e-3f) << "60 units a second, frame " << i;
        }
        highest = std::max(highest, f.top);
    }
    EXPECT_NEAR(highest, overlay->BOUNCE_DISTANCE, 1e-3f);
    // Index 0 already holds one step, so index 19 holds twenty: 20 * 2 = 40, the turning point.
    // Twenty steps back bring index 39 to 0.
    EXPECT_NEAR(frames[19].top, 40.0f, 1e-3f) << "out in 2/3 of a second";
    EXPECT_NEAR(frames[39].top, 0.0f, 1e-3f) << "back at the anchors in as long again";
    EXPECT_GT(frames[40].top, frames[39].top) << "and out again";
    EXPECT_FLOAT_EQ(overlay->objectTop->LocalPosition().x, overlay->objectTop_Anchor.x)
        << "no sideways drift";
}

TEST_F(LoadingOverlay, EndingWithNothingRunningOnlyHides) {
    overlay->StartAnimation(false);
    const Offsets before = Now();
    overlay->EndAnimation();
    app.Step(5);
    EXPECT_FALSE(overlay->wrapperPanelAnimation->ActiveSelf());
    EXPECT_FALSE(overlay->wrapperPanelStatic->ActiveSelf());
    EXPECT_EQ(Now().top, before.top);
    // The two steps hold the directions of the image pairs. They keep their outward signs because
    // no bounce ever ran.
    EXPECT_EQ(overlay->stepTopRight, 1.0f);
    EXPECT_EQ(overlay->stepBottomLeft, -1.0f);
}

TEST_F(LoadingOverlay, EndingLeavesTheImagesWhereTheyAreAndTheNextStartGoesOnFromThere) {
    overlay->StartAnimation(true);
    app.Step(10);
    overlay->EndAnimation();
    // The start and ten frames make eleven steps of 2 units, so the images stand about 22 units
    // out.
    const float stopped = Now().top;
    app.Step(5);
    EXPECT_EQ(Now().top, stopped);
    overlay->StartAnimation(true);
    EXPECT_NEAR(Now().top - stopped, 60.0f * shelltest::DT, 1e-3f) << "on from where it stopped";
    overlay->StartAnimation(true);  // a second start must not add a second bounce
    const float restarted = Now().top;
    // With two bounces running, this frame would move the images by 4 units instead of 2.
    app.Step();
    EXPECT_NEAR(Now().top - restarted, 60.0f * shelltest::DT, 1e-3f);
}

TEST_F(LoadingOverlay, TheStaticPanelBlocksInputWithoutMotion) {
    overlay->StartAnimation(false);
    app.Step(10);
    EXPECT_TRUE(overlay->wrapperPanelStatic->ActiveSelf());
    EXPECT_FALSE(overlay->wrapperPanelAnimation->ActiveSelf());
    EXPECT_EQ(Now().top, 0.0f);
    // The middle of the screen lies away from any edge, so a hit there shows that the panel covers
    // the screen beneath it.
    const engine::Vec2 centre = app.engine.ScreenSize() * 0.5f;
    EXPECT_EQ(app.engine.HitTest(centre), overlay->wrapperPanelStatic) << "it takes every tap";
}

TEST_F(LoadingOverlay, ASecondOverlayWithTheSameTagRemovesItself) {
    app.engine.Scenes().LoadScene(ScreenManager::BuildIndexOf(ScreenName::LoadingScreen),
                                  engine::LoadSceneMode::Additive);
    app.Step();
    // The search includes hidden objects, so a duplicate that was merely switched off would still
    // be counted.
    EXPECT_EQ(app.All<LoadingAnimationController>().size(), 1u);
    EXPECT_EQ(LoadingAnimationController::Instance(), overlay);
}

TEST_F(LoadingOverlay, EachScreenBringsAWorkingOverlay) {
    app.Switch(ScreenName::Dictionary);
    LoadingAnimationController* next = LoadingAnimationController::Instance();
    ASSERT_NE(next, nullptr) << "the new screen's overlay did not take the old one for a live copy";
    // The earlier overlay went away with its screen, so the old pointer may be compared here but
    // not followed.
    EXPECT_NE(next, overlay);
    EXPECT_EQ(app.All<LoadingAnimationController>().size(), 1u);
    next->StartAnimation(true);
    app.Step(3);
    EXPECT_GT(next->objectTop->LocalPosition().y, next->objectTop_Anchor.y);
}

TEST(LoadingOverlayLookup, NoneWithoutAnOverlay) {
    ShellApp app;  // the first screen is loaded without the overlays
    EXPECT_EQ(LoadingAnimationController::Instance(), nullptr);
}

}  // namespace
