#include "screens/match/MatchScenes.h"

#include <array>
#include <string>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "core/ColorManager.h"
#include "engine/Collision.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "screens/match/ChatPanelScene.h"
#include "screens/match/KanjiBoardGameScreen.h"
#include "screens/match/MatchEffectsScenes.h"
#include "screens/match/MatchMenusScene.h"
#include "screens/match/UICardDragger.h"
#include "shell/UIDraggableObject.h"
#include "shell/UITappableObject.h"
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
// A slot frame's own image at rest: clear, and white once its alpha is raised by a drag over it.
constexpr engine::Color FRAME_HIGHLIGHT{1, 1, 1, 0};
constexpr engine::Color SHADE{0, 0, 0, 0.55f};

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

// A button placed by its centre in a panel that does not stack its children.
engine::Button* PlacedButton(engine::Object* parent, const std::string& name, const kit::Words& caption,
                             const kit::Look& look, engine::Vec2 size, engine::Vec2 at) {
    engine::Button* button = kit::Button(parent, name, caption, look, size, nullptr);
    button->GetObject()->rect.anchoredPosition = at;
    return button;
}

// The sell area: a card dropped on it is sold; it names the card and its price while shown.
void SellArea(engine::Object* panel) {
    engine::Image* sell = Box(panel, "panelSell", {900, 150}, {0, -760}, SHADE);
    engine::Object* area = sell->GetObject();
    engine::Image* highlight = Box(area, "imagePanelSellHighlight", {900, 8}, {0, 71}, ColorManager::White);
    highlight->GetObject()->rect.localZ = 0;
    Words(area, "textSellKanji", {200, 130}, {-300, 0}, 96, ColorManager::White);
    Words(area, "textSellPrice", {300, 130}, {200, 0}, 64, ColorManager::Primary);
    area->SetActive(false);
}

// The seat's short notice between the boards; it hides itself after a while.
void Notice(engine::Object* panel) {
    engine::Image* box = Box(panel, "panelNotification", {860, 110}, {0, 345}, SHADE);
    engine::Text* text =
        Words(box->GetObject(), "textNotification", {820, 100}, {0, 0}, 40, ColorManager::White);
    text->wrap = true;
    box->GetObject()->SetActive(false);
}

// The button that opens and closes the shop panel.
void ShopButton(engine::Object* panel) {
    engine::Object* shop = panel->CreateChild("panelShop");
    shop->rect.Stretch();
    PlacedButton(shop, "buttonShop", kit::Words::Key("bottompanel.shop"), kit::PRIMARY, {260, 100},
                 {380, -900});
    // The seat panel is a hidden template: its copies translate their captions when first shown.
    shop->AddComponent<HiddenTranslator>();
}

// The shop panel over the opponent's rows (empty while shopping): the strip of offered cards with
// a price label under and a hint label over each, the controls below, and the reading question of a
// purchase over the strip.
void ShopPanel(engine::Object* panel) {
    engine::Object* shopping =
        kit::Card(panel, "panelShopping", {1060, 560}, kit::Surface::Dialog, ColorManager::Card);
    shopping->rect.anchoredPosition = {0, 600};
    const float stripWidth = (CARD.x + 20) * static_cast<float>(KanjiBoardGameManager::MAX_SHOPPING_CARDS);
    constexpr float STRIP_SCALE = 0.9f;
    for (const char* name : {"panelShoppingButtons", "panelShoppingPrices", "panelShoppingBonusHint"}) {
        engine::Object* layer = shopping->CreateChild(name);
        layer->rect.sizeDelta = {stripWidth, CARD.y};
        layer->rect.anchoredPosition = {0, 50};
        layer->rect.localScale = {STRIP_SCALE, STRIP_SCALE, 1};
    }
    engine::Object* prices = shopping->Find("panelShoppingPrices");
    engine::Object* hints = shopping->Find("panelShoppingBonusHint");
    for (int d = 0; d < KanjiBoardGameManager::MAX_SHOPPING_CARDS; ++d) {
        Words(prices, "Price" + std::to_string(d), {CARD.x + 20, 40}, {0, 0}, 32, ColorManager::Primary)
            ->GetObject()
            ->SetActive(false);
        Words(hints, "Hint" + std::to_string(d), {CARD.x + 20, 40}, {0, 0}, 30, ColorManager::White)
            ->GetObject()
            ->SetActive(false);
    }
    Words(shopping, "imageShopStar", {50, 50}, {495, 245}, 40, ColorManager::KanjiCardBonusStarColor,
          std::string(KanjiCard::StarChar))
        ->GetObject()
        ->SetActive(false);
    PlacedButton(shopping, "panelShoppingRefresh", kit::Words::Plain(""), kit::SECONDARY, {200, 90},
                 {-380, -205});
    PlacedButton(shopping, "buttonShopLocking", kit::Words::Plain("||"), kit::SECONDARY, {120, 90},
                 {-200, -205});
    Box(shopping, "imageShopLocking", {1040, 8}, {0, 266}, ColorManager::Primary)
        ->GetObject()
        ->SetActive(false);
    PlacedButton(shopping, "buttonBuyExp", kit::Words::Plain(""), kit::SECONDARY, {200, 90}, {-20, -205});
    PlacedButton(shopping, "panelShoppingYojiPack", kit::Words::Plain(""), kit::PRIMARY, {440, 90},
                 {280, -205})
        ->GetObject()
        ->SetActive(false);

    engine::Object* question =
        kit::Card(shopping, "panelInitQuestion", {1000, 400}, kit::Surface::Dialog, ColorManager::Card);
    question->rect.anchoredPosition = {0, 50};
    engine::Text* prompt = Words(question, "textInitQuestion", {940, 160}, {0, 90}, 38, ColorManager::White);
    prompt->wrap = true;
    engine::Object* answers = question->CreateChild("panelAnswers");
    answers->rect.Stretch();
    for (int i = 0; i < 2; ++i)
        PlacedButton(answers, "buttonAnswer" + std::to_string(i), kit::Words::Plain(""), kit::SECONDARY,
                     {420, 110}, {i == 0 ? -230.0f : 230.0f, -90});
    question->SetActive(false);
    shopping->SetActive(false);
}

