// Frame-stepped cases of the fade, blink, burst, timed-visibility, slide and expand behaviours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "shell/anim/BlashOutObject.h"
#include "shell/anim/BlinkingObject.h"
#include "shell/anim/DelayShowObject.h"
#include "shell/anim/ExpandObject.h"
#include "shell/anim/FadeInObject.h"
#include "shell/anim/FadeOutObject.h"
#include "shell/anim/QuickShowObject.h"
#include "shell/anim/SlideInObject.h"
#include "shell/anim/SlideInToggleObject.h"
#include "shell/anim/SparkBurst.h"
#include "shell/anim/SpriteAnimation.h"
#include "shell/anim/ThreeDotsLoading.h"
#include "tests/engine/TestSupport.h"

using namespace anim;
using enginetest::DT;

namespace {

struct Stage {
    engine::Engine engine{enginetest::UnitSettings()};
    engine::Scene* scene = engine.Scenes().CreateScene("anim");
    engine::Object* root = scene->CreateRoot("root");

    Stage() { engine.Step(DT); }  // so that a frame time exists before the first showing
    // A hidden child, so that settings can be set before the behaviour wakes up.
    engine::Object* Hidden(const std::string& name) {
        engine::Object* o = root->CreateChild(name);
        o->SetActive(false);
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(DT);
    }
};

TEST(FadeIn, RisesFromNearZeroToExactlyItsTargetWithinItsDurationEachShowing) {
    Stage s;
    engine::Object* o = s.Hidden("o");
    auto* image = o->AddComponent<engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    o->AddComponent<FadeInObject>()->to = 0.5f;
    // The first round leaves the alpha at 0.5, so the second proves that a showing puts it back
    // near zero.
    for (int showing = 0; showing < 2; ++showing) {
        o->SetActive(true);
        // No frame is stepped between showing and this check, so the low alpha must already be set
        // by the showing itself.
        EXPECT_LT(image->color.a, 0.2f) << "starts near transparent, showing " << showing;
        float last = image->color.a;
        int frames = 0;
        // An exact comparison, because the fade has to land on the target and not merely near it.
        // The limit of 100 frames keeps a fade that misses it from looping for good.
        while (image->color.a != 0.5f && frames < 100) {
            s.Frames(1);
            ++frames;
            EXPECT_GE(image->color.a, last);
            EXPECT_LE(image->color.a, 0.5f);
            last = image->color.a;
        }
        EXPECT_EQ(image->color.a, 0.5f);
        EXPECT_LE(frames, 12) << "0.4 s at 30 frames a second";
        EXPECT_GE(frames, 10);
        EXPECT_EQ(image->color.r, 0.2f) << "only the alpha changes";
        o->SetActive(false);
    }
}

TEST(FadeIn, WithoutATargetValueFadesToTheGroupFadersAlpha) {
    Stage s;
    engine::Object* o = s.Hidden("o");
    // The text starts at alpha 1 and the group at 0.8; the result of 0.8 shows that the group
    // decides the target when both are present.
    o->AddComponent<engine::Text>()->color.a = 1;
    o->AddComponent<engine::CanvasGroup>()->alpha = 0.8f;
    auto* fade = o->AddComponent<FadeInObject>();
    o->SetActive(true);
    s.Frames(15);
    EXPECT_FLOAT_EQ(fade->originalAlpha, 0.8f);
    EXPECT_FLOAT_EQ(o->GetComponent<engine::Text>()->color.a, 0.8f);
}

TEST(FadeOut, TakesFadeSpeedSecondsPerUnitThenHides) {
    Stage s;
    engine::Object* o = s.Hidden("o");
    auto* text = o->AddComponent<engine::Text>();
    text->color.a = 1;
    // Seconds for one unit of alpha, so a text at 1 needs 2 s, or 60 frames.
    o->AddComponent<FadeOutObject>()->fadeSpeed = 2;
    o->SetActive(true);
    int frames = 0;
    while (o->ActiveSelf() && frames < 200) {
        s.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1) << "2 s at 30 frames a second";
    EXPECT_LT(text->color.a, 0.05f);
}

TEST(FadeOut, AnObjectWithNothingToFadeHidesInTheFrameItIsShown) {
    Stage s;
    engine::Object* o = s.Hidden("o");
    o->AddComponent<FadeOutObject>();
    o->SetActive(true);
    // The hiding happens inside SetActive, without a frame in between, so a caller may find the
    // object inactive right after showing it.
    EXPECT_FALSE(o->ActiveSelf());
}

TEST(Blinking, PulsesUpAndDownAndStopLeavesItTransparentAcrossShowings) {
    Stage s;
    engine::Object* o = s.Hidden("o");
    auto* image = o->AddComponent<engine::Image>();
    image->color.a = 0.5f;
    auto* blink = o->AddComponent<BlinkingObject>();
    o->SetActive(true);
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        s.Frames(1);
        // The peak may fall between the start and the end of the loop, so the highest alpha is
        // kept and not the last.
        highest = std::max(highest, image->color.a);
    }
    EXPECT_NEAR(highest, 0.5f, 0.02f) << "rises to its own alpha in about a second";
    s.Frames(30);
    EXPECT_LT(image->color.a, 0.05f) << "and back down in about a second";

