/*
 * Builds the widget tree of the offline games hub and connects its buttons to the
 * GameNavOfflineController on the root object. BuildGameNavOffline first creates the controller
 * and an inactive holder with two templates, then a page of three cards, then three overlay
 * panels. The builders hand over what they make by storing pointers in the controller's fields.
 * Click handlers call back through a raw controller pointer, which holds because the buttons sit
 * in the tree below the object that owns it. The holder must exist before BuildSummaryDetail runs,
 * as that builder parks a button in it.
 */
#include <string>

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "localization/LanguageTranslator.h"
#include "screens/games/GameNavOfflineController.h"
#include "screens/games/GamesScenes.h"
#include "shell/kit/Kit.h"

namespace {

using C = GameNavOfflineController;
using kit::Type;
using kit::Words;

// What is left of the 1080 units after a margin on both sides. Header and list widths further down
// are subtracted from it, so a change here carries through to them.
constexpr float WIDTH = 1080 - 2 * kit::SCREEN_MARGIN;
// The room inside a card: a row placed in a Section has to use this and not WIDTH, because the
// card's own padding comes off both sides.
constexpr float INNER = WIDTH - 2 * kit::CARD_PADDING;
constexpr float GAP = 14;
constexpr float HEADER = 110;
constexpr engine::Vec2 CARD{176, 200};
constexpr engine::Vec2 SLOT{150, 150};
constexpr engine::Vec2 LEVEL{120, 100};
constexpr engine::Vec2 LEVEL_ALL{180, 100};
constexpr engine::Vec2 WORD_ROW{WIDTH, 150};
constexpr engine::Vec2 ICON{96, 96};
// The height between the bars, under the page's top gap.
constexpr float ROOM = 1920 - 2 * kit::BARS_HEIGHT - 10;

// A fixed-size row with GAP between its children. Nothing here measures the children, so the
// caller has to see that they and their gaps add up to the given width.
engine::Object* Line(engine::Object* parent, const std::string& name, engine::Vec2 size,
                     engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    return kit::Row(kit::Sized(parent->CreateChild(name), size), {.spacing = GAP, .align = align});
}

engine::Text* Cell(engine::Object* parent, const std::string& name, engine::Vec2 size, Type type,
                   const Words& words = Words::None()) {
    engine::Text* text = kit::Caption(kit::Sized(parent->CreateChild(name), size), words, type);
    // Left alignment is forced after the caption is made, so a caller that wants another one sets
    // it on the returned text, as the summary count does.
    text->alignment = engine::TextAnchor::MiddleLeft;
    return text;
}

// Text pinned to a fraction of its parent: min and max are anchors from 0 to 1, inset by 10
// sideways and 6 up and down. In a card 200 high, anchors 0.78 to 1 give a band of 44, or 32 after
// the insets.
engine::Text* Mark(engine::Object* parent, const std::string& name, engine::Vec2 min, engine::Vec2 max,
                   float size, engine::TextAnchor align, engine::Color colour) {
    engine::Object* o = parent->CreateChild(name);
    o->rect.SetAnchors(min, max, {10, 6}, {-10, -6});
    engine::Text* text = kit::Caption(o, Words::None(), Type::Small);
    text->fontSize = size;
    text->color = colour;
    text->alignment = align;
    // Unwrapped text runs on past its box in one line, which is why the long texts of a word row
    // go through Clipped.
    text->wrap = false;
    return text;
}

// The height has to cover the whole content: 60 for the title, 20 of padding above and below, and
// one GAP before each further child. The flash card section comes to 60 + 100 + 14 + 40 = 214.
engine::Object* Section(engine::Object* page, const std::string& name, float height, const char* title) {
    engine::Object* card = kit::Card(page, name, {WIDTH, height});
    kit::Column(card, {.spacing = GAP, .padding = {kit::CARD_PADDING, kit::CARD_PADDING, 20, 20}});
    kit::Label(card, "Title", Words::Key(title), Type::Heading, 60)->alignment =
        engine::TextAnchor::MiddleLeft;
    return card;
}

// A full-screen panel over the hub between the bars: a backdrop and a column.
engine::Object* Overlay(engine::Object* root, const std::string& name) {
    engine::Object* panel = kit::Panel(root, name, kit::Shown::No);
    kit::Backdrop(panel);
    // The extra 10 at the top is the same 10 that ROOM subtracts. The two must change together, or
    // lists sized from ROOM no longer fit the panel.
    kit::Column(panel, {.spacing = GAP,
                        .padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, kit::BARS_HEIGHT + 10,
                                    kit::BARS_HEIGHT}});
    return panel;
}

