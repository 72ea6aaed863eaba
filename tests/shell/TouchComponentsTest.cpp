// Frame-stepped cases of the drag and tap behaviours, with pointer input through the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "shell/UIDraggableObject.h"
#include "shell/UITappableObject.h"
#include "tests/engine/TestSupport.h"

using enginetest::DT;

namespace {

// A fresh engine, scene and root for one test, built in declaration order, since the scene comes
// from the engine and the root from the scene.
struct Stage {
    engine::Engine engine{enginetest::UnitSettings()};  // 1080 × 1920 pixels: one pixel a unit
    engine::Scene* scene = engine.Scenes().CreateScene("touch");
    engine::Object* root = scene->CreateRoot("root");

    Stage() {
        root->rect.Stretch();
        engine.Step(DT);
    }
    // The box covers x 100 to 300 and y 100 to 400 with y up, so its middle is (200, 250). CENTRE
    // restates that point in pixels with y down, and has to change together with these numbers.
    engine::Object* Card(const std::string& name) {
        engine::Object* o = enginetest::Box(root, name, 100, 100, 200, 300);
        o->AddComponent<engine::Image>();
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(DT);
    }
    // Hands one event to the engine without stepping a frame. The tests read positions, the log
    // and the shared names straight after such events, so they rely on the drag being handled
    // inside this call.
    void Pointer(engine::InputEvent::Kind kind, engine::Vec2 px) {
        engine.HandleInput({kind, px.x, px.y, {}, 0});
    }
};

// The handlers hold a pointer to this log, so it must stay in place once attached and outlive the
// last event.
struct DragLog {
    std::vector<std::string> events;
    void Attach(UIDraggableObject* d) {
        d->OnDragStart.Add([this](bool forced) { events.push_back(forced ? "start(true)" : "start"); });
        d->OnDragEnd.Add([this](bool forced) { events.push_back(forced ? "end(true)" : "end"); });
    }
};

// The card's centre in pixels (y down): x 200, y 1920 − 250.
constexpr engine::Vec2 CENTRE{200, 1670};

TEST(UIDraggableObject, FollowsTheFingerKeepingTheGrabbedPointAndReportsStartAndEnd) {
    // The dragged and the previous object are shared by the whole process, not kept per component.
    // One case below ends with its card still named there, so a test that skipped this reset could
    // start with a pointer to an object of an earlier stage.
    UIDraggableObject::ResetShared();
    Stage s;
    engine::Object* card = s.Card("card");
    auto* drag = card->AddComponent<UIDraggableObject>();
    drag->dragDisabled = false;
    DragLog log;
    log.Attach(drag);
    const engine::Vec3 before = card->LocalPosition();
    // Grabbed 30 px right of the centre, moved 300 right and 200 up.
    s.Pointer(engine::InputEvent::Kind::PointerDown, {CENTRE.x + 30, CENTRE.y});
    // Four moves of 75 right and 50 up add up to 300 and 200. The last one already reaches the
    // release point, so the release itself adds no travel.
    for (int i = 1; i <= 4; ++i)
        s.Pointer(engine::InputEvent::Kind::PointerMove, {CENTRE.x + 30 + 75.0f * i, CENTRE.y - 50.0f * i});
    EXPECT_EQ(UIDraggableObject::DraggingObject(), card);
    s.Pointer(engine::InputEvent::Kind::PointerUp, {CENTRE.x + 330, CENTRE.y - 200});
    const engine::Vec3 after = card->LocalPosition();
    EXPECT_FLOAT_EQ(after.x - before.x, 300) << "the grabbed point stays under the finger";
    EXPECT_FLOAT_EQ(after.y - before.y, 200) << "screen y down is canvas y up";
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(UIDraggableObject::DraggingObject(), nullptr);
    EXPECT_EQ(UIDraggableObject::PrevDragObject(), card);
}

TEST(UIDraggableObject, AForcedEndRaisesEndTrueOnceAndIgnoresTheRestOfTheGesture) {
    UIDraggableObject::ResetShared();
    Stage s;
    engine::Object* card = s.Card("card");
    auto* drag = card->AddComponent<UIDraggableObject>();
    drag->dragDisabled = false;
    DragLog log;
    log.Attach(drag);
    s.Pointer(engine::InputEvent::Kind::PointerDown, CENTRE);
    s.Pointer(engine::InputEvent::Kind::PointerMove, {CENTRE.x + 100, CENTRE.y});
    s.Pointer(engine::InputEvent::Kind::PointerMove, {CENTRE.x + 200, CENTRE.y});
    // The shared names change within this call, while the finger is still down.
    drag->ForgeEndDrag();
    EXPECT_EQ(UIDraggableObject::DraggingObject(), nullptr);
    EXPECT_EQ(UIDraggableObject::PrevDragObject(), card);
    // Taken after the forced end, so the check below measures the later move alone.
    const engine::Vec3 held = card->LocalPosition();
    s.Pointer(engine::InputEvent::Kind::PointerMove, {CENTRE.x + 400, CENTRE.y});
    EXPECT_EQ(card->LocalPosition().x, held.x) << "moves after a forced end are ignored";
    s.Pointer(engine::InputEvent::Kind::PointerUp, {CENTRE.x + 400, CENTRE.y});
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "end(true)"})) << "the real end raises nothing";
    EXPECT_FALSE(drag->forgedEnd);
}