    blink->Stop();
    // Stop takes effect without a frame step and is remembered across hiding, until Animate clears
    // it.
    EXPECT_EQ(image->color.a, 0);
    s.Frames(5);
    o->SetActive(false);
    o->SetActive(true);
    s.Frames(10);
    EXPECT_EQ(image->color.a, 0) << "showing a stopped blink does not restart it";
    blink->Animate();
    s.Frames(10);
    EXPECT_GT(image->color.a, 0.1f) << "Animate does";
    EXPECT_FALSE(blink->isStop);
}

TEST(BlashOut, GrowsWhileFadingAndWithNeedDisableHidesBackAtItsScale) {
    for (const bool needDisable : {false, true}) {
        Stage s;
        engine::Object* o = s.Hidden("o");
        auto* text = o->AddComponent<engine::Text>();
        auto* burst = o->AddComponent<BlashOutObject>();
        burst->originalScale = 1.5f;
        burst->blashScale = 3;
        burst->NeedDisable = needDisable;
        o->SetActive(true);
        // Six frames are 0.2 s, in the middle of the burst; ten more bring it to 0.53 s, when it
        // has ended.
        s.Frames(6);
        EXPECT_GT(o->rect.localScale.x, 1.5f);
        EXPECT_LT(text->color.a, 1);
        s.Frames(10);
        if (needDisable) {
            // The scale is restored along with the hiding, so the next showing does not begin at
            // 3.
            EXPECT_FALSE(o->ActiveSelf());
            EXPECT_EQ(o->rect.localScale.x, 1.5f);
            EXPECT_EQ(o->rect.localScale.z, 1.5f);
        } else {
            EXPECT_TRUE(o->ActiveSelf());
            EXPECT_EQ(o->rect.localScale.x, 3);
            EXPECT_EQ(o->rect.localScale.z, 1.5f) << "depth keeps the original scale";
            EXPECT_EQ(text->color.a, 0);
        }
    }
}

TEST(DelayShow, KeepsTheGroupTransparentForItsDuration) {
    Stage s;
    engine::Object* o = s.Hidden("o");
    auto* group = o->AddComponent<engine::CanvasGroup>();
    o->AddComponent<DelayShowObject>();
    o->SetActive(true);
    EXPECT_EQ(group->alpha, 0);
    // Eleven frames are 0.37 s and thirteen 0.43 s, so the duration must lie between the two.
    s.Frames(11);
    EXPECT_EQ(group->alpha, 0);
    s.Frames(2);
    EXPECT_EQ(group->alpha, 1);
}

TEST(QuickShow, HidesAfterItsTimeAndAShowingAgainRestartsTheCount) {
    Stage s;
    engine::Object* o = s.Hidden("o");
    auto* quick = o->AddComponent<QuickShowObject>();
    o->SetActive(true);
    s.Frames(20);
    ASSERT_TRUE(o->ActiveSelf());
    o->SetActive(false);
    EXPECT_EQ(quick->timeCount, 0);
    o->SetActive(true);
    // Had the count gone on, 20 + 20 frames would be 1.33 s and the object hidden by now. From a
    // fresh start, 20 + 12 frames are 1.07 s and pass the limit.
    s.Frames(20);
    EXPECT_TRUE(o->ActiveSelf()) << "the count started again from 1 s";
    s.Frames(12);
    EXPECT_FALSE(o->ActiveSelf());
}