engine::Button* Close(engine::Object* line, const std::string& name, std::function<void()> onClick) {
    return kit::Button(line, name, Words::Plain("✕"), kit::SECONDARY, {96, 96}, std::move(onClick));
}

// Template for a kanji button. It is inactive, its marks are empty and its Button has no handler,
// so a copy needs its texts, a listener and activation before it is of use.
engine::Object* KanjiCard(engine::Object* parent) {
    engine::Object* card =
        kit::Card(parent, "KanjiCard", CARD, kit::Surface::Card, ColorManager::CellButtonNormal);
    card->AddComponent<engine::Button>();
    Mark(card, "Kanji", {0, 0.18f}, {1, 1}, 84, engine::TextAnchor::MiddleCenter, ColorManager::White);
    Mark(card, "Grade", {0, 0.78f}, {1, 1}, 24, engine::TextAnchor::UpperLeft, ColorManager::Information);
    Mark(card, "Count", {0, 0}, {1, 0.25f}, 26, engine::TextAnchor::LowerCenter, ColorManager::Information);
    card->SetActive(false);
    return card;
}

// A label of a word row, clipped at its box ("<name>/Text"): words and meanings can be long.
engine::Text* Clipped(engine::Object* row, const std::string& name, engine::Vec2 min, engine::Vec2 max,
                      engine::Vec2 offsetMin, engine::Vec2 offsetMax, float size, engine::Color colour) {
    engine::Object* clip = row->CreateChild(name);
    clip->rect.SetAnchors(min, max, offsetMin, offsetMax);
    // The mask sits on the outer box and not on the text, so the box cuts off whatever part of the
    // unwrapped line sticks out.
    clip->AddComponent<engine::RectMask>();
    engine::Text* text = Mark(clip, "Text", {0, 0}, {1, 1}, size, engine::TextAnchor::MiddleLeft, colour);
    // Replaces the insets that Mark applied, leaving the offsets of the clip box as the only
    // margins.
    text->GetObject()->rect.Stretch();
    return text;
}

// Template for a word, split at 55% of the width and 45% of the height: word and reading above,
// meaning below, status and bookmark at the right end. Like the kanji card it is left inactive.
engine::Object* WordRow(engine::Object* parent) {
    engine::Object* row = kit::Card(parent, "WordRow", WORD_ROW, kit::Surface::Card, ColorManager::Secondary);
    // The bookmark occupies 20 of margin plus its width of 96, so it reaches 116 in from the right
    // edge. Ending the texts at 96 + 40 = 136 keeps 20 clear between them.
    const float right = ICON.x + 40;
    Clipped(row, "TextWord", {0, 0.45f}, {0.55f, 1}, {20, 0}, {-10, -6}, 44, ColorManager::White);
    Clipped(row, "TextPronounce", {0.55f, 0.45f}, {1, 1}, {0, 0}, {-right, -6}, 30, ColorManager::Text);
    Clipped(row, "TextMeaning", {0, 0}, {1, 0.45f}, {20, 6}, {-right, 0}, 28, ColorManager::Text);
    engine::Text* status =
        Mark(row, "TextStatus", {1, 0}, {1, 1}, 28, engine::TextAnchor::MiddleCenter, ColorManager::Primary);
    // Both x anchors are 1, so Mark's insets alone would give a width of -10 - 10 = -20. Moving
    // the left edge 136 + 60 = 196 units in gives the status a real box.
    status->GetObject()->rect.SetOffsetMin({-right - 60, 0});
    engine::Text* id =
        Mark(row, "TextID", {0, 0}, {0, 0}, 10, engine::TextAnchor::MiddleLeft, ColorManager::Text);
    // Only this child is switched off, so the row can carry an id as text without drawing it.
    id->GetObject()->SetActive(false);
    engine::Text* idiom = Mark(row, "MarkIdiom", {0.45f, 0.6f}, {0.55f, 1}, 22,
                               engine::TextAnchor::UpperRight, ColorManager::Primary);
    idiom->text = "四字";
    engine::Button* bookmark =
        kit::Button(row, "ButtonBookmark", Words::None(), kit::SECONDARY, ICON, nullptr);
    // With the pivot on the right edge, the offset of -20 is the distance between the button's
    // right side and the row's.
    bookmark->GetObject()->rect.Place({1, 0.5f}, {-20, 0}, ICON);
    bookmark->GetObject()->rect.pivot = {1, 0.5f};
    engine::Object* icon = bookmark->GetObject()->CreateChild("Icon");
    icon->rect.Stretch();
    engine::Text* star = kit::Caption(icon, Words::Plain("★"), Type::Title);
    star->fontSize = 52;
    star->color = ColorManager::Information;
    row->SetActive(false);
    return row;
}

