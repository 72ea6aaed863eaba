/*
 * Lays out the overview as a card with a title, a clipped row of slides, a time bar and buttons,
 * and gives the controller pointers to the parts it drives. The slides themselves are not built
 * here: the controller clones a hidden template for each picture. Sizes and anchors set here are
 * also what the controller calculates with, so the two must change together.
 */
#include "shell/ReleaseOverviewScene.h"

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "shell/ReleaseOverviewController.h"
#include "shell/kit/Kit.h"

namespace {

// One width serves the view, the pictures, the bar and the step distance. It is what the card's
// width of 960 leaves after 50 of padding on both sides.
constexpr float SLIDE_WIDTH = 860;
constexpr engine::Vec2 CARD{960, 1460};
// Below a picture of 610 and the spacing of 30, a height of 1000 leaves 360 for the description.
constexpr engine::Vec2 VIEW{SLIDE_WIDTH, 1000};
constexpr engine::Vec2 PICTURE{SLIDE_WIDTH, 610};
constexpr engine::Vec2 ARROW{110, 110};
constexpr float BAR_WIDTH = SLIDE_WIDTH;

}  // namespace

ReleaseOverviewController* BuildReleaseOverview(engine::Object* root) {
    engine::Object* holder = kit::OutOfStack(root->CreateChild("ReleaseOverview"));
    holder->rect.Stretch();
    auto* c = holder->AddComponent<ReleaseOverviewController>();
    // Replaces the default of 640, so that one step moves the row by exactly one slide.
    c->Distance = SLIDE_WIDTH;

    // Starts hidden; the controller opens it when all pictures have loaded.
    engine::Object* wrapper = kit::Panel(holder, "panelWrapper", kit::Shown::No);
    kit::Backdrop(wrapper, ColorManager::Dim);
    c->panelWrapper = wrapper;
    engine::Object* card = kit::Column(kit::Card(wrapper, "Card", CARD, kit::Surface::Card),
                                       {.spacing = 24, .padding = {50, 50, 50, 40}});
    kit::Label(card, "TextTitle", kit::Words::Key("releaseoverview.newfeatures"), kit::Type::Title);
    c->textVersion = kit::Label(card, "textVersion", kit::Words::None(), kit::Type::Muted);

    // The slides stand side by side in a row that moves behind a clipping view.
    engine::Object* view = kit::Sized(card->CreateChild("PanelView"), VIEW);
    view->AddComponent<engine::RectMask>();
    engine::Object* slider = view->CreateChild("panelSlider");
    // Anchored and pivoted at the left edge, so the first slide fills the view and the others wait
    // to its right.
    slider->rect.anchorMin = slider->rect.anchorMax = {0, 0.5f};
    slider->rect.pivot = {0, 0.5f};
    // Room for four slides, 3440 in all, matching the controller's list of four pictures.
    slider->rect.sizeDelta = {SLIDE_WIDTH * 4, VIEW.y};
    // Any spacing here would have to be added to the step distance, or the slides would drift
    // further off with each step.
    kit::Row(slider, {.spacing = 0, .align = engine::TextAnchor::MiddleLeft});
    c->panelSlider = slider;
    engine::Object* slide = kit::Column(kit::Sized(slider->CreateChild("panelImage"), VIEW), {.spacing = 30});
    engine::Object* picture = kit::Sized(slide->CreateChild("Image"), PICTURE);
    picture->AddComponent<engine::Image>()->preserveAspect = true;
    kit::Label(slide, "Text", kit::Words::None(), kit::Type::Body)->alignment = engine::TextAnchor::UpperLeft;
    // The template stays inactive and only its clones are switched on, so no blank slide appears
    // in the row.
    slide->SetActive(false);
    c->panelImage = slide;

    // The time bar.
    engine::Object* progress = kit::Sized(card->CreateChild("panelProgress"), {BAR_WIDTH, 12});
    progress->AddComponent<engine::Image>()->color = ColorManager::Secondary;
    engine::Object* fill = progress->CreateChild("Fill");
    // Both anchors lie on the left edge, so the width in sizeDelta is the bar's real width and it
    // grows to the right. Vertically it stretches, and a height of 0 there means as tall as its
    // parent.
    fill->rect.anchorMin = {0, 0};
    fill->rect.anchorMax = {0, 1};
    fill->rect.pivot = {0, 0.5f};
    // Starts at full width because the controller's Start takes this value as the measure of a
    // full bar.
    fill->rect.sizeDelta = {BAR_WIDTH, 0};
    fill->AddComponent<engine::Image>()->color = ColorManager::Primary;
    c->panelProgress = progress;
    c->timeTransform = fill;

    engine::Object* buttons = kit::Row(kit::Sized(card->CreateChild("Buttons"), {SLIDE_WIDTH, 130}),
                                       {.spacing = 40, .align = engine::TextAnchor::MiddleCenter});
    c->prevButton = kit::Button(buttons, "prevButton", kit::Words::Plain("◀"), kit::SECONDARY, ARROW, [c] {
                        c->Prev();
                    })->GetObject();
    kit::Button(buttons, "ButtonClose", kit::Words::Key("share.close"), kit::PRIMARY, kit::BUTTON_HALF,
                [c] { c->CloseReview(); });
    c->nextButton = kit::Button(buttons, "nextButton", kit::Words::Plain("▶"), kit::SECONDARY, ARROW, [c] {
                        c->Next();
                    })->GetObject();
    return c;
}
