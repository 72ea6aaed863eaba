/*
 * Builds the popups of the kanji list, hidden at first: detail, breakdown, learn, unlock, example
 * and mass actions. Each builder starts from PopupCard, adds the popup's controller to the panel,
 * then creates the controls, storing in the controller those it has to fill or switch and
 * capturing the controller in button handlers. Repeated items, such as word rows and component
 * buttons, are handed over as function pointers instead. BuildKanjiPopups runs the builders in the
 * order their results are needed, then sets the drawing order and the links between popups.
 */
#include "screens/kanjilist/KanjiPopupScenes.h"

#include <string>

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "screens/kanjilist/PopupExampleController.h"
#include "screens/kanjilist/PopupKanjiBreakDownController.h"
#include "screens/kanjilist/PopupKanjiDetailController.h"
#include "screens/kanjilist/PopupKanjiLearnController.h"
#include "screens/kanjilist/PopupKanjiMassActionsController.h"
#include "screens/kanjilist/PopupKanjiUnlockController.h"
#include "shell/PopupController.h"
#include "shell/RewardedButtons.h"
#include "shell/anim/SlideInObject.h"
#include "shell/kit/Kit.h"

namespace {

constexpr float CARD_WIDTH = 980;
// The 40 on each side is the padding PopupCard gives its column, so the two must change together:
// 980 - 80 = 900.
constexpr float INNER = CARD_WIDTH - 2 * 40;
constexpr float KEY_WIDTH = 250;
// Ten segments with nine gaps of 6 take 760 + 54 = 814 units, inside the row's 900.
constexpr engine::Vec2 SEGMENT{76, 22};
constexpr engine::Vec2 WORD_ROW{INNER, 150};
constexpr engine::Vec2 SMALL_BUTTON{290, 96};

// A hidden popup panel over the screen: a dim backdrop and a card with a column.
engine::Object* PopupCard(engine::Object* root, const std::string& name, engine::Vec2 size,
                          engine::Object** card) {
    // The PopupController sits on the panel, not on the card, so handlers that close a popup must
    // look it up on the panel. `card` receives the column, to which the callers add their controls
    // from top to bottom; it is written without a check and must not be null.
    engine::Object* panel = kit::Panel(root, name, kit::Shown::No);
    panel->AddComponent<PopupController>();
    panel->AddComponent<engine::Image>()->color = ColorManager::Dim;
    *card = kit::Column(kit::Card(panel, "Card", size, kit::Surface::Dialog, ColorManager::Card),
                        {.spacing = 14, .padding = {40, 40, 40, 40}});
    return panel;
}

engine::Button* CloseButton(engine::Object* card, engine::Object* panel) {
    // Out of the stack, the button takes no slot in the card's column. Anchor and pivot both at
    // the upper-right corner put it 20 units in from the top and right edges, over whatever the
    // column places there.
    engine::Object* close = kit::OutOfStack(
        kit::Button(card, "ButtonClose", kit::Words::Plain("✕"), kit::SECONDARY, {90, 90}, [panel] {
            panel->GetComponent<PopupController>()->ClosePopup();
        })->GetObject());
    close->rect.anchorMin = close->rect.anchorMax = {1, 1};
    close->rect.pivot = {1, 1};
    close->rect.anchoredPosition = {-20, -20};
    return close->GetComponent<engine::Button>();
}

// A control that may still be hidden when its popup first shows: its caption translates itself
// the first time it shows, instead of with the popup's labels.
engine::Object* OwnTranslation(engine::Object* control) {
    // Clearing the tag and adding the HiddenTranslator belong together, as in Wait and Fixed. A
    // control without a child named "Text" passes through unchanged, and the control is returned
    // so that the call can be chained.
    if (engine::Object* caption = control->Find("Text")) {
        caption->SetTag("");
        caption->AddComponent<HiddenTranslator>();
    }
    return control;
}

engine::Text* White(engine::Text* text) {
    text->color = ColorManager::White;
    return text;
}

// A line "key: value" of the detail: the key translated, the value filled by the popup.
engine::Text* InfoLine(engine::Object* card, const std::string& name, const char* key, float height = 56) {
    // Key and value fill the line exactly: 250 + 10 + 640 = 900. The returned text sits in
    // "Value", a direct child of the line; Detail relies on that depth when it goes from the text
    // to the line through Parent().
    engine::Object* line = kit::Row(kit::Sized(card->CreateChild(name), {INNER, height}),
                                    {.spacing = 10, .align = engine::TextAnchor::MiddleLeft});
    engine::Object* k = kit::Sized(line->CreateChild("Key"), {KEY_WIDTH, height});
    engine::Text* keyText = kit::Caption(k, kit::Words::Key(key), kit::Type::Small);
    keyText->alignment = engine::TextAnchor::MiddleLeft;
    engine::Object* v = kit::Sized(line->CreateChild("Value"), {INNER - KEY_WIDTH - 10, height});
    engine::Text* value = White(kit::Caption(v, kit::Words::None(), kit::Type::Body));
    value->alignment = engine::TextAnchor::MiddleLeft;
    value->fontSize = 34;
    return value;
}

engine::Text* RowLabel(engine::Object* row, const std::string& name, engine::Vec2 min, engine::Vec2 max,
                       float size, engine::TextAnchor align) {
    engine::Object* o = row->CreateChild(name);
    o->rect.SetAnchors(min, max, {20, 6}, {-20, -6});
    engine::Text* text = White(kit::Caption(o, kit::Words::None(), kit::Type::Small));
    text->fontSize = size;
    text->alignment = align;
    return text;
}

// Given to the detail controller as makeWordRow. The row is named after the number of children
// already in `parent`, so the first one in an empty container becomes "Word0".
engine::Button* WordRow(engine::Object* parent) {
    engine::Object* row = kit::Card(parent, "Word" + std::to_string(parent->ChildCount()), WORD_ROW,
                                    kit::Surface::Card, engine::Color{1, 1, 1, 0.06f});
    auto* button = row->AddComponent<engine::Button>();
    RowLabel(row, "Word", {0, 0.45f}, {0.55f, 1}, 44, engine::TextAnchor::MiddleLeft);
    RowLabel(row, "Reading", {0.5f, 0.45f}, {0.8f, 1}, 28, engine::TextAnchor::MiddleLeft)->color =
        ColorManager::Information;
    RowLabel(row, "Meaning", {0, 0}, {0.85f, 0.5f}, 28, engine::TextAnchor::MiddleLeft);
    RowLabel(row, "Learnt", {0.7f, 0.5f}, {0.9f, 1}, 26, engine::TextAnchor::MiddleRight);
    engine::Object* idiom = row->CreateChild("Idiom");
    idiom->rect.SetAnchors({0, 1}, {0, 1}, {4, -34}, {14, -4});
    idiom->AddComponent<engine::Image>()->color = ColorManager::Primary;
    // The bookmark is a square of 70, set 20 units in from the right edge and centred in height,
    // with a button of its own inside the row's button.
    engine::Object* mark = row->CreateChild("Bookmark");
    mark->rect.SetAnchors({1, 0.5f}, {1, 0.5f}, {-90, -35}, {-20, 35});
    mark->AddComponent<engine::Image>()->color = ColorManager::Information;
    mark->AddComponent<engine::Button>();
    RowLabel(mark, "Icon", {0, 0}, {1, 1}, 34, engine::TextAnchor::MiddleCenter)->text = "★";
    return button;
}

// The unlock and example panels must exist before this call, since the controller keeps pointers
// to them; the breakdown and learn popups are linked later by BuildKanjiPopups. The controller is
// added before the controls, because the handlers below capture it.
engine::Object* Detail(engine::Object* root, engine::Object* unlockPanel, engine::Object* examplePanel) {
    engine::Object* card = nullptr;
    engine::Object* panel = PopupCard(root, "PopupKanjiDetail", {CARD_WIDTH, 1460}, &card);
    auto* d = panel->AddComponent<PopupKanjiDetailController>();
    CloseButton(card, panel);
    d->kanjiMain = White(kit::Label(card, "TextKanji", kit::Words::None(), kit::Type::Title, 150));
    d->kanjiMain->fontSize = 130;
    d->pronounce = InfoLine(card, "LinePronounce", "kanjilist.detail.pronounce", 80);
    d->meaning = InfoLine(card, "LineMeaning", "kanjilist.detail.meaning", 80);
    d->radical = InfoLine(card, "LineRadical", "kanjilist.detail.radical");
    d->stroke = InfoLine(card, "LineStroke", "kanjilist.detail.stroke");
    d->grade = InfoLine(card, "LineGrade", "kanjilist.detail.grade");
    d->level = InfoLine(card, "LineLevel", "kanjilist.detail.level");
    d->panelLevelBar = kit::Row(kit::Sized(card->CreateChild("PanelLevelBar"), {INNER, SEGMENT.y}),
                                {.spacing = 6, .align = engine::TextAnchor::MiddleCenter});
    for (int i = 0; i < 10; ++i)
        kit::Sized(d->panelLevelBar->CreateChild("Segment" + std::to_string(i)), SEGMENT)
            ->AddComponent<engine::Image>()
            ->color = ColorManager::LevelBarNormal;
    d->similarList = InfoLine(card, "LineSimilar", "kanjilist.detail.similar", 70);
    engine::Object* similarLine = d->similarList->GetObject()->Parent();
    // InfoLine sized the value for the full line. Narrowing it to 900 - 250 - 120 = 530 leaves
    // room for the button: 250 + 530 + 90 and two gaps of 10 make 890 of 900.
    d->similarList->GetObject()->GetComponent<engine::LayoutElement>()->preferredWidth =
        INNER - KEY_WIDTH - 120;
    d->openSimilarListButton =
        kit::Button(similarLine, "ButtonOpenSimilar", kit::Words::Plain("≫"), kit::SECONDARY, {90, 70}, [d] {
            d->OpenSimilarList();
        })->GetObject();

    engine::Object* actions = kit::Row(kit::Sized(card->CreateChild("Actions"), {INNER, SMALL_BUTTON.y}),
                                       {.spacing = 18, .align = engine::TextAnchor::MiddleCenter});
    d->unlockButton =
        kit::Button(actions, "ButtonUnlock", kit::Words::Key("kanjilist.unlock.unlockthiskanji"),
                    kit::PRIMARY, SMALL_BUTTON, [d] { d->ShowUnlockPanel(); })
            ->GetObject();
    d->resetButton = kit::Button(actions, "ButtonReset", kit::Words::Key("kanjilist.unlock.resetthiskanji"),
                                 kit::DANGER, SMALL_BUTTON, [d] { d->ResetKanji(); })
                         ->GetObject();
    d->buttonHideLearnt =
        kit::Button(actions, "ButtonHideLearnt", kit::Words::Key("kanjilist.detail.hidelearnt"),
                    kit::SECONDARY, SMALL_BUTTON, [d] { d->HideLearnt(); })
            ->GetObject();
    d->buttonShowLearnt =
        kit::Button(actions, "ButtonShowLearnt", kit::Words::Key("kanjilist.detail.showlearnt"),
                    kit::SECONDARY, SMALL_BUTTON, [d] { d->ShowLearnt(); })
            ->GetObject();
    engine::Object* tools = kit::Row(kit::Sized(card->CreateChild("Tools"), {INNER, SMALL_BUTTON.y}),
                                     {.spacing = 18, .align = engine::TextAnchor::MiddleCenter});
    d->openKBDSButton =
        kit::Button(tools, "ButtonBreakDown", kit::Words::Key("kanjilist.detail.component"), kit::SECONDARY,
                    SMALL_BUTTON, [d] { d->NavigateToKanjiBreakDownScreen(); })
            ->GetObject();
    kit::Button(tools, "ButtonLearn", kit::Words::Key("share.learn"), kit::SECONDARY, SMALL_BUTTON,
                [d] { d->NavigateToKanjiLearnScreen(); });
    // Goes over the finished rows instead of the controller's fields, so that the Learn button,
    // which no field holds, is included. A child without a caption is skipped.
    for (engine::Object* row : {actions, tools})
        for (int i = 0; i < row->ChildCount(); ++i)
            if (engine::Object* text = OwnTranslation(row->GetChild(i))->Find("Text"))
                text->GetComponent<engine::Text>()->fontSize = 28;

    White(
        kit::Label(card, "TextPairList", kit::Words::Key("kanjilist.detail.pairlist"), kit::Type::Small, 44));
    d->pairListContainer = kit::ScrollView(card, "ScrollWords", {INNER, 400}, {.spacing = 10});
    d->makeWordRow = &WordRow;

    // The hint is a child of the panel, not of the card's column, and is created after the card so
    // that it is drawn over it. Pinned to the middle of the panel's lower edge, it sits 40 units
    // up.
    engine::Object* hint = kit::OutOfStack(kit::Card(panel, "PanelTutorialStep5", {CARD_WIDTH, 220},
                                                     kit::Surface::Card, ColorManager::DialogHint));
    hint->rect.anchorMin = hint->rect.anchorMax = {0.5f, 0};
    hint->rect.pivot = {0.5f, 0};
    hint->rect.anchoredPosition = {0, 40};
    engine::Object* hintText = hint->CreateChild("Text");
    hintText->rect.SetAnchors({0, 0}, {1, 1}, {40, 20}, {-40, -20});
    White(kit::Caption(hintText, kit::Words::Key("tutorial.step.5"), kit::Type::Intro));
    // The hint may cover controls of the card; as its image is no raycast target, the image does
    // not catch taps meant for them.
    hint->GetComponent<engine::Image>()->raycastTarget = false;
    hint->SetActive(false);
    d->panelTutorialStep5 = hint;

    d->popupUnlock = unlockPanel;
    d->popupExample = examplePanel;
    return panel;
}

engine::Text* Rich(engine::Object* card, const std::string& name, const kit::Words& words, float height = 0) {
    engine::Text* text = White(kit::Label(card, name, words, kit::Type::Small, height));
    text->alignment = engine::TextAnchor::UpperLeft;
    return text;
}

engine::Object* MassActions(engine::Object* root) {
    engine::Object* card = nullptr;
    engine::Object* panel = PopupCard(root, "PopupKanjiMassActions", {CARD_WIDTH, 1200}, &card);
    auto* m = panel->AddComponent<PopupKanjiMassActionsController>();
    CloseButton(card, panel);
    // The close button reaches 20 + 90 = 110 units below the card's upper edge. The column's
    // padding of 40 plus this 70 ends at the same height, so the text that follows starts beneath
    // the button.
    kit::Space(card, 70);
    m->text_UnlockAll = Rich(card, "TextUnlockAll", kit::Words::None(), 300);
    m->buttonUnlockAll = kit::Button(card, "ButtonUnlockAll", kit::Words::Key("share.unlock"), kit::PRIMARY,
                                     kit::BUTTON_SMALL, [m] { m->UnlockAllKanji(); })
                             ->GetObject();
    kit::Space(card, 30);
    m->text_ResetAll = Rich(card, "TextResetAll", kit::Words::None(), 300);
    m->buttonResetkAll = kit::Button(card, "ButtonResetAll", kit::Words::Key("share.reset"), kit::DANGER,
                                     kit::BUTTON_SMALL, [m] { m->ResetAllKanji(); })
                             ->GetObject();
    kit::Space(card, 40);
    // Gold for the kanji beyond the free slots: a watched video is credited to the user's record.
    engine::Object* ads = kit::Row(kit::Sized(card->CreateChild("PanelAds"), {INNER, 120}),
                                   {.spacing = 30, .align = engine::TextAnchor::MiddleCenter});
    CreateRewardAdsButton(ads, "ButtonRewardAds", AdButtonMode::Free);
    CreateRewardedVideoButton(ads, "ButtonRewardedVideo", AdButtonMode::Free);
    return panel;
}

// The highlight of a component: a box of four edges.
engine::Object* HighlightFrame(engine::Object* parent) {
    // The edges are anchored to the frame's sides, so they follow whatever size the frame is
    // given; no size or colour is set here. Under a layer scaled by 1.7, an edge of 2 shows as 3.4
    // canvas units.
    constexpr float EDGE = 2;
    engine::Object* frame = parent->CreateChild("FrameHighlight");
    struct Edge {
        const char* name;
        engine::Vec2 min, max, offMin, offMax;
    } edges[] = {{"Top", {0, 1}, {1, 1}, {0, -EDGE}, {0, 0}},
                 {"Bottom", {0, 0}, {1, 0}, {0, 0}, {0, EDGE}},
                 {"Left", {0, 0}, {0, 1}, {0, 0}, {EDGE, 0}},
                 {"Right", {1, 0}, {1, 1}, {-EDGE, 0}, {0, 0}}};
    for (const Edge& e : edges) {
        engine::Object* edge = frame->CreateChild(e.name);
        edge->rect.SetAnchors(e.min, e.max, e.offMin, e.offMax);
        // Not being raycast targets, the edges let taps through to what lies under them.
        edge->AddComponent<engine::Image>()->raycastTarget = false;
    }
    return frame;
}

engine::Button* FrameBackground(engine::Object* parent) {
    engine::Object* frame = parent->CreateChild("FrameBackground");
    frame->AddComponent<engine::Image>();
    return frame->AddComponent<engine::Button>();
}

// Seven buttons of 120 with six gaps of 10 take 840 + 60 = 900, the exact width of the row, so a
// wider button would make seven of them too wide for it.
engine::Button* ComponentButton(engine::Object* parent) {
    engine::Object* button = kit::Card(parent, "ButtonComponent" + std::to_string(parent->ChildCount()),
                                       {120, 110}, kit::Surface::Card, engine::Color{1, 1, 1, 0.04f});
    engine::Object* label = button->CreateChild("Text");
    label->rect.Stretch();
    engine::Text* text = kit::Caption(label, kit::Words::None(), kit::Type::Title);
    text->fontSize = 64;
    text->color = ColorManager::Information;
    return button->AddComponent<engine::Button>();
}

engine::Object* BreakDown(engine::Object* root) {
    // 400 × 1.7 gives a drawing of 680 canvas units on each side. The 400 is the table's 4000
    // times kanjioutline::SCALE, so a change of that scale has to be repeated here.
    constexpr float DRAWING = 400;         // outline units shown (the table's 0..4000)
    constexpr float DRAWING_SCALE = 1.7f;  // canvas units per outline unit
    engine::Object* card = nullptr;
    engine::Object* panel = PopupCard(root, "PopupKanjiBreakDown", {CARD_WIDTH, 1460}, &card);
    auto* b = panel->AddComponent<PopupKanjiBreakDownController>();
    CloseButton(card, panel);
    White(
        kit::Label(card, "TextTitle", kit::Words::Key("kanjilist.detail.component"), kit::Type::Heading, 70));
    engine::Object* drawing =
        kit::Sized(card->CreateChild("Drawing"), {DRAWING * DRAWING_SCALE, DRAWING * DRAWING_SCALE});
    drawing->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 0.03f};
    // Frames below the lines, both from the drawing's upper-left corner at one scale.
    for (const char* name : {"PanelFrames", "PanelPaths"}) {
        // The layer keeps outline units: its size is 400 and the enlarging is left to localScale,
        // so an outline coordinate can be used unchanged. A point 200 units from the left edge
        // appears at 340 in the drawing.
        engine::Object* layer = drawing->CreateChild(name);
        layer->rect.anchorMin = layer->rect.anchorMax = {0, 1};
        // Scaling works around the pivot; with the pivot at the upper-left corner, the layer grows
        // to the right and down while that corner stays where it is.
        layer->rect.pivot = {0, 1};
        layer->rect.anchoredPosition = {0, 0};
        layer->rect.sizeDelta = {DRAWING, DRAWING};
        layer->rect.localScale = {DRAWING_SCALE, DRAWING_SCALE, 1};
        (std::string(name) == "PanelFrames" ? b->panelFrameContainer : b->panelPathContainer) = layer;
    }
    b->lineWidth = 3;
    b->makeHighlightFrame = &HighlightFrame;
    b->makeFrameBackground = &FrameBackground;
    // Seven buttons fit the row (the table's kanji have two to six parts).
    b->panelComponentsContainer = kit::Row(kit::Sized(card->CreateChild("PanelComponents"), {INNER, 110}),
                                           {.spacing = 10, .align = engine::TextAnchor::MiddleCenter});
    b->makeComponentButton = &ComponentButton;