void BuildFlashCards(engine::Object* page, C* c) {
    engine::Object* card =
        Section(page, "PanelFlashCard", 60 + LEVEL.y + GAP + 40, "worldmap.navigator.flashcard");
    // One button of 180, five of 120 and five gaps of 14 take 850 units, which has to fit into
    // INNER.
    engine::Object* levels = Line(card, "Levels", {INNER, LEVEL.y});
    // 0 plays every kanji, 1..5 one grade (N1..N5), easiest first.
    kit::Button(levels, "ButtonFlashCard0", Words::Key("share.all"), kit::PRIMARY, LEVEL_ALL,
                [c] { c->NavigateToFlashCardGame(0); });
    // The grade is captured by value, so each button keeps its own: the first one made is N5 and
    // passes 5.
    for (int g = 5; g >= 1; --g)
        kit::Button(levels, "ButtonFlashCard" + std::to_string(g), Words::Plain("N" + std::to_string(g)),
                    kit::SECONDARY, LEVEL, [c, g] { c->NavigateToFlashCardGame(g); });
}

// The start row and the notice share one place in the card. The height, 60 + 120 + 14 + 40 = 234,
// counts just one of them, so they must not be active together; the start row is the one shown at
// first.
void BuildMatching(engine::Object* page, C* c) {
    engine::Object* card = Section(page, "PanelKanjiMatching", 60 + 120 + GAP + 40, "game.kanjimatchinggame");
    engine::Object* start = Line(card, "PanelStartKanjiMatchingGame", {INNER, 120});
    c->quickStartGameButton_KM =
        kit::Button(start, "ButtonQuickGame", Words::Key("game.quickgame"), kit::PRIMARY, {380, 110}, [c] {
            c->NavigateToQKMG();
        })->GetObject();
    kit::Button(start, "ButtonSelectKanji", Words::Key("game.selectyourteam"), kit::SECONDARY, {440, 110},
                [c] { c->ShowSelectorKM(); });
    c->panelStartKanjiMatchingGame = start;
    engine::Text* disabled =
        kit::Label(card, "PanelDisableStartKanjiMatchingGame",
                   Words::Key("flashcard.validation.not-enough-kanji"), Type::Muted, 120);
    disabled->fontStyle = engine::FontStyle::Italic;
    c->panelDisableStartKanjiMatchingGame = disabled->GetObject();
    c->panelDisableStartKanjiMatchingGame->AddComponent<HiddenTranslator>();
    c->panelDisableStartKanjiMatchingGame->SetActive(false);
}

// Title, text and button are three children with two gaps: 60 + 330 + 100 + 28 + 40 = 558. The
// text starts empty and is reached later through the controller's field.
void BuildSummary(engine::Object* page, C* c) {
    engine::Object* card = Section(page, "PanelSummary", 60 + 330 + 100 + 2 * GAP + 40, "share.summary");
    c->textSummary = kit::Label(card, "TextSummary", Words::None(), Type::Lead, 330);
    c->textSummary->alignment = engine::TextAnchor::MiddleLeft;
    c->textSummary->fontSize = 40;
    kit::Button(card, "ButtonSummaryDetail", Words::Key("share.detail"), kit::SECONDARY, {360, 100},
                [c] { c->OpenSummaryDetail(); });
}