TEST(ThreeDots, CyclesOnlyFromTheFirstShowing) {
    Stage s;
    engine::Object* o = s.Hidden("o");
    auto* text = o->AddComponent<engine::Text>();
    o->AddComponent<ThreeDotsLoading>();
    o->SetActive(true);
    s.Frames(1);
    std::vector<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        // Records a text when it differs from the last one, so the frames that repeat it leave a
        // single entry.
        if (seen.empty() || seen.back() != text->text)
            seen.push_back(text->text);
        s.Frames(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "...", "."}))
        << "half a second each, round again after three";
    o->SetActive(false);
    o->SetActive(true);
    const std::string before = text->text;
    // Over 1.3 s, time enough for two changes if the cycle were running.
    s.Frames(40);
    EXPECT_EQ(text->text, before) << "not started again after hiding";
}

TEST(SpriteStrip, ThreeFramesRunOneTwoOneZeroOneTwo) {
    Stage s;
    for (int i = 0; i < 3; ++i) {
        engine::Object* frame = s.root->CreateChild("frame (" + std::to_string(i) + ")");
        // The frames are children of the root and not of the strip, and they exist before the
        // strip is shown and gathers them.
        frame->SetTag("SpriteAnimation");
        frame->AddComponent<engine::Image>()->color.a = 0;
    }
    engine::Object* o = s.Hidden("strip");
    auto* strip = o->AddComponent<SpriteAnimation>();
    o->SetActive(true);
    std::vector<int> order{strip->position_new};
    // Allows 51 frames for each of the five changes. The strip starts at 1, turns at 2, runs back
    // to 0 and turns again.
    for (int i = 0; i < 51 * 5; ++i) {
        const int before = strip->position_new;
        s.Frames(1);
        if (strip->position_new != before)
            order.push_back(strip->position_new);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 0, 1, 2}));
    EXPECT_EQ(strip->sprites.size(), 3u);
}

TEST(SlideIn, DefaultsEaseFromFiftyLeftIntoPlaceWithinASecond) {
    Stage s;
    engine::Object* o = s.Hidden("o");
    o->SetLocalPosition({100, 200, 0});
    o->AddComponent<SlideInObject>();
    o->SetActive(true);
    // The tolerance of 12 leaves room for the movement made in the showing itself.
    EXPECT_NEAR(o->LocalPosition().x, 50, 12) << "starts near 50 units left";
    float last = o->LocalPosition().x;
    for (int i = 0; i < 31; ++i) {
        s.Frames(1);
        // The ease may slow down but must not swing past the end and come back.
        EXPECT_GE(o->LocalPosition().x, last);
        EXPECT_EQ(o->LocalPosition().y, 200);
        last = o->LocalPosition().x;
    }
    EXPECT_EQ(o->LocalPosition().x, 100);
}

TEST(SlideIn, DirectionsStartOnTheirSideAndRestAtTheFirstPlace) {
    const char* const cases[] = {"r2l", "l2r", "t2b", "b2t"};
    Stage s;
    engine::Object* o = s.root->CreateChild("o");
    o->SetLocalPosition({10, 20, 0});
    auto* slide = o->AddComponent<SlideInObject>();
    // With manual handling the slide waits for TriggerManual, so the direction can be changed
    // between runs of one object.
    slide->IsHandleManually = true;
    slide->Duration = 0.5f;
    for (const char* direction : cases) {
        slide->Direction = direction;
        slide->TriggerManual();
        s.Frames(20);
        EXPECT_EQ(o->LocalPosition().x, 10) << direction;
        EXPECT_EQ(o->LocalPosition().y, 20) << direction;
        o->SetLocalPosition({99, 99, 0});  // moved since: the slide still ends at the first place
    }
    // An unknown direction does not move the object at all.
    slide->Direction = "up";
    slide->TriggerManual();
    s.Frames(5);
    EXPECT_EQ(o->LocalPosition().x, 99);
}

TEST(SlideIn, StartPointIsOnTheDirectionsSide) {
    struct Case {
        const char* direction;
        float start;
    };
    // The start lies 50 units to one side of the resting place (10, 20): 10 − 50 and 10 + 50 for
    // the horizontal directions, 20 + 50 and 20 − 50 for the vertical ones. StartPoint is the x or
    // the y accordingly.
    const Case cases[] = {{"l2r", -40}, {"r2l", 60}, {"t2b", 70}, {"b2t", -30}};
    for (const Case& c : cases) {
        Stage s;
        engine::Object* o = s.root->CreateChild("o");
        o->SetLocalPosition({10, 20, 0});
        auto* slide = o->AddComponent<SlideInObject>();
        slide->IsHandleManually = true;
        slide->Direction = c.direction;
        slide->TriggerManual();
        EXPECT_EQ(slide->StartPoint, c.start) << c.direction;
    }
}

