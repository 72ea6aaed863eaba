/*
 * Builds the overlay with the header and the footer as one tree under a single root, and hands the
 * controllers pointers to the widgets they drive. The layout and the starting look are fixed here;
 * the texts and pictures that depend on the user start empty and are filled in by
 * TopPanelController. The header has to be built first, because the footer puts one more gold
 * label on its shop button and stores it in the header's controller. The tutorial covers, the hint
 * and the room notice are created inactive and wait for a controller to show them.
 */
#include "shell/TopBottomPanelScene.h"

#include <string>

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "shell/BottomPanelController.h"
#include "shell/ButtonClickSoundController.h"
#include "shell/TopPanelController.h"
#include "shell/anim/SlideInObject.h"
#include "shell/kit/Kit.h"

namespace {

using kit::Type;
using kit::Words;

// Without a sprite the image is a flat box of this colour, which is how the bars, the covers and
// the notice dot are drawn.
engine::Image* Fill(engine::Object* object, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

// A picture at a fixed place of its parent (anchor and pivot at `anchor`).
engine::Image* Picture(engine::Object* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 at,
                       engine::Vec2 size) {
    engine::Object* object = parent->CreateChild(name);
    object->rect.Place(anchor, at, size);
    engine::Image* image = Fill(object, ColorManager::White);
    // A picture is decoration only, so a tap on it goes on to whatever lies beneath.
    image->raycastTarget = false;
    return image;
}

engine::Text* PlacedLabel(engine::Object* parent, const std::string& name, engine::Vec2 anchor,
                          engine::Vec2 at, engine::Vec2 size, Type type, engine::TextAnchor align) {
    engine::Object* object = kit::OutOfStack(parent->CreateChild(name));
    object->rect.Place(anchor, at, size);
    // The label starts without words; the controller that receives the pointer writes the text.
    engine::Text* text = kit::Caption(object, Words::None(), type);
    text->alignment = align;
    return text;
}

// A cover over a bar while the first-run tutorial runs: it takes the taps meant for the bar.
// Back from a game the bars slide in from outside the window; only their controllers trigger it.
void SlidesInAfterAGame(engine::Object* bar, const char* direction, float height) {
    auto* slide = bar->AddComponent<anim::SlideInObject>();
    slide->Direction = direction;
    slide->Distance = height;
    slide->Duration = 0.5f;
    slide->IsHandleManually = true;
}

engine::Object* TutorialCover(engine::Object* bar) {
    engine::Object* cover = bar->CreateChild("PanelTutorialCover");
    cover->rect.Stretch();
    Fill(cover, engine::Color{0, 0, 0, 0.45f});
    cover->SetActive(false);
    return cover;
}

// Anchored to both top corners and reaching HEADER_HEIGHT down, so the bar spans any canvas width.
// The avatar covers 40 to 200 from the left and the name starts at 230. On the 1080 reference
// width the name ends at 710 and the marks on the right begin at 780.
void BuildHeader(engine::Object* root) {
    engine::Object* bar = root->CreateChild("TopPanel");
    bar->rect.SetAnchors({0, 1}, {1, 1}, {0, -HEADER_HEIGHT}, {0, 0});
    Fill(bar, ColorManager::Card);
    bar->AddComponent<HiddenTranslator>();
    SlidesInAfterAGame(bar, "t2b", HEADER_HEIGHT);
    auto* top = bar->AddComponent<TopPanelController>();

    // The avatar is the way to the account screen.
    engine::Object* avatar = bar->CreateChild("ButtonAvatar");
    avatar->rect.Place({0, 0.5f}, {40, 0}, {160, 160});
    top->imageAvatar = Fill(avatar, ColorManager::White);
    auto* avatarButton = avatar->AddComponent<engine::Button>();
    // The raw pointer stays valid because the button sits inside the bar that owns the controller.
    avatarButton->onClick.Add([top] { top->NavigateToUserInfo(); });
    avatar->AddComponent<ButtonClickSoundController>();

    top->textUserName = PlacedLabel(bar, "TextUserName", {0, 1}, {230, -30}, {480, 70}, Type::Heading,
                                    engine::TextAnchor::MiddleLeft);
    top->imageRankBadge = Picture(bar, "ImageRankBadge", {0, 0}, {230, 40}, {70, 70});
    top->textRank = PlacedLabel(bar, "TextRank", {0, 0}, {250, 40}, {520, 70}, Type::Small,
                                engine::TextAnchor::MiddleLeft);
    top->textRank->color = ColorManager::Primary;

    // Right side: gold, then mastered / unlocked, then unlocked / slots, each behind its mark.
    struct Line {
        const char* mark;
        const char* markText;
        const char* label;
        float y;
        // Address of the controller's own pointer, so the loop below can store each new label
        // straight into it.
        engine::Text** field;
    };
    // The rows are 65 apart and the labels 60 high, so they cover 30 to 90, 95 to 155 and 160 to
    // 220 from the top; the last one ends exactly at the bar's lower edge. A fourth row would need
    // a taller header.
    const Line lines[] = {
        {"ImageGold", "", "TextGold", -30, &top->textGold1},
        {"MarkStatus1", "★", "TextStatus1", -95, &top->textStatus1},
        {"MarkStatus2", "字", "TextStatus2", -160, &top->textStatus2},
    };
    for (const Line& line : lines) {
        engine::Image* mark = Picture(bar, line.mark, {1, 1}, {-250, line.y}, {50, 50});
        // Compared as std::string because == on two const char* compares addresses, not letters.
        if (std::string(line.mark) == "ImageGold") {
            mark->sprite = engine::Resources::Default().LoadSprite("Shell/Coin");
            // If the coin picture cannot be loaded, a plain square in the primary colour marks the
            // gold line.
            if (!mark->sprite)
                mark->color = ColorManager::Primary;
        } else {
            // Only the caption's character should be seen, so the box behind it is made invisible.
            mark->color = ColorManager::Transparent;
            kit::Caption(mark->GetObject(), Words::Plain(line.markText), Type::Small)->color =
                ColorManager::Primary;
        }
        *line.field = PlacedLabel(bar, line.label, {1, 1}, {-30, line.y}, {200, 60}, Type::Body,
                                  engine::TextAnchor::MiddleRight);
    }
    top->textGold1->color = ColorManager::Primary;
    top->panelTutorialCover = TutorialCover(bar);
}

// Takes the header's controller because the gold label on the shop button belongs to it. Five
// buttons of 196 and four gaps of 12 make 1028, which fits the 1080 reference width with little to
// spare; another button means narrower ones.
void BuildFooter(engine::Object* root, TopPanelController* top) {
    engine::Object* bar = root->CreateChild("BottomPanel");
    bar->rect.SetAnchors({0, 0}, {1, 0}, {0, 0}, {0, FOOTER_HEIGHT});
    Fill(bar, ColorManager::Card);
    bar->AddComponent<HiddenTranslator>();
    SlidesInAfterAGame(bar, "b2t", FOOTER_HEIGHT);
    auto* bottom = bar->AddComponent<BottomPanelController>();

    engine::Object* buttons =
        kit::Row(bar->CreateChild("Buttons"),
                 {.spacing = 12, .padding = {12, 12, 20, 20}, .align = engine::TextAnchor::MiddleCenter});
    buttons->rect.Stretch();
    struct Destination {
        const char* name;
        const char* key;
        // A pointer to a member function lets one loop connect every button to its own
        // destination.
        void (BottomPanelController::*go)();
    };
    const Destination destinations[] = {
        {"ButtonHome", "bottompanel.home", &BottomPanelController::NavigateToWorldMap},
        {"ButtonShop", "bottompanel.shop", &BottomPanelController::NavigateToShop},
        {"ButtonStatistics", "bottompanel.statistics", &BottomPanelController::NavigateToStatistics},
        {"ButtonSetting", "bottompanel.setting", &BottomPanelController::NavigateToSettings},
        {"ButtonAbout", "bottompanel.about", &BottomPanelController::NavigateToAbout},
    };
    for (const Destination& d : destinations) {
        // Copied out so the click handler keeps the value; a reference to the table would dangle
        // once this function returns.
        auto go = d.go;
        engine::Button* button = kit::Button(buttons, d.name, Words::Key(d.key), kit::SECONDARY, {196, 140},
                                             [bottom, go] { (bottom->*go)(); });
        button->GetObject()->AddComponent<ButtonClickSoundController>();
        // Relies on kit::Button naming its label child "Text"; the result is used without a check.
        button->GetObject()->Find("Text")->GetComponent<engine::Text>()->fontSize = 30;
    }
    // The shop's button carries the gold as well (the second gold label of the header).
    engine::Object* shop = buttons->Find("ButtonShop");
    top->textGold2 = PlacedLabel(shop, "TextGold", {0.5f, 0}, {0, 8}, {190, 36}, Type::Small,
                                 engine::TextAnchor::MiddleCenter);
    top->textGold2->color = ColorManager::Primary;

    // The notice of an opened room: a dot over the home button.
    engine::Object* room = bar->CreateChild("PanelRoomOpened");
    room->rect.Place({0, 1}, {190, -24}, {30, 30});
    // The dot lets taps through, so the button under it still works.
    Fill(room, ColorManager::Danger)->raycastTarget = false;
    room->SetActive(false);
    bottom->panelRoomOpened = room;

    bottom->panelTutorialCover = TutorialCover(bar);
    // Step 7's hint sits above the footer, pointing at Home.
    engine::Object* hint =
        kit::Card(root, "PanelTutorialStep7", {900, 200}, kit::Surface::Card, ColorManager::DialogHint);
    hint->rect.Place({0.5f, 0}, {0, FOOTER_HEIGHT + 30}, {900, 200});
    hint->AddComponent<HiddenTranslator>();
    engine::Object* hintLabel = hint->CreateChild("Text");
    hintLabel->rect.SetAnchors({0, 0}, {1, 1}, {40, 20}, {-40, -20});
    kit::Caption(hintLabel, Words::Key("tutorial.step.7"), Type::Intro)->color = ColorManager::White;
    hint->SetActive(false);
    bottom->panelTutorialStep7 = hint;
}

}  // namespace

void BuildTopBottomPanelScene(engine::Scene& scene) {
    engine::Object* root = scene.CreateRoot(scene.Name());
    root->rect.Stretch();
    root->sortingOrder = BARS_SORTING_ORDER;
    BuildHeader(root);
    // The lookup needs the exact name that BuildHeader gives its bar.
    BuildFooter(root, root->Find("TopPanel")->GetComponent<TopPanelController>());
}
