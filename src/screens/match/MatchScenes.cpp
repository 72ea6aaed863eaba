#include "screens/match/MatchScenes.h"

#include <array>
#include <string>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "core/ColorManager.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "screens/match/MatchEffectsScenes.h"
#include "shell/kit/Kit.h"

namespace {

constexpr engine::Vec2 CARD{170, 210};
constexpr float COLUMN_STEP = 196;        // board slots, centre to centre
constexpr float BENCH_COLUMN_STEP = 172;  // bench slots (cards at the bench scale)
// Rows of slot frames, top of the seat panel first: y of each line and its number of frames.
struct FrameRow {
    const char* container;
    std::array<float, 2> lines;
    int columns;
    float step;
    float scale;  // of the frames (and of the cards on them)
};
constexpr std::array<FrameRow, 3> FRAME_ROWS{{
    {"panelFrameUpContainer", {720, 490}, 5, COLUMN_STEP, 1},
    {"panelFrameDownContainer", {200, -30}, 5, COLUMN_STEP, 1},
    {"panelFrameWaitContainer",
     {-310, -510},
     6,
     BENCH_COLUMN_STEP,
     KanjiBoardGameManager::ON_WAIT_CARD_SCALE},
}};
constexpr engine::Color FRAME_OUTLINE{1, 1, 1, 0.08f};
constexpr engine::Color FACE{0.17f, 0.19f, 0.25f, 1};

// A child filling its parent (the rows, the cards and the frames share the panel's coordinates).
engine::Object* Layer(engine::Object* parent, const std::string& name) {
    engine::Object* layer = parent->CreateChild(name);
    layer->rect.Stretch();
    return layer;
}

engine::Image* Box(engine::Object* parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                   engine::Color color) {
    engine::Object* object = parent->CreateChild(name);
    object->rect.sizeDelta = size;
    object->rect.anchoredPosition = at;
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::Text* Words(engine::Object* parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                    float fontSize, engine::Color color, const std::string& text = {}) {
    engine::Object* object = parent->CreateChild(name);
    object->rect.sizeDelta = size;
    object->rect.anchoredPosition = at;
    auto* label = object->AddComponent<engine::Text>();
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->wrap = false;
    label->raycastTarget = false;
    label->text = text;
    return label;
}

// A stat: its icon with the number on it.
void Stat(engine::Object* card, const std::string& name, float x) {
    engine::Image* icon = Box(card, name + "Icon", {52, 40}, {x, -78}, ColorManager::KanjiCardIconColor);
    Words(icon->GetObject(), "Text", {52, 40}, {0, 0}, 28, ColorManager::White);
}

void SeatPanel(engine::Object* seats) {
    engine::Object* panel = Layer(seats, "panelPlayer1");
    for (const FrameRow& row : FRAME_ROWS) {
        engine::Object* container = Layer(panel, row.container);
        const float scale = row.scale;
        int index = 0;
        for (float y : row.lines)
            for (int c = 0; c < row.columns; ++c) {
                const float x = (static_cast<float>(c) - static_cast<float>(row.columns - 1) / 2) * row.step;
                // The frame's own image is the drop highlight (clear at rest); its outline shows the slot.
                engine::Image* frame =
                    Box(container, "Frame" + std::to_string(index++), {CARD.x * scale, CARD.y * scale},
                        {x, y}, ColorManager::Transparent);
                Box(frame->GetObject(), "Outline", {CARD.x * scale - 8, CARD.y * scale - 8}, {0, 0},
                    FRAME_OUTLINE);
            }
    }
    Layer(panel, "panelCards");
    engine::Image* sell = Box(panel, "panelSell", {900, 150}, {0, -760}, ColorManager::White);
    sell->color.a = 0.12f;
    sell->GetObject()->SetActive(false);
    // A template: the match copies it once per seat and shows the copies.
    panel->SetActive(false);
}

}  // namespace

engine::Object* BuildCardObject(engine::Object* parent, const std::string& name) {
    // Child order is the addressing: images 0 border, 1 face (not addressed), 2-4 stat icons,
    // 5-6 flashes, 7-10 spell marks, 11 merge mark, 12-13 bonus marks, 14 dead cover; texts 0 kanji,
    // 1 stars, 2-4 stats (on their icons), 5-6 spell labels (on their marks).
    engine::Object* card = parent->CreateChild(name);
    card->rect.sizeDelta = CARD;
    auto* border = card->AddComponent<engine::Image>();
    border->color = ColorManager::KanjiCardRarityColors[0];
    Box(card, "Face", {CARD.x - 10, CARD.y - 10}, {0, 0}, FACE);
    Words(card, "Kanji", {CARD.x, 100}, {0, 14}, 84, ColorManager::White);
    Words(card, "Star", {CARD.x, 30}, {0, 82}, 24, ColorManager::Primary);
    Stat(card, "HP", -56);
    Stat(card, "ATK", 0);
    Stat(card, "ARM", 56);
    Box(card, "ATKEffect", CARD, {0, 0}, ColorManager::Transparent);
    Box(card, "DEFEffect", CARD, {0, 0}, ColorManager::Transparent);
    engine::Image* spell2 = Box(card, "Spell2", {34, 34}, {-64, 40}, ColorManager::KanjiCardSpell0Color);
    Words(spell2->GetObject(), "Text", {34, 34}, {0, 0}, 22, ColorManager::White, "2");
    Box(card, "Spell2Boost", {14, 14}, {-50, 54}, ColorManager::Transparent);
    engine::Image* spell4 = Box(card, "Spell4", {34, 34}, {64, 40}, ColorManager::KanjiCardSpell0Color);
    Words(spell4->GetObject(), "Text", {34, 34}, {0, 0}, 22, ColorManager::White, "4");
    Box(card, "Spell4Boost", {14, 14}, {78, 54}, ColorManager::Transparent);
    Box(card, "Upgrade", {26, 26}, {64, -30}, ColorManager::Transparent);
    Box(card, "BonusInit", {16, 16}, {-70, 82}, ColorManager::Transparent);
    Box(card, "BonusBoost", {16, 16}, {70, 82}, ColorManager::Transparent);
    Box(card, "DeadCover", CARD, {0, 0}, engine::Color{0.05f, 0.05f, 0.07f, 0});
    return card;
}

void BuildKanjiBoardGame(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    Layer(root, "panelPlayerBG");
    SeatPanel(Layer(root, "panelPlayers"));
    engine::Object* templates = Layer(root, "Templates");
    templates->SetActive(false);
    BuildCardObject(templates, "cardObjectTemplate");
    BuildCardObject(templates, "cardObjectDisplayTemplate");
    BuildMatchEffects(root);
}
