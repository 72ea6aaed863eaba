/*
 * Builds the object tree of the match's menus and binds it to the components that drive it.
 * BuildMatchMenus comes first: it adds those components to the root, stores pointers to labels and
 * panels in them and gives the buttons lambdas that call them. AttachMatchPanels then works on the
 * finished tree, using AttachMatchMenus to choose the top bar and hand over the local seat and
 * shop. The two steps meet through component lookups on the root and through object names, so
 * renaming an object can break a Find path. Sibling order is drawing order, which makes the order
 * of the build calls part of the layout.
 */
#include "screens/match/MatchMenusScene.h"

#include <functional>
#include <string>
#include <vector>

#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "core/ColorManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "screens/match/KanjiBoardGameScreen.h"
#include "screens/match/MatchAutoPanel.h"
#include "screens/match/MatchInfoPanel.h"
#include "screens/match/MatchQuestionPanels.h"
#include "screens/match/MatchResultPanels.h"
#include "screens/match/MatchTutorialOverlay.h"
#include "screens/match/MatchWordList.h"
#include "screens/match/UICardDragger.h"
#include "shell/InGameTopPanel.h"
#include "shell/InGameTopPanelController.h"
#include "shell/kit/Kit.h"

namespace {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid for both top bars.
const std::vector<std::string>& HelpKeys() {
    static const std::vector<std::string> keys{
        "kanjiboard.game.help.total",       "kanjiboard.game.help.upgrade",
        "kanjiboard.game.help.tangoyoji",   "kanjiboard.game.help.shop",
        "kanjiboard.game.help.initbonus",   "kanjiboard.game.help.lockshop",
        "kanjiboard.game.help.refreshshop", "kanjiboard.game.help.extrainfo",
        "kanjiboard.game.help.buyexp",      "kanjiboard.game.help.moving",
        "kanjiboard.game.help.onwait"};
    return keys;
}

// The top bar in the layer of that name (the screen shows the layer of its layout), made when the
// scene has none; moved over every other part, so its settings and help panels cover the match.
engine::Object* TopBar(engine::Object* root, const std::string& name) {
    // Compares the names of the root's direct children and stops at the first match, so a deeper
    // object of the same name is not taken for the layer.
    engine::Object* holder = nullptr;
    for (int i = 0; i < root->ChildCount() && !holder; ++i)
        if (root->GetChild(i)->Name() == name)
            holder = root->GetChild(i);
    if (!holder) {
        holder = kit::OutOfStack(root->CreateChild(name));
        holder->rect.Stretch();
    }
    // Applies to a layer found in the scene as well as to a new one. With two calls in a row, the
    // layer of the second call ends on top.
    holder->SetAsLastSibling();
    BuildInGameTopPanel(holder, HelpKeys());
    // Small, in the top right corner: the round, the countdown and its skip button use the rest of
    // the top edge.
    if (engine::Object* bar = holder->Find("InGameTopPanel/Bar")) {
        // Both anchors sit in the top right corner, so the offsets alone give the size: 226 wide
        // (236 - 10) and 78 high (92 - 14). That is room for three items of 70 with two gaps of 8.
        bar->rect.SetAnchors({1, 1}, {1, 1}, {-236, -92}, {-10, -14});
        if (auto* stack = bar->GetComponent<kit::StackLayout>())
            stack->spacing = 8;
        for (int i = 0; i < bar->ChildCount(); ++i) {
            kit::Sized(bar->GetChild(i), {70, 70});
            // An item without a child named Text keeps its size change and skips the font change.
            if (engine::Object* caption = bar->GetChild(i)->Find("Text"))
                caption->GetComponent<engine::Text>()->fontSize = 34;
        }
    }
    return holder;
}

using P = MatchQuestionPanels;

// The hidden holder of the menus' templates, out of every stack (their copies stack where they go).
engine::Object* Templates(engine::Object* root) {
    // Reuses the holder when it exists, so the builders that call this share one holder whatever
    // their order.
    for (int i = 0; i < root->ChildCount(); ++i)
        if (root->GetChild(i)->Name() == "MenuTemplates")
            return root->GetChild(i);
    engine::Object* holder = kit::OutOfStack(root->CreateChild("MenuTemplates"));
    // The inactive holder hides what is under it, even a template whose own active flag is set.
    holder->SetActive(false);
    return holder;
}
using kit::Type;
using kit::Words;

constexpr float PANEL_WIDTH = 980;
// The width left between a card's side paddings. Child widths below are worked out from it, so a
// change of PANEL_WIDTH carries through to them.
constexpr float INNER = PANEL_WIDTH - 2 * kit::CARD_PADDING;
constexpr engine::Color RIGHT_MARK{0.35f, 0.85f, 0.45f, 1};
constexpr engine::Color WRONG_MARK{0.95f, 0.35f, 0.3f, 1};

// A question card placed by its centre on the screen (y up from the centre), hidden.
engine::Object* QuestionCard(engine::Object* root, const std::string& name, engine::Vec2 size, float y) {
    engine::Object* card =
        kit::OutOfStack(kit::Card(root, name, size, kit::Surface::Card, ColorManager::DialogHint));
    // y is the offset of the card's centre from the screen's centre: a card 600 high at 180
    // reaches from -120 to 480.
    card->rect.Place({0.5f, 0.5f}, {0, y}, size);
    // Children stack from top to bottom with 18 between them and 26 above and below; the card's
    // height has to cover their heights plus these.
    kit::Column(card, {.spacing = 18, .padding = {kit::CARD_PADDING, kit::CARD_PADDING, 26, 26}});
    card->AddComponent<HiddenTranslator>();
    // Cards start hidden; the component that holds the pointer decides when to show one.
    card->SetActive(false);
    return card;
}

// The caller fixes the height because the text wraps and changes during play, while the parts
// below it should keep their place.
engine::Text* Prompt(engine::Object* card, const std::string& name, float height) {
    engine::Text* text = kit::Label(card, name, Words::None(), Type::Body, height);
    text->color = ColorManager::White;
    text->wrap = true;
    return text;
}

// Makes a strip over the button's right end, 60 wide (from -70 to -10) and as high as the button,
// hidden at first.
engine::Object* Mark(engine::Object* button, const std::string& name, const char* glyph,
                     engine::Color colour) {
    engine::Object* o = button->CreateChild(name);
    o->rect.SetAnchors({1, 0}, {1, 1}, {-70, 0}, {-10, 0});
    engine::Text* t = kit::Caption(o, Words::Plain(glyph), Type::Title);
    t->fontSize = 54;
    t->color = colour;
    // The glyph lies over the button, so it takes no pointer hits and a press on it still reaches
    // the button.
    t->raycastTarget = false;
    o->SetActive(false);
    return o;
}

// An answer button with its right and wrong marks; its caption wraps (a reading over a meaning).
P::Answer AnswerButton(engine::Object* parent, const std::string& name, engine::Vec2 size, float fontSize,
                       std::function<void()> onClick) {
    P::Answer a;
    a.button = kit::Button(parent, name, Words::None(), kit::SECONDARY, size, std::move(onClick));
    // Relies on the button having a child named Text with a Text component; the result is used
    // without a null check.
    a.caption = a.button->GetObject()->Find("Text")->GetComponent<engine::Text>();
    a.caption->fontSize = fontSize;
    a.caption->wrap = true;
    // Both marks cover the same strip, so showing one means keeping the other hidden.
    a.imageCorrect = Mark(a.button->GetObject(), "ImageCorrect", "✓", RIGHT_MARK);
    a.imageWrong = Mark(a.button->GetObject(), "ImageWrong", "✗", WRONG_MARK);
    return a;
}

// Spacing adds to the children's widths, so callers subtract it when they size a child to fill the
// rest of a line.
engine::Object* Line(engine::Object* parent, const std::string& name, engine::Vec2 size, float spacing = 20) {
    return kit::Row(kit::Sized(parent->CreateChild(name), size),
                    {.spacing = spacing, .align = engine::TextAnchor::MiddleCenter});
}

void BuildBoostPanel(engine::Object* root, P* p) {
    // Over the seat's board, which it replaces during a boost round.
    engine::Object* card = QuestionCard(root, "panelBoost", {PANEL_WIDTH, 600}, 180);
    p->panelBoost = card;
    p->textBoost = Prompt(card, "textBoost", 190);
    // The holder's 300 fits two rows of answers: 140 + 20 + 140.
    engine::Object* holder = kit::Sized(card->CreateChild("panelBoostButtons"), {INNER, 300});
    kit::Column(holder, {.spacing = 20});
    // Two columns turn the stack into a grid. A button is (INNER - 20) / 2 wide, so two of them
    // and the gap of 20 fill INNER exactly.
    holder->GetComponent<kit::StackLayout>()->columns = 2;
    // The index is captured by value, since the loop variable is gone when a button is pressed. It
    // is both the slot in boostButtons and the answer passed to AnswerBoost, so the two must stay
    // equal.
    for (int i = 0; i < P::BOOST_ANSWERS; ++i)
        p->boostButtons[static_cast<std::size_t>(i)] =
            AnswerButton(holder, "ButtonAnswer" + std::to_string(i), {(INNER - 20) / 2, 140}, 46,
                         [p, i] { p->AnswerBoost(i); });
}

// One card carries two answer lists, one for cards and one for words, under a shared prompt. Both
// lists report through AnswerQuiz with the same indices.
void BuildQuizPanel(engine::Object* root, P* p) {
    // Over the shop during the shopping phase.
    engine::Object* card = QuestionCard(root, "panelBoostCards", {PANEL_WIDTH, 760}, -440);
    engine::Object* head = Line(card, "Head", {INNER, 180}, 10);
    // The 100 taken off is the close button's 90 plus the line's gap of 10.
    p->textBoostCards = kit::Caption(kit::Sized(head->CreateChild("textBoostCards"), {INNER - 100, 180}),
                                     Words::None(), Type::Body);
    p->textBoostCards->color = ColorManager::White;
    p->textBoostCards->wrap = true;
    kit::Button(head, "ButtonClose", Words::Plain("✕"), kit::SECONDARY, {90, 90},
                [p] { p->CloseBoostCards(); });
    // This list and the next are each 480 high, and the card's 760 has room for one of them: 26 +
    // 180 + 18 + 480 + 26 = 730. With both active the content would need 1228, so they must be
    // shown in turn.
    engine::Object* cards =
        kit::Column(kit::Sized(card->CreateChild("panelBoostCardsButtons"), {INNER, 480}), {.spacing = 18});
    engine::Object* words =
        kit::Column(kit::Sized(card->CreateChild("panelBoostWordsButtons"), {INNER, 480}), {.spacing = 18});
    // Buttons with the same index in both lists carry the same name and are told apart by their
    // parent. Three rows of 140 with two gaps of 18 take 456 of the 480.
    for (int i = 0; i < P::QUIZ_ANSWERS; ++i) {
        p->cardButtons[static_cast<std::size_t>(i)] = AnswerButton(
            cards, "ButtonAnswer" + std::to_string(i), {INNER, 140}, 36, [p, i] { p->AnswerQuiz(i); });
        p->wordButtons[static_cast<std::size_t>(i)] = AnswerButton(
            words, "ButtonAnswer" + std::to_string(i), {INNER, 140}, 32, [p, i] { p->AnswerQuiz(i); });
    }
    p->panelBoostCardsButtons = cards;
    p->panelBoostWordsButtons = words;
    p->panelBoostCards = card;
}

// The prompt and the two answer captions share the array initTexts, so code that fills the texts
// can treat the question as three lines in order.
void BuildInitQuestion(engine::Object* root, P* p) {
    // In the shop, in place of its offer while a purchase asks.
    engine::Object* card = QuestionCard(root, "panelInitQuestion", {PANEL_WIDTH, 400}, -560);
    p->panelInitQuestion = card;
    p->initTexts[0] = Prompt(card, "Text0", 130);
    engine::Object* buttons = Line(card, "Buttons", {INNER, 150}, 30);
    // Two buttons of (INNER - 30) / 2 and the line's gap of 30 fill INNER exactly.
    for (int i = 0; i < 2; ++i) {
        P::Answer a = AnswerButton(buttons, "ButtonAnswer" + std::to_string(i), {(INNER - 30) / 2, 150}, 44,
                                   [p, i] { p->AnswerInit(i); });
        // Texts 1 and 2 are the answer labels.
        p->initTexts[static_cast<std::size_t>(i) + 1] = a.caption;
        p->initButtons[static_cast<std::size_t>(i)] = a;
    }
}

// The rows add up to 536 of the card's 560: 70, 130, 150 and 80, three gaps of 18 and 26 at top
// and bottom. Another row needs a taller card.
void BuildBuffering(engine::Object* root, P* p) {
    engine::Object* card = QuestionCard(root, "panelBuffering", {PANEL_WIDTH, 560}, -500);
    engine::Object* head = Line(card, "Head", {INNER, 70}, 10);
    // The 200 taken off is two buttons of 90 and two gaps of 10.
    p->textBufferingStatus =
        kit::Caption(kit::Sized(head->CreateChild("textBufferingStatus"), {INNER - 200, 70}), Words::None(),
                     Type::Heading);
    p->textBufferingStatus->color = ColorManager::Primary;
    kit::Button(head, "ButtonNewQuestion", Words::Plain("↻"), kit::SECONDARY, {90, 70},
                [p] { p->RefreshBufferQuestions(); });
    kit::Button(head, "ButtonClose", Words::Plain("✕"), kit::SECONDARY, {90, 70},
                [p] { p->HideBufferQuestion(); });
    p->textBufferingInfo = Prompt(card, "textBufferingInfo", 130);
    engine::Object* buttons = Line(card, "Buttons", {INNER, 150}, 30);
    for (int i = 0; i < 2; ++i)
        p->buttonBufferingQuestions[static_cast<std::size_t>(i)] =
            AnswerButton(buttons, "ButtonAnswer" + std::to_string(i), {(INNER - 30) / 2, 150}, 44,
                         [p, i] { p->AnswerBuffer(i); });
    engine::Object* results = Line(card, "Results", {INNER, 80});
    // The kinds in buffer order: healing, critical hits, defence against spells.
    static constexpr const char* KINDS[] = {"✚", "✦", "⛨"};
    // k ties the glyph, the object's name and the slot in imageBufferResult together, so
    // reordering KINDS alone would show the wrong glyph for a result.
    for (std::size_t k = 0; k < 3; ++k) {
        engine::Object* image =
            kit::Sized(results->CreateChild("imageBufferResult" + std::to_string(k)), {80, 80});
        engine::Text* glyph = kit::Caption(image, Words::Plain(KINDS[k]), Type::Title);
        glyph->color = ColorManager::Primary;
        // The glyph is a child of this object, so switching the object on or off shows or hides
        // both together.
        image->SetActive(false);
        p->imageBufferResult[k] = image;
    }
    p->panelBuffering = card;
}

// Explains a top icon: a glyph at the left, a wrapped text beside it. The whole card is the way to
// close it.
void BuildTopIconInfo(engine::Object* root, P* p) {
    engine::Object* card = QuestionCard(root, "panelTopIconInfo", {PANEL_WIDTH, 300}, 560);
    engine::Object* line = Line(card, "Line", {INNER, 240}, 20);
    // The four icons stretch over this one square and lie on top of each other, so one should be
    // active at a time.
    engine::Object* icons = kit::Sized(line->CreateChild("Icons"), {90, 90});
    auto icon = [&](const std::string& name, const char* glyph) {
        engine::Object* o = icons->CreateChild(name);
        o->rect.Stretch();
        kit::Caption(o, Words::Plain(glyph), Type::Title)->color = ColorManager::Primary;
        o->SetActive(false);
        return o;
    };
    p->imageTopInfoBoost = icon("imageTopInfoBoost", "▲");
    p->imageTopInfoWinStreak = icon("imageTopInfoWinStreak", "♛");
    p->imageTopInfoLoseStreak = icon("imageTopInfoLoseStreak", "▼");
    p->imageTopInfoGold = icon("imageTopInfoGold", "$");
    // The 110 taken off is the icon square of 90 and the gap of 20.
    p->textTopInfo = kit::Caption(kit::Sized(line->CreateChild("textTopInfo"), {INNER - 110, 240}),
                                  Words::None(), Type::Small);
    p->textTopInfo->wrap = true;
    p->textTopInfo->alignment = engine::TextAnchor::MiddleLeft;
    // The button sits on the card itself, so a press on the card closes it without a separate
    // close button.
    card->AddComponent<engine::Button>()->onClick.Add([p] { p->HideBoostIconInfo(); });
    p->panelTopIconInfo = card;
}

// Makes two separate objects: a small entry button and a confirmation layer over the whole screen.
// Both are children of the root, so the layer can be raised above the question cards while the
// button stays below them.
void BuildAutoPanel(engine::Object* root) {
    auto* a = root->AddComponent<MatchAutoPanel>();
    // In the gap between the board and the bench, at the right: free while shopping, and the
    // button is hidden during fights.
    engine::Button* button = kit::Button(root, "panelAuto", Words::Plain("AUTO"), kit::PRIMARY, {150, 90},
                                         [a] { a->ShowAutoConfirmation(); });
    kit::OutOfStack(button->GetObject());
    // Sets the final rectangle, 76 high in place of the 90 passed when the button was made.
    button->GetObject()->rect.Place({1, 0.5f}, {-20, -175}, {150, 76});
    button->GetObject()->Find("Text")->GetComponent<engine::Text>()->fontSize = 32;
    button->GetObject()->SetActive(false);
    a->panelAuto = button->GetObject();

    // BuildMatchMenus finds this layer by its name to move it to the front, so the name has to
    // match there.
    engine::Object* layer = kit::OutOfStack(root->CreateChild("panelAutoConfirmation"));
    layer->rect.Stretch();
    layer->AddComponent<engine::Image>()->color = ColorManager::Dim;
    layer->AddComponent<HiddenTranslator>();
    engine::Object* card =
        kit::OutOfStack(kit::Card(layer, "Card", {900, 640}, kit::Surface::Dialog, ColorManager::DialogCard));
    kit::Column(card, {.spacing = 24, .padding = {50, 50, 50, 40}});
    engine::Text* message = kit::Label(card, "Message", Words::Key("kanjiboard.auto.message"), Type::Dialog);
    message->color = ColorManager::DialogText;
    // The toggle line and the button line have fixed heights; the message takes the height that is
    // left.
    kit::Grow(message->GetObject());
    engine::Object* toggleLine = Line(card, "LineToggle", {800, 90});
    a->toggleHideAutoConfirmation = kit::Switch(toggleLine, "toggleHideAutoConfirmation");
    // Of the line's 800, the label takes 560 and the gap 20, which leaves 220 for the switch.
    engine::Text* toggleText = kit::Caption(kit::Sized(toggleLine->CreateChild("Label"), {560, 90}),
                                            Words::Key("kanjiboard.auto.toggle"), Type::Body);
    toggleText->color = ColorManager::DialogText;
    toggleText->alignment = engine::TextAnchor::MiddleLeft;
    engine::Object* buttons = Line(card, "Buttons", {800, kit::BUTTON_DIALOG.y}, 40);
    kit::Button(buttons, "ButtonCancel", Words::Key("share.cancel"), kit::DIALOG_CANCEL, kit::BUTTON_DIALOG,
                [a] { a->HideAutoConfirmation(); });
    kit::Button(buttons, "ButtonConfirm", Words::Key("share.confirm"), kit::DIALOG_PRIMARY,
                kit::BUTTON_DIALOG, [a] { a->ConfirmAuto(); });
    layer->SetActive(false);
    a->panelAutoConfirmation = layer;
}

// A dimmed layer over the whole screen holding a card; hidden.
engine::Object* Overlay(engine::Object* root, const std::string& name, engine::Vec2 card) {
    // The layer is the part to show or hide; the card on it holds the content and stays active.
    engine::Object* layer = kit::OutOfStack(root->CreateChild(name));
    layer->rect.Stretch();
    layer->AddComponent<engine::Image>()->color = ColorManager::Dim;
    layer->AddComponent<HiddenTranslator>();
    engine::Object* c =
        kit::OutOfStack(kit::Card(layer, "Card", card, kit::Surface::Dialog, ColorManager::DialogHint));
    kit::Column(c, {.spacing = 20, .padding = {40, 40, 40, 36}});
    layer->SetActive(false);
    // Returns the card, so that callers can fill it at once. The object they must store for
    // showing and hiding is its Parent().
    return c;
}

// Builds the panel shown on elimination, the button for leaving early, the ranking and the details
// of learnt words, all driven by one MatchResultPanels on the root.
void BuildResultPanels(engine::Object* root) {
    auto* r = root->AddComponent<MatchResultPanels>();
    engine::Object* dead = Overlay(root, "panelDead", {900, 620});
    engine::Text* info = kit::Label(dead, "Text", Words::Key("kanjiboard.deadinfo"), Type::Body);
    info->color = ColorManager::White;
    kit::Grow(info->GetObject());
    // The line's 820 is the card's 900 less 40 on each side; two buttons of 380 and the gap of 30
    // take 790 of it.
    engine::Object* deadButtons = Line(dead, "Buttons", {820, 110}, 30);
    kit::Button(deadButtons, "ButtonKeepWatching", Words::Key("kanjiboard.button.keepwatching"), kit::PRIMARY,
                {380, 110}, [r] { r->CloseDeadPanel(); });
    kit::Button(deadButtons, "ButtonQuit", Words::Key("kanjiboard.button.quitgame"), kit::SECONDARY,
                {380, 110}, [r] {
                    // Closes this panel before ending the match, so it isn't left open under
                    // whatever EndHalfGame shows.
                    r->CloseDeadPanel();
                    r->EndHalfGame();
                });
    // dead is the card; its parent is the dimmed layer, which has to go with it when the panel
    // closes.
    r->panelDead = dead->Parent();

    // After the dead panel: leave the match early, with the ranking so far.
    engine::Button* quit = kit::Button(root, "buttonQuitGame", Words::Key("kanjiboard.button.quitgame"),
                                       kit::DANGER, {300, 90}, [r] { r->EndHalfGame(); });
    kit::OutOfStack(quit->GetObject());
    quit->GetObject()->rect.Place({0, 1}, {190, -85}, {300, 90});
    quit->GetObject()->Find("Text")->GetComponent<engine::Text>()->fontSize = 32;
    // Starts hidden; it becomes useful once the dead panel has been closed and the player is still
    // watching.
    quit->GetObject()->SetActive(false);
    r->buttonQuitGame = quit->GetObject();

    engine::Object* result = Overlay(root, "panelResult", {PANEL_WIDTH, 1500});
    // Row i belongs to place i + 1: row 0 shows "1" in the highlight colour, the others are muted.
    // The result arrays use the same index.
    for (int row = 0; row < MatchResultPanels::ROWS; ++row) {
        const auto i = static_cast<std::size_t>(row);
        engine::Object* card = kit::Card(result, "Row" + std::to_string(row), {INNER, 170},
                                         kit::Surface::Card, ColorManager::Card);
        kit::Row(card, {.spacing = 16, .padding = {20, 20, 10, 10}, .align = engine::TextAnchor::MiddleLeft});
        engine::Text* place = kit::Caption(kit::Sized(card->CreateChild("Place"), {60, 150}),
                                           Words::Plain(std::to_string(row + 1)), Type::Title);
        place->color = row == 0 ? ColorManager::Primary : ColorManager::TextMuted;
        // The text column gets what the row has left: 60 is the place, 140 the points, and 72 the
        // paddings of 20 + 20 plus two gaps of 16.
        engine::Object* texts =
            kit::Column(kit::Sized(card->CreateChild("Texts"), {INNER - 60 - 140 - 72, 150}),
                        {.spacing = 4, .align = engine::TextAnchor::MiddleLeft});
        // Makes one line of the text column. Wrapping is off so that a long name can't push into
        // the next line; the three heights with their gaps take 50 + 48 + 40 + 8 = 146 of 150.
        auto text = [&](const std::string& name, float height, float size) {
            engine::Text* t = kit::Label(texts, name, Words::None(), Type::Body, height);
            t->fontSize = size;
            t->alignment = engine::TextAnchor::MiddleLeft;
            t->wrap = false;
            return t;
        };
        r->textResultRank[i] = text("textResultRank", 50, 34);
        r->textResultTeam[i] = text("textResultTeam", 48, 40);
        r->textResultBoard[i] = text("textResultBoard", 40, 30);
        engine::Object* points = kit::Sized(card->CreateChild("panelPoints"), {140, 150});
        r->textPoints[i] = kit::Caption(points, Words::None(), Type::Heading);
        r->textPoints[i]->color = ColorManager::Primary;
        r->panelPoints[i] = points;
    }
    r->textResultLearntKanji = kit::Label(result, "textResultLearntKanji", Words::None(), Type::Body, 300);
    r->textResultLearntKanji->alignment = engine::TextAnchor::UpperLeft;
    // Lets the learnt kanji use the height that the ranking rows and the button line leave over.
    kit::Grow(r->textResultLearntKanji->GetObject());
    engine::Object* buttons = Line(result, "Buttons", {INNER, 120}, 40);
    kit::Button(buttons, "ButtonQuitGame", Words::Key("share.exitgame"), kit::SECONDARY, {260, 120},
                [r] { r->QuitGame(); });
    kit::Button(buttons, "ButtonResultDetails", Words::Key("share.detail"), kit::SECONDARY, {260, 120},
                [r] { r->ShowResultDetails(); });
    kit::Button(buttons, "ButtonPlayAgain", Words::Key("share.playagain"), kit::PRIMARY, {340, 120},
                [r] { r->PlayAgain(); });
    r->panelResult = result->Parent();

    engine::Object* details = Overlay(root, "panelResultDetails", {PANEL_WIDTH, 1500});
    // BuildResultRows looks this scroll view up by its path, so its name and that of the layer
    // must change in both places.
    kit::ScrollView(details, "resultDetailsScrollViewContent", {INNER, 1280}, {.spacing = 8});
    kit::Button(details, "ButtonClose", Words::Key("share.close"), kit::PRIMARY, kit::BUTTON_DIALOG,
                [r] { r->HideResultDetails(); });
    r->panelResultDetails = details->Parent();
}

// The info panel over the opponent's rows (empty while shopping), opened by selecting a card.
void BuildInfoPanel(engine::Object* root) {
    // The component sits on the root and not on the panel, so hiding the panel doesn't switch off
    // the component that has to open it again.
    auto* v = root->AddComponent<MatchInfoPanel>();
    engine::Object* card = QuestionCard(root, "panelSelectedInfo", {PANEL_WIDTH, 640}, 560);
    // Replaces the 18 of QuestionCard. With 10 the five parts need 526 + 40 + 52 = 618 of the
    // card's 640; with 18 they would need 650.
    card->GetComponent<kit::StackLayout>()->spacing = 10;
    engine::Object* head = Line(card, "Head", {INNER, 120}, 16);
    v->textSelectedKanji = kit::Caption(kit::Sized(head->CreateChild("textSelectedKanji"), {120, 120}),
                                        Words::None(), Type::Title);
    v->textSelectedKanji->fontSize = 96;
    // The width left beside the kanji (120), the close button (90) and two gaps of 16.
    v->textSelectedInfo =
        kit::Caption(kit::Sized(head->CreateChild("textSelectedInfo"), {INNER - 120 - 90 - 32, 120}),
                     Words::None(), Type::Small);
    v->textSelectedInfo->alignment = engine::TextAnchor::MiddleLeft;
    v->textSelectedInfo->wrap = true;
    kit::Button(head, "ButtonClose", Words::Plain("✕"), kit::SECONDARY, {90, 90}, [v] { v->ClosePanel(); });

    engine::Object* stats = Line(card, "Stats", {INNER, 56}, 12);
    // Makes an icon and its value and writes both pointers into the panel's fields through image
    // and text. The Image is the coloured square that Tint changes; the glyph on it stays white.
    auto stat = [&](const std::string& name, const char* glyph, engine::Image** image, engine::Text** text) {
        engine::Object* icon = kit::Sized(stats->CreateChild("image" + name), {56, 56});
        *image = icon->AddComponent<engine::Image>();
        (*image)->color = ColorManager::KanjiCardIconColor;
        kit::Caption(icon, Words::Plain(glyph), Type::Small)->color = ColorManager::White;
        *text = kit::Caption(kit::Sized(stats->CreateChild("text" + name), {140, 56}), Words::None(),
                             Type::Small);
        (*text)->alignment = engine::TextAnchor::MiddleLeft;
    };
    stat("SelectedHP", "♥", &v->imageSelectedHP, &v->textSelectedHP);
    stat("SelectedATK", "⚔", &v->imageSelectedATK, &v->textSelectedATK);
    stat("SelectedARM", "⛨", &v->imageSelectedARM, &v->textSelectedARM);
    // Like stat, but the mark is plain text in a fixed colour, so there is no image to tint for a
    // bonus.
    auto count = [&](const std::string& name, const char* label, engine::Color colour) {
        engine::Text* mark = kit::Caption(kit::Sized(stats->CreateChild(name + "Mark"), {70, 56}),
                                          Words::Plain(label), Type::Small);
        mark->color = colour;
        engine::Text* t =
            kit::Caption(kit::Sized(stats->CreateChild(name), {40, 56}), Words::None(), Type::Small);
        t->alignment = engine::TextAnchor::MiddleLeft;
        return t;
    };
    v->textSelectedTanGo = count("textSelectedTanGo", "単語", ColorManager::KanjiCardSpell2Color);
    v->textSelectedJukuGo = count("textSelectedJukuGo", "四字", ColorManager::KanjiCardSpell4Color);
    v->textSuggest = kit::Label(card, "textSuggest", Words::None(), Type::Small, 60);
    v->textSuggest->alignment = engine::TextAnchor::MiddleLeft;
    v->textSuggest->wrap = true;

    // The sections vary in length and scroll inside 230, so a card with many bonuses doesn't push
    // the sliding words out of the panel.
    engine::Object* extra = kit::ScrollView(card, "ExtraInfo", {INNER, 230}, {.spacing = 4});
    // Adds a text to the scroll content and, when image is given, an icon in a line of its own.
    // The text is a sibling of that line and not its child, which is why it stays visible when the
    // line is switched off.
    auto section = [&](const std::string& name, const char* glyph, engine::Image** image) {
        engine::Object* line = kit::Row(kit::Sized(extra->CreateChild(name + "Line"), {INNER, 0}),
                                        {.spacing = 10, .align = engine::TextAnchor::UpperLeft});
        // A null image means a section without an icon, as for the two word sections; the glyph is
        // then unused.
        if (image) {
            engine::Object* icon = kit::Sized(line->CreateChild("image" + name), {40, 40});
            *image = icon->AddComponent<engine::Image>();
            (*image)->color = ColorManager::KanjiCardIconColor;
            kit::Caption(icon, Words::Plain(glyph), Type::Small)->fontSize = 24;
        }
        engine::Text* t = kit::Label(extra, name, Words::None(), Type::Small);
        t->fontSize = 26;
        t->alignment = engine::TextAnchor::UpperLeft;
        t->wrap = true;
        line->SetActive(false);  // the icons tint with the stats' icons; the texts carry the sections
        return t;
    };
    v->textSelectedUpgradeExtraInfo =
        section("textSelectedUpgradeExtraInfo", "★", &v->imageSelectedUpgradeExtraInfo);
    v->textSelectedHPExtraInfo = section("textSelectedHPExtraInfo", "♥", &v->imageSelectedHPExtraInfo);
    v->textSelectedATKExtraInfo = section("textSelectedATKExtraInfo", "⚔", &v->imageSelectedATKExtraInfo);
    v->textSelectedARMExtraInfo = section("textSelectedARMExtraInfo", "⛨", &v->imageSelectedARMExtraInfo);
    v->textSelectedTanGoExtraInfo = section("textSelectedTanGoExtraInfo", "", nullptr);
    v->textSelectedJukuGoExtraInfo = section("textSelectedJukuGoExtraInfo", "", nullptr);

    engine::Object* slides =
        kit::Column(kit::Sized(card->CreateChild("panelWordSlideWrapper"), {INNER, 60}), {.spacing = 0});
    // Clips the column to its 60. The labels are 60 high with no gap between them, so the window
    // has room for one word and the rest wait below it.
    slides->AddComponent<engine::RectMask>();
    for (std::size_t i = 0; i < v->textWordSlides.size(); ++i) {
        engine::Text* t =
            kit::Label(slides, "TextWordSlide" + std::to_string(i), Words::None(), Type::Small, 60);
        t->fontSize = 24;
        t->wrap = false;
        // Hidden until Fill has a word for this label; an active empty label would still take up
        // 60 in the column.
        t->GetObject()->SetActive(false);
        v->textWordSlides[i] = t;
    }
    v->panelWordSlideWrapper = slides;
    v->panelSelectedInfo = card;

    // The upgrade list under the info panel: the candidates, the preview and the close button.
    engine::Object* upgrades = QuestionCard(root, "panelUpgradeButtons", {PANEL_WIDTH, 200}, 140);
    upgrades->GetComponent<kit::StackLayout>()->spacing = 6;
    engine::Object* line = Line(upgrades, "Line", {INNER, 140}, 16);
    // The candidates get what the preview (300), the close button (90) and two gaps of 16 leave.
    v->panelUpgradeButtonsWrapper =
        Line(line, "panelUpgradeButtonsWrapper", {INNER - 300 - 90 - 32, 140}, 10);
    engine::Object* preview = kit::Column(kit::Sized(line->CreateChild("panelUpgradePreview"), {300, 140}),
                                          {.spacing = 4, .align = engine::TextAnchor::MiddleCenter});
    // Filled by ShowUpgradeButtonList with the card's present stats; textUpgradePreviewAfter takes
    // those of the copy one star higher. The preview is a child of the upgrade card and disappears
    // with it.
    v->textUpgradePreviewBefore = kit::Label(preview, "Before", Words::None(), Type::Small, 44);
    kit::Label(preview, "Arrow", Words::Plain("▼"), Type::Small, 30)->color = ColorManager::Primary;
    v->textUpgradePreviewAfter = kit::Label(preview, "After", Words::None(), Type::Small, 44);
    v->textUpgradePreviewAfter->color = ColorManager::Primary;
    v->panelUpgradePreview = preview;
    engine::Button* close = kit::Button(line, "buttonCloseUpgradeButtonsPanel", Words::Plain("✕"),
                                        kit::SECONDARY, {90, 90}, [v] { v->HideUpgradeButtonList(); });
    v->buttonCloseUpgradeButtonsPanel = close->GetObject();
    v->panelUpgradeButtons = upgrades;
    // Made without a handler, because a press has a meaning only for a given card;
    // ShowUpgradeButtonList adds one to each copy.
    engine::Button* candidate = kit::Button(Templates(root), "upgradeButtonTemplate", Words::None(),
                                            kit::SECONDARY, {110, 130}, nullptr);
    engine::Object* t = candidate->GetObject();
    // The caption holds the kanji and the stars on two lines, so it must be allowed to wrap.
    t->Find("Text")->GetComponent<engine::Text>()->wrap = true;
    // The template is inactive itself, so a copy has to be switched on after it is made, as
    // ShowUpgradeButtonList does.
    t->SetActive(false);
    v->upgradeButtonTemplate = t;
}

// The word list: its entry button by the round display, and the list over the whole screen.
void BuildWordList(engine::Object* root) {
    // BuildResultRows looks this component up later, so this function has to run before it.
    auto* w = root->AddComponent<MatchWordList>();
    engine::Button* entry = kit::Button(root, "panelWordList", Words::Plain("単語 · 四字"), kit::SECONDARY,
                                        {200, 70}, [w] { w->ShowWordList(); });
    kit::OutOfStack(entry->GetObject());
    // In the gap between the board and the bench, at the left (the shop panel covers the top).
    entry->GetObject()->rect.Place({0, 0.5f}, {20, -175}, {200, 70});
    entry->GetObject()->Find("Text")->GetComponent<engine::Text>()->fontSize = 28;
    entry->GetObject()->SetActive(false);
    w->panelWordList = entry->GetObject();

    engine::Object* card = Overlay(root, "panelWordListDetail", {PANEL_WIDTH, 1600});
    engine::Object* head = Line(card, "Head", {INNER, 90}, 12);
    // Makes a fixed mark and the number beside it, and returns the number's label, the part that
    // changes.
    auto count = [&](const std::string& name, const char* mark, engine::Color colour) {
        engine::Text* m = kit::Caption(kit::Sized(head->CreateChild(name + "Mark"), {110, 90}),
                                       Words::Plain(mark), Type::Body);
        m->color = colour;
        engine::Text* t =
            kit::Caption(kit::Sized(head->CreateChild(name), {110, 90}), Words::None(), Type::Body);
        t->alignment = engine::TextAnchor::MiddleLeft;
        return t;
    };
    w->textTotalYoji = count("textTotalYoji", "四字熟語", ColorManager::KanjiCardSpell4Color);
    // Widens the mark from the 110 set by count to 170, because it has four characters where the
    // other mark has two.
    kit::Sized(head->Find("textTotalYojiMark"), {170, 90});
    w->textTotalTango = count("textTotalTango", "単語", ColorManager::KanjiCardSpell2Color);
    kit::Button(head, "ButtonKanjiList", Words::Plain("漢字"), kit::SECONDARY, {130, 80},
                [w] { w->ShowKanjiList(); });
    kit::Button(head, "ButtonClose", Words::Plain("✕"), kit::SECONDARY, {90, 80}, [w] { w->HideWordList(); });
    w->textThisWeekWord = kit::Label(card, "textThisWeekWord", Words::None(), Type::Small, 56);
    w->inputFieldSearch =
        kit::Field(card, "inputFieldSearch", kit::Hint::Key("dictionary.navigate.search"), kit::Secret::No);
    // The handler ignores the new text it is given, as SearchWord takes no argument; it runs on
    // each change, so the search follows the typing.
    w->inputFieldSearch->onValueChanged.Add([w](const std::string&) { w->SearchWord(); });
    w->textResultEmpty =
        kit::Label(card, "textResultEmpty", Words::Key("share.search.empty"), Type::Muted, 60);
    // The message for an empty result is built hidden, so the list doesn't open with it.
    w->textResultEmpty->GetObject()->SetActive(false);
    w->panelWordListButtonsContainer =
        kit::ScrollView(card, "panelWordListButtonsContainer", {INNER, 1160}, {.spacing = 8});
    w->buttonLoadMore =
        kit::Button(root, "buttonLoadMore", Words::Plain("+"), kit::PRIMARY, {INNER, 90}, [w] {
            w->AddSearchWords();
        })->GetObject();
    w->buttonLoadMore->SetActive(false);

    // A row: the number and word, the reading, the meaning, the idiom mark.
    engine::Object* row =
        kit::Card(Templates(root), "wordRowTemplate", {INNER, 130}, kit::Surface::Card, ColorManager::Card);
    // Places a label by fractions of the row, inset by 20 at the sides and 4 above and below. The
    // upper half is shared 60 to 40 by the first two labels and the lower half belongs to the
    // third, so the row's width can change without new numbers.
    auto label = [&](const char* name, engine::Vec2 min, engine::Vec2 max, float size, engine::Color colour) {
        engine::Object* o = row->CreateChild(name);
        o->rect.SetAnchors(min, max, {20, 4}, {-20, -4});
        engine::Text* t = kit::Caption(o, Words::None(), Type::Body);
        t->fontSize = size;
        t->color = colour;
        t->alignment = engine::TextAnchor::MiddleLeft;
        t->wrap = false;
    };
    label("Text0", {0, 0.5f}, {0.6f, 1}, 38, ColorManager::White);
    label("Text1", {0.6f, 0.5f}, {1, 1}, 28, ColorManager::TextMuted);
    label("Text2", {0, 0}, {1, 0.5f}, 26, ColorManager::Text);
    engine::Object* idiom = row->CreateChild("MarkIdiom");
    // A box of 60 by 34 in the row's top right corner, measured from that corner on both axes.
    idiom->rect.SetAnchors({1, 1}, {1, 1}, {-70, -40}, {-10, -6});
    kit::Caption(idiom, Words::Plain("四字"), Type::Small)->color = ColorManager::KanjiCardSpell4Color;
    // Hides the template itself as well as through its holder, so a copy has to be made active
    // before it shows.
    row->SetActive(false);
    w->wordRowTemplate = row;

    engine::Object* kanji = Overlay(root, "panelKanjiListDetail", {PANEL_WIDTH, 1000});
    w->textKanjiListDetail = kit::Label(kanji, "textKanjiListDetail", Words::None(), Type::Body, 800);
    w->textKanjiListDetail->fontSize = 44;
    w->textKanjiListDetail->wrap = true;
    kit::Button(kanji, "ButtonClose", Words::Key("share.close"), kit::PRIMARY, kit::BUTTON_DIALOG,
                [w] { w->HideKanjiList(); });
    // kanji and card are the inner cards; the layers above them are what the component shows and
    // hides.
    w->panelKanjiListDetail = kanji->Parent();
    w->panelWordListDetail = card->Parent();
}

// The rows of the result's learnt words, each with its bookmark toggle.
void BuildResultRows(engine::Object* root) {
    // Looks up the components that BuildWordList and BuildResultPanels add, so both must have run.
    // If either is missing, nothing is connected and no row template is made.
    auto* w = root->GetComponent<MatchWordList>();
    auto* r = root->GetComponent<MatchResultPanels>();
    engine::Object* content = root->Find("panelResultDetails/Card/resultDetailsScrollViewContent/Content");
    if (!w || !r)
        return;
    // Uses the content object inside the scroll view, so that rows scroll. If the path finds
    // nothing, the rows go straight into the card.
    w->resultDetailsScrollViewContent = content ? content : root->Find("panelResultDetails/Card");
    // Lets the results panel have its learnt words drawn by the word list without knowing that
    // class. The lambda keeps a plain pointer; both components belong to the same root.
    r->RenderLearntWords = [w](const std::vector<WordRef>& words) { w->RenderButtons(words); };
    engine::Object* row =
        kit::Card(Templates(root), "resultRowTemplate", {INNER, 150}, kit::Surface::Card, ColorManager::Card);
    // Same layout as a word row, except that the right inset is 130 instead of 20, which keeps the
    // texts clear of the bookmark button.
    auto label = [&](const char* name, engine::Vec2 min, engine::Vec2 max, float size, engine::Color colour) {
        engine::Object* o = row->CreateChild(name);
        o->rect.SetAnchors(min, max, {20, 4}, {-130, -4});
        engine::Text* t = kit::Caption(o, Words::None(), Type::Body);
        t->fontSize = size;
        t->color = colour;
        t->alignment = engine::TextAnchor::MiddleLeft;
        t->wrap = false;
        return o;
    };
    label("TextWord", {0, 0.5f}, {0.75f, 1}, 36, ColorManager::White);
    label("TextPairs", {0.75f, 0.5f}, {1, 1}, 26, ColorManager::TextMuted);
    label("TextMeaning", {0, 0}, {1, 0.5f}, 26, ColorManager::Text);
    // Switched off as soon as it is made, so the label exists in the row without being drawn.
    label("TextID", {0, 0}, {0, 0}, 10, ColorManager::Text)->SetActive(false);
    engine::Object* idiom = row->CreateChild("MarkIdiom");
    // Sits further left than in the word list: it ends 130 from the right edge, where the
    // bookmark's space begins.
    idiom->rect.SetAnchors({1, 1}, {1, 1}, {-200, -40}, {-130, -6});
    kit::Caption(idiom, Words::Plain("四字"), Type::Small)->color = ColorManager::KanjiCardSpell4Color;
    // Has no handler in the template, since the template stands for no particular word.
    engine::Button* bookmark =
        kit::Button(row, "ButtonBookmark", Words::Plain("★"), kit::SECONDARY, {96, 96}, nullptr);
    bookmark->GetObject()->rect.Place({1, 0.5f}, {-66, 0}, {96, 96});
    row->SetActive(false);
    w->resultRowTemplate = row;
}

// The tutorial overlay: over the match and its menus, under the bars.
void BuildTutorialOverlay(engine::Object* root) {
    // The parts are added from back to front: the backdrop lies under the texts, and the cursor
    // comes last so that it is drawn over the wrapper and what is put in it.
    auto* t = root->AddComponent<MatchTutorialOverlay>();
    engine::Object* panel = kit::OutOfStack(root->CreateChild("panelTutorial"));
    panel->rect.Stretch();
    engine::Object* backdrop = panel->CreateChild("panelBackdrop");
    backdrop->rect.Stretch();
    backdrop->AddComponent<engine::Image>()->color = ColorManager::Dim;
    t->panelBackdrop = backdrop;
    engine::Object* intro = panel->CreateChild("textIntro");
    // A strip across the lower half of the screen, 300 high (from 760 to 460 below the middle)
    // with 60 free at each side.
    intro->rect.SetAnchors({0, 0.5f}, {1, 0.5f}, {60, -760}, {-60, -460});
    t->textIntro = kit::Caption(intro, Words::None(), Type::Body);
    t->textIntro->color = ColorManager::White;
    t->textIntro->wrap = true;
    engine::Object* count = panel->CreateChild("textCountDown");
    count->rect.Place({0.5f, 1}, {0, -65}, {150, 90});
    t->textCountDown = kit::Caption(count, Words::None(), Type::Title);
    t->textCountDown->fontSize = 72;
    count->SetActive(false);
    engine::Object* wrapper = panel->CreateChild("panelWrapperFull");
    wrapper->rect.Stretch();
    t->panelWrapperFull = wrapper;
    engine::Object* cursor = panel->CreateChild("cursor");
    kit::Caption(cursor, Words::Plain("☝"), Type::Title)->color = ColorManager::Primary;
    cursor->SetActive(false);
    t->cursor = cursor;
    engine::Button* copy = kit::Button(Templates(root), "tutorialCopyTemplate", Words::None(), kit::PRIMARY,
                                       {200, 100}, nullptr);
    copy->GetObject()->Find("Text")->GetComponent<engine::Text>()->wrap = true;
    // Unlike the upgrade and row templates, this one stays active and is hidden by its inactive
    // holder alone.
    copy->GetObject()->SetActive(true);
    t->copyTemplate = copy->GetObject();
    panel->AddComponent<HiddenTranslator>();
    // Hides the whole overlay by its top object; the backdrop and the texts keep their own active
    // flags, while the countdown and cursor are hidden on their own as well.
    panel->SetActive(false);
    t->panelTutorial = panel;
}

}  // namespace

