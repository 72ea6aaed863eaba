/*
 * Runs SceneFader on a small scene built by hand, stepping the engine 0.1 s at a time so that each
 * frame has a known alpha. Switching the root on starts the fader, which fades the covering image
 * over four frames and then hides its object. The tests also cover the sibling order, a second run
 * after switching the root off and on, and FadeAndLoadScene, which loads a scene by name once the
 * fade is over.
 */
#include "shell/SceneFader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/UI.h"

namespace {

// Plain pointers into objects that the engine's scene owns; they are of use only while that scene
// is loaded.
struct FaderScene {
    engine::Object* root = nullptr;
    engine::Object* cover = nullptr;
    engine::Image* image = nullptr;
    SceneFader* fader = nullptr;
};

// A screen with two widgets and a covering image first among them; the fader sits on the root.
FaderScene BuildFaderScene(engine::Engine& engine, bool isLastSibling) {
    FaderScene s;
    engine::Scene* scene = engine.Scenes().CreateScene("Faded");
    s.root = scene->CreateRoot("Screen");
    s.cover = s.root->CreateChild("Cover");
    s.image = s.cover->AddComponent<engine::Image>();
    s.image->color = engine::Color{0.2f, 0.3f, 0.4f, 1.0f};
    s.root->CreateChild("Title");
    s.root->CreateChild("Button");
    // The root stays inactive while the fader gets its image and its flag, because the fader
    // starts when the root is switched on. Added to an active root, it could start before these
    // fields are set.
    s.root->SetActive(false);
    s.fader = s.root->AddComponent<SceneFader>();
    s.fader->fadeOutUIImage = s.image;
    s.fader->isLastSibling = isLastSibling;
    return s;
}

TEST(SceneFader, FadesOutInFourTenthsOfASecondThenHidesReadyForNextTime) {
    engine::Engine engine;
    engine.Step(0.1f);
    FaderScene s = BuildFaderScene(engine, true);
    std::vector<float> alphas;
    s.root->SetActive(true);  // the fader's first step runs here
    alphas.push_back(s.image->color.a);
    for (int frame = 0; frame < 4; ++frame) {
        engine.Step(0.1f);
        alphas.push_back(s.image->color.a);
        EXPECT_TRUE(s.cover->ActiveSelf()) << "still covering at frame " << frame;
    }
    // One value from the moment of activation and one for each of the four frames: 0.1 s of a 0.4
    // s fade takes off 0.25 each time.
    const float expected[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    ASSERT_EQ(alphas.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(alphas[i], expected[i], 1e-5) << "frame " << i;

    // Alpha reaches 0 on the fourth frame, but the cover is hidden on the one after, together with
    // the reset of alpha to 1.
    engine.Step(0.1f);
    EXPECT_FALSE(s.cover->ActiveSelf()) << "the image's object is hidden after the fade";
    EXPECT_EQ(s.image->color.a, 1.0f) << "alpha is back at 1 for the next time";
    EXPECT_TRUE(s.image->Enabled());
    EXPECT_EQ(s.image->color.r, 0.2f) << "the image keeps its own colour";
}

TEST(SceneFader, BringsTheImageToTheFrontOnlyWhenAsked) {
    struct Case {
        bool isLastSibling;
        int expectedIndex;
    };
    // Cover is the first of three children, at index 0. Moved to the front it becomes the last, at
    // index 2, and is drawn over Title and Button.
    for (const Case c : {Case{true, 2}, Case{false, 0}}) {
        engine::Engine engine;
        engine.Step(0.1f);
        FaderScene s = BuildFaderScene(engine, c.isLastSibling);
        s.root->SetActive(true);
        EXPECT_EQ(s.cover->GetSiblingIndex(), c.expectedIndex) << "isLastSibling " << c.isLastSibling;
    }
}

TEST(SceneFader, RunsAgainEachTimeItIsSwitchedOn) {
    engine::Engine engine;
    engine.Step(0.1f);
    FaderScene s = BuildFaderScene(engine, true);
    s.root->SetActive(true);
    // Four frames of fading, one that hides the cover, and one to spare.
    for (int i = 0; i < 6; ++i)
        engine.Step(0.1f);
    ASSERT_FALSE(s.cover->ActiveSelf());

    s.root->SetActive(false);
    // The first fade left the cover itself inactive, and switching the root on doesn't change a
    // child's own flag, so the test has to show it again.
    s.cover->SetActive(true);
    s.root->SetActive(true);
    engine.Step(0.1f);
    EXPECT_TRUE(s.cover->ActiveSelf());
    EXPECT_NEAR(s.image->color.a, 0.75f, 1e-5) << "a second fade starts from opaque";
}

}  // namespace

namespace {

TEST(SceneFader, FadeAndLoadSceneLoadsTheNamedSceneOnlyAfterTheFade) {
    engine::Engine engine;
    engine.Scenes().Register(7, "Next", [](engine::Scene& scene) { scene.CreateRoot("NextRoot"); });
    engine.Step(0.1f);
    FaderScene s = BuildFaderScene(engine, true);
    s.fader->fadeOutUIImage = nullptr;  // no fade of its own when switched on
    s.root->SetActive(true);
    // Set only after activation, so the fade that runs is the one inside FadeAndLoadScene and the
    // frame count below belongs to it alone.
    s.fader->fadeOutUIImage = s.image;
    s.fader->StartTask(s.fader->FadeAndLoadScene(SceneFader::FadeDirection::Out, "Next"));
    for (int frame = 0; frame < 4; ++frame) {
        engine.Step(0.1f);
        EXPECT_EQ(engine.Scenes().GetSceneByName("Next"), nullptr) << "frame " << frame << ": still fading";
    }
    engine.Step(0.1f);
    engine.Step(0.1f);
    ASSERT_NE(engine.Scenes().GetSceneByName("Next"), nullptr);
    EXPECT_EQ(engine.Scenes().SceneCount(), 1) << "the loaded screens were replaced";
}

}  // namespace
