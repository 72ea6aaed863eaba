// The UI kit: how columns and rows stack their children, what the field's enums set, and how the
// paged list fills its pages one row per frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "localization/LocaleTextTag.h"
#include "shell/kit/Kit.h"
#include "shell/kit/PagedList.h"
#include "shell/kit/Pictures.h"
#include "tests/engine/TestSupport.h"

namespace {

using enginetest::DT;

// An engine with one canvas and, on it, a box of 1000 by 1000 that the tests fill with kit parts.
// The round size lets expected places be worked out by hand. `engine` is declared first because
// `canvas` is created from it.
struct KitFixture {
    engine::Engine engine{enginetest::UnitSettings()};
    enginetest::RecordingPainter painter;
    engine::Object* canvas = engine.Scenes().CreateScene("s")->CreateRoot("Canvas");
    engine::Object* box = nullptr;

    KitFixture() {
        canvas->rect.Stretch();
        box = canvas->CreateChild("Box");
        box->rect.Place({0, 1}, {0, 0}, {1000, 1000});  // top left of the screen
    }
    void Frame() { engine.Step(DT, painter); }
    // Left edge and top edge of a child, measured from the box's left and top edges.
    engine::Vec2 At(const engine::Object* o) const {
        // World y grows upwards, so the top edge is `max.y` and the subtraction is turned round
        // for y. A child whose top lies 20 below the top of the box gives y = 20.
        const engine::CanvasRect b = box->WorldRect(), c = o->WorldRect();
        return {c.min.x - b.min.x, b.max.y - c.max.y};
    }
};

TEST(Stack, PlacesShownChildrenInOrderWithSpacingPaddingAndAlignment) {
    using engine::TextAnchor;
    // One layout of the same three children. `expected` is indexed by child and not by place in
    // the stack, so a hidden child still needs an entry, which is left empty.
    struct Case {
        const char* name;
        kit::Direction direction;
        TextAnchor align;
        int hidden;                          // index of a hidden child, or -1
        int sameLine;                        // index of a child on the line of the one before it, or -1
        std::vector<engine::Vec2> expected;  // left, top of children 0, 1, 2 (hidden ones not checked)
    };
    // Children are 200x100, 300x50 and 100x80; spacing 10; padding left 30, right 70, top 20, bottom 0.
    const Case cases[] = {
        {"column, centred across",
         kit::Direction::Column,
         TextAnchor::UpperCenter,
         -1,
         -1,
         {{380, 20}, {330, 130}, {430, 190}}},
        {"column, left",
         kit::Direction::Column,
         TextAnchor::UpperLeft,
         -1,
         -1,
         {{30, 20}, {30, 130}, {30, 190}}},
        {"column, right",
         kit::Direction::Column,
         TextAnchor::UpperRight,
         -1,
         -1,
         {{730, 20}, {630, 130}, {830, 190}}},
        {"column, the stack centred down",
         kit::Direction::Column,
         TextAnchor::MiddleCenter,
         -1,
         -1,
         {{380, 385}, {330, 495}, {430, 555}}},
        {"a hidden child leaves no gap",
         kit::Direction::Column,
         TextAnchor::UpperLeft,
         1,
         -1,
         {{30, 20}, {}, {30, 130}}},
        {"same line: beside the one before, centred in the line",
         kit::Direction::Column,
         TextAnchor::UpperLeft,
         -1,
         1,
         {{30, 20}, {240, 45}, {30, 130}}},
        {"row, centred",
         kit::Direction::Row,
         TextAnchor::MiddleCenter,
         -1,
         -1,
         {{170, 460}, {380, 485}, {690, 470}}},
        {"row, a hidden child leaves no gap",
         kit::Direction::Row,
         TextAnchor::UpperLeft,
         0,
         -1,
         {{}, {30, 20}, {340, 20}}},
    };
    // The padding leaves 900 across, from 30 to 930, and 980 down, from 20 to 1000. Centred
    // across, child 0 starts at 30 + (900 - 200) / 2 = 380. Centred down, the column is 100 + 50 +
    // 80 + 2 * 10 = 250 high and starts at 20 + (980 - 250) / 2 = 385. The centred row is 620 wide
    // and starts at 30 + (900 - 620) / 2 = 170.
    const engine::Vec2 sizes[] = {{200, 100}, {300, 50}, {100, 80}};
    for (const Case& c : cases) {
        // A new fixture for each case, so no child or layout is carried over from the case before.
        KitFixture f;
        const kit::Stack stack{.spacing = 10, .padding = {30, 70, 20, 0}, .align = c.align};
        c.direction == kit::Direction::Column ? kit::Column(f.box, stack) : kit::Row(f.box, stack);
        // The backdrop is a child of the box too, and is added before the others. If the stack
        // counted it, the three children would be pushed away from their expected places.
        kit::Backdrop(f.box);  // out of the stack
        std::vector<engine::Object*> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(kit::Sized(f.box->CreateChild("C" + std::to_string(i)), sizes[i]));
            // Hiding and marking are done before the first frame, so the first layout already has
            // to take them into account.
            if (i == c.hidden)
                children.back()->SetActive(false);
            // With the mark, child 1 starts at 30 + 200 + 10 = 240. It is 50 high in a line of
            // 100, so its top is at 20 + 25 = 45. Child 2 then starts below the whole line, at 20
            // + 100 + 10 = 130.
            if (i == c.sameLine)
                kit::SameLine(children.back());
        }
        f.Frame();
        for (int i = 0; i < 3; ++i) {
            if (i == c.hidden)
                continue;
            const engine::Vec2 at = f.At(children[i]);
            EXPECT_NEAR(at.x, c.expected[i].x, 0.01f) << c.name << ": left of child " << i;
            EXPECT_NEAR(at.y, c.expected[i].y, 0.01f) << c.name << ": top of child " << i;
            // The stack may move a sized child but not stretch it to the width of the column.
            EXPECT_NEAR(children[i]->Size().x, sizes[i].x, 0.01f)
                << c.name << ": child " << i << " keeps its width";
        }
        EXPECT_EQ(f.At(f.box->Find("Background")), (engine::Vec2{0, 0}))
            << c.name << ": the backdrop still fills";
    }
}