// The round display over the seat panels: round, countdown with its trail and warning, skip.
void RoundDisplay(engine::Object* root) {
    Words(root, "textCurRound", {300, 60}, {-380, 890}, 40, ColorManager::White);
    Box(root, "imageCountDownTrail", {150, 10}, {0, 850}, ColorManager::Primary)
        ->GetObject()
        ->SetActive(false);
    Box(root, "imageCountDownEmp", {170, 100}, {0, 895}, ColorManager::Danger)->GetObject()->SetActive(false);
    Words(root, "textCountDown", {150, 90}, {0, 895}, 72, ColorManager::White)->GetObject()->SetActive(false);
    engine::Object* skip = PlacedButton(root, "buttonSkipCountDown", kit::Words::Key("share.skip"),
                                        kit::SECONDARY, {200, 80}, {200, 895})
                               ->GetObject();
    skip->AddComponent<HiddenTranslator>();
    skip->SetActive(false);
    engine::Image* announce = Box(root, "panelRoundAnnounce", {1080, 220}, {0, 300}, SHADE);
    Words(announce->GetObject(), "textRoundAnnounce", {1000, 200}, {0, 0}, 96, ColorManager::Primary);
    announce->GetObject()->SetActive(false);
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
                engine::Image* frame = Box(container, "Frame" + std::to_string(index++),
                                           {CARD.x * scale, CARD.y * scale}, {x, y}, FRAME_HIGHLIGHT);
                Box(frame->GetObject(), "Outline", {CARD.x * scale - 8, CARD.y * scale - 8}, {0, 0},
                    FRAME_OUTLINE);
            }
    }
    Layer(panel, "panelCards");
    SellArea(panel);
    Notice(panel);
    ShopButton(panel);
    ShopPanel(panel);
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
    RoundDisplay(root);
    // The bars of the two layouts (the top bar's own parts fill them).
    Layer(root, "panelTopInGame");
    Layer(root, "panelTopInGameAdjusted")->SetActive(false);
    Layer(root, "panelBottomInGame");
    engine::Object* templates = Layer(root, "Templates");
    templates->SetActive(false);
    InteractiveCard(BuildCardObject(templates, "cardObjectTemplate"));
    BuildCardObject(templates, "cardObjectDisplayTemplate");
    Box(templates, "slotHoverTemplate", {CARD.x - 16, CARD.y - 16}, {0, 0}, engine::Color{1, 1, 1, 0.25f});
    BuildMatchEffects(root);
    BuildChatPanel(root);
    BuildMatchMenus(root);
}

void BuildKanjiBoardGameScreen(engine::Scene& scene) {
    BuildKanjiBoardGame(scene);
    scene.GetRoot(0)->AddComponent<KanjiBoardGameScreen>();
}

void InteractiveCard(engine::Object* card) {
    card->AddComponent<engine::Button>();
    card->AddComponent<UIDraggableObject>();
    card->AddComponent<UITappableObject>();
    card->AddComponent<engine::ContactSensor>();
    card->AddComponent<UICardDragger>();
}