void BuildMatchMenus(engine::Object* root) {
    // Drawn in this order, over the seats: the auto button, the questions, the end panels, the bars.
    BuildAutoPanel(root);
    // One component serves the next five builders, each of which fills its own fields of it.
    auto* panels = root->AddComponent<MatchQuestionPanels>();
    BuildBoostPanel(root, panels);
    BuildQuizPanel(root, panels);
    BuildInitQuestion(root, panels);
    BuildBuffering(root, panels);
    BuildTopIconInfo(root, panels);
    BuildInfoPanel(root);
    BuildWordList(root);
    BuildResultPanels(root);
    // Comes after the word list and the result panels because it connects the two and needs the
    // scroll view made for the details.
    BuildResultRows(root);
    // The auto question goes over the questions (its button stays under them).
    if (engine::Object* question = root->Find("panelAutoConfirmation"))
        question->SetAsLastSibling();
    // Added after the auto question was moved to the front, so the tutorial covers that question
    // too. The bars follow and go above both.
    BuildTutorialOverlay(root);
    // Hidden until a screen of the 3:4 layout shows it, unless the scene's own layer is shown.
    bool adjustedShown = false;
    // Reads the flag before TopBar runs, because that makes the layer when it is missing. Without
    // such a layer in the scene the flag stays false, and the new one is hidden so that two bars
    // don't show at once.
    for (int i = 0; i < root->ChildCount(); ++i)
        if (root->GetChild(i)->Name() == "panelTopInGameAdjusted")
            adjustedShown = root->GetChild(i)->ActiveSelf();
    TopBar(root, "panelTopInGame");
    TopBar(root, "panelTopInGameAdjusted")->SetActive(adjustedShown);
}

