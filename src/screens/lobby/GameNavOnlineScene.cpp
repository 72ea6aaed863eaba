/*
 * Builds the mode screen's objects and ties them to GameNavOnlineController: the controller's
 * fields receive the objects it later shows or hides, and the buttons call its methods through
 * lambdas. BuildGameNavOnline makes the root and the controller first because the other builders
 * need them. The title and the two cards stack in a page column, while the tutorial panel hangs
 * from the root, outside that column.
 */
#include <string>

#include "core/ColorManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "localization/LanguageTranslator.h"
#include "screens/lobby/GameNavOnlineController.h"
#include "screens/lobby/LobbyScenes.h"
#include "shell/kit/Kit.h"

namespace {

using C = GameNavOnlineController;
using kit::Type;
using kit::Words;

constexpr float WIDTH = 1080 - 2 * kit::SCREEN_MARGIN;
// Margin and padding come off both sides, so the rows inside a card must be no wider than this.
constexpr float INNER = WIDTH - 2 * kit::CARD_PADDING;
constexpr float GAP = 20;
// At 150 high, two buttons and the gap between them make 2 * 150 + 20 = 320, the height of the
// disabled button below.
constexpr engine::Vec2 BOT_BUTTON{INNER, 150};
// In the room of the two mode buttons it replaces.
constexpr engine::Vec2 DISABLED{INNER, 2 * BOT_BUTTON.y + GAP};
constexpr engine::Vec2 LEVEL{124, 110};
// The level row needs 190 + 5 * 124 for the buttons and 5 * 14 for the spacing, 880 in all, which
// has to fit in INNER.
constexpr engine::Vec2 LEVEL_ALL{190, 110};

// The height is the whole card's, so callers add up the 64 of the title, 24 + 24 of padding and
// the gaps. A change to those numbers here must be carried into both callers' sums.
engine::Object* Section(engine::Object* page, const std::string& name, float height, const char* title) {
    engine::Object* card = kit::Card(page, name, {WIDTH, height});
    kit::Column(card, {.spacing = GAP, .padding = {kit::CARD_PADDING, kit::CARD_PADDING, 24, 24}});
    kit::Label(card, "Title", Words::Key(title), Type::Heading, 64)->alignment =
        engine::TextAnchor::MiddleLeft;
    return card;
}

// A computer-player button: the mode's explanation as its caption, on two lines when it needs them.
engine::Object* BotButton(engine::Object* card, const std::string& name, const char* key,
                          const kit::Look& look, std::function<void()> onClick) {
    engine::Button* b = kit::Button(card, name, Words::Key(key), look, BOT_BUTTON, std::move(onClick));
    auto* caption = b->GetObject()->Find("Text")->GetComponent<engine::Text>();
    caption->fontSize = 36;
    caption->wrap = true;
    return b->GetObject();
}

void BuildBots(engine::Object* page, C* c) {
    // The sum is 64 + 300 + 60 + 48 = 472. The title with the two mode buttons takes 452, and so
    // does the title with the 320-high disabled button, so either fits with 20 to spare.
    engine::Object* card =
        Section(page, "PanelBot", 64 + 2 * BOT_BUTTON.y + 3 * GAP + 48, "game.kanjicardgamebot");
    c->buttonBotModeNormal = BotButton(card, "ButtonBotModeNormal", "game.kanjicardgamebot.normal",
                                       kit::PRIMARY, [c] { c->NavigateToKBGBotNormal(); });
    c->buttonBotModeHard = BotButton(card, "ButtonBotModeHard", "game.kanjicardgamebot.hard", kit::SECONDARY,
                                     [c] { c->NavigateToKBGBotHard(); });
    // Shown in place of the two when the gate fails; the controller writes its label.
    engine::Button* disabled =
        kit::Button(card, "ButtonBotModeDisable", Words::None(), kit::SECONDARY, DISABLED, nullptr);
    disabled->interactable = false;
    auto* label = disabled->GetObject()->Find("Text")->GetComponent<engine::Text>();
    label->fontSize = 34;
    label->wrap = true;
    label->color = ColorManager::TextMuted;
    disabled->GetObject()->SetActive(false);
    c->buttonBotModeDisable = disabled->GetObject();
}

void BuildLevels(engine::Object* page, C* c) {
    // One gap, between title and row: 64 + 110 + 20 + 48 = 242.
    engine::Object* card = Section(page, "PanelMulti", 64 + LEVEL.y + GAP + 48, "game.kanjicardgamemulti");
    engine::Object* levels = kit::Row(kit::Sized(card->CreateChild("Levels"), {INNER, LEVEL.y}),
                                      {.spacing = 14, .align = engine::TextAnchor::MiddleCenter});
    // Level 0 plays every kanji, 1..5 one grade N1..N5; shown all first, then easiest first.
    kit::Button(levels, "ButtonMulti0", Words::Key("share.all"), kit::PRIMARY, LEVEL_ALL,
                [c] { c->NavigateToKBGMulti(0); });
    // Each lambda copies level, so the button labelled N5 keeps asking for level 5 after the loop
    // has moved on.
    for (int level = 5; level >= 1; --level)
        kit::Button(levels, "ButtonMulti" + std::to_string(level), Words::Plain("N" + std::to_string(level)),
                    kit::SECONDARY, LEVEL, [c, level] { c->NavigateToKBGMulti(level); });
}

// The app tutorial's last hint: the first match starts from here.
void BuildTutorial(engine::Object* root, C* c) {
    engine::Object* panel = kit::OutOfStack(root->CreateChild("panelTutorial"));
    panel->rect.Stretch();
    panel->AddComponent<engine::Image>()->color = ColorManager::Dim;
    panel->AddComponent<HiddenTranslator>();
    engine::Object* card =
        kit::OutOfStack(kit::Card(panel, "Card", {900, 520}, kit::Surface::Card, ColorManager::DialogHint));
    kit::Column(card, {.spacing = 20, .padding = {40, 40, 40, 30}});
    engine::Text* text = kit::Label(card, "Text", Words::Key("tutorial.step.9"), Type::Intro);
    text->color = ColorManager::White;
    // Padding of 40 + 30, spacing of 20 and the 110 button leave 320 of the card's 520 for this
    // text.
    kit::Grow(text->GetObject());
    kit::Button(card, "ButtonStart", Words::Key("game.kanjicardgamebot"), kit::PRIMARY, {640, 110},
                [c] { c->StartTutorialFromHint(); });
    // Stays hidden until the controller's Start opens it at the tutorial step it waits for.
    panel->SetActive(false);
    c->panelTutorial = panel;
}

}  // namespace

void BuildGameNavOnline(engine::Scene& scene) {
    engine::Object* root = kit::Screen(scene);
    root->AddComponent<LanguageTranslator>();
    auto* c = root->AddComponent<C>();
    engine::Object* page = kit::Column(
        root->CreateChild("Page"),
        {.spacing = 30,
         .padding = {kit::SCREEN_MARGIN, kit::SCREEN_MARGIN, kit::BARS_HEIGHT + 20, kit::BARS_HEIGHT}});
    page->rect.Stretch();
    kit::Label(page, "TextTitle", Words::Key("game.kanjicardgame"), Type::Title, 110);
    BuildBots(page, c);
    BuildLevels(page, c);
    BuildTutorial(root, c);
}