TEST(UIDraggableObject, ADisabledObjectMovesNothingAndRaisesNothing) {
    UIDraggableObject::ResetShared();
    Stage s;
    engine::Object* card = s.Card("card");
    auto* drag = card->AddComponent<UIDraggableObject>();  // disabled as created
    DragLog log;
    log.Attach(drag);
    const engine::Vec3 before = card->LocalPosition();
    // Delivered shows that the input did reach the card, so the empty log below comes from the
    // disabled component and not from a missed hit.
    EXPECT_EQ(s.engine.Drag(card, {700, 900}), engine::TapResult::Delivered);
    EXPECT_EQ(card->LocalPosition().x, before.x);
    EXPECT_EQ(card->LocalPosition().y, before.y);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(UIDraggableObject::DraggingObject(), nullptr);
}

TEST(UIDraggableObject, AStartHandlerThatDisablesDraggingKeepsTheObjectAndItsName) {
    UIDraggableObject::ResetShared();
    Stage s;
    engine::Object* card = s.Card("card");
    auto* drag = card->AddComponent<UIDraggableObject>();
    drag->dragDisabled = false;
    DragLog log;
    log.Attach(drag);
    // Switches dragging off from inside the start event. The card is named as the dragged object
    // all the same, but neither a move nor an end follows, so the name stays.
    drag->OnDragStart.Add([drag](bool) { drag->dragDisabled = true; });
    const engine::Vec3 before = card->LocalPosition();
    s.engine.Drag(card, {700, 900});
    EXPECT_EQ(card->LocalPosition().x, before.x);
    EXPECT_EQ(log.events, (std::vector<std::string>{"start"})) << "no end event follows";
    EXPECT_EQ(UIDraggableObject::DraggingObject(), card) << "still named until the next forced end or drag";
}

// A forced end whose gesture ended while dragging was switched off left the flag set; the next
// drag must clear it, or the card could never be dragged again.
TEST(UIDraggableObject, AForcedEndLeftOverFromADisabledGestureDoesNotBlockTheNextDrag) {
    UIDraggableObject::ResetShared();
    Stage s;
    engine::Object* card = s.Card("card");
    auto* drag = card->AddComponent<UIDraggableObject>();
    drag->dragDisabled = false;
    DragLog log;
    log.Attach(drag);
    s.Pointer(engine::InputEvent::Kind::PointerDown, CENTRE);
    s.Pointer(engine::InputEvent::Kind::PointerMove, {CENTRE.x + 50, CENTRE.y});
    drag->ForgeEndDrag();
    drag->dragDisabled = true;  // a countdown switches the card off before the finger lifts
    s.Pointer(engine::InputEvent::Kind::PointerUp, {CENTRE.x + 50, CENTRE.y});
    drag->dragDisabled = false;  // the next round
    const engine::Vec3 before = card->LocalPosition();
    // The card is 200 by 300, so 100 and 150 from its corner is its centre and the target lies 200
    // to the right. The rectangle is read anew because the first gesture may have shifted the
    // card.
    s.engine.Drag(card, {card->ScreenRect().x + 100 + 200, card->ScreenRect().y + 150});
    EXPECT_FLOAT_EQ(card->LocalPosition().x - before.x, 200);
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "end(true)", "start", "end"}));
}

struct TapCase {
    const char* name;
    std::vector<float> pressesAt;  // seconds after the start
    float runFor;
    std::vector<std::string>
        expected;  // "single@f" / "double@f": raised while stepping frame f (30 a second)
};

TEST(UITappableObject, TellsSingleFromDoubleTapsByTheTimeBetweenPresses) {
    // A press is sent before its frame is stepped, so frame 0 is the first of the 15 steps that
    // make 0.5 s, and the single tap falls in frame 14. A press at 0.6 s goes out in frame 18 and
    // gives 18 + 14 = 32; the third quick press goes out in frame 6 and gives 20.
    const TapCase cases[] = {
        {"a press alone: one single tap 0.5 s later", {0}, 1.0f, {"single@14"}},
        {"two presses 0.3 s apart: one double tap, no single", {0, 0.3f}, 1.5f, {"double@9"}},
        {"three quick presses: double at the second, the third a new first tap",
         {0, 0.1f, 0.2f},
         1.5f,
         {"double@3", "single@20"}},
        {"two presses 0.6 s apart: two single taps", {0, 0.6f}, 1.5f, {"single@14", "single@32"}},
    };
    for (const TapCase& c : cases) {
        Stage s;
        engine::Object* card = s.Card("card");
        auto* tap = card->AddComponent<UITappableObject>();
        std::vector<std::string> seen;
        int frame = 0;
        tap->OnSingleTap.Add([&] { seen.push_back("single@" + std::to_string(frame)); });
        tap->OnDoubleTap.Add([&] { seen.push_back("double@" + std::to_string(frame)); });
        const int frames = static_cast<int>(c.runFor * 30 + 0.5f);
        std::size_t next = 0;
        for (frame = 0; frame <= frames; ++frame) {
            // Adding a half rounds to the nearest frame, so a product just below a whole number is
            // not cut to the frame before.
            while (next < c.pressesAt.size() && static_cast<int>(c.pressesAt[next] * 30 + 0.5f) == frame) {
                EXPECT_EQ(s.engine.Tap(card), engine::TapResult::Delivered);
                ++next;
            }
            s.Frames(1);
        }
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

}  // namespace
