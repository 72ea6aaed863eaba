/*
 * Builds the kanji list screen as one tree under a root that carries the KanjiListController, and
 * fills the controller's layout fields as it goes. The rows for filter, group caption, search and
 * info and the two grids sit in one page column, while the tutorial hints, the cover and the
 * popups hang on the root outside it. The grids start without cells: the controller gets button
 * makers for them and for the filter row. Taps reach the controller through lambdas that hold its
 * raw pointer, so it has to exist before the first button is made. The screen starts in its
 * overview state, with the parts for other states inactive.
 */
#include "screens/kanjilist/KanjiListScenes.h"

#include <string>

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "localization/LanguageTranslator.h"
#include "screens/kanjilist/KanjiListController.h"
#include "screens/kanjilist/KanjiListRules.h"
#include "screens/kanjilist/KanjiPopupScenes.h"
#include "shell/kit/Kit.h"
#include "shell/kit/PagedList.h"

namespace {

// Cells are placed by index, not wrapped by width, so a row has to fit in here: five kanji cells
// with four gaps take 5 * 178 + 4 * 12 = 938, three group cells with two gaps 3 * 304 + 2 * 12 =
// 936. Check these sums when a size, a column count or the gap changes.
constexpr float CONTENT_WIDTH = 1080 - 2 * kit::SCREEN_MARGIN;
constexpr int KANJI_COLUMNS = 5;
constexpr engine::Vec2 KANJI_BUTTON{178, 200};
constexpr int GROUP_COLUMNS = 3;
constexpr engine::Vec2 GROUP_BUTTON{304, 250};
constexpr engine::Vec2 FILTER_BUTTON{224, 96};
constexpr float LIST_HEIGHT = 1110;
constexpr float CELL_GAP = 12;

// Adds a text child that fills the given part of the parent, inset by 12 at the sides and 6 above
// and below. Size, colour and alignment are set after kit::Caption so that they replace the
// style's own; a caller can still recolour the returned text.
engine::Text* Mark(engine::Object* parent, const std::string& name, engine::Vec2 anchorMin,
                   engine::Vec2 anchorMax, float size, engine::TextAnchor align) {
    engine::Object* o = parent->CreateChild(name);
    o->rect.SetAnchors(anchorMin, anchorMax, {12, 6}, {-12, -6});
    engine::Text* text = kit::Caption(o, kit::Words::None(), kit::Type::Small);
    text->fontSize = size;
    text->color = ColorManager::White;
    text->alignment = align;
    return text;
}

// A cell of a grid: a tinted card that is a button; every `columns`-th starts a new line.
engine::Button* Cell(engine::Object* parent, const std::string& name, engine::Vec2 size, int index,
                     int columns) {
    engine::Object* cell = kit::Card(parent, name, size, kit::Surface::Card, ColorManager::CellButtonNormal);
    if (index % columns != 0)
        kit::SameLine(cell);
    return cell->AddComponent<engine::Button>();
}

// Makes a blank cell; the text is put in later, through the child names "Kanji", "Grade" and
// "Level", so those names are part of the contract with the controller. The big character's area
// overlaps the strips of the two small labels, whose corner and edge alignment keeps them at the
// rim.
engine::Button* KanjiButton(engine::Object* parent, int index) {
    engine::Button* button =
        Cell(parent, "ButtonKanji" + std::to_string(index), KANJI_BUTTON, index, KANJI_COLUMNS);
    engine::Object* o = button->GetObject();
    Mark(o, "Kanji", {0, 0.18f}, {1, 1}, 84, engine::TextAnchor::MiddleCenter);
    Mark(o, "Grade", {0, 0.78f}, {1, 1}, 24, engine::TextAnchor::UpperLeft)->color =
        ColorManager::Information;
    Mark(o, "Level", {0, 0}, {1, 0.25f}, 24, engine::TextAnchor::LowerCenter)->color =
        ColorManager::Information;
    return button;
}

// "Key" and "Count" share the upper 55 percent and "Members" gets the full width below, since its
// line can hold up to ten kanji. The two upper areas overlap between 0.55 and 0.6 of the width,
// but their texts are aligned to opposite sides.
engine::Button* GroupButton(engine::Object* parent, int index) {
    engine::Button* button =
        Cell(parent, "ButtonGroup" + std::to_string(index), GROUP_BUTTON, index, GROUP_COLUMNS);
    engine::Object* o = button->GetObject();
    Mark(o, "Key", {0, 0.45f}, {0.6f, 1}, 64, engine::TextAnchor::MiddleLeft);
    Mark(o, "Count", {0.55f, 0.45f}, {1, 1}, 30, engine::TextAnchor::MiddleRight);
    Mark(o, "Members", {0, 0}, {1, 0.45f}, 30, engine::TextAnchor::MiddleCenter);
    return button;
}

engine::Button* FilterButton(engine::Object* parent) {
    engine::Button* button =
        kit::Button(parent, "ButtonFilter", kit::Words::None(), kit::SECONDARY, FILTER_BUTTON, {});
    if (engine::Object* text = button->GetObject()->Find("Text"))
        text->GetComponent<engine::Text>()->fontSize = 34;
    return button;
}

// A grid in a scroll view, filled a page at a time.
engine::Object* Grid(engine::Object* page, const std::string& name, int pageSize, int firstPage,
                     int restJoins) {
    engine::Object* content = kit::ScrollView(
        page, name, {CONTENT_WIDTH, LIST_HEIGHT},
        {.spacing = CELL_GAP, .padding = {0, 0, 6, 30}, .align = engine::TextAnchor::UpperLeft});
    // The paging is set here once; what a list contains is the controller's business. With pooled
    // buttons a cell outlives the list it was made for, so whoever fills it has to set every label
    // again, or the previous kanji's text stays.
    auto* list = kit::PagedList::On(content);
    list->pageSize = pageSize;
    list->firstPageSize = firstPage;
    list->restJoins = restJoins;
    list->rowsPerFrame = 0;
    // Buttons are kept by position and refilled for each new list.
    list->reuse = kit::PagedList::Reuse::Pooled;
    // This is the scroll content, not the scroll view around it; showing or hiding a whole grid
    // goes through Parent().
    return content;
}

// A hint of the tutorial, a card near the top of the list.
engine::Object* Hint(engine::Object* root, const std::string& name, const char* key) {
    engine::Object* hint = kit::OutOfStack(
        kit::Card(root, name, {CONTENT_WIDTH, 230}, kit::Surface::Card, ColorManager::DialogHint));
    // Anchor and pivot share the same point, so the card keeps its distance of BARS_HEIGHT + 20
    // from that edge of the root, clear of the bar, whatever the screen height.
    hint->rect.anchorMin = hint->rect.anchorMax = {0.5f, 0};
    hint->rect.pivot = {0.5f, 0};
    hint->rect.anchoredPosition = {0, kit::BARS_HEIGHT + 20};
    hint->AddComponent<HiddenTranslator>();
    engine::Object* label = hint->CreateChild("Text");
    label->rect.SetAnchors({0, 0}, {1, 1}, {40, 20}, {-40, -20});
    kit::Caption(label, kit::Words::Key(key), kit::Type::Intro)->color = ColorManager::White;
    // A hint shows the way; taps go through to the list.
    hint->GetComponent<engine::Image>()->raycastTarget = false;
    hint->SetActive(false);
    return hint;
}

}  // namespace