InGameTopPanelController* ChooseMatchTopPanel(engine::Object* root, int width, int height) {
    // True for a 3:4 shape: 768 x 1024 gives 256 and 256, while 1080 x 1920 gives 360 and 480. The
    // division drops remainders, so 770 x 1024 also counts as 3:4.
    const bool adjust = width / 3 == height / 4;
    engine::Object* normal = root->Find("panelTopInGame");
    engine::Object* adjusted = root->Find("panelTopInGameAdjusted");
    // Both layers are needed for the choice; if one is missing, neither is touched and the caller
    // gets null.
    if (!normal || !adjusted)
        return nullptr;
    normal->SetActive(!adjust);
    adjusted->SetActive(adjust);
    // Returns the controller of the layer just shown, so callers work with the visible bar and not
    // with its hidden twin.
    return (adjust ? adjusted : normal)->GetComponentInChildren<InGameTopPanelController>(true);
}

// Each component is looked up and may be absent, in which case its part is skipped; a root with
// some of the menus still works.
void AttachMatchPanels(KanjiBoardGameScreen& screen) {
    engine::Object* root = screen.Root();
    const bool adjust = screen.Shape().needAdjust;
    // A width and height of the shape the screen chose: the bar follows its layout.
    MatchMenus menus = AttachMatchMenus(root, screen.Match(), adjust ? 3 : 9, adjust ? 4 : 16);
    if (menus.results)
        screen.AddView(*menus.results);
    if (auto* words = root->GetComponent<MatchWordList>()) {
        // The seat is set before InitWordList, so the list already knows whose words it is for
        // when it starts, and the view is registered last, once it is ready.
        words->localSeat = KanjiBoardGameManager::MainPlayerIndex;
        words->InitWordList();
        screen.AddView(*words);
    }
    const int local = KanjiBoardGameManager::MainPlayerIndex;
    if (auto* info = root->GetComponent<MatchInfoPanel>()) {
        const auto i = static_cast<std::size_t>(local);
        // An index outside the match's seats gives a null seat, which MatchInfoPanel checks for
        // before using it.
        info->seat = i < screen.Match().seats.size() ? screen.Match().seats[i] : nullptr;
        // A function and not a copied value, so the panel sees the switch as it is at the moment
        // of each selection.
        info->draggingEnabled = [] { return UICardDragger::IsDraggingEnabled; };
        engine::Engine* engine = root->GetEngine();
        // Fulfils the contract of pick, an index from 0 to n - 1, with the engine's "view"
        // generator; without an engine it falls back to the first entry.
        info->pick = [engine](int n) { return engine ? engine->GetRandom("view").Range(0, n) : 0; };
        // Without a seat there are no rows to watch, so the panel is not registered as their view.
        if (info->seat)
            screen.AddRowsView(local, *info);
    }
    if (auto* tutorial = root->GetComponent<MatchTutorialOverlay>()) {
        // Gives the tutorial what it needs to point at: the match, the question panels, the info
        // panel and the local seat's panel. questions may be null here.
        tutorial->match = &screen.Match();
        tutorial->questions = menus.questions;
        tutorial->info = root->GetComponent<MatchInfoPanel>();
        tutorial->seatPanel = screen.SeatPanel(local);
    }
    // The local shop panel draws its purchase question itself: one question on screen.
    engine::Object* seatPanel = screen.SeatPanel(local);
    // Applies just when the seat panel really contains a purchase question of its own; otherwise
    // the one built here stays in use.
    if (menus.questions && menus.questions->panelInitQuestion && seatPanel &&
        seatPanel->Find("panelShopping/panelInitQuestion")) {
        menus.questions->panelInitQuestion->SetActive(false);
        // Hiding alone would not last, because MatchQuestionPanels could show the panel again
        // through this pointer. Clearing it also makes a second call skip the block.
        menus.questions->panelInitQuestion = nullptr;
    }
}

