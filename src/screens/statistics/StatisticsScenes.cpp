/*
 * Builds the statistics screen as a tree of cards in one scrolling column and hands the objects
 * that change later to the controller through its pointers. The controller is created first,
 * because the section builders write into it. Each builder makes a card with Section, then fills
 * it with Line rows and Cell texts of fixed size. Heights are added up by hand, so a change to a
 * row height or row count has to be carried into the panel and card heights around it. Values
 * start blank, as a dash or hidden.
 */
#include "screens/statistics/StatisticsScenes.h"

#include <string>

#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "localization/LanguageTranslator.h"
#include "screens/statistics/StatisticsController.h"
#include "shell/kit/Kit.h"

namespace {

using C = StatisticsController;
using kit::Type;
using kit::Words;

// WIDTH is a card's outer width and INNER what its side padding leaves for a line. Cells and the
// gaps between them share INNER.
constexpr float WIDTH = 1080 - 2 * kit::SCREEN_MARGIN;
constexpr float INNER = WIDTH - 2 * kit::CARD_PADDING;
// The page pads the top by one bar plus 10 and the bottom by one bar, so this height leaves 10
// units spare.
constexpr float VIEW_HEIGHT = 1920 - 2 * kit::BARS_HEIGHT - 20;
constexpr float GRADE_ROW = 96;
constexpr float BADGE = 72;

// The height covers the whole card, including the 56-high heading made here, which is why callers
// start their sums with 56. Children added to the returned card stack below that heading.
engine::Object* Section(engine::Object* page, const std::string& name, float height, const char* title) {
    engine::Object* card = kit::Card(page, name, {WIDTH, height});
    kit::Column(card, {.spacing = 12, .padding = {kit::CARD_PADDING, kit::CARD_PADDING, 22, 22}});
    kit::Label(card, "Title", Words::Key(title), Type::Heading, 56)->alignment =
        engine::TextAnchor::MiddleLeft;
    return card;
}

engine::Object* Line(engine::Object* parent, const std::string& name, float height) {
    return kit::Row(kit::Sized(parent->CreateChild(name), {INNER, height}),
                    {.spacing = 16, .align = engine::TextAnchor::MiddleLeft});
}

// Starts every text at middle left; callers that want another alignment, colour or size set it on
// the returned text.
engine::Text* Cell(engine::Object* line, const std::string& name, float width, float height, Type type,
                   const Words& words = Words::None()) {
    engine::Object* o = kit::Sized(line->CreateChild(name), {width, height});
    engine::Text* text = kit::Caption(o, words, type);
    text->alignment = engine::TextAnchor::MiddleLeft;
    return text;
}

void BuildKanjiStatus(engine::Object* page, C* c) {
    engine::Object* card = Section(page, "PanelLearntKanji", 56 + 5 * (GRADE_ROW + 12) + 130 + 60,
                                   "statistics.label.learntkanji");
    // Room for five grade rows with a 12 gap after each, then the 130-high total row: 5 * 108 +
    // 130 = 670. The card adds the heading and 60 for its own spacing and padding.
    c->panelKanjiStatus =
        kit::Column(kit::Sized(card->CreateChild("PanelKanjiStatus"), {INNER, 5 * (GRADE_ROW + 12) + 130}),
                    {.spacing = 12});
    // The two rows below are patterns, not content. Their parent is inactive and taken out of the
    // card's stack, so they neither show nor push the real panel.
    engine::Object* templates = card->CreateChild("Templates");
    kit::OutOfStack(templates);
    templates->SetActive(false);

    engine::Object* row = Line(templates, "GradeRow", GRADE_ROW);
    Cell(row, "TextGrade", 90, GRADE_ROW, Type::Heading)->color = ColorManager::White;
    kit::ProgressBar(row, "ProgressBar", {250, 22});
    Cell(row, "TextCount", 190, GRADE_ROW, Type::Lead)->alignment = engine::TextAnchor::MiddleRight;
    // Takes what the other three cells and the three gaps of 16 leave, so the row fills INNER
    // exactly. Widening a neighbour narrows this text.
    engine::Text* world = Cell(row, "TextWorld", INNER - 90 - 250 - 190 - 3 * 16, GRADE_ROW, Type::Small);
    world->fontSize = 24;
    c->gradeRowTemplate = row;

    engine::Object* total = Line(templates, "TotalRow", 130);
    engine::Text* totalText = Cell(total, "Text", INNER, 130, Type::Title);
    totalText->alignment = engine::TextAnchor::MiddleCenter;
    totalText->fontSize = 50;
    c->totalRowTemplate = total;
}

void BuildToday(engine::Object* page, C* c) {
    engine::Object* card = Section(page, "PanelTodayKanji", 260, "statistics.label.todaylearntkanji");
    engine::Object* line = Line(card, "Line", 130);
    // The 240 held back covers the 220-wide button and the 16 gap, with 4 to spare.
    c->textTodayLearntKanji = Cell(line, "TextTodayLearntKanji", INNER - 240, 130, Type::Lead);
    c->textTodayLearntKanji->fontSize = 50;
    // The click handler holds the controller as a plain pointer. That relies on the controller
    // living as long as the button, which sits in the tree below the controller's own object.
    c->buttonOpenTodayLearntKanji =
        kit::Button(line, "ButtonOpenTodayLearntKanji", Words::Key("share.detail"), kit::PRIMARY, {220, 100},
                    [c] { c->ShowKanjiLearntToday(); })
            ->GetObject();
}

void BuildScores(engine::Object* page, C* c) {
    engine::Object* card = Section(page, "PanelScores", 300, "statistics.label.worldscores");
    engine::Object* world = Line(card, "World", 70);
    c->textKMGWBestScores1 = Cell(world, "TextKMGWBestScores1", 250, 70, Type::Lead);
    c->textKMGWBestScores2 = Cell(world, "TextKMGWBestScores2", 250, 70, Type::Lead);
    c->textKMGWBestScores3 = Cell(world, "TextKMGWBestScores3", 250, 70, Type::Lead);
    c->textKMGWBestScores1->color = ColorManager::Primary;
    engine::Object* own = Line(card, "Own", 70);
    // The four cells and three gaps take 300 + 110 + 330 + 110 + 48 = 898 of the line.
    Cell(own, "LabelBest", 300, 70, Type::Muted, Words::Key("statistics.label.bestscores"))->fontSize = 32;
    c->textKMGBestScores = Cell(own, "TextKMGBestScores", 110, 70, Type::Lead);
    Cell(own, "LabelLast", 330, 70, Type::Muted, Words::Key("statistics.label.lastscores"))->fontSize = 32;
    c->textKMGLastScores = Cell(own, "TextKMGLastScores", 110, 70, Type::Lead);
}

void BuildRank(engine::Object* page, C* c) {
    // The 12 is the number of rank table labels, each 44 high with 2 more for spacing: 552 for the
    // panel. It appears here and in the panel's own size, so a change to RANK_TABLE_LABELS has to
    // reach both.
    engine::Object* card =
        Section(page, "PanelRank", 56 + 110 + 12 * 44 + 12 * 2 + 70, "statistics.label.level");
    engine::Object* mine = kit::Sized(card->CreateChild("UserRank"), {INNER, 110});
    c->textUserRank = kit::Caption(mine, Words::None(), Type::Heading);
    c->textUserRank->alignment = engine::TextAnchor::MiddleLeft;
    c->textUserRank->color = ColorManager::Primary;
    // Shares the left edge with the rank text. The eight blanks ShowUserRank puts before the title
    // move the words aside for this picture, which stays hidden at first.
    engine::Object* badge = mine->CreateChild("ImageRankBadge");
    badge->rect.Place({0, 0.5f}, {0, 0}, {84, 84});
    badge->rect.pivot = {0, 0.5f};
    c->imageRankBadge = badge->AddComponent<engine::Image>();
    badge->SetActive(false);

    c->panelRanks =
        kit::Column(kit::Sized(card->CreateChild("PanelRanks"), {INNER, 12 * 44 + 12 * 2}), {.spacing = 2});
    // Even positions hold titles and odd ones the mode and point steps, matching the 10 - 2i and
    // 11 - 2i of RankTableLabels. Changing that order there would put the large white style on the
    // wrong lines.
    for (int i = 0; i < statistics::RANK_TABLE_LABELS; ++i) {
        engine::Text* label = kit::Label(c->panelRanks, "Label" + std::to_string(i), Words::None(),
                                         i % 2 == 0 ? Type::Lead : Type::Small, 44);
        label->alignment = engine::TextAnchor::MiddleLeft;
        label->fontSize = i % 2 == 0 ? 32 : 26;
        label->color = i % 2 == 0 ? ColorManager::White : ColorManager::Information;
    }
}

void BuildTopPlayers(engine::Object* page, C* c) {
    // Two players share a row, so 12 slots make 6 rows and a panel of 6 * 84 = 504.
    constexpr int ROWS = statistics::TOP_PLAYER_SLOTS / 2;
    engine::Object* card =
        Section(page, "PanelTopPlayer", 56 + ROWS * (BADGE + 12) + 60, "statistics.label.topplayer");
    c->panelTopPlayers = kit::Column(
        kit::Sized(card->CreateChild("PanelTopPlayers"), {INNER, ROWS * (BADGE + 12)}), {.spacing = 12});
    for (int r = 0; r < ROWS; ++r) {
        engine::Object* line = Line(c->panelTopPlayers, "Row" + std::to_string(r), BADGE);
        for (int s = 0; s < 2; ++s) {
            // Slots count along the row first: row 2, second slot is 5. Two slots of INNER / 2 - 8
            // plus the gap of 16 fill the line.
            const int i = 2 * r + s;
            // A slot of its own keeps the name in place while the badge is hidden.
            engine::Object* slot =
                kit::Sized(line->CreateChild("Slot" + std::to_string(i)), {INNER / 2 - 8, BADGE});
            engine::Object* badge = slot->CreateChild("Badge" + std::to_string(i));
            badge->rect.Place({0, 0.5f}, {0, 0}, {BADGE, BADGE});
            badge->rect.pivot = {0, 0.5f};
            badge->AddComponent<engine::Image>();
            badge->SetActive(false);
            engine::Object* name = slot->CreateChild("Name" + std::to_string(i));
            // The name fills its slot except for the badge's width and a gap of 16 on the left.
            name->rect.SetAnchors({0, 0}, {1, 1}, {BADGE + 16, 0}, {0, 0});
            engine::Text* text = kit::Caption(name, Words::Plain("-"), Type::Body);
            text->alignment = engine::TextAnchor::MiddleLeft;
            text->color = ColorManager::Text;
            // Keeps a long name on one line, since the row has a fixed height.
            text->wrap = false;
        }
    }
}

}  // namespace

// The order of the builder calls is the order of the cards down the page.
void BuildStatisticsScene(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    auto* c = root->AddComponent<C>();
    engine::Object* page =
        kit::Column(root->CreateChild("Page"),
                    {.spacing = 0, .padding = {0, 0, kit::BARS_HEIGHT + 10, kit::BARS_HEIGHT}});
    page->rect.Stretch();
    engine::Object* content = kit::ScrollView(page, "ScrollStatistics", {1080, VIEW_HEIGHT},
                                              {.spacing = 24, .padding = {0, 0, 10, 40}});
    BuildKanjiStatus(content, c);
    BuildToday(content, c);
    BuildScores(content, c);
    BuildRank(content, c);
    BuildTopPlayers(content, c);
}