void BuildSelector(engine::Object* root, C* c, KanjiPickerBuilder picker) {
    engine::Object* panel = Overlay(root, "PanelSelector");
    engine::Object* header = Line(panel, "Header", {WIDTH, HEADER}, engine::TextAnchor::MiddleLeft);
    // Title, one gap and the 96-wide close button add up to exactly WIDTH.
    Cell(header, "Title", {WIDTH - 96 - GAP, HEADER}, Type::Heading, Words::Key("game.selectyourteam"));
    Close(header, "ButtonClose", [c] { c->HideSelector(); });
    kit::Label(panel, "LabelRecent", Words::Key("game.recent"), Type::Muted, 46)->alignment =
        engine::TextAnchor::MiddleLeft;
    c->scrollViewRecent = Line(panel, "ScrollViewRecent", {WIDTH, CARD.y}, engine::TextAnchor::MiddleLeft);
    kit::Label(panel, "LabelSelected", Words::Key("game.selectedkanji"), Type::Muted, 46)->alignment =
        engine::TextAnchor::MiddleLeft;
    engine::Object* slots = Line(panel, "PanelSlots", {WIDTH, SLOT.y});
    for (int i = 0; i < C::SLOTS; ++i) {
        engine::Button* slot = kit::Button(slots, "ButtonSlot" + std::to_string(i), Words::Plain("?"),
                                           kit::SECONDARY, SLOT, [c, i] { c->OnTopButtonClick(i); });
        // The button keeps its caption in a child named "Text". The lookup is not checked, so this
        // line depends on that name. The stored label is what lets the controller replace the
        // question mark.
        engine::Text* label = slot->GetObject()->Find("Text")->GetComponent<engine::Text>();
        label->fontSize = 76;
        c->textSelectedKanjisInTeam[static_cast<std::size_t>(i)] = label;
    }
    engine::Object* starts = Line(panel, "PanelStart", {WIDTH, 110});
    c->startGameButton =
        kit::Button(starts, "ButtonStartGame", Words::Key("share.continue"), kit::PRIMARY, {400, 110}, [c] {
            c->StartKMGame();
        })->GetObject();
    c->buttonStartRecent =
        kit::Button(starts, "ButtonStartRecent", Words::Key("game.recent"), kit::SECONDARY, {400, 110}, [c] {
            c->NavigateToRecentQKMG();
        })->GetObject();
    // The row opens with a single start button. When both are shown they need 400 + 14 + 400 = 814
    // units.
    c->buttonStartRecent->SetActive(false);
    kit::Label(panel, "LabelUnlocked", Words::Key("game.unlockedkanji"), Type::Muted, 46)->alignment =
        engine::TextAnchor::MiddleLeft;
    // The list gets the height that remains. Header, three labels of 46, recent row, slots, start
    // row and the intro line of 50 come off, with eight gaps for nine children, which makes ROOM -
    // 870. A row added to this panel has to be subtracted here as well.
    constexpr float LIST = ROOM - HEADER - 3 * 46 - CARD.y - SLOT.y - 110 - 50 - 8 * GAP;
    c->panelKanjiList = kit::Sized(panel->CreateChild("PanelKanjiList"), {WIDTH, LIST});
    // The list panel exists either way; without a picker it stays empty and the event field is not
    // assigned here.
    if (picker != nullptr)
        c->kanjiListSelectCard = picker(c->panelKanjiList, {WIDTH, LIST});
    kit::Label(panel, "LabelClickIntro", Words::Key("game.clickintro"), Type::Small, 50);
    c->panelSelector = panel;
}