    // The explanation of the selected component, sliding in on each selection.
    engine::Object* holder = kit::Sized(card->CreateChild("PanelDetail"), {INNER, 420});
    // The holder takes the slot in the card's column and stays put, while the detail card moves
    // inside it. With the slide on a direct child of the column, the layout and the slide would
    // both set its position.
    engine::Object* detail =
        kit::Card(holder, "FrameDetail", {INNER, 420}, kit::Surface::Card, engine::Color{1, 1, 1, 0.06f});
    detail->rect.Stretch();
    auto* slide = detail->AddComponent<anim::SlideInObject>();
    slide->IsHandleManually = true;
    slide->Direction = "l2r";
    slide->Distance = 60;
    slide->Duration = 0.3f;
    b->frameDetail = detail;
    engine::Object* head = detail->CreateChild("Head");
    // The head is a strip of 90 units, from 20 to 110 below the card's upper edge. The swatch
    // fills a 90 by 90 square at its left, and the name starts at 110, 20 units to the right of
    // it.
    head->rect.SetAnchors({0, 1}, {1, 1}, {30, -110}, {-30, -20});
    engine::Object* swatch = head->CreateChild("ImageSelectedComponent");
    swatch->rect.SetAnchors({0, 0}, {0, 1}, {0, 0}, {90, 0});
    b->imageSelectedComponent = swatch->AddComponent<engine::Image>();
    engine::Object* name = head->CreateChild("TextSelectedComponent");
    name->rect.SetAnchors({0, 0}, {1, 1}, {110, 0}, {0, 0});
    b->textSelectedComponent = White(kit::Caption(name, kit::Words::None(), kit::Type::Title));
    b->textSelectedComponent->fontSize = 64;
    b->textSelectedComponent->alignment = engine::TextAnchor::MiddleLeft;
    engine::Object* text = detail->CreateChild("TextSelectedDetail");
    text->rect.SetAnchors({0, 0}, {1, 1}, {30, 20}, {-30, -120});
    b->textSelectedDetail = White(kit::Caption(text, kit::Words::None(), kit::Type::Small));
    b->textSelectedDetail->alignment = engine::TextAnchor::UpperLeft;

