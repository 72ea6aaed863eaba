/*
 * Builds the dictionary screen as a tree of objects and hands the parts the controller works with
 * to its public fields. A column holds the tab row, the tool row and the scroll view; the
 * navigator hangs beside that column under the root. The controls call the controller through
 * lambdas that hold its raw pointer, which relies on it sitting on the root above them. The names
 * of a row's children are a contract: the controller finds them by path, so a renamed label is
 * silently left unfilled.
 */
#include "screens/dictionary/DictionaryScenes.h"

#include <string>

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "localization/LanguageTranslator.h"
#include "screens/dictionary/VocabularyController.h"
#include "shell/kit/Kit.h"

namespace {

using C = VocabularyController;
using kit::Type;
using kit::Words;

constexpr float WIDTH = 1080 - 2 * kit::SCREEN_MARGIN;
constexpr float TAB_HEIGHT = 110;
constexpr float TOOL_HEIGHT = 100;
constexpr engine::Vec2 ROW{WIDTH, 170};
constexpr engine::Vec2 ICON{96, 96};
// The height the fixed parts leave of 1920: the two rows, the gaps and the reserve take 110 + 100
// + 54 + 20 = 284, so the list gets 1636 less both bars. The 18 repeats the spacing of the page
// column; change the two together.
constexpr float LIST_HEIGHT = 1920 - 2 * kit::BARS_HEIGHT - TAB_HEIGHT - TOOL_HEIGHT - 3 * 18 - 20;

engine::Object* Line(engine::Object* page, const std::string& name, float height) {
    return kit::Row(kit::Sized(page->CreateChild(name), {WIDTH, height}),
                    {.spacing = 20, .align = engine::TextAnchor::MiddleCenter});
}

enum class Clip { No, Yes };

// A label of a row; a clipped one ("<name>/Text") cuts a long text at its box.
engine::Text* Mark(engine::Object* row, const std::string& name, engine::Vec2 min, engine::Vec2 max,
                   engine::Vec2 offsetMin, engine::Vec2 offsetMax, Type type, float size,
                   engine::TextAnchor align, Clip clip = Clip::No) {
    engine::Object* o = row->CreateChild(name);
    o->rect.SetAnchors(min, max, offsetMin, offsetMax);
    // The mask cuts what lies below it, so the text goes into a child that fills the box. This
    // also changes the path of the label: switching Clip for a row label means changing the
    // controller's lookup too.
    if (clip == Clip::Yes) {
        o->AddComponent<engine::RectMask>();
        o = o->CreateChild("Text");
        o->rect.Stretch();
    }
    engine::Text* text = kit::Caption(o, Words::None(), type);
    text->fontSize = size;
    text->alignment = align;
    text->wrap = false;
    return text;
}

engine::Button* Icon(engine::Object* row, const std::string& name, const std::string& glyph, float right,
                     engine::Color colour) {
    // No click handler is given, since the button belongs to the template; the controller adds one
    // to each clone. The offset counts from the row's right edge, hence the negative values, and
    // the pivot set below makes it the place of the button's own right edge.
    engine::Button* button = kit::Button(row, name, Words::None(), kit::SECONDARY, ICON, nullptr);
    engine::Object* o = button->GetObject();
    o->rect.Place({1, 0.5f}, {right, 0}, ICON);
    o->rect.pivot = {1, 0.5f};
    engine::Object* icon = o->CreateChild("Icon");
    icon->rect.Stretch();
    engine::Text* text = kit::Caption(icon, Words::Plain(glyph), Type::Title);
    text->fontSize = 52;
    text->color = colour;
    return button;
}

// The row template: hidden, cloned into the list by position.
engine::Object* WordRow(engine::Object* parent) {
    engine::Object* row = kit::Card(parent, "WordRow", ROW, kit::Surface::Card, ColorManager::Secondary);
    // Width kept free for the two buttons: 2 * 96 + 60 = 252. The details button covers 20 to 116
    // from the right edge and the bookmark 136 to 232, which leaves 20 before the labels.
    const float controls = 2 * ICON.x + 60;
    Mark(row, "TextWord", {0, 0.45f}, {1, 1}, {30, 0}, {-controls - 140, -8}, Type::Lead, 44,
         engine::TextAnchor::MiddleLeft, Clip::Yes)
        ->color = ColorManager::White;
    Mark(row, "TextMeaning", {0, 0}, {1, 0.45f}, {30, 12}, {-controls, 0}, Type::Body, 30,
         engine::TextAnchor::MiddleLeft, Clip::Yes)
        ->color = ColorManager::Text;
    Mark(row, "TextKanji", {1, 0.45f}, {1, 1}, {-controls - 140, 0}, {-controls, -8}, Type::Muted, 30,
         engine::TextAnchor::MiddleRight)
        ->color = ColorManager::Information;
    // More than a caption: the controller reads the ID back from this label to learn which word a
    // row stands for, so it must hold the bare ID.
    Mark(row, "TextID", {1, 1}, {1, 1}, {-controls - 140, -40}, {-controls + 40, -4}, Type::Small, 22,
         engine::TextAnchor::UpperRight)
        ->color = ColorManager::Information;
    engine::Text* idiom = Mark(row, "MarkIdiom", {1, 0}, {1, 0}, {-controls - 100, 6}, {-controls + 40, 40},
                               Type::Small, 24, engine::TextAnchor::LowerRight);
    // The text is the same for each row; the controller only shows or hides the marker.
    idiom->text = "四字";
    idiom->color = ColorManager::Primary;
    Icon(row, "ButtonBookmark", "★", -ICON.x - 40, ColorManager::Information);
    Icon(row, "ButtonDetails", "漢", -20, ColorManager::White);
    row->SetActive(false);
    return row;
}

void BuildNavigator(engine::Object* root, C* c) {
    engine::Object* panel = kit::Panel(root, "PanelNavigator", kit::Shown::No);
    panel->AddComponent<engine::Image>()->color = ColorManager::Dim;
    engine::Object* card =
        kit::Column(kit::Card(panel, "Card", {940, 1300}, kit::Surface::Dialog, ColorManager::DialogCard),
                    {.padding = {50, 50, 50, 50}});
    engine::Text* help = kit::Label(card, "TextHelp", Words::Key("dictionary.info.help"), Type::Dialog);
    help->fontSize = 38;
    kit::Grow(help->GetObject());
    // Kept as an object, not a button, because the controller only switches it on and off together
    // with the panel.
    c->closeNavigatorButton = kit::Button(card, "ButtonClose", Words::Key("share.close"), kit::DIALOG_PRIMARY,
                                          kit::BUTTON_DIALOG, [c] { c->CloseNavigator(); })
                                  ->GetObject();
    c->panelNavigator = panel;
}

}  // namespace

