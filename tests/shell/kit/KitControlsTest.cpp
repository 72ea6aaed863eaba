// The kit's switch, choice list and slider: what a tap or a value does to what they show.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "shell/kit/Kit.h"
#include "tests/engine/TestSupport.h"

namespace {

using enginetest::DT;

// The members are built in the order they stand here, so `engine` has to come before `scene`, and
// `scene` before `root`, as each one is made from the one above it.
struct Stage {
    engine::Engine engine{enginetest::UnitSettings()};
    engine::Scene* scene = engine.Scenes().CreateScene("kit");
    engine::Object* root = scene->CreateRoot("root");
    Stage() {
        root->rect.Stretch();
        engine.Step(DT);
    }
};

TEST(KitControls, ASwitchTurnsOnAndOffWithATapAndShowsItsKnobOnlyWhileOn) {
    Stage s;
    engine::Toggle* toggle = kit::Switch(s.root, "Switch");
    s.engine.Step(DT);
    int changes = 0;
    // The listener is in place before the first tap and ignores the new value, so `changes` counts
    // changes in both directions: on, then off, makes 2.
    toggle->onValueChanged.Add([&](bool) { ++changes; });
    auto* knob = toggle->GetObject()->Find("Checkmark")->GetComponent<engine::Image>();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(s.engine.Tap(toggle->GetObject()), engine::TapResult::Delivered);
    EXPECT_TRUE(toggle->IsOn());
    // `IsOn` is read straight after the tap, but the picture is read only after a frame. A single
    // step has to take the fade the whole way.
    s.engine.Step(DT);
    EXPECT_EQ(knob->fade, 1.0f);
    s.engine.Tap(toggle->GetObject());
    s.engine.Step(DT);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(knob->fade, 0.0f) << "off: only the track shows";
    EXPECT_EQ(changes, 2);
}

TEST(KitControls, AChoiceShowsItsChosenEntryAndPicksFromItsList) {
    Stage s;
    engine::Dropdown* choice = kit::Choice(s.root, "Choice", {"6", "7", "8"});
    s.engine.Step(DT);
    EXPECT_EQ(choice->captionText->text, "6");
    EXPECT_EQ(s.engine.Tap(choice->GetObject()), engine::TapResult::Delivered);
    ASSERT_TRUE(choice->IsExpanded());
    // Items are numbered from 0, so "Item 2" is the third entry, "8", and picking it gives a value
    // of 2.
    engine::Object* item = choice->ListObject()->Find("List/Item 2");
    ASSERT_NE(item, nullptr);
    s.engine.Step(DT);
    EXPECT_EQ(s.engine.Tap(item), engine::TapResult::Delivered);
    EXPECT_EQ(choice->Value(), 2);
    EXPECT_EQ(choice->captionText->text, "8");
}

TEST(KitControls, ASliderBarFillsToItsValue) {
    Stage s;
    engine::Slider* slider = kit::SliderBar(s.root, "Slider");
    slider->SetValue(0.25f);
    s.engine.Step(DT);
    engine::Object* fill = slider->GetObject()->Find("Fill Area/Fill");
    // The end of the fill and the start of the handle share one anchor: a value of 0.25 puts both
    // a quarter of the way along their areas.
    EXPECT_FLOAT_EQ(fill->rect.anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->GetObject()->Find("Handle Slide Area/Handle")->rect.anchorMin.x, 0.25f);
}

}  // namespace