TEST(SlideInToggle, OpensBySlidingOntoItsAnchorAndClosesAtOnce) {
    Stage s;
    engine::Object* current = s.root->CreateChild("current");
    engine::Object* extra = s.root->CreateChild("extra");
    extra->SetActive(false);
    engine::Object* drawer = s.Hidden("drawer");
    // The drawer is 300 high and its top edge lies on the bottom of its parent, so it sits just
    // below it when closed. Opening shifts it up by its height: the offsets go from −300 and 0 to
    // 0 and 300.
    drawer->rect.SetAnchors({0, 0}, {1, 0}, {0, -300}, {0, 0});
    auto* toggle = drawer->AddComponent<SlideInToggleObject>();
    toggle->panelCurrent = current;
    toggle->panelExtra = extra;
    drawer->SetActive(true);
    toggle->Toggle();
    EXPECT_FALSE(current->ActiveSelf());
    EXPECT_TRUE(extra->ActiveSelf());
    s.Frames(16);
    EXPECT_EQ(drawer->rect.OffsetMin().y, 0);
    EXPECT_EQ(drawer->rect.OffsetMax().y, 300);
    toggle->Toggle();
    EXPECT_EQ(drawer->rect.OffsetMin().y, -300);
    EXPECT_TRUE(current->ActiveSelf());
    EXPECT_FALSE(extra->ActiveSelf());
}

TEST(Expand, GrowsToItsHeightAndAHidingMidwayRegrowsFromZero) {
    Stage s;
    engine::Object* o = s.Hidden("o");
    // The height of 40 set here is not the target; the object grows to 160 and the width of 300 is
    // left alone.
    o->rect.sizeDelta = {300, 40};
    o->AddComponent<ExpandObject>();
    o->SetActive(true);
    s.Frames(4);
    const float midway = o->rect.sizeDelta.y;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 160);
    o->SetActive(false);
    // Hiding resets the height itself, without waiting for the next showing.
    EXPECT_EQ(o->rect.sizeDelta.y, 0);
    o->SetActive(true);
    // Compared with the midway height and not with 0, because a showing may already add some
    // height.
    EXPECT_LT(o->rect.sizeDelta.y, midway) << "grows again from 0";
    s.Frames(14);
    EXPECT_EQ(o->rect.sizeDelta.y, 160);
    EXPECT_EQ(o->rect.sizeDelta.x, 300);
}

// Sparks fly out evenly, fade, and are gone at the end; a second tap mid-burst starts over
// with the same number of sparks; a hidden button plays nothing and a hidden burst leaves none.
TEST(SparkBurst, FliesOutFadesAndLeavesNothingBehind) {
    Stage s;
    engine::Object* button = s.root->CreateChild("button");
    button->rect.Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* burst = button->AddComponent<SparkBurst>();
    burst->Play();
    ASSERT_EQ(burst->Sparks().size(), 8u);
    s.Frames(4);
    // Eight sparks spread evenly are 45 degrees apart, so index 0 flies right and index 2, at 90
    // degrees, flies up.
    engine::Object* right = burst->Sparks()[0];
    engine::Object* up = burst->Sparks()[2];
    EXPECT_GT(right->rect.anchoredPosition.x, 10);
    EXPECT_NEAR(right->rect.anchoredPosition.y, 0, 0.01);
    EXPECT_GT(up->rect.anchoredPosition.y, 10);
    EXPECT_LT(right->GetComponent<engine::Image>()->color.a, 1);
    // The pointers right and up must not be used from here on, since starting over destroys the
    // old sparks.
    burst->Play();
    s.Frames(1);
    EXPECT_EQ(burst->Sparks().size(), 8u) << "a second tap starts over";
    EXPECT_EQ(button->ChildCount(), 8) << "the old sparks are gone";
    s.Frames(30);
    EXPECT_TRUE(burst->Sparks().empty());
    EXPECT_EQ(button->ChildCount(), 0);

    burst->Play();
    button->SetActive(false);
    s.Frames(1);
    EXPECT_EQ(button->ChildCount(), 0) << "hiding ends the burst";
    burst->Play();
    EXPECT_TRUE(burst->Sparks().empty()) << "a hidden button plays nothing";
}

}  // namespace