void BuildDictionaryScene(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    // Added before the controls because their lambdas capture the pointer. Start uses the fields
    // filled below, so they have to be set before it runs.
    auto* c = root->AddComponent<C>();
    engine::Object* page = kit::Column(
        root->CreateChild("Page"),
        {.spacing = 18,
         .padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, kit::BARS_HEIGHT + 10, kit::BARS_HEIGHT}});
    page->rect.Stretch();

    engine::Object* tabs = Line(page, "PanelNavButton", TAB_HEIGHT);
    // The index is the one SetTabColours compares with: 0 for this tab, 1 for the next.
    c->panelNavButton[0] = kit::Button(tabs, "ButtonMyWords", Words::Key("share.mywords"), kit::SECONDARY,
                                       {330, TAB_HEIGHT}, [c] { c->SwitchMyWordsPanel(); });
    c->panelNavButton[1] = kit::Button(tabs, "ButtonAllWords", Words::Key("share.dictionary"), kit::SECONDARY,
                                       {330, TAB_HEIGHT}, [c] { c->SwitchDictionaryPanel(); });
    engine::Object* count = kit::Sized(tabs->CreateChild("TextCurLoadedWord"), {130, TAB_HEIGHT});
    c->textCurLoadedWord = kit::Caption(count, Words::None(), Type::Muted);
    c->textCurLoadedWord->alignment = engine::TextAnchor::MiddleRight;
    kit::Button(tabs, "ButtonNavigator", Words::Plain("?"), kit::SECONDARY, {90, 90},
                [c] { c->ShowNavigator(); });

    engine::Object* tools = Line(page, "PanelTools", TOOL_HEIGHT);
    // No caption yet: the controller writes it, as it depends on which list is shown.
    c->buttonHideLearnt = kit::Button(tools, "ButtonHideLearnt", Words::None(), kit::SECONDARY,
                                      {440, TOOL_HEIGHT}, [c] { c->SwitchLearnt(); });
    c->buttonSearchWord = kit::Button(tools, "ButtonSearchWord", Words::Key("dictionary.navigate.search"),
                                      kit::PRIMARY, {440, TOOL_HEIGHT}, [c] { c->ShowSearchPanel(); })
                              ->GetObject();
    // Nothing on this screen shows the tag; it is kept hidden for the search's calls.
    c->buttonSearchTag = kit::OutOfStack(
        kit::Button(tools, "ButtonSearchTag", Words::None(), kit::SECONDARY, {200, TOOL_HEIGHT}, [c] {
            c->RemoveSearchTag();
        })->GetObject());
    c->buttonSearchTag->SetActive(false);
    // The search covers the tool row while it is open.
    engine::Object* search = kit::OutOfStack(tools->CreateChild("PanelSearchInput"));
    search->rect.Stretch();
    kit::Backdrop(search);
    kit::Row(search, {.spacing = 20, .align = engine::TextAnchor::MiddleCenter});
    auto* field =
        kit::Field(search, "InputFieldSearch", kit::Hint::Key("share.placeholder.text"), kit::Secret::No);
    // The 140 left beside the field hold the spacing of 20 and the close button of 100, with 20 to
    // spare.
    kit::Sized(field->GetObject(), {WIDTH - 140, TOOL_HEIGHT});
    kit::Button(search, "ButtonClose", Words::Plain("✕"), kit::SECONDARY, {TOOL_HEIGHT, TOOL_HEIGHT},
                [c] { c->HideSearchPanel(); });
    search->SetActive(false);
    c->panelSearchInput = search;
    c->inputFieldSearch = field;

    c->scrollViewContent =
        kit::ScrollView(page, "ScrollWords", {WIDTH, LIST_HEIGHT}, {.spacing = 14, .padding = {0, 0, 4, 30}});
    // The handler is set by the controller whenever a page leaves more rows to load.
    c->buttonLoadMore = kit::Button(c->scrollViewContent, "ButtonLoadMore", Words::Plain("+"), kit::PRIMARY,
                                    {WIDTH, 110}, nullptr);
    // Rows are found by child index, so the content has to start without the load-more control: as
    // child 0 it would be taken for the first row. The holder is inactive, which keeps the control
    // and the row template parked in it off the screen.
    c->loadMoreHolder = root->CreateChild("Holder");
    c->loadMoreHolder->SetActive(false);
    c->buttonLoadMore->GetObject()->SetParent(c->loadMoreHolder);
    c->wordRowTemplate = WordRow(c->loadMoreHolder);

    BuildNavigator(root, c);
}