TEST(Stack, AGridColumnPutsThatManyShownChildrenOnALineWhateverTheirMarks) {
    KitFixture f;
    engine::Object* grid = kit::Column(f.box, {.spacing = 10, .align = engine::TextAnchor::UpperLeft});
    // The column count is set on the layout component that `kit::Column` put on the box, before
    // any cell exists.
    grid->GetComponent<kit::StackLayout>()->columns = 2;
    std::vector<engine::Object*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(kit::Sized(f.box->CreateChild("C" + std::to_string(i)), {100, 50}));
    kit::SameLine(cells[2]);  // a mark left from an earlier position changes nothing
    // Hidden cells are passed over when the lines are counted out: the shown cells 0, 2, 3 and 4
    // make the lines (0, 2) and (3, 4).
    cells[1]->SetActive(false);
    f.Frame();
    // The second column starts at 100 + 10 = 110 and the second line at 50 + 10 = 60. The empty
    // entry belongs to the hidden cell 1, which the loop below leaves out.
    const engine::Vec2 expected[] = {{0, 0}, {}, {110, 0}, {0, 60}, {110, 60}};
    for (int i : {0, 2, 3, 4}) {
        EXPECT_NEAR(f.At(cells[i]).x, expected[i].x, 0.01f) << "left of cell " << i;
        EXPECT_NEAR(f.At(cells[i]).y, expected[i].y, 0.01f) << "top of cell " << i;
    }
}

TEST(ProgressBar, FillsItsShareOfTheTrackAndAnEmptyMaximumShowsNothing) {
    // The width is 400 * value / max, so 1 of 4 gives 100. A value past the maximum, 9 of 4, stops
    // at the full 400, and 0 of 0 has to give an empty bar and not the result of a division by
    // zero.
    const struct { float max, value, width; } cases[] = {{4, 1, 100}, {4, 4, 400}, {4, 9, 400}, {0, 0, 0}};
    for (const auto& c : cases) {
        KitFixture f;
        engine::Slider* bar = kit::ProgressBar(f.box, "Bar", {400, 20});
        // The maximum goes in before the value, so that the value is measured against the maximum
        // of its own case.
        bar->maxValue = c.max;
        bar->SetValueWithoutNotify(c.value);
        f.Frame();
        EXPECT_NEAR(bar->fillRect->WorldRect().Width(), c.width, 0.5f) << c.value << " of " << c.max;
        EXPECT_FALSE(bar->interactable) << "a bar takes no input";
    }
}