    engine::Object* targets = kit::Row(kit::Sized(card->CreateChild("PanelTargets"), {INNER, SMALL_BUTTON.y}),
                                       {.spacing = 18, .align = engine::TextAnchor::MiddleCenter});
    b->buttonOpenTargetRadical =
        kit::Button(targets, "ButtonOpenTargetRadical", kit::Words::Key("share.radical"), kit::PRIMARY,
                    SMALL_BUTTON, [b] { b->NavigateToRadical(); })
            ->GetObject();
    b->buttonOpenTargetKanji = kit::Button(targets, "ButtonOpenTargetKanji", kit::Words::Key("share.kanji"),
                                           kit::PRIMARY, SMALL_BUTTON, [b] { b->NavigateToKanji(); })
                                   ->GetObject();
    OwnTranslation(b->buttonOpenTargetRadical);
    OwnTranslation(b->buttonOpenTargetKanji);
    return panel;
}

// A step of a lesson: a column of its own inside the type's panel.
engine::Object* Step(engine::Object* panel, const std::string& name) {
    return kit::Column(kit::Sized(panel->CreateChild(name), {INNER, 900}), {.spacing = 18});
}

// The panel has no layout of its own, so its steps, each as large as the panel, share one place
// and would cover each other if several were visible. The panel itself starts hidden, while the
// steps in it are left active.
engine::Object* TypePanel(engine::Object* card, const std::string& name) {
    // Its steps translate themselves when they first show.
    engine::Object* panel = kit::Sized(card->CreateChild(name), {INNER, 900});
    panel->SetActive(false);
    return panel;
}