void BuildKanjiListScene(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    auto* c = root->AddComponent<KanjiListController>();
    // The rows below appear in the order they are created here. The padding of BARS_HEIGHT at both
    // ends keeps them out from under the bars.
    engine::Object* page = kit::Column(
        root->CreateChild("Page"),
        {.spacing = 18,
         .padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, kit::BARS_HEIGHT, kit::BARS_HEIGHT}});
    page->rect.Stretch();

    c->panelFilter = kit::Row(kit::Sized(page->CreateChild("PanelFilter"), {CONTENT_WIDTH, FILTER_BUTTON.y}),
                              {.spacing = 18, .align = engine::TextAnchor::MiddleCenter});
    c->makeFilterButton = &FilterButton;

    engine::Object* caption = kit::Row(kit::Sized(page->CreateChild("PanelFilterChild"), {CONTENT_WIDTH, 90}),
                                       {.spacing = 20, .align = engine::TextAnchor::MiddleLeft});
    // The 120 held back make room for the close button: 90 for its width and 20 for the gap, with
    // 10 to spare.
    engine::Object* captionText = kit::Sized(caption->CreateChild("Text"), {CONTENT_WIDTH - 120, 90});
    c->textFilterChild = kit::Caption(captionText, kit::Words::None(), kit::Type::Heading);
    c->textFilterChild->alignment = engine::TextAnchor::MiddleLeft;
    kit::Button(caption, "ButtonClose", kit::Words::Plain("✕"), kit::SECONDARY, {90, 90},
                [c] { c->CloseFilterChildPanel(); });
    caption->SetActive(false);
    c->panelFilterChild = caption;

    // The search: the group's tag (a tap removes it), the reading typed, the search and the close.
    engine::Object* search = kit::Row(kit::Sized(page->CreateChild("PanelSearchInput"), {CONTENT_WIDTH, 90}),
                                      {.spacing = 14, .align = engine::TextAnchor::MiddleLeft});
    c->buttonSearchTag =
        kit::Button(search, "ButtonSearchTag", kit::Words::None(), kit::SECONDARY, {230, 90}, [c] {
            c->RemoveSearchTag();
        })->GetObject();
    if (engine::Object* text = c->buttonSearchTag->Find("Text"))
        text->GetComponent<engine::Text>()->fontSize = 26;
    c->buttonSearchTag->SetActive(false);
    c->inputFieldSearch =
        kit::Field(search, "InputSearch", kit::Hint::Key("share.placeholder.text"), kit::Secret::No, 40);
    // The input takes up the slack. With the tag shown the row needs 230 + 410 + 170 + 90 and
    // three gaps of 14, 942 in all; with the tag inactive the field can widen into its place.
    kit::Grow(kit::Sized(c->inputFieldSearch->GetObject(), {410, 90}));
    // Submitting in the field and tapping the search button take the same path; the submitted text
    // is dropped here because SearchKanji has no parameter.
    c->inputFieldSearch->onSubmit.Add([c](const std::string&) { c->SearchKanji(); });
    engine::Button* go = kit::Button(search, "ButtonSearch", kit::Words::Key("dictionary.navigate.search"),
                                     kit::PRIMARY, {170, 90}, [c] { c->SearchKanji(); });
    go->GetObject()->Find("Text")->GetComponent<engine::Text>()->fontSize = 28;
    kit::Button(search, "ButtonClose", kit::Words::Plain("✕"), kit::SECONDARY, {90, 90},
                [c] { c->HideSearchPanel(); });
    search->AddComponent<HiddenTranslator>();
    search->SetActive(false);
    c->panelSearchInput = search;

    engine::Object* info = kit::Row(kit::Sized(page->CreateChild("PanelInfo"), {CONTENT_WIDTH, 90}),
                                    {.spacing = 16, .align = engine::TextAnchor::MiddleLeft});
    // The progress text grows over whatever the inactive neighbours leave free. With all five
    // parts shown the row needs 870 and four gaps of 16, 934 in all.
    engine::Object* progress = kit::Grow(kit::Sized(info->CreateChild("TextCurProgress"), {330, 90}));
    c->textCurProgress = kit::Caption(progress, kit::Words::None(), kit::Type::Muted);
    c->textCurProgress->alignment = engine::TextAnchor::MiddleLeft;
    engine::Object* count = kit::Sized(info->CreateChild("TextCurLoadedKanji"), {110, 90});
    c->textCurLoadedKanji = kit::Caption(count, kit::Words::None(), kit::Type::Muted);
    count->SetActive(false);
    c->buttonMassActions =
        kit::Button(info, "ButtonMassActions", kit::Words::Plain("≡"), kit::SECONDARY, {90, 90}, [c] {
            c->ShowMassActions();
        })->GetObject();
    c->buttonMassActions->SetActive(false);
    c->buttonSearchKanji =
        kit::Button(info, "ButtonSearchKanji", kit::Words::Key("dictionary.navigate.search"), kit::SECONDARY,
                    {190, 90}, [c] { c->ShowSearchPanel(); })
            ->GetObject();
    c->buttonQKMG = kit::Button(info, "ButtonQKMG", kit::Words::Plain("▶ 5"), kit::PRIMARY, {150, 90}, [c] {
                        c->NavigateToQKMG();
                    })->GetObject();
    c->buttonQKMG->SetActive(false);

    // The page size of 100000 is far above any likely number of groups, so the overview is in
    // practice one page.
    c->scrollViewContentGrand = Grid(page, "ScrollGrand", 100000, 0, 0);
    c->makeGrandButton = &GroupButton;
    // These are the constants PageEnd works with, so the grid and that rule keep describing the
    // same pages.
    c->scrollViewContentKanji = Grid(page, "ScrollKanji", kanjilist::PAGE_BUTTONS,
                                     kanjilist::MAX_INIT_BUTTONS, kanjilist::REST_JOINS);
    c->makeKanjiButton = &KanjiButton;
    // Matches isOnOverview, which starts as true. Both grids have LIST_HEIGHT in the same column,
    // so just one should be active at a time.
    c->scrollViewContentKanji->Parent()->SetActive(false);

    c->panelTutorialStep3 = Hint(root, "PanelTutorialStep3", "tutorial.step.3");
    c->panelTutorialStep4 = Hint(root, "PanelTutorialStep4", "tutorial.step.4");
    // After the price dialog's hint: a cover that keeps the list from taps until the tutorial
    // moves on.
    engine::Object* cover = kit::Panel(root, "PanelTutorialCover", kit::Shown::No);
    // The Image gives the panel a surface that catches taps; alpha 0.01 keeps it practically
    // invisible. Unlike in Hint, raycastTarget is left on.
    cover->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.01f};
    c->panelTutorialCover = cover;

    // The popups are built on the root rather than the page, so they take no room in the column;
    // the controller only receives the objects to open.
    const KanjiPopups popups = BuildKanjiPopups(root);
    c->popupDetail = popups.detail;
    c->popupMassActions = popups.massActions;
    c->popupKanjiBreakDown = popups.breakDown;
}
