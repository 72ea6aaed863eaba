/*
 * Drives pointer, wheel, text and key input through an engine without a window and checks which
 * component reacts. Tests build a small canvas, then either queue raw events and call Step to have
 * them handled, or use Tap and Drag, whose effects are checked without a further step. Boxes are
 * placed from the bottom-left corner with y up, while pointer positions are screen pixels with y
 * down, hence the many "1920 - y" expressions. A press goes to the topmost raycast target under
 * the pointer, so the tests add an Image to what they want hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::Box;
using enginetest::DT;

namespace {

// Records the pointer callbacks as text in the order they arrive, with the x position cut to an
// int, so that a whole gesture can be compared with one list.
struct DragProbe : Component, IBeginDrag, IDrag, IEndDrag, IPointerClick {
    std::vector<std::string> log;
    void OnBeginDrag(const PointerEvent& e) override {
        log.push_back("begin@" + std::to_string(int(e.position.x)));
    }
    void OnDrag(const PointerEvent& e) override {
        log.push_back("drag@" + std::to_string(int(e.position.x)));
    }
    void OnEndDrag(const PointerEvent& e) override {
        log.push_back("end@" + std::to_string(int(e.position.x)));
    }
    void OnPointerClick(const PointerEvent&) override { log.push_back("click"); }
};

// The meaning of x and y depends on the kind: a screen position for pointer events, but the scroll
// amount for Wheel.
InputEvent Pointer(InputEvent::Kind kind, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

// The Image gives the box a raycast target for the pointer to hit; the Button supplies onClick.
// The returned pointer belongs to the object, which lives as long as its scene keeps it.
Button* MakeButton(Object* parent, const std::string& name, float x, float y, float w, float h) {
    Object* o = Box(parent, name, x, y, w, h);
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
}

}  // namespace

TEST(Input, TapOnAButtonChangesALabel) {
    Engine engine(enginetest::UnitSettings());
    engine.Scenes().Register(0, "Main", [](Scene& s) {
        Object* canvas = s.CreateRoot("Canvas");
        Object* label = Box(canvas, "Label", 0, 1000, 500, 100);
        label->AddComponent<Text>()->text = "before";
        Button* b = MakeButton(canvas, "Button", 0, 0, 400, 200);
        // The caption fills the button and is drawn over it, so the tap lands on the caption and
        // has to travel up to the parent's Button to count as delivered.
        Object* caption = b->GetObject()->CreateChild("Caption");
        caption->rect.Stretch();
        caption->AddComponent<Text>()->text = "Press";  // a raycast target above the button
        b->onClick.Add([label] { label->GetComponent<Text>()->text = "after"; });
    });
    engine.Scenes().LoadScene(0);
    engine.Step(DT);
    EXPECT_EQ(engine.Tap(engine.Scenes().Find("Canvas/Button")), TapResult::Delivered);
    EXPECT_EQ(engine.Scenes().Find("Canvas/Label")->GetComponent<Text>()->text, "after");
}

TEST(Input, HitTestFollowsDrawOrder) {
    // Two overlapping 200x200 boxes at the same place; which one takes the tap.
    struct Case {
        // Names the case in failure messages; several cases share the same winner, so the name is
        // needed to tell them apart.
        const char* name;
        bool secondInOverlayScene;
        int firstSortingOrder;
        bool secondRaycastTarget;
        bool secondGroupBlocks;
        const char* winner;
    };
    // Each row after the first two undoes one reason for the second box to win. In the third row
    // it is still in the later scene, but sorting order 1 on the first root beats the default on
    // the other.
    const Case cases[] = {
        {"later sibling above", false, 0, true, true, "second"},
        {"overlay scene above", true, 0, true, true, "second"},
        {"sorting order wins over scenes", true, 1, true, true, "first"},
        {"no raycast target lets it through", false, 0, false, true, "first"},
        {"canvas group not blocking lets it through", false, 0, true, false, "first"},
    };
    for (const Case& c : cases) {
        // A new engine per case keeps scenes and boxes of earlier cases from taking the hit.
        Engine engine(enginetest::UnitSettings());
        Scene* base = engine.Scenes().CreateScene("base");
        Object* root1 = base->CreateRoot("root1");
        root1->sortingOrder = c.firstSortingOrder;
        Object* first = Box(root1, "first", 100, 100, 200, 200);
        first->AddComponent<Image>();
        // Without an overlay scene both boxes share root1, so the second is above simply because
        // it was created later.
        Object* root2 =
            c.secondInOverlayScene ? engine.Scenes().CreateScene("overlay")->CreateRoot("root2") : root1;
        Object* second = Box(root2, "second", 100, 100, 200, 200);
        second->AddComponent<Image>()->raycastTarget = c.secondRaycastTarget;
        second->AddComponent<CanvasGroup>()->blocksRaycasts = c.secondGroupBlocks;
        // The boxes span 100 to 300 on both axes, so their centre is 200 from the left and 200
        // from the bottom, which is 1720 in y-down pixels.
        Object* hit = engine.HitTest({200, 1920 - 200});
        ASSERT_NE(hit, nullptr) << c.name;
        EXPECT_EQ(hit->Name(), c.winner) << c.name;
    }
}

TEST(Input, FullScreenBlockerSwallowsTaps) {
    Engine engine(enginetest::UnitSettings());
    Object* canvas = engine.Scenes().CreateScene("s")->CreateRoot("Canvas");
    int clicks = 0;
    Button* b = MakeButton(canvas, "Button", 0, 0, 400, 200);
    b->onClick.Add([&] { ++clicks; });
    Object* blocker = canvas->CreateChild("Blocker");
    blocker->rect.Stretch();
    // Alpha 0 makes the blocker invisible but not transparent to input: hit testing goes by the
    // raycast target, not by the colour.
    blocker->AddComponent<Image>()->color = {0, 0, 0, 0};
    EXPECT_EQ(engine.Tap(b->GetObject()), TapResult::Blocked);
    // The same press as raw events: y 1850 is 70 above the bottom edge, inside the 400x200 button,
    // so only the blocker can keep the click away.
    engine.QueueInput(Pointer(InputEvent::Kind::PointerDown, 100, 1850));
    engine.QueueInput(Pointer(InputEvent::Kind::PointerUp, 100, 1850));
    engine.Step(DT);
    EXPECT_EQ(clicks, 0);
    blocker->SetActive(false);
    EXPECT_EQ(engine.Tap(b->GetObject()), TapResult::Delivered);
    EXPECT_EQ(clicks, 1);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    engine.Tap(b->GetObject());
    EXPECT_EQ(clicks, 1) << "a group that is not interactable disables its buttons";
    // Switched back on so that the next tap is refused because of the button's own flag and not
    // because of the group.
    group->interactable = true;
    b->interactable = false;
    engine.Tap(b->GetObject());
    EXPECT_EQ(clicks, 1) << "a disabled button ignores taps";
}

TEST(Input, DragReportsBeginMoveEndAndCancelsTheClick) {
    Engine engine(enginetest::UnitSettings());
    Object* canvas = engine.Scenes().CreateScene("s")->CreateRoot("Canvas");
    Object* card = Box(canvas, "Card", 0, 0, 400, 400);
    card->AddComponent<Image>();
    auto* probe = card->AddComponent<DragProbe>();
    // 200 above the bottom edge, the middle of the 400x400 card; y stays fixed so that x alone
    // decides the gesture.
    const float y = 1920 - 200;
    engine.QueueInput(Pointer(InputEvent::Kind::PointerDown, 200, y));
    engine.QueueInput(Pointer(InputEvent::Kind::PointerMove, 205, y));  // under the drag threshold
    // 60 pixels from the press, so this one move both begins the drag and reports it: the log
    // shows begin and drag at 260, not at the press position 200. Once begun, the drag stays with
    // the card even at x 600, 200 pixels past its right edge, and the release no longer clicks.
    engine.QueueInput(Pointer(InputEvent::Kind::PointerMove, 260, y));
    engine.QueueInput(Pointer(InputEvent::Kind::PointerMove, 600, y));  // leaves the card: still its drag
    engine.QueueInput(Pointer(InputEvent::Kind::PointerUp, 600, y));
    engine.Step(DT);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"begin@260", "drag@260", "drag@600", "end@600"}));
    // Cleared so that the second gesture is judged alone; its 3 pixels of movement stay under the
    // threshold and produce no drag entries.
    probe->log.clear();
    engine.QueueInput(Pointer(InputEvent::Kind::PointerDown, 200, y));
    engine.QueueInput(Pointer(InputEvent::Kind::PointerMove, 203, y));
    engine.QueueInput(Pointer(InputEvent::Kind::PointerUp, 203, y));
    engine.Step(DT);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"click"})) << "a small wobble is still a click";
}

TEST(Input, TextAndKeysGoToTheFocusedField) {
    Engine engine(enginetest::UnitSettings());
    Object* canvas = engine.Scenes().CreateScene("s")->CreateRoot("Canvas");
    Object* fieldObject = Box(canvas, "Field", 0, 0, 600, 100);
    fieldObject->AddComponent<Image>();
    auto* field = fieldObject->AddComponent<InputField>();
    Object* other = Box(canvas, "Other", 0, 500, 600, 100);
    other->AddComponent<Image>();
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

    InputEvent typed;
    typed.kind = InputEvent::Kind::TextInput;
    typed.text = "かな";
    // Text typed without focus is dropped, not kept for later. Were it kept, the field would end
    // up with three characters below instead of one.
    engine.QueueInput(typed);
    engine.Step(DT);
    EXPECT_EQ(field->GetText(), "") << "nothing focused yet";

    engine.Tap(fieldObject);
    EXPECT_TRUE(field->IsFocused());
    engine.QueueInput(typed);
    InputEvent back;
    back.kind = InputEvent::Kind::KeyDown;
    back.key = Key::Backspace;
    // Queued in the same frame as the text, so the order in the queue matters: two characters go
    // in, then one comes out. Backspace must remove a whole character, although each of these
    // takes several bytes in UTF-8.
    engine.QueueInput(back);
    engine.Step(DT);
    EXPECT_EQ(field->GetText(), "か");
    engine.Tap(other);
    EXPECT_FALSE(field->IsFocused()) << "a tap elsewhere ends editing";
    // A list rather than a flag, so that a second end-edit call for the same edit would also fail.
    EXPECT_EQ(ended, (std::vector<std::string>{"か"}));
}

TEST(Input, WheelAndDragScrollAScrollRect) {
    Engine engine(enginetest::UnitSettings());
    Object* canvas = engine.Scenes().CreateScene("s")->CreateRoot("Canvas");
    Object* view = Box(canvas, "View", 0, 0, 500, 500);
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    Object* content = view->CreateChild("Content");
    // Anchored along the top edge of the view with the pivot at its own top: a sizeDelta of 0 in x
    // means as wide as the view, and a positive anchoredPosition.y scrolls down. With 2000 of
    // content in a view of 500 the position runs from 0 to 1500.
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    content->rect.sizeDelta = {0, 2000};
    scroll->content = content;
    engine.Step(DT);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    // The wheel event carries no position, so this move first puts the pointer over the middle of
    // the view.
    engine.QueueInput(Pointer(InputEvent::Kind::PointerMove, 250, 1920 - 250));
    engine.QueueInput(Pointer(InputEvent::Kind::Wheel, 0, -3));  // towards the user: further down the list
    engine.Step(DT);
    // Three wheel steps move the content 120, or 40 per step. The normalized position runs the
    // other way: 1 is the top and 0 the bottom.
    EXPECT_FLOAT_EQ(content->rect.anchoredPosition.y, 120);
    // The drag adds up to 1600 to the 120 already scrolled, far past the limit of 1500.
    engine.Drag(view, {250, 1920 - 250 - 1600});  // drag up a long way: clamped at the bottom
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(content->rect.anchoredPosition.y, 1500);
}