engine::Object* Wait(engine::Object* parent, const std::string& name) {
    engine::Text* text = kit::Label(parent, name, kit::Words::Key("share.notimplement"), kit::Type::Intro);
    text->color = ColorManager::Information;
    text->fontStyle = engine::FontStyle::Italic;
    // Shown later than the popup, maybe inside a step: it translates itself when it first shows.
    text->GetObject()->SetTag("");
    text->GetObject()->AddComponent<HiddenTranslator>();
    return text->GetObject();
}

// preserveAspect fits the picture into the box without stretching it: one twice as wide as high
// fills 360 × 180 of a 360 square. No picture is set here.
engine::Image* Picture(engine::Object* parent, const std::string& name, engine::Vec2 size) {
    engine::Image* image = kit::Sized(parent->CreateChild(name), size)->AddComponent<engine::Image>();
    image->preserveAspect = true;
    return image;
}

engine::Text* Big(engine::Object* parent, const std::string& name, float height = 120) {
    engine::Text* text = White(kit::Label(parent, name, kit::Words::None(), kit::Type::Title, height));
    text->fontSize = 80;
    return text;
}

engine::Text* Line(engine::Object* parent, const std::string& name,
                   const kit::Words& words = kit::Words::None()) {
    return White(kit::Label(parent, name, words, kit::Type::Small));
}

