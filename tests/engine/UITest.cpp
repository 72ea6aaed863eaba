/*
 * Builds small widget trees by hand on a canvas, feeds them input and checks their values, events,
 * layout and draw calls. Input goes either straight to a widget, through calls such as OnKey, or
 * through the engine's Tap and Drag, which work on screen positions. Values and events change
 * inside the call itself, while layout and drawing are brought up to date by Engine::Step, so a
 * test steps before it reads sizes or painter calls. Canvas y grows upwards and screen y
 * downwards, which is why several expectations subtract from the top.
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

// The canvas is created through the engine, so the engine must be declared first.
struct Fixture {
    Engine engine{enginetest::UnitSettings()};
    Object* canvas = engine.Scenes().CreateScene("s")->CreateRoot("Canvas");
};

// Builds a field with two stretched child texts, one for the content and one for the placeholder,
// and links them by hand. The field keeps its own string apart from the text shown, as the
// password test relies on. The result lives in the scene of f and must not be used after f is
// gone.
InputField* MakeField(Fixture& f) {
    Object* o = Box(f.canvas, "Field", 0, 0, 600, 100);
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    Object* text = o->CreateChild("Text");
    text->rect.Stretch();
    field->textComponent = text->AddComponent<Text>();
    Object* ph = o->CreateChild("Placeholder");
    ph->rect.Stretch();
    auto* placeholder = ph->AddComponent<Text>();
    placeholder->text = "Name";
    field->placeholder = placeholder;
    return field;
}

// "t:TEXT" types, "b" backspace, "d" delete, "l"/"r" move, "h"/"e" home/end.
void Edit(InputField& field, const std::vector<std::string>& ops) {
    for (const auto& op : ops) {
        // Looks for the prefix at position 0 only, so a "t:" later in the typed text does not
        // matter. An operation that matches no branch is skipped without an error.
        if (op.rfind("t:", 0) == 0)
            field.OnTextInput(op.substr(2));
        if (op == "b")
            field.OnKey(Key::Backspace);
        if (op == "d")
            field.OnKey(Key::Delete);
        if (op == "l")
            field.OnKey(Key::Left);
        if (op == "r")
            field.OnKey(Key::Right);
        if (op == "h")
            field.OnKey(Key::Home);
        if (op == "e")
            field.OnKey(Key::End);
    }
}

}  // namespace

TEST(InputField, EditsWholeCodePoints) {
    struct Case {
        const char* name;
        std::vector<std::string> ops;
        // In code points; 0 sets no limit.
        int limit;
        std::string text;
        // Counted in code points, not bytes: after three kana the caret is 3, although they take
        // nine bytes in UTF-8.
        int caret;
    };
    // Insert: "漢字" leaves the caret at 2, left moves it to 1, and "a" goes in there and pushes it
    // back to 2. Delete: home and right put the caret at 1 in "ab€c", so "b" goes and the caret
    // stays. Limit 3 with "ab" and then "cd": the part that still fits is taken, which gives
    // "abc".
    const std::vector<Case> cases = {
        {"backspace removes one kana", {"t:ひらがな", "b"}, 0, "ひらが", 3},
        {"backspace after a Vietnamese letter", {"t:Việt", "b", "b"}, 0, "Vi", 2},
        {"insert in the middle", {"t:漢字", "l", "t:a"}, 0, "漢a字", 2},
        {"delete at the caret", {"t:ab€c", "h", "r", "d"}, 0, "a€c", 1},
        {"backspace at the start does nothing", {"t:x", "h", "b"}, 0, "x", 0},
        {"limit counts code points", {"t:日本語です"}, 3, "日本語", 3},
        {"limit stops further typing", {"t:ab", "t:cd"}, 3, "abc", 3},
        {"newline dropped in a single line", {"t:a\nb"}, 0, "ab", 2},
        {"emoji is one code point", {"t:a😀", "b"}, 0, "a", 1},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so no focus or text carries over.
        Fixture f;
        InputField* field = MakeField(f);
        field->characterLimit = c.limit;
        field->ActivateInputField();
        Edit(*field, c.ops);
        EXPECT_EQ(field->GetText(), c.text) << c.name;
        EXPECT_EQ(field->CaretPosition(), c.caret) << c.name;
    }
}

TEST(InputField, PasswordMaskPlaceholderAndEvents) {
    Fixture f;
    InputField* field = MakeField(f);
    field->contentType = ContentType::Password;
    std::vector<std::string> changed, submitted, ended;
    field->onValueChanged.Add([&](const std::string& s) { changed.push_back(s); });
    field->onSubmit.Add([&](const std::string& s) { submitted.push_back(s); });
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });
    f.engine.Step(DT);
    EXPECT_TRUE(field->placeholder->Enabled());
    field->ActivateInputField();
    // Two code points in three bytes. With "ss" added the text has four code points, hence four
    // mask characters.
    field->OnTextInput("pä");
    field->OnTextInput("ss");
    // The shown text and the placeholder are checked after a step, when they have caught up with
    // the typed text.
    f.engine.Step(DT);
    EXPECT_EQ(field->textComponent->text, "****") << "one mask character per code point";
    EXPECT_FALSE(field->placeholder->Enabled());
    // Enter submits, ends the edit and drops the focus. The typing before it reported one change
    // for each OnTextInput call, not for each letter.
    field->OnKey(Key::Enter);
    EXPECT_EQ(changed, (std::vector<std::string>{"pä", "päss"}));
    EXPECT_EQ(submitted, (std::vector<std::string>{"päss"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"päss"}));
    EXPECT_FALSE(field->IsFocused());
    field->SetText("päss");
    EXPECT_EQ(changed.size(), 2u) << "setting the same text is no change";
    field->SetTextWithoutNotify("");
    EXPECT_EQ(changed.size(), 2u);
}

TEST(Toggle, GroupKeepsOneOnAndReportsProgrammaticChanges) {
    Fixture f;
    auto* group = f.canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // Placed 200 units apart with a height of 100, so the toggles do not overlap and a tap can
        // hit just one.
        Object* o = Box(f.canvas, "T" + std::to_string(i), 0, static_cast<float>(i) * 200, 100, 100);
        o->AddComponent<Image>();
        auto* t = o->AddComponent<Toggle>();
        // Takes i by value because the callback outlives the loop step. It is added before
        // SetGroup, so a change caused by joining the group would show up in the log.
        t->onValueChanged.Add([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        t->SetGroup(group);
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    f.engine.Tap(toggles[2]->GetObject());
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}))
        << "the old one goes off before the new one reports";
    // Tapping the toggle that is already on reports nothing either: the log still has three
    // entries at the end.
    f.engine.Tap(toggles[2]->GetObject());
    EXPECT_TRUE(toggles[2]->IsOn()) << "the last one on stays on without allowSwitchOff";
    // Silences the whole exchange, including the switch-off that the group makes on the other
    // toggle.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[2]->IsOn());
    EXPECT_EQ(log.size(), 3u);
}

TEST(Slider, ClampsRoundsAndFollowsThePointer) {
    Fixture f;
    Object* o = Box(f.canvas, "Slider", 0, 0, 1000, 50);
    o->AddComponent<Image>();
    auto* s = o->AddComponent<Slider>();
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    std::vector<float> values;
    s->onValueChanged.Add([&](float v) { values.push_back(v); });
    s->SetValue(3.4f);
    s->SetValue(42);
    s->SetValue(10);
    // 3.4 rounds to 3 and 42 is clamped to 10. The last call sets 10 again, which is no change and
    // gives no event.
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    // Screen y counts from the top, so 1920 - 25 is the middle of a 50-unit bar at the bottom
    // edge. x = 250 of 1000 gives 2.5 on the range 0 to 10.
    f.engine.Drag(o, {250, 1920 - 25});
    EXPECT_FLOAT_EQ(s->Value(), 3) << "dragged to a quarter of the way (rounded 2.5 -> 3)";
}

TEST(Dropdown, ListPicksAnOptionAndCloses) {
    Fixture f;
    Object* o = Box(f.canvas, "Language", 0, 1000, 400, 80);
    o->AddComponent<Image>();
    auto* d = o->AddComponent<Dropdown>();
    Object* caption = o->CreateChild("Label");
    caption->rect.Stretch();
    d->captionText = caption->AddComponent<Text>();
    d->AddOptions({"Tiếng Việt", "English", "日本語"});
    // Not a valid index, so a callback that did not run cannot pass for a pick.
    int picked = -1;
    d->onValueChanged.Add([&](int v) { picked = v; });
    // Adding options already fills the caption with the first one, before anything is picked and
    // without an event.
    EXPECT_EQ(d->captionText->text, "Tiếng Việt");
    f.engine.Tap(o);
    ASSERT_TRUE(d->IsExpanded());
    // The open list is a root object found by its path. Items count from 0, so Item 2 is the third
    // option.
    Object* item = f.engine.Scenes().Find("Dropdown List/List/Item 2");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(f.engine.Tap(item), TapResult::Delivered);
    f.engine.Step(DT);
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(d->captionText->text, "日本語");
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(f.engine.Scenes().Find("Dropdown List"), nullptr);
    d->SetValue(9);
    EXPECT_EQ(d->Value(), 2) << "clamped to the options";
}

TEST(Dropdown, AListLongerThanTheScreenFitsOnItWithEveryEntryReachable) {
    Fixture f;
    Object* o = Box(f.canvas, "Hours", 0, 800, 400, 80);
    o->AddComponent<Image>();
    auto* d = o->AddComponent<Dropdown>();
    std::vector<std::string> entries;
    for (int i = 0; i < 30; ++i)
        entries.push_back(std::to_string(i));
    d->AddOptions(entries);  // 30 rows of 80 would be 2400 units tall
    f.engine.Tap(o);
    ASSERT_TRUE(d->IsExpanded());
    f.engine.Step(DT);
    // The first and the last entry must be on the screen in the same frame, with no scrolling in
    // between. Half a unit is allowed for rounding.
    for (int i : {0, 29}) {
        Object* item = f.engine.Scenes().Find("Dropdown List/List/Item " + std::to_string(i));
        ASSERT_NE(item, nullptr);
        const RectPx r = item->ScreenRect();
        EXPECT_GE(r.y, -0.5f) << "entry " << i << " is on the screen";
        EXPECT_LE(r.y + r.h, f.engine.ScreenSize().y + 0.5f) << "entry " << i;
    }
    // Being on the screen is not enough: the tap must also reach the entry and select it.
    EXPECT_EQ(f.engine.Tap(f.engine.Scenes().Find("Dropdown List/List/Item 29")), TapResult::Delivered);
    EXPECT_EQ(d->Value(), 29);
}

TEST(Layout, VerticalGroupStacksChildrenFromTheTop) {
    struct Case {
        const char* name;
        bool controlHeight, expandHeight;
        TextAnchor alignment;
        std::vector<float> tops;  // distance of each child's top from the group's top
        std::vector<float> heights;
    };
    // The group is 500 tall with padding 10 and spacing 5. Own sizes: 10, then 10 + 50 + 5 = 65,
    // then 65 + 90 + 5 = 160. Expanded: 480 inside, less 150 preferred and 10 spacing, leaves 320,
    // so each child gets 106.6667 more than it prefers. Centred: the children take 180 of the 480,
    // and half of the remaining 300 plus the padding puts the first at 160.
    const Case cases[] = {
        {"own sizes", false, false, TextAnchor::UpperLeft, {10, 65, 160}, {50, 90, 30}},
        {"preferred sizes", true, false, TextAnchor::UpperLeft, {10, 45, 100}, {30, 50, 70}},
        {"expanded",
         true,
         true,
         TextAnchor::UpperLeft,
         {10, 151.6667f, 313.3333f},
         {136.6667f, 156.6667f, 176.6667f}},
        {"own sizes, centred", false, false, TextAnchor::MiddleCenter, {160, 215, 310}, {50, 90, 30}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Object* g = Box(f.canvas, "Group", 0, 0, 300, 500);
        auto* layout = g->AddComponent<VerticalLayoutGroup>();
        layout->padding = {10, 10, 10, 10};
        layout->spacing = 5;
        layout->childControlHeight = c.controlHeight;
        layout->childForceExpandHeight = c.expandHeight;
        layout->childAlignment = c.alignment;
        // The two lists differ for each child, so the result shows which of the sizes the layout
        // used.
        const float own[] = {50, 90, 30}, preferred[] = {30, 50, 70};
        for (int i = 0; i < 3; ++i) {
            Object* child = Box(g, "c" + std::to_string(i), 0, 0, 100, own[i]);
            child->AddComponent<LayoutElement>()->preferredHeight = preferred[i];
        }
        f.engine.Step(DT);
        // Canvas y grows upwards, so the top edge is max.y and distances down from it are
        // differences to it.
        const float groupTop = g->WorldRect().max.y;
        for (int i = 0; i < 3; ++i) {
            const CanvasRect r = g->GetChild(i)->WorldRect();
            EXPECT_NEAR(groupTop - r.max.y, c.tops[static_cast<std::size_t>(i)], 1e-2)
                << c.name << " child " << i;
            EXPECT_NEAR(r.Height(), c.heights[static_cast<std::size_t>(i)], 1e-2) << c.name << " child " << i;
            // 300 less the padding of 10 on both sides, in place of the 100 that the child was
            // given.
            EXPECT_NEAR(r.Width(), 280, 1e-3) << c.name << " width controlled and expanded by default";
        }
    }
}

TEST(Layout, FitterSizesContentToItsRowsAndScrollKeepsPositionWhileItGrows) {
    Fixture f;
    Object* view = Box(f.canvas, "View", 0, 0, 400, 300);
    auto* scroll = view->AddComponent<ScrollRect>();
    Object* content = view->CreateChild("Content");
    // Anchored along the top edge with the pivot at the top, so the content grows downwards and
    // anchoredPosition.y is the distance scrolled.
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    content->rect.sizeDelta = {0, 0};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->childControlHeight = true;
    layout->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    auto addRows = [&](int n) {
        for (int i = 0; i < n; ++i)
            content->CreateChild("row")->AddComponent<LayoutElement>()->preferredHeight = 100;
    };
    addRows(10);
    f.engine.Step(DT);
    EXPECT_FLOAT_EQ(content->Size().y, 1000);
    // The content is 1000 tall in a view of 300, so 700 can be scrolled and half of that is 350.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->rect.anchoredPosition.y, 350);
    addRows(10);
    f.engine.Step(DT);
    f.engine.Step(DT);
    EXPECT_FLOAT_EQ(content->Size().y, 2000);
    // Now 1700 can be scrolled. Keeping the fraction 0.5 would give 850, so it is the distance
    // that is kept.
    EXPECT_FLOAT_EQ(content->rect.anchoredPosition.y, 350) << "the rows in view stay in view";
    Destroy(content->GetChild(0));
    // Destroy is deferred to the end of a frame, so the children do not move up and the indexes
    // stay valid through the loop.
    for (int i = 1; i < 20; ++i)
        Destroy(content->GetChild(i));
    f.engine.Step(DT);
    f.engine.Step(DT);
    EXPECT_FLOAT_EQ(content->rect.anchoredPosition.y, 0) << "clamped back once the content shrinks";
}

TEST(Layout, GridFillsRowsThenColumns) {
    Fixture f;
    Object* g = Box(f.canvas, "Grid", 0, 0, 350, 1000);
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    for (int i = 0; i < 5; ++i)
        g->CreateChild("cell");
    f.engine.Step(DT);
    const CanvasRect gr = g->WorldRect();
    // Three cells and two gaps take 320 of the 350 units, and a fourth cell would need 430, so the
    // row breaks after three. Rows lie 50 + 20 = 70 apart.
    const float expected[5][2] = {{0, 0}, {110, 0}, {220, 0}, {0, 70}, {110, 70}};  // x from left, y from top
    for (int i = 0; i < 5; ++i) {
        const CanvasRect r = g->GetChild(i)->WorldRect();
        EXPECT_NEAR(r.min.x - gr.min.x, expected[i][0], 1e-3) << i;
        EXPECT_NEAR(gr.max.y - r.max.y, expected[i][1], 1e-3) << i;
        EXPECT_NEAR(r.Width(), 100, 1e-3);
    }
}

TEST(Draw, AlphaClipsAndOrder) {
    Fixture f;
    enginetest::RecordingPainter painter;
    Object* panel = Box(f.canvas, "Panel", 0, 0, 500, 500);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->AddComponent<Image>()->color = {1, 0, 0, 0.5f};
    Object* label = Box(panel, "Label", 0, 0, 100, 100);
    label->AddComponent<Text>()->text = "a";
    Object* hidden = Box(panel, "Hidden", 0, 0, 100, 100);
    hidden->AddComponent<Text>()->text = "hidden";
    // Leaves the text "hidden" out of the expected calls below.
    hidden->SetActive(false);
    Object* view = Box(f.canvas, "View", 0, 600, 200, 200);
    view->AddComponent<ScrollRect>();
    Box(view, "Row", 0, 0, 50, 50)->AddComponent<Text>()->text = "row";
    f.engine.Step(DT, painter);
    std::vector<std::string> kinds;
    for (const auto& c : painter.calls)
        kinds.push_back(c.kind + (c.text.empty() ? "" : ":" + c.text));
    // A parent is drawn before its children. The scroll view has no picture of its own and adds
    // just the clip pair around its row.
    EXPECT_EQ(kinds, (std::vector<std::string>{"rect", "text:a", "push", "text:row", "pop"}));
    EXPECT_FLOAT_EQ(painter.calls[0].color.a, 0.25f) << "group alpha multiplies the image's own";
    // The label has no group itself: the panel's alpha reaches it from above.
    EXPECT_FLOAT_EQ(painter.calls[1].color.a, 0.5f);
}

TEST(Draw, LinePointsAreLocalToTheObjectPivot) {
    EngineSettings settings;
    settings.screenSize = {540, 960};  // half the reference: one canvas unit is half a pixel
    Engine engine(settings);
    Object* canvas = engine.Scenes().CreateScene("s")->CreateRoot("Canvas");
    Object* o = Box(canvas, "Lines", 100, 100, 200, 200);
    o->rect.pivot = {0.5f, 0.5f};  // the pivot sits at canvas (100, 100)
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {100, 50, 0}});
    line->width = 8;
    // Must have the size set as the engine's screen, since the points are checked in its pixels.
    enginetest::RecordingPainter painter({540, 960});
    engine.Step(DT, painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    const auto& pts = painter.calls[0].points;
    ASSERT_EQ(pts.size(), 2u);
    // The pivot at canvas (100, 100) is pixel (50, 50) from the bottom, which is 960 - 50 = 910
    // from the top. The second point is canvas (200, 150), so (100, 75) from the bottom and 885
    // from the top. The line width halves in the same way.
    EXPECT_EQ(pts[0], (Vec2{50, 910}));
    EXPECT_EQ(pts[1], (Vec2{100, 885})) << "y up in local space is up on the screen";
    EXPECT_FLOAT_EQ(painter.calls[0].width, 4);
}

TEST(Text, PreferredSizeWithoutAPainterIsAnEstimate) {
    Fixture f;
    Object* o = Box(f.canvas, "Label", 0, 0, 200, 10);
    auto* t = o->AddComponent<Text>();
    t->fontSize = 40;
    t->text = "<b>abcd</b>";
    // Four letters at half the font size each: 4 x 20 = 80. The kanji below count as a full font
    // size each, 6 x 40 = 240.
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 80) << "tags take no room";
    t->text = "漢字漢字漢字";
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 240);
    // 72 lies between one line (48) and two (96) at 1.2 times the font size, so it proves the wrap
    // without fixing the exact height.
    EXPECT_GT(t->PreferredHeight(), 40 * 1.2f * 1.5f) << "wrapped at the 200-unit width";
}

namespace {

class NamedSprite : public Sprite {
public:
    explicit NamedSprite(std::string name) : name_(std::move(name)) {}
    int Width() const override { return 8; }
    int Height() const override { return 8; }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
};

}  // namespace

TEST(Button, ShowsItsPressedPictureOnlyWhilePressedAndInteractable) {
    Fixture f;
    Object* o = Box(f.canvas, "Button", 0, 0, 200, 100);
    auto* image = o->AddComponent<Image>();
    const auto normal = std::make_shared<NamedSprite>("normal");
    const auto pressed = std::make_shared<NamedSprite>("pressed");
    // Set before the press, because the button has to put this picture back on release.
    image->sprite = normal;
    auto* button = o->AddComponent<Button>();
    button->pressedSprite = pressed;
    PointerEvent e;
    // Called directly, so neither a hit test nor a step is involved: the picture changes inside
    // the call.
    button->OnPointerDown(e);
    EXPECT_EQ(image->sprite, pressed) << "pressed: the pressed picture";
    button->OnPointerUp(e);
    EXPECT_EQ(image->sprite, normal) << "released: its own picture again";
    button->interactable = false;
    button->OnPointerDown(e);
    // Gives the button a frame as well, to show that the pressed picture does not appear later
    // either.
    f.engine.Step(DT);
    EXPECT_EQ(image->sprite, normal) << "a disabled button does not press";
}
