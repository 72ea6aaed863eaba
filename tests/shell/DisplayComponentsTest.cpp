// Frame-stepped cases of the counter strip, the ticker, the clock and the battery labels.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "shell/AutoScrollPanel.h"
#include "shell/Battery.h"
#include "shell/Clock.h"
#include "shell/CounterObject.h"
#include "tests/engine/TestSupport.h"

using enginetest::DT;

namespace {

// The engine is declared first because the scene and the root are made from it. One frame is
// stepped in the constructor, so whatever a test adds afterwards joins a scene that is already
// running.
struct Stage {
    engine::Engine engine{enginetest::UnitSettings()};
    engine::Scene* scene = engine.Scenes().CreateScene("display");
    engine::Object* root = scene->CreateRoot("root");

    Stage() {
        root->rect.Stretch();
        engine.Step(DT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(DT);
    }
};

TEST(CounterObject, RollsByLineHeightPerLineEasedOverItsDurationFromItsFirstPosition) {
    Stage s;
    engine::Object* strip = enginetest::Box(s.root, "strip", 10, 20, 100, 400);
    auto* counter = strip->AddComponent<CounterObject>();
    counter->LineHeight = 40;
    s.Frames(1);
    // The resting position is read after the first frame, and the later checks are relative to it,
    // because a roll starts from wherever the strip was placed rather than from 0.
    const float y0 = strip->LocalPosition().y;

    // Number is the line to stop on, counted from 1, so the roll covers (Number - 1) * LineHeight,
    // here (5 - 1) * 40 = 160 units.
    counter->Number = 5;
    counter->Count();
    float last = y0;
    float firstStep = -1, lastStep = -1;
    for (int frame = 0; frame < 12; ++frame) {  // 0.4 s
        s.Frames(1);
        const float y = strip->LocalPosition().y;
        EXPECT_GE(y, last) << "the strip only rises, frame " << frame;
        // A negative firstStep means "not measured yet". It is filled by the first frame alone,
        // while lastStep is overwritten in each frame and ends up as the slowest step of the eased
        // roll.
        if (firstStep < 0)
            firstStep = y - last;
        lastStep = y - last;
        last = y;
    }
    // Two spare frames absorb the rounding of twelve summed time steps, so the strip is at its
    // exact end before the comparison.
    s.Frames(2);
    EXPECT_FLOAT_EQ(strip->LocalPosition().y - y0, 160) << "exactly four lines up once the roll is over";
    EXPECT_GT(firstStep, 5 * lastStep) << "fast at first, slowing to a stop";

    // Every roll starts from line 1, and line 1 moves nothing.
    counter->Number = 1;
    counter->Count();
    s.Frames(15);
    EXPECT_FLOAT_EQ(strip->LocalPosition().y, y0);
}

TEST(CounterObject, CountShowsAHiddenStrip) {
    Stage s;
    engine::Object* strip = enginetest::Box(s.root, "strip", 0, 0, 100, 400);
    auto* counter = strip->AddComponent<CounterObject>();
    counter->LineHeight = 40;
    s.Frames(1);
    const float y0 = strip->LocalPosition().y;
    // Hidden only after its first frame, so y0 is already known. Count() has to activate the
    // object itself, and the check comes before any frame is stepped. Three lines then give (3 -
    // 1) * 40 = 80.
    strip->SetActive(false);
    counter->Number = 3;
    counter->Count();
    EXPECT_TRUE(strip->ActiveSelf());
    s.Frames(15);
    EXPECT_FLOAT_EQ(strip->LocalPosition().y - y0, 80);
}

// A ticker strip as wide as a 1080-pixel screen, its pivot centred, holding 300-wide items.
struct Ticker {
    Stage s;
    engine::Object* strip;
    Ticker() {
        strip = s.root->CreateChild("ticker");
        strip->rect.Place({0.5f, 0.5f}, {0, 0}, {1080, 60});
    }
    // Items are made hidden so that a test can set the loop flag and the successor first.
    // SetActive(true) is what sends an item on its way.
    engine::Object* Item(const std::string& name, bool loop) {
        engine::Object* item = strip->CreateChild(name);
        item->rect.Place({0.5f, 0.5f}, {0, 0}, {300, 60});
        // With the pivot on the left edge, the x of an item is its left edge and its right edge
        // lies at x + 300. The positions checked below depend on this.
        item->rect.pivot = {0, 0.5f};
        item->SetActive(false);
        auto* scroll = item->AddComponent<AutoScrollPanel>();
        scroll->isLoop = loop;
        return item;
    }
};

TEST(AutoScrollPanel, ASingleItemCrossesFromTheRightEdgeHidesItselfAndShowsItsSuccessorOnTime) {
    // The current item is static and outlives a test, so it is cleared here to keep a leftover
    // from satisfying the check below.
    AutoScrollPanel::SetCurChatMessageSlideObject(nullptr);
    Ticker t;
    engine::Object* first = t.Item("first", false);
    engine::Object* second = t.Item("second", false);
    first->GetComponent<AutoScrollPanel>()->nextObject = engine::Ref<engine::Object>(second);
    first->GetComponent<AutoScrollPanel>()->isWaiting = true;
    first->SetActive(true);
    // Both effects of activation, the cleared waiting flag and the new current item, are checked
    // before any frame, so they must happen inside SetActive(true).
    EXPECT_FALSE(first->GetComponent<AutoScrollPanel>()->isWaiting);
    EXPECT_EQ(AutoScrollPanel::curChatMessageSlideObject(), first);
    t.s.Frames(1);
    EXPECT_FLOAT_EQ(first->LocalPosition().x, 540) << "starts at half the strip's width";
    // The strip's left edge is at -540, so a 300-wide item is out of view once its left edge
    // passes -840. The target lies 10 units beyond that.
    EXPECT_FLOAT_EQ(first->GetComponent<AutoScrollPanel>()->target, -850);

    int frames = 0;
    float xWhenSecondShown = 1e9f;
    // The limit of 900 frames, or 30 seconds, makes an item that never hides itself fail the
    // checks instead of hanging the run.
    while (first->ActiveSelf() && frames < 30 * 30) {
        const float x = first->LocalPosition().x;
        t.s.Frames(1);
        ++frames;
        // The position is read before the frame and moved on by one step, which gives the place
        // where the item stood when the successor appeared. The huge start value marks "not seen
        // yet", so only the first such frame counts.
        if (second->ActiveSelf() && xWhenSecondShown > 1e8f)
            xWhenSecondShown = x - AutoScrollPanel::SPEED * DT;
    }
    EXPECT_FALSE(first->ActiveSelf());
    // From 540 to -850 is 1390 units, which at 80 units a second takes 17.4 seconds or about 521
    // frames.
    EXPECT_NEAR(frames / 30.0f, 1390.0f / 80.0f, 0.1f) << "about 17 seconds across";
    EXPECT_LE(xWhenSecondShown, 140.0f);
    // One frame moves 80 / 30 = 2.67 units, so the successor must appear with the item between
    // about 137.3 and 140. At 140 the item's right edge is at 440, 100 units inside the strip. The
    // factor 1.01 allows for rounding.
    EXPECT_GT(xWhenSecondShown, 140.0f - AutoScrollPanel::SPEED * DT * 1.01f)
        << "shown at the first frame past 140";
    EXPECT_EQ(AutoScrollPanel::curChatMessageSlideObject(), second) << "the successor is the current item";
}

TEST(AutoScrollPanel, ALoopingItemReturnsToTheStartAndNeverShowsItsSuccessor) {
    Ticker t;
    engine::Object* item = t.Item("loop", true);
    engine::Object* other = t.Item("other", false);
    item->GetComponent<AutoScrollPanel>()->nextObject = engine::Ref<engine::Object>(other);
    item->SetActive(true);
    float lowest = 1e9f, highestAfterWrap = -1e9f;
    bool wrapped = false;
    // Starting at 540 keeps the first frame, which only places the item there, from being taken
    // for a wrap.
    float last = 540;
    // Twenty seconds are longer than the 17.4 of one crossing and shorter than two, so the item
    // wraps exactly once.
    for (int frame = 0; frame < 20 * 30; ++frame) {
        t.s.Frames(1);
        const float x = item->LocalPosition().x;
        if (x > last)
            wrapped = true;
        if (wrapped)
            highestAfterWrap = std::max(highestAfterWrap, x);
        lowest = std::min(lowest, x);
        last = x;
    }
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_TRUE(wrapped);
    EXPECT_FLOAT_EQ(highestAfterWrap, 540);
    // The jump back happens in the frame that would reach the target, so the item is never seen at
    // -850 itself.
    EXPECT_GT(lowest, -850);
    EXPECT_FALSE(other->ActiveSelf());
}

TEST(Clock, ShowsHoursAndMinutesAtOnceAndEachMinute) {
    Stage s;
    // Starting 30 seconds past the minute tells a refresh every 60 seconds apart from one at the
    // turn of the minute.
    s.engine.SetClock(
        std::make_unique<engine::SteppedClock>(engine::MakeTime(2026, 3, 4, 7, 5, 30, 7 * 3600), 7 * 3600));
    engine::Object* label = s.root->CreateChild("time");
    label->SetActive(false);
    auto* text = label->AddComponent<engine::Text>();
    label->AddComponent<Clock>()->textDate = engine::Ref<engine::Text>(text);
    label->SetActive(true);
    s.Frames(1);
    EXPECT_EQ(text->text, "07:05");
    // It is now about 07:06:29, yet the label still says 07:05, because the minute is counted from
    // the moment the label was shown.
    s.Frames(30 * 59);
    EXPECT_EQ(text->text, "07:05") << "not refreshed before the minute is up";
    // One frame more than a second, which carries the total just past 60 seconds so that the
    // refresh is due despite rounding.
    s.Frames(31);
    EXPECT_EQ(text->text, "07:06");
    s.Frames(30 * 60 * 60);
    EXPECT_EQ(text->text, "08:06");
    // Hiding stops the repeating refresh and showing again does not restart it. The clock goes on
    // to 08:07 while the label keeps its old text.
    label->SetActive(false);
    label->SetActive(true);
    s.Frames(30 * 60);
    EXPECT_EQ(text->text, "08:06") << "hiding the label ends the refresh for good";
}

TEST(Battery, ShowsThePercentEveryTenSecondsAndDashesWhenUnknown) {
    Stage s;
    engine::Object* label = s.root->CreateChild("battery");
    label->SetActive(false);
    auto* text = label->AddComponent<engine::Text>();
    auto* battery = label->AddComponent<Battery>();
    battery->textBattery = engine::Ref<engine::Text>(text);
    int level = 87;
    // The reader captures level by reference, so changing the variable later changes what the next
    // refresh reads.
    battery->readLevel = [&level] { return level; };
    label->SetActive(true);
    s.Frames(1);
    EXPECT_EQ(text->text, "87");
    level = -1;
    // One frame beyond ten seconds, so the second reading has surely taken place.
    s.Frames(30 * 10 + 1);
    EXPECT_EQ(text->text, "--") << "a machine without a battery";
    // Zero is a real level and must not turn into dashes as -1 does.
    EXPECT_EQ(BatteryText(0), "0");
    EXPECT_EQ(BatteryText(100), "100");
}

}  // namespace