// A fixed text of a lesson step. Steps show one by one, after the popup's own first showing: each
// such label translates itself when it first shows, and only then.
void Fixed(engine::Object* step, const std::string& name, const char* key) {
    engine::Object* label = Line(step, name, kit::Words::Key(key))->GetObject();
    label->SetTag("");
    label->AddComponent<HiddenTranslator>();
}

// A pair of a large mark (a radical, a component) and its explanation beside it.
void Pair(engine::Object* step, const std::string& name, engine::Text** mark, engine::Text** text) {
    // Mark, gap and text take 260 + 24 + 610 = 894 of the row's 900. Both results go out through
    // pointers written without a check, so `mark` and `text` must be valid; Learn passes the
    // addresses of controller fields.
    engine::Object* row = kit::Row(kit::Sized(step->CreateChild(name), {INNER, 150}),
                                   {.spacing = 24, .align = engine::TextAnchor::MiddleLeft});
    engine::Object* m = kit::Sized(row->CreateChild("Mark"), {260, 150});
    *mark = White(kit::Caption(m, kit::Words::None(), kit::Type::Title));
    (*mark)->fontSize = 70;
    engine::Object* t = kit::Sized(row->CreateChild("Text"), {INNER - 290, 150});
    *text = White(kit::Caption(t, kit::Words::None(), kit::Type::Small));
    (*text)->alignment = engine::TextAnchor::MiddleLeft;
}

