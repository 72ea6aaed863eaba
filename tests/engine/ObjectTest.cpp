/*
 * Checks the object tree, component lifecycle, cloning and rect layout, and also canvas scaling,
 * seeded random streams and the stepped clock. Most object tests start from a Fixture, change the
 * tree, and compare a log of lifecycle calls with the exact expected order. Some effects are
 * immediate, such as enabling and disabling, while Start, Update and the actual destruction need
 * an engine step. The layout tests are tables of inputs with the rectangle or scale worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::Box;
using enginetest::DT;

namespace {

// Writes each lifecycle call to a log owned by the test. The log comes in through the constructor
// because on a visible object Awake and OnEnable already run inside AddComponent, before the
// caller could set a field. A clone copies the pointer, so template and clone write to the same
// log.
struct Lifecycle : Cloneable<Lifecycle> {
    explicit Lifecycle(std::vector<std::string>* l) : log(l) {}
    std::vector<std::string>* log;
    Object* target = nullptr;  // a reference inside the template, remapped on clone
    void Awake() override { log->push_back("awake"); }
    void OnEnable() override { log->push_back("enable"); }
    void OnDisable() override { log->push_back("disable"); }
    void Start() override { log->push_back("start"); }
    void Update(float) override { log->push_back("update"); }
    void OnDestroy() override { log->push_back("destroy"); }
    // Runs on the clone, whose target still points into the template at that moment; the map turns
    // it into the matching object of the copy.
    void RemapReferences(const CloneMap& map) override { target = map(target); }
};

std::vector<std::string> ChildNames(const Object* o) {
    std::vector<std::string> out;
    for (int i = 0; i < o->ChildCount(); ++i)
        out.push_back(o->GetChild(i)->Name());
    return out;
}

// Member order matters. Members are initialised from top to bottom, so scene and root can use the
// engine, and destroyed in reverse, so the log is still there when the engine's teardown calls
// OnDestroy on components that point to it.
struct Fixture {
    std::vector<std::string> log;
    Engine engine{enginetest::UnitSettings()};
    Scene* scene = engine.Scenes().CreateScene("s");
    Object* root = scene->CreateRoot("root");
};

}  // namespace

TEST(Object, SiblingOrderAndReparenting) {
    Fixture f;
    for (const char* n : {"a", "b", "c", "d"})
        f.root->CreateChild(n);
    // Step by step from a b c d: d to the front gives d a b c, a to the back gives d b c a, and
    // index 99 is clamped to the last place, giving d b a c.
    f.root->Find("d")->SetAsFirstSibling();
    f.root->Find("a")->SetAsLastSibling();
    f.root->Find("c")->SetSiblingIndex(99);
    EXPECT_EQ(ChildNames(f.root), (std::vector<std::string>{"d", "b", "a", "c"}));
    EXPECT_EQ(f.root->Find("b")->GetSiblingIndex(), 1);

    Object* b = f.root->Find("b");
    b->SetParent(f.root->Find("c"));
    EXPECT_EQ(f.root->Find("c/b"), b);
    EXPECT_EQ(ChildNames(f.root), (std::vector<std::string>{"d", "a", "c"}));
    LogCapture capture;
    // b is by now a grandchild of root, so this would put root beneath itself. The call must leave
    // the tree as it was and log one error, and b's path still starts at root.
    f.root->SetParent(b);
    EXPECT_EQ(f.root->Parent(), nullptr) << "a cycle is refused";
    EXPECT_EQ(capture.ErrorLines().size(), 1u);
    EXPECT_EQ(b->Path(), "root/c/b");
}

TEST(Object, ShowingAVisibleObjectDoesNotReEnable) {
    Fixture f;
    Object* o = f.root->CreateChild("o");
    o->AddComponent<Lifecycle>(&f.log);
    EXPECT_EQ(f.log, (std::vector<std::string>{"awake", "enable"}));
    o->SetActive(true);
    // Neither call changes whether o is visible, so neither may produce a second enable.
    f.root->SetActive(true);
    EXPECT_EQ(f.log.size(), 2u);
    f.root->SetActive(false);
    // Hiding the parent changes the effective state of the child but not its own flag; the two are
    // tracked apart.
    EXPECT_FALSE(o->ActiveInHierarchy());
    EXPECT_TRUE(o->ActiveSelf());
    o->SetActive(false);
    // The parent comes back, but o was switched off itself in the meantime, so it stays hidden and
    // nothing is logged.
    f.root->SetActive(true);
    EXPECT_EQ(f.log, (std::vector<std::string>{"awake", "enable", "disable"}));
    o->SetActive(true);
    f.engine.Step(DT);
    // The second step adds just an update: Start runs once, ahead of the first Update, and does
    // not repeat after re-enabling.
    f.engine.Step(DT);
    EXPECT_EQ(f.log, (std::vector<std::string>{"awake", "enable", "disable", "enable", "start", "update",
                                               "update"}));
}

TEST(Object, AwakeWaitsUntilTheObjectIsFirstShown) {
    Fixture f;
    Object* o = f.root->CreateChild("o");
    o->SetActive(false);
    o->AddComponent<Lifecycle>(&f.log);
    // Even a whole frame must not wake a component on a hidden object, so neither Start nor Update
    // may run before Awake has.
    f.engine.Step(DT);
    EXPECT_TRUE(f.log.empty());
    o->SetActive(true);
    EXPECT_EQ(f.log, (std::vector<std::string>{"awake", "enable"}));
}

TEST(Object, DestroyIsDeferredToTheEndOfTheFrame) {
    Fixture f;
    Object* o = f.root->CreateChild("o");
    o->CreateChild("kid");
    o->AddComponent<Lifecycle>(&f.log);
    // A Ref turns false once its object is gone, which a raw pointer could not show; o itself must
    // not be used after the step below.
    Ref<Object> ref(o);
    Destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    // Until the frame ends the object still exists in memory, but it already counts as inactive
    // and can no longer be found by name.
    EXPECT_FALSE(o->ActiveInHierarchy());
    EXPECT_EQ(f.root->Find("o"), nullptr);
    f.engine.Step(DT);
    EXPECT_FALSE(ref);
    EXPECT_EQ(f.root->ChildCount(), 0);
    // There is no start or update in the list: the object was destroyed before its first step, and
    // that step skips it.
    EXPECT_EQ(f.log, (std::vector<std::string>{"awake", "enable", "disable", "destroy"}));
}

TEST(Object, CloneOfAHiddenTemplateCopiesComponentsAndRemapsReferences) {
    Fixture f;
    Object* list = f.root->CreateChild("list");
    Object* tpl = f.root->CreateChild("rowTemplate");
    // Hidden before the Lifecycle is added, so the template itself never logs an Awake and the
    // empty log further down speaks for both template and clone.
    tpl->SetActive(false);
    tpl->rect.Place({0, 1}, {10, -20}, {300, 40});
    Object* label = tpl->CreateChild("label");
    auto* text = label->AddComponent<Text>();
    text->text = "row";
    auto* button = tpl->AddComponent<Button>();
    button->targetGraphic = text;
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    auto* life = tpl->AddComponent<Lifecycle>(&f.log);
    life->target = label;

    // Instantiating a component copies its whole object with all children and returns the matching
    // component on the copy, already placed under list.
    auto* cloneLife = Instantiate(*life, list);
    ASSERT_NE(cloneLife, nullptr);
    Object* clone = cloneLife->GetObject();
    EXPECT_EQ(clone->Parent(), list);
    EXPECT_EQ(clone->Name(), "rowTemplate");
    EXPECT_FALSE(clone->ActiveSelf()) << "a clone of a hidden template is hidden";
    EXPECT_TRUE(f.log.empty()) << "no Awake while hidden";
    EXPECT_EQ(cloneLife->target, clone->Find("label")) << "references into the template point into the clone";
    auto* cloneButton = clone->GetComponent<Button>();
    ASSERT_NE(cloneButton, nullptr);
    EXPECT_EQ(cloneButton->targetGraphic, clone->Find("label")->GetComponent<Text>());
    EXPECT_EQ(cloneButton->onClick.Count(), 0u) << "handlers added to the template stay with it";
    EXPECT_EQ(clone->Find("label")->GetComponent<Text>()->text, "row");
    EXPECT_EQ(clone->rect.anchoredPosition, (Vec2{10, -20})) << "local layout values kept";

    // Showing the clone wakes it for the first time; the template stays hidden and adds nothing to
    // the shared log.
    clone->SetActive(true);
    EXPECT_EQ(f.log, (std::vector<std::string>{"awake", "enable"}));
    text->text = "changed";
    EXPECT_EQ(clone->Find("label")->GetComponent<Text>()->text, "row") << "deep copy";
}

TEST(Object, ComponentsInChildrenComeInHierarchyOrder) {
    Fixture f;
    // root -> a(T1) -> a1(T2); b(hidden, T3) -> b1(T4); c(T5)
    Object* a = f.root->CreateChild("a");
    Object* a1 = a->CreateChild("a1");
    Object* b = f.root->CreateChild("b");
    Object* b1 = b->CreateChild("b1");
    Object* c = f.root->CreateChild("c");
    // Filled in depth-first order, parent before children, which is the order the searches are
    // expected to return.
    std::vector<Text*> t;
    for (Object* o : {a, a1, b, b1, c})
        t.push_back(o->AddComponent<Text>());
    b->SetActive(false);
    // Hiding b also hides b1, so t[2] and t[3] drop out unless inactive objects are asked for.
    EXPECT_EQ(f.root->GetComponentsInChildren<Text>(), (std::vector<Text*>{t[0], t[1], t[4]}));
    EXPECT_EQ(f.root->GetComponentsInChildren<Text>(true), t);
    EXPECT_EQ(b->GetComponentInChildren<Text>(), nullptr);
    // The search includes the object it starts from, so b finds its own Text before that of b1.
    // The upward search from b1 likewise starts with itself.
    EXPECT_EQ(b->GetComponentInChildren<Text>(true), t[2]);
    EXPECT_EQ(b1->GetComponentInParent<Text>(), t[3]);
}

TEST(RectTransform, ScreenRectFromAnchorsPivotAndOffsets) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size, scale;
        RectPx expected;  // pixels, y down, on a 1080x1920 screen inside a 1000x1000 parent at its centre
    };
    // The parent covers x 40 to 1040 and y 460 to 1460 on screen. Top-left: 40 + 10 = 50 and 460 +
    // 20 = 480, since y up becomes y down. Stretch inset: a size of -40 by -60 is added to the
    // parent's, giving 960 by 940. Scaled about pivot: the bottom-left corner stays at the centre
    // (540, 960) and the 50 high box grows upwards from there, so its top is 910.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1}, {490, 935, 100, 50}},
        {"top-left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {1, 1}, {50, 480, 100, 50}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {1, 1}, {60, 490, 960, 940}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100}, {1, 1}, {40, 1360, 1000, 100}},
        {"scaled about pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {2, 0.5f},
         {540, 910, 200, 50}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Object* parent = f.root->CreateChild("parent");
        parent->rect.Place({0.5f, 0.5f}, {0, 0}, {1000, 1000});
        Object* o = parent->CreateChild("o");
        o->rect.anchorMin = c.anchorMin;
        o->rect.anchorMax = c.anchorMax;
        o->rect.pivot = c.pivot;
        o->rect.anchoredPosition = c.pos;
        o->rect.sizeDelta = c.size;
        o->rect.localScale = {c.scale.x, c.scale.y, 1};
        const RectPx r = o->ScreenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.name;
        EXPECT_NEAR(r.w, c.expected.w, 1e-3) << c.name;
        EXPECT_NEAR(r.h, c.expected.h, 1e-3) << c.name;
    }
}

TEST(RectTransform, ReparentingCanKeepTheWorldRect) {
    struct Case {
        const char* name;
        Vec2 parentPos, parentScale, childPivot;
    };
    // The rows vary what the conversion must undo: the parent's position, a scale that differs per
    // axis, and a pivot away from the middle.
    const Case cases[] = {
        {"offset parent", {300, 200}, {1, 1}, {0.5f, 0.5f}},
        {"scaled parent", {100, 700}, {2, 0.5f}, {0.5f, 0.5f}},
        {"corner pivot", {-50, 40}, {0.5f, 0.5f}, {0, 1}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Object* a = Box(f.root, "a", 40, 60, 300, 100);
        // Changing the pivot shifts the box itself, so the rectangle to preserve is measured after
        // this line.
        a->rect.pivot = c.childPivot;
        Object* p = f.root->CreateChild("p");
        p->rect.Place({0.5f, 0.5f}, c.parentPos, {400, 400});
        p->rect.localScale = {c.parentScale.x, c.parentScale.y, 1};
        const CanvasRect before = a->WorldRect();
        // KeepWorld recomputes the child's local values against the new parent. The scaled row
        // shows that the size has to be countered too: under a scale of 2 by 0.5 an unchanged
        // child would come out twice as wide and half as high.
        a->SetParent(p, Placement::KeepWorld);
        const CanvasRect after = a->WorldRect();
        EXPECT_NEAR(after.min.x, before.min.x, 1e-2) << c.name;
        EXPECT_NEAR(after.min.y, before.min.y, 1e-2) << c.name;
        EXPECT_NEAR(after.max.x, before.max.x, 1e-2) << c.name;
        EXPECT_NEAR(after.max.y, before.max.y, 1e-2) << c.name;
    }
}

TEST(RectTransform, SettingOneOffsetKeepsTheOtherCorner) {
    RectTransform r;
    r.Stretch();
    // An uneven pivot, so that a setter that changed the size but forgot to move the position
    // would show. Lowering the top by 60 with the pivot at 0.8 has to move the pivot point down by
    // 48 for the bottom to stay put.
    r.pivot = {0.3f, 0.8f};
    r.SetOffsetMax({0, -60});
    EXPECT_EQ(r.OffsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(r.OffsetMax(), (Vec2{0, -60}));
    r.SetOffsetMin({15, 5});
    EXPECT_EQ(r.OffsetMax(), (Vec2{0, -60}));
    EXPECT_EQ(r.OffsetMin(), (Vec2{15, 5}));
}

TEST(RectTransform, LocalPositionIsRelativeToTheParentPivot) {
    Fixture f;
    Object* parent = f.root->CreateChild("p");
    parent->rect.Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    Object* o = parent->CreateChild("o");
    o->rect.Place({0, 1}, {50, -50}, {10, 10});
    // The parent's top-left corner is at (-200, 200) from its centre pivot, and adding (50, -50)
    // gives (-150, 150).
    EXPECT_EQ(o->LocalPosition(), (Vec3{-150, 150, 0}));
    o->SetLocalPosition({0, 40, 0});
    // The inverse: from the top-left anchor to (0, 40) is 0 + 200 = 200 across and 40 - 200 = -160
    // down.
    EXPECT_EQ(o->rect.anchoredPosition, (Vec2{200, -160}));
    EXPECT_EQ(o->LocalPosition(), (Vec3{0, 40, 0}));
}

TEST(Canvas, ReferenceResolutionScalesToTheScreen) {
    struct Case {
        Vec2 screen, reference;
        float match;
        float scale;
    };
    // A match of 0 takes the width ratio and 1 the height ratio: 1080 / 1920 = 0.5625. At 0.5 the
    // ratios 0.5 and 1 are blended as a geometric mean, the square root of 0.5 or about 0.7071; a
    // plain average would give 0.75.
    const Case cases[] = {
        {{540, 960}, {1080, 1920}, 0, 0.5f},
        {{1080, 1920}, {1080, 1920}, 1, 1},
        {{768, 1024}, {1536, 2048}, 0, 0.5f},
        {{1080, 1080}, {1080, 1920}, 1, 0.5625f},
        {{540, 1920}, {1080, 1920}, 0.5f, 0.70710677f},
    };
    for (const Case& c : cases) {
        EngineSettings s;
        s.screenSize = c.screen;
        s.canvas.referenceResolution = c.reference;
        s.canvas.matchWidthOrHeight = c.match;
        Engine engine(s);
        EXPECT_NEAR(engine.CanvasScale(), c.scale, 1e-5) << c.screen.x << "x" << c.screen.y;
        // The canvas size is in reference units, so multiplying by the scale must lead back to the
        // real screen width.
        EXPECT_NEAR(engine.CanvasSize().x * c.scale, c.screen.x, 1e-3);
    }
}

TEST(Random, SeededStreamsRepeatAndStayInRange) {
    Engine a(enginetest::UnitSettings()), b(enginetest::UnitSettings());
    a.Seed(77);
    b.Seed(77);
    for (int i = 0; i < 200; ++i) {
        // Draws from a named stream, while the float below comes from the unnamed one. Both
        // engines have to make the same calls in the same order, or their streams would drift
        // apart.
        const int x = a.GetRandom("cards").Range(3, 9);
        EXPECT_EQ(x, b.GetRandom("cards").Range(3, 9));
        EXPECT_GE(x, 3);
        // Whole-number ranges leave out the upper end, so 9 never appears; the float range below
        // allows its upper end.
        EXPECT_LT(x, 9);
        const float v = a.GetRandom().Range(-1.0f, 1.0f);
        EXPECT_EQ(v, b.GetRandom().Range(-1.0f, 1.0f));
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_EQ(a.GetRandom().Range(5, 5), 5) << "an empty range gives its start";
    Random r1(1), r2(2);
    EXPECT_NE(r1.Next(), r2.Next());
}

TEST(Clock, SteppedClockGivesLocalTimeInItsZoneAndMovesWithFrames) {
    const long plus7 = 7 * 3600;
    Engine engine(enginetest::UnitSettings());
    // The offset is needed twice: to turn the local date into a point in time, and to turn the
    // clock's time back into local fields. With the same offset in both, hour 23 comes back as 23.
    engine.SetClock(std::make_unique<SteppedClock>(MakeTime(2026, 12, 31, 23, 59, 59, plus7), plus7));
    std::tm t = engine.GetClock().LocalNow();
    EXPECT_EQ(t.tm_year + 1900, 2026);
    EXPECT_EQ(t.tm_hour, 23);
    // Thirty steps make up the one second between 23:59:59 and midnight; the clock moves by steps,
    // not by real time.
    for (int i = 0; i < 30; ++i)
        engine.Step(DT);
    t = engine.GetClock().LocalNow();
    EXPECT_EQ(t.tm_year + 1900, 2027) << "one stepped second later the local year has turned";
    // Month counts from 0 and weekday from Sunday as 0, so January is 0 and Friday is 5.
    EXPECT_EQ(t.tm_mon, 0);
    EXPECT_EQ(t.tm_mday, 1);
    EXPECT_EQ(t.tm_hour, 0);
    EXPECT_EQ(t.tm_min, 0);
    EXPECT_EQ(t.tm_wday, 5) << "1 Jan 2027 is a Friday";
}