TEST(Stack, FollowsChildrenShownLaterAndLetsLabelsAndGrowersTakeTheRoom) {
    KitFixture f;
    // The side padding of 50 and 50 leaves 900 of the 1000 across, which is the width the label is
    // expected to take.
    kit::Column(f.box, {.spacing = 10, .padding = {50, 50, 0, 0}});
    engine::Object* top = kit::Sized(f.box->CreateChild("Top"), {100, 100});
    engine::Text* label = kit::Label(f.box, "Label", kit::Words::Plain("text"), kit::Type::Body, 60);
    engine::Object* grow = kit::Grow(f.box->CreateChild("Grow"));
    engine::Object* bottom = kit::Sized(f.box->CreateChild("Bottom"), {100, 100});
    // Hidden before the first frame, so the stack first lays out three children with two gaps
    // between them.
    top->SetActive(false);
    f.Frame();
    EXPECT_EQ(f.At(label->GetObject()).y, 0) << "the hidden top takes no room";
    EXPECT_EQ(label->GetObject()->Size().x, 900) << "a label is as wide as the column";
    EXPECT_EQ(f.At(bottom).y, 900) << "the grower pushes the rest to the bottom";
    // The grower gets what is left of the height: 1000 less the label's 60, the bottom's 100 and
    // two gaps of 10, which is 820. The bottom child then starts at 60 + 10 + 820 + 10 = 900.
    EXPECT_EQ(grow->Size().y, 1000 - 60 - 100 - 20);

    top->SetActive(true);
    f.Frame();
    EXPECT_EQ(f.At(label->GetObject()).y, 110) << "shown again, the top takes its place back";
    // The top child and its gap take 110, and the grower gives up just that much, going from 820
    // to 710, so the bottom child stays where it was.
    EXPECT_EQ(f.At(bottom).y, 900);
}

TEST(Field, EnumsSetTheContentTypeAndWhetherTheHintIsAKey) {
    // `type` follows from `secret` alone and `tagged` from the kind of hint alone. The last case
    // masks the text without any hint, which keeps the two apart.
    struct Case {
        const char* name;
        kit::Hint hint;
        kit::Secret secret;
        engine::ContentType type;
        bool tagged;
    } cases[] = {
        {"plain hint, shown text", kit::Hint::Plain("Email"), kit::Secret::No, engine::ContentType::Standard,
         false},
        {"key hint, masked text", kit::Hint::Key("login.password"), kit::Secret::Yes,
         engine::ContentType::Password, true},
        {"no hint", kit::Hint::None(), kit::Secret::Yes, engine::ContentType::Password, false},
    };
    for (const Case& c : cases) {
        KitFixture f;
        kit::Column(f.box);
        engine::InputField* field = kit::Field(f.box, "InputEmail", c.hint, c.secret);
        f.Frame();
        EXPECT_EQ(field->GetObject()->Path(), "Canvas/Box/InputEmail") << c.name;
        EXPECT_EQ(field->contentType, c.type) << c.name;
        EXPECT_EQ(field->characterLimit, kit::FIELD_LIMIT) << c.name;
        engine::Object* hint = field->GetObject()->Find("Placeholder");
        // The placeholder object has to exist even for `Hint::None()`, where its text is just the
        // hint's own. The check stops the test here because the lines below use the pointer.
        ASSERT_TRUE(hint) << c.name;
        EXPECT_EQ(field->placeholder, hint->GetComponent<engine::Text>()) << c.name;
        EXPECT_EQ(hint->GetComponent<engine::Text>()->text, c.hint.text) << c.name;
        // Both sides are yes or no, so a key without the tag fails, and so does a plain or absent
        // hint that carries it.
        EXPECT_EQ(hint->Tag() == LOCALE_TEXT_TAG, c.tagged)
            << c.name << ": a key is tagged for the translators";
        EXPECT_EQ(field->GetObject()->Size(), kit::FIELD) << c.name;
    }
}