// Builds four type panels under one shared heading, with one wait text and one paging row. The
// card's column has 1500 - 80 = 1420 units of height and a type panel takes 900, so two of them do
// not fit together.
engine::Object* Learn(engine::Object* root) {
    engine::Object* card = nullptr;
    engine::Object* panel = PopupCard(root, "PopupKanjiLearn", {CARD_WIDTH, 1500}, &card);
    auto* l = panel->AddComponent<PopupKanjiLearnController>();
    CloseButton(card, panel);
    l->textKanji = Big(card, "TextKanji", 140);
    l->textKanji->fontSize = 110;
    // This wait text stands in the card, outside the type panels, so it can be shown while all of
    // them are hidden.
    l->textWait = Wait(card, "TextWait");
    l->textWait->SetActive(false);

    l->panelTuongHinh1 = TypePanel(card, "PanelTuongHinh1");
    engine::Object* th0 = Step(l->panelTuongHinh1, "Step0");
    Fixed(th0, "Text", "kanjilist.learn.tuonghinh1.1.1");
    engine::Object* th1 = Step(l->panelTuongHinh1, "Step1");
    l->imageTH1_Kanji = Picture(th1, "ImageKanji", {360, 360});
    l->textTH1_Wait = Wait(th1, "TextWait");
    l->textTH1_Kanji = Big(th1, "TextKanji");
    l->textTH1_Explain = Line(th1, "TextExplain");
    // The steps are listed in the order of their numbers. A new step has to be added to this list
    // as well as built, or the controller gets no pointer to it.
    l->panelTuongHinhSteps = {th0, th1};

    l->panelChiSu2 = TypePanel(card, "PanelChiSu2");
    engine::Object* cs0 = Step(l->panelChiSu2, "Step0");
    Fixed(cs0, "Text", "kanjilist.learn.chisu2.1.1");
    l->imageCS2_Kanji = Picture(cs0, "ImageKanji", {320, 320});
    l->textCS2_Explain = Line(cs0, "TextExplain");
    l->panelChiSuSteps = {cs0};

    l->panelHoiY3 = TypePanel(card, "PanelHoiY3");
    engine::Object* hy0 = Step(l->panelHoiY3, "Step0");
    Fixed(hy0, "Text", "kanjilist.learn.hoiy3.1.1");
    engine::Object* hy1 = Step(l->panelHoiY3, "Step1");
    l->panelImageHY3_Kanji = kit::Row(kit::Sized(hy1->CreateChild("PanelImages"), {INNER, 260}),
                                      {.spacing = 20, .align = engine::TextAnchor::MiddleCenter});
    // Two empty slots of 240 with a gap of 20 take 500 of the row's 900. They are reached through
    // their parent, the one object stored in the controller.
    for (int i = 0; i < 2; ++i)
        Picture(l->panelImageHY3_Kanji, "Slot" + std::to_string(i), {240, 240});
    l->textHY3_Wait = Wait(hy1, "TextWait");
    l->textHY3_Explain = Line(hy1, "TextExplain");
    l->panelHoiYSteps = {hy0, hy1};

    l->panelHinhThanh4 = TypePanel(card, "PanelHinhThanh4");
    engine::Object* ht0 = Step(l->panelHinhThanh4, "Step0");
    Fixed(ht0, "Text1", "kanjilist.learn.hinhthanh4.1.1");
    l->textHT4_Components = Big(ht0, "TextComponents");
    l->textHT4_Meaning = Line(ht0, "TextMeaning");
    l->textHT4_Meaning->alignment = engine::TextAnchor::UpperCenter;
    Fixed(ht0, "Text2", "kanjilist.learn.hinhthanh4.1.2");
    engine::Object* ht1 = Step(l->panelHinhThanh4, "Step1");
    Fixed(ht1, "Text1", "kanjilist.learn.hinhthanh4.2.1");
    Pair(ht1, "PanelRadical", &l->textHT4_Radical, &l->textHT4_RadicalMeaning);
    Fixed(ht1, "Text2", "kanjilist.learn.hinhthanh4.2.2");
    Pair(ht1, "PanelComponent", &l->textHT4_Component, &l->textHT4_ComponentPronounce);
    l->textHT4_Pronounce = Line(ht1, "TextPronounce");
    l->textHT4_Pronounce->color = ColorManager::Information;
    l->panelHinhThanhSteps = {ht0, ht1};

    // The flexible space takes up the height left over, which keeps the paging row and the play
    // button at the card's lower end whatever is shown above.
    kit::Space(card, 0, kit::Room::Flexible);
    engine::Object* paging = kit::Row(kit::Sized(card->CreateChild("Paging"), {INNER, SMALL_BUTTON.y}),
                                      {.spacing = 18, .align = engine::TextAnchor::MiddleCenter});
    l->buttonPrev =
        kit::Button(paging, "ButtonPrev", kit::Words::Key("share.back"), kit::SECONDARY, SMALL_BUTTON, [l] {
            l->PrevLearn();
        })->GetObject();
    l->buttonNext =
        kit::Button(paging, "ButtonNext", kit::Words::Key("share.next"), kit::PRIMARY, SMALL_BUTTON, [l] {
            l->NextLearn();
        })->GetObject();
    // This handler closes the popup through the panel and does not go through the learn
    // controller.
    l->buttonFinish =
        kit::Button(paging, "ButtonFinish", kit::Words::Key("share.finished"), kit::PRIMARY, SMALL_BUTTON,
                    [panel] { panel->GetComponent<PopupController>()->ClosePopup(); })
            ->GetObject();
    // These three buttons translate themselves; ButtonPlay below is left out, so its caption keeps
    // the tag it was built with.
    for (engine::Object* control : {l->buttonPrev, l->buttonNext, l->buttonFinish})
        OwnTranslation(control);
    kit::Button(card, "ButtonPlay", kit::Words::Key("game.kanjimatchinggame"), kit::SECONDARY,
                kit::BUTTON_SMALL, [l] { l->NavigateToQKMG(); });
    return panel;
}