void BuildSummaryDetail(engine::Object* root, C* c) {
    engine::Object* panel = Overlay(root, "PanelSummaryDetail");
    engine::Object* header = Line(panel, "Header", {WIDTH, HEADER}, engine::TextAnchor::MiddleLeft);
    Cell(header, "Title", {400, HEADER}, Type::Heading, Words::Key("share.summary"));
    // The count takes what the title of 400, two buttons of 96 and three gaps leave over, so the
    // four children fill WIDTH.
    c->textSummaryCount = Cell(header, "TextCount", {WIDTH - 400 - 2 * 96 - 3 * GAP, HEADER}, Type::Lead);
    c->textSummaryCount->alignment = engine::TextAnchor::MiddleRight;
    kit::Button(header, "ButtonTop", Words::Plain("↑"), kit::SECONDARY, {96, 96},
                [c] { c->GototopScrollSummary(); });
    Close(header, "ButtonClose", [c] { c->CloseSummaryDetail(); });
    engine::Object* filters = Line(panel, "Filters", {WIDTH, 96});
    for (int i = 0; i < C::SUMMARY_LISTS; ++i) {
        // Index 0 is the unlocked list with a translated caption; the others are grades, so index
        // 3 reads "N3". The translated word gets a button of 260 instead of 120.
        const Words caption = i == 0 ? Words::Key("share.unlocked") : Words::Plain("N" + std::to_string(i));
        engine::Button* b =
            kit::Button(filters, "ButtonFilter" + std::to_string(i), caption, kit::SECONDARY,
                        {i == 0 ? 260.0f : 120.0f, 96}, [c, i] { c->SwitchSummaryDetail(i); });
        b->GetObject()->Find("Text")->GetComponent<engine::Text>()->fontSize = 34;
        c->filterButtonList[static_cast<std::size_t>(i)] = b;
    }
    c->scrollViewSummary =
        kit::ScrollView(panel, "ScrollViewSummary", {WIDTH, ROOM - HEADER - 96 - 3 * GAP},
                        {.spacing = 12, .padding = {0, 0, 6, 30}, .align = engine::TextAnchor::UpperLeft});
    // The object returned by ScrollView carries the layout itself. Five cells as wide as CARD need
    // 5 * 176 + 4 * 12 = 928 units.
    c->scrollViewSummary->GetComponent<kit::StackLayout>()->columns = 5;
    // Parked under the inactive holder, so it stays out of sight until it is moved into the list.
    // Its size is that of a card, so it fills one cell of the grid.
    c->buttonSummaryLoadMore =
        kit::Button(c->holder, "ButtonSummaryLoadMore", Words::Plain("+"), kit::PRIMARY, CARD, [c] {
            c->GenerateSummaryButtons();
        })->GetObject();
    c->panelSummaryDetail = panel;
}

// The frame of the summary detail without a filter row: the scroll view takes all the height below
// the header and one gap. The column count is left at the layout's default.
void BuildPairDetail(engine::Object* root, C* c) {
    engine::Object* panel = Overlay(root, "PanelSummaryPairDetail");
    engine::Object* header = Line(panel, "Header", {WIDTH, HEADER}, engine::TextAnchor::MiddleLeft);
    c->textSummaryPairKanji = Cell(header, "TextKanji", {200, HEADER}, Type::Title);
    c->textSummaryPairKanji->fontSize = 80;
    c->textSummaryPairCount = Cell(header, "TextCount", {WIDTH - 200 - 2 * 96 - 3 * GAP, HEADER}, Type::Lead);
    kit::Button(header, "ButtonTop", Words::Plain("↑"), kit::SECONDARY, {96, 96},
                [c] { c->GototopScrollSummaryDetail(); });
    Close(header, "ButtonClose", [c] { c->CloseSummaryPairDetail(); });
    c->scrollViewSummaryPair = kit::ScrollView(panel, "ScrollViewSummaryPair", {WIDTH, ROOM - HEADER - GAP},
                                               {.spacing = 12, .padding = {0, 0, 6, 30}});
    c->panelSummaryPairDetail = panel;
}

}  // namespace

void BuildGameNavOffline(engine::Scene& scene, KanjiPickerBuilder picker) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    auto* c = root->AddComponent<C>();
    c->holder = root->CreateChild("Holder");
    // Taken out of the root's layout and inactive, so whatever is put below it neither takes up
    // space nor shows, even if its own active flag is on.
    kit::OutOfStack(c->holder);
    c->holder->SetActive(false);
    c->kanjiButtonTemplate = KanjiCard(c->holder);
    c->wordRowTemplate = WordRow(c->holder);

    engine::Object* page = kit::Column(
        root->CreateChild("Page"),
        {.spacing = 24,
         .padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, kit::BARS_HEIGHT + 10, kit::BARS_HEIGHT}});
    page->rect.Stretch();
    kit::Label(page, "TextIntroduce", Words::Key("game.info.introduce"), Type::Intro, 110);
    BuildFlashCards(page, c);
    BuildMatching(page, c);
    BuildSummary(page, c);

    // The overlays come after the page, and the pair detail after the summary detail, so that the
    // later sibling lies on top when both are open.
    BuildSelector(root, c, picker);
    BuildSummaryDetail(root, c);
    BuildPairDetail(root, c);
}