TEST(Surfaces, DrawFromTheGeneratedPicturesSlicedAsTheTableSays) {
    // The size of each picture has to agree with its spec, because the borders checked further
    // down come from the spec and not from the picture.
    for (const kit::PictureSpec& spec : kit::PICTURES) {
        const auto picture = kit::Picture(spec);
        ASSERT_TRUE(picture) << spec.name << " is generated by assetgen";
        EXPECT_EQ(picture->Width(), spec.Width()) << spec.name;
        EXPECT_EQ(picture->Height(), spec.Height()) << spec.name;
    }
    KitFixture f;
    kit::Column(f.box);
    // Filling this table also builds the surfaces in the box, so it has to come after the fixture
    // and its column. `spec` is a reference to one of the kit's own picture specs.
    struct Case {
        const char* name;
        engine::Image* image;
        const kit::PictureSpec& spec;
    } cases[] = {
        {"card", kit::Card(f.box, "Card", {400, 200})->GetComponent<engine::Image>(), kit::CARD_PICTURE},
        {"dialog",
         kit::Card(f.box, "Dialog", {400, 200}, kit::Surface::Dialog)->GetComponent<engine::Image>(),
         kit::DIALOG_PICTURE},
        {"button",
         kit::Button(f.box, "Button", kit::Words::Plain("x"), kit::PRIMARY, nullptr)
             ->GetComponent<engine::Image>(),
         kit::BUTTON_PICTURE},
        {"field",
         kit::Field(f.box, "Field", kit::Hint::None(), kit::Secret::No)->GetComponent<engine::Image>(),
         kit::FIELD_PICTURE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.image->type, engine::ImageType::Sliced) << c.name;
        EXPECT_EQ(c.image->border, c.spec.Border()) << c.name;
        EXPECT_EQ(c.image->outset, c.spec.margin) << c.name << ": the shadow is drawn outside the rectangle";
    }
    // This is the button that the table above created, found again by its name.
    auto* button = f.box->Find("Button")->GetComponent<engine::Button>();
    EXPECT_EQ(button->pressedSprite, kit::Picture(kit::BUTTON_PRESSED_PICTURE))
        << "buttons have a pressed look";
}

// ---- Paged list ----

struct ListFixture : KitFixture {
    kit::PagedList* list = nullptr;
    // The column is set up first and the list is then put on the same box, so rows become direct
    // children of the box. A `firstPage` of 0 makes the first page as long as `pageSize`: with (5,
    // 0), five rows come before the "+".
    explicit ListFixture(int pageSize, int firstPage) {
        kit::Column(box, {.spacing = 0});
        list = kit::PagedList::On(box);
        list->pageSize = pageSize;
        list->firstPageSize = firstPage;
    }
    // The list decides when each row is built and calls back with its parent and index. Naming
    // rows by index lets a test tell which row stands where.
    void Show(int count) {
        list->Show(count, [](engine::Object* parent, int i) {
            kit::Sized(parent->CreateChild("Row" + std::to_string(i)), {100, 10});
        });
    }
    // Hidden rows are counted too, and so are replaced rows until the frame that removes them has
    // ended.
    int Rows() const { return box->ChildCount() - 1; }  // all but the "+" button
    // Reads the button's own switch, so the answer does not depend on whether the box around it is
    // shown.
    bool MoreShown() const { return list->MoreButton()->GetObject()->ActiveSelf(); }
    void FrameUntilFilled() {
        // The limit ends the loop for a list that never finishes; the checks after it then fail
        // and the test does not hang.
        for (int i = 0; i < 1000 && list->Filling(); ++i)
            Frame();
    }
};

TEST(PagedList, ShowsPagesWithThePlusButtonOnlyWhileRowsAreLeft) {
    // `firstShown` is the number of rows on the first page. In the middle case 139 of 186 rows are
    // shown, and the 47 left fit in the next page of 185, so one press is enough.
    struct Case {
        const char* name;
        int rows, pageSize, firstPage;
        int firstShown;
        bool plus;
    } cases[] = {
        {"one full page: no +", 185, 185, 0, 185, false},
        {"one row more than the first page: +", 186, 185, 139, 139, true},
        {"nothing to show", 0, 185, 0, 0, false},
    };
    for (const Case& c : cases) {
        ListFixture f(c.pageSize, c.firstPage);
        f.Show(c.rows);
        f.FrameUntilFilled();
        EXPECT_EQ(f.Rows(), c.firstShown) << c.name;
        EXPECT_EQ(f.MoreShown(), c.plus) << c.name;
        if (!c.plus)
            continue;
        EXPECT_EQ(f.box->GetChild(f.box->ChildCount() - 1), f.list->MoreButton()->GetObject())
            << c.name << ": + is after the last row";
        f.list->MoreButton()->Press();
        // Checked before any frame has run, so the press itself has to hide the button.
        EXPECT_FALSE(f.MoreShown()) << c.name << ": + hides while the page fills";
        f.FrameUntilFilled();
        EXPECT_EQ(f.Rows(), c.rows) << c.name << ": the tap shows the rest";
        EXPECT_FALSE(f.MoreShown()) << c.name << ": nothing left, no +";
    }
}