// `confirm` hands the button to BuildKanjiPopups, because its handler needs the detail controller,
// which is built after this popup. The button is created with an empty handler and hidden.
engine::Object* Unlock(engine::Object* root, engine::Object** confirm) {
    engine::Object* card = nullptr;
    engine::Object* panel = PopupCard(root, "PopupKanjiUnlock", {CARD_WIDTH, 900}, &card);
    auto* u = panel->AddComponent<PopupKanjiUnlockController>();
    CloseButton(card, panel);
    kit::Space(card, 60);
    White(kit::Label(card, "TextIntroduce", kit::Words::Key("kanjilist.unlock.introduce"), kit::Type::Body));
    u->unlockingKanji = White(kit::Label(card, "TextKanji", kit::Words::None(), kit::Type::Title, 200));
    u->unlockingKanji->fontSize = 150;
    White(kit::Label(card, "TextQuestion", kit::Words::Key("kanjilist.unlock.question"), kit::Type::Body));
    u->textInputAnswer =
        kit::Field(card, "InputAnswer", kit::Hint::Key("kanjilist.unlock.placeholder"), kit::Secret::No, 8);
    // The answer is checked on each change of the field, so no separate submit is needed. The text
    // passed with the event is not used; the controller has the field itself.
    u->textInputAnswer->onValueChanged.Add([u](const std::string&) { u->CheckUnlockAnswer(); });
    kit::Space(card, 20);
    *confirm = kit::Button(card, "ButtonConfirmUnlock", kit::Words::Key("kanjilist.unlock.unlockthiskanji"),
                           kit::PRIMARY, kit::BUTTON_SMALL, {})
                   ->GetObject();
    (*confirm)->SetActive(false);
    u->buttonConfirmUnlock = *confirm;
    return panel;
}