// Collects the menu components and gives them the local seat and shop. The returned struct holds
// null for a component the root doesn't have, so callers check before use.
MatchMenus AttachMatchMenus(engine::Object* root, KanjiBoardGameController& match, int width, int height) {
    MatchMenus menus;
    menus.topPanel = ChooseMatchTopPanel(root, width, height);
    menus.questions = root->GetComponent<MatchQuestionPanels>();
    menus.autoPanel = root->GetComponent<MatchAutoPanel>();
    menus.results = root->GetComponent<MatchResultPanels>();
    const auto local = static_cast<std::size_t>(KanjiBoardGameManager::MainPlayerIndex);
    // The index is checked against seats and shops separately, so a match with a seat but no shop
    // gives a valid seat and a null shop.
    KanjiBoardGameSimulateController* seat = local < match.seats.size() ? match.seats[local] : nullptr;
    KanjiBoardGameShopManager* shop = local < match.shops.size() ? match.shops[local] : nullptr;
    if (menus.questions) {
        menus.questions->seat = seat;
        menus.questions->shop = shop;
    }
    if (menus.autoPanel) {
        menus.autoPanel->seat = seat;
        menus.autoPanel->shop = shop;
    }
    if (menus.results) {
        menus.results->match = &match;
        // Uses the bar chosen at the top of the function, so that choice has to come before this
        // step.
        menus.results->topPanel = menus.topPanel;
    }
    return menus;
}