TEST(PagedList, BuildsOneRowPerFrameAndStartsAgainOnANewShow) {
    ListFixture f(5, 0);
    f.Show(12);
    EXPECT_EQ(f.Rows(), 1) << "the first row is built at once";
    // Row 1 came with `Show`, so four frames bring the count from 1 to the page size of 5.
    for (int frame = 1; frame < 5; ++frame) {
        f.Frame();
        EXPECT_EQ(f.Rows(), frame + 1) << "one more row per frame";
    }
    // One frame more than the page needs, to see that no sixth row is built without a request.
    f.Frame();
    EXPECT_EQ(f.Rows(), 5) << "the page is full";
    EXPECT_TRUE(f.MoreShown());
    // Like `Show`, this builds the first row of its page at once, so the count is 6 before the
    // next frame and 7 after it.
    f.list->ShowMore();
    EXPECT_EQ(f.Rows(), 6);
    f.Frame();
    EXPECT_EQ(f.Rows(), 7);

    // The second page would run to row 10 and stands at 7, so the list is still filling when the
    // new rows arrive.
    f.Show(3);  // new rows replace the old ones, even mid-page
    f.FrameUntilFilled();
    f.Frame();  // the replaced rows go at the end of the frame
    EXPECT_EQ(f.Rows(), 3);
    EXPECT_EQ(f.box->GetChild(0)->Name(), "Row0");
    EXPECT_FALSE(f.MoreShown());
}

TEST(PagedList, APooledListRefillsItsRowsByPositionAndHidesTheSurplus) {
    ListFixture f(100, 0);
    f.list->reuse = kit::PagedList::Reuse::Pooled;
    f.list->rowsPerFrame = 0;
    int made = 0;
    const auto show = [&](int count) {
        f.list->Show(count, [&](engine::Object* parent, int i) {
            engine::Object* row = f.list->Pooled(i);
            // `Pooled(i)` gives the object that already holds position i, or null when that
            // position has none yet. The callback creates a row only on null and refills it
            // otherwise, so `made` counts new objects and not calls.
            if (row == nullptr) {
                row = kit::Sized(parent->CreateChild("Row" + std::to_string(i)), {100, 10});
                ++made;
            }
            // The tag holds the count as well as the index, so a row left over from an earlier
            // call can be told from a refilled one: "item 30/0" has to become "item 12/0".
            row->SetTag("item " + std::to_string(count) + "/" + std::to_string(i));
        });
        f.FrameUntilFilled();
        f.Frame();
    };
    const auto shown = [&] {
        // Counts active children other than the "+", unlike `Rows()`, which includes the hidden
        // surplus.
        int n = 0;
        for (int i = 0; i < f.box->ChildCount(); ++i)
            n += f.box->GetChild(i)->ActiveSelf() && f.box->GetChild(i) != f.list->MoreButton()->GetObject();
        return n;
    };
    show(30);
    // Kept to compare after the next call: the same address at position 0 shows that the row was
    // reused and not replaced.
    engine::Object* first = f.box->GetChild(0);
    EXPECT_EQ(made, 30);
    show(12);
    EXPECT_EQ(made, 30) << "fewer rows: nothing is made";
    EXPECT_EQ(shown(), 12);
    EXPECT_EQ(f.Rows(), 30) << "the surplus is hidden, not destroyed";
    EXPECT_EQ(f.box->GetChild(0), first) << "row 0 is refilled in the object that held it";
    EXPECT_EQ(first->Tag(), "item 12/0");
    // After `show(12)` the surplus is positions 12 to 29, and 20 lies inside it.
    EXPECT_FALSE(f.box->GetChild(20)->ActiveSelf());
    show(40);
    EXPECT_EQ(made, 40) << "only the ten rows past the pool are made";
    EXPECT_EQ(shown(), 40);
    EXPECT_EQ(f.box->GetChild(39)->Name(), "Row39") << "in order";
    // The new rows 30 to 39 have to go in before the "+", which was already a child, so it stays
    // last.
    EXPECT_EQ(f.box->GetChild(f.box->ChildCount() - 1), f.list->MoreButton()->GetObject());
}

TEST(PagedList, AHiddenListResumesFillingWhenShownAgain) {
    ListFixture f(10, 0);
    f.Show(10);
    f.Frame();
    f.box->SetActive(false);
    for (int i = 0; i < 3; ++i)
        f.Frame();
    // One row came with `Show` and one with the single frame before hiding. Had the three hidden
    // frames counted, there would be 5.
    EXPECT_EQ(f.list->BuiltRows(), 2) << "hidden, nothing is built";
    f.box->SetActive(true);
    // No second `Show` is made: the list goes on by itself from row 2 to the full 10.
    f.FrameUntilFilled();
    EXPECT_EQ(f.Rows(), 10);
}

}  // namespace