engine::Object* Example(engine::Object* root) {
    engine::Object* card = nullptr;
    engine::Object* panel = PopupCard(root, "PopupExample", {CARD_WIDTH, 700}, &card);
    auto* e = panel->AddComponent<PopupExampleController>();
    CloseButton(card, panel);
    kit::Space(card, 60);
    e->exampleWord = White(kit::Label(card, "TextWord", kit::Words::None(), kit::Type::Title, 130));
    e->exampleWord->fontSize = 90;
    e->exampleMeaning = White(kit::Label(card, "TextMeaning", kit::Words::None(), kit::Type::Body));
    // The word records carry no example sentence: the area stays, empty.
    e->textExample = kit::Sized(card->CreateChild("TextExample"), {INNER, 200});
    // The caption sits on the area's own object, not on a child, and starts without words.
    kit::Caption(e->textExample, kit::Words::None(), kit::Type::Intro);
    return panel;
}

}  // namespace

KanjiPopups BuildKanjiPopups(engine::Object* root) {
    engine::Object* confirm = nullptr;
    // Unlock and Example come first because Detail takes their panels, and Unlock also fills
    // `confirm`, which must be set before its handler is attached below.
    engine::Object* unlock = Unlock(root, &confirm);
    engine::Object* example = Example(root);
    engine::Object* detail = Detail(root, unlock, example);
    engine::Object* breakDown = BreakDown(root);
    engine::Object* learn = Learn(root);
    // Later siblings are drawn on top. Unlock and example, created before the detail popup, would
    // lie beneath it; the loop below changes the order to detail, mass actions, unlock, example,
    // breakdown, learn.
    engine::Object* massActions = MassActions(root);
    // Drawn above the detail popup, which opens them.
    for (engine::Object* popup : {unlock, example, breakDown, learn})
        popup->SetAsLastSibling();
    auto* d = detail->GetComponent<PopupKanjiDetailController>();
    d->popupBreakDown = breakDown;
    d->popupLearn = learn;
    // The right answer goes on to the unlock road of the kanji the detail popup showed.
    confirm->GetComponent<engine::Button>()->onClick.Add([d, unlock] {
        // The unlock popup closes before the unlock runs. The kanji comes from the detail
        // controller, not from the unlock popup, so the detail popup's selection must still be the
        // kanji the question was about.
        unlock->GetComponent<PopupController>()->ClosePopup();
        d->UnlockSelectedKanji();
    });
    // The values match the members of KanjiPopups by position, and all three have the same type,
    // so a swap would still compile. The other popups are reached through the detail controller.
    return {detail, massActions, breakDown};
}
