/*
 * Builds the chat's object tree once and wires it to the controller: the objects made here fill
 * the controller's fields, and the buttons and the input call back into it. The vertical positions
 * are chained from TICKER_TOP, so strip, chat button and details card follow one another without
 * overlap. The details card, the line templates and the whole panel are left inactive; StartChat
 * later shows the panel, and the chat button toggles the details.
 */
#include "screens/match/ChatPanelScene.h"

#include "cardgame/online/ChatManager.h"
#include "core/ColorManager.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "screens/match/ChatPanelController.h"
#include "shell/AutoScrollPanel.h"
#include "shell/ButtonClickSoundController.h"
#include "shell/kit/Kit.h"

namespace {

constexpr float TICKER_HEIGHT = 130;
constexpr float TICKER_TOP = 230;  // below the in-game top bar
constexpr float DETAILS_WIDTH = 1000;
// The 80 is the details card's left and right padding of 40 each, which leaves 920 for the
// content.
constexpr float DETAILS_INNER = DETAILS_WIDTH - 80;
constexpr float LOG_HEIGHT = 600;
constexpr float SEND_WIDTH = 180;
// 230 + 130 + 20 = 380 below the top edge.
constexpr float TOGGLE_TOP = TICKER_TOP + TICKER_HEIGHT + 20;
constexpr engine::Vec2 TOGGLE{130, 110};
// 380 + 110 + 20 = 510, so moving the ticker or resizing the button moves the details card along.
constexpr float DETAILS_TOP = TOGGLE_TOP + TOGGLE.y + 20;  // below the chat button

// A background only: with raycastTarget off it does not catch touches meant for what lies beneath.
engine::Image* Fill(engine::Object* object, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::Text* PlainText(engine::Object* object, float size, engine::Color color, engine::FontStyle style) {
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = size;
    text->color = color;
    text->fontStyle = style;
    text->richText = false;
    text->raycastTarget = false;
    return text;
}

// A ticker line: the name, then the message, one line each, as wide as the longer; it starts at the
// strip's right edge (left pivot) and scrolls once.
engine::Object* SlideTemplate(engine::Object* templates) {
    engine::Object* line = kit::Column(templates->CreateChild("chatSlideTemplate"),
                                       {.spacing = 0, .align = engine::TextAnchor::MiddleLeft});
    line->rect.pivot = {0, 0.5f};
    // The fitter takes its width from the labels' preferred width. Wrapping is off on both, so a
    // long message makes the line longer instead of breaking it.
    auto* fit = line->AddComponent<engine::ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    PlainText(line->CreateChild("TextName"), 34, ColorManager::Primary, engine::FontStyle::Bold)->wrap =
        false;
    PlainText(line->CreateChild("TextMessage"), 40, ColorManager::White, engine::FontStyle::Normal)->wrap =
        false;
    line->AddComponent<AutoScrollPanel>()->isLoop = false;
    line->SetActive(false);
    return line;
}

// A log line: the name, then the message wrapped to the log's width, then a blank line's room.
engine::Object* HistoryTemplate(engine::Object* templates) {
    engine::Object* line =
        kit::Column(kit::Sized(templates->CreateChild("chatHistoryTemplate"), {DETAILS_INNER, 0}),
                    {.spacing = 4, .padding = {0, 0, 0, 24}, .align = engine::TextAnchor::UpperLeft});
    // Only the height is fitted: the width stays at 920 so that the message wraps, and the
    // starting height of 0 grows with the wrapped text.
    auto* fit = line->AddComponent<engine::ContentSizeFitter>();
    fit->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    engine::Text* name = kit::Label(line, "TextName", kit::Words::None(), kit::Type::Small);
    name->color = ColorManager::Primary;
    name->fontStyle = engine::FontStyle::Bold;
    name->alignment = engine::TextAnchor::UpperLeft;
    engine::Text* message = kit::Label(line, "TextMessage", kit::Words::None(), kit::Type::Body);
    message->color = ColorManager::DialogText;
    message->alignment = engine::TextAnchor::UpperLeft;
    // The controller fills a copy first and activates it afterwards, so no empty line is seen.
    line->SetActive(false);
    return line;
}

engine::Object* Details(engine::Object* panel, ChatPanelController* c) {
    engine::Object* card = kit::OutOfStack(kit::Card(panel, "panelChatDetails", {DETAILS_WIDTH, 980},
                                                     kit::Surface::Dialog, ColorManager::DialogCard));
    // Anchor and pivot are both at the top centre, so the card hangs down from DETAILS_TOP; the
    // offset is negative because y grows upward.
    card->rect.anchorMin = card->rect.anchorMax = {0.5f, 1};
    card->rect.pivot = {0.5f, 1};
    card->rect.anchoredPosition = {0, -(DETAILS_TOP)};
    kit::Column(card, {.spacing = 24, .padding = {40, 40, 40, 40}});
    engine::Object* close =
        kit::Button(card, "ButtonCloseChat", kit::Words::Plain("×"), kit::SECONDARY, {110, 90}, [c] {
            c->HideChatDetails();
        })->GetObject();
    close->AddComponent<ButtonClickSoundController>();
    // Taken out of the column so that it can sit in the card's corner.
    kit::OutOfStack(close);
    close->rect.anchorMin = close->rect.anchorMax = close->rect.pivot = {1, 1};
    close->rect.anchoredPosition = {-24, -24};
    // Keeps the log clear of the close button. The button spans 24 to 114 below the card's top,
    // while padding 40, this 70 and one spacing of 24 start the log at 134.
    kit::Space(card, 70);
    engine::Object* log = kit::ScrollView(card, "ScrollChatLog", {DETAILS_INNER, LOG_HEIGHT},
                                          {.spacing = 0, .align = engine::TextAnchor::UpperLeft});
    // ScrollView's result becomes the parent of the log lines, so new lines stack inside the
    // scrolled column.
    c->panelChatDetailsTextWrapper = log;
    engine::Object* send = kit::Row(kit::Sized(card->CreateChild("PanelSend"), {DETAILS_INNER, kit::FIELD.y}),
                                    {.spacing = 20, .align = engine::TextAnchor::MiddleLeft});
    c->inputChatMessage = kit::Field(send, "inputChatMessage", kit::Hint::None(), kit::Secret::No, 0);
    // 920 - 180 - 20 = 720: input, gap and send button fill the row exactly.
    kit::Sized(c->inputChatMessage->GetObject(), {DETAILS_INNER - SEND_WIDTH - 20, kit::FIELD.y});
    // Runs on every change, so chatMessage is already up to date when the send button is pressed.
    // The callbacks hold a bare pointer to the controller, which sits on an ancestor of these
    // widgets.
    c->inputChatMessage->onValueChanged.Add([c](const std::string&) { c->UpdateChatMessage(); });
    kit::Button(send, "ButtonSendChat", kit::Words::Plain("▶"), kit::PRIMARY, {SEND_WIDTH, kit::FIELD.y},
                [c] { c->SendChatMessage(); })
        ->GetObject()
        ->AddComponent<ButtonClickSoundController>();
    // Starts at 50/50, the same text UpdateChatMessage writes for an empty input.
    c->textChatCharCounter =
        kit::Label(card, "textChatCharCounter",
                   kit::Words::Plain(std::to_string(ChatPanelController::MESSAGE_CAP) + "/" +
                                     std::to_string(ChatPanelController::MESSAGE_CAP)),
                   kit::Type::Muted);
    c->textChatCharCounter->alignment = engine::TextAnchor::MiddleRight;
    c->textChatCharCounter->color = ColorManager::Cancel;
    card->SetActive(false);
    return card;
}

}  // namespace

void BuildChatPanel(engine::Object* root) {
    engine::Object* area = root->CreateChild("ChatArea");
    area->rect.Stretch();
    area->AddComponent<ChatManager>();
    auto* c = area->AddComponent<ChatPanelController>();
    c->chatManager = area->GetComponent<ChatManager>();

    engine::Object* panel = area->CreateChild("panelChat");
    panel->rect.Stretch();
    c->panelChat = panel;

    engine::Object* strip = panel->CreateChild("panelChatSlider");
    strip->rect.anchorMin = {0, 1};
    strip->rect.anchorMax = {1, 1};
    // The scroller places its lines from the strip's centre.
    strip->rect.pivot = {0.5f, 0.5f};
    // With the pivot in the centre, half the height is added to the offset: -230 - 65 = -295 puts
    // the strip between 230 and 360 below the top. The anchors span the full width, so a width
    // delta of 0 means as wide as the panel.
    strip->rect.anchoredPosition = {0, -TICKER_TOP - TICKER_HEIGHT / 2};
    strip->rect.sizeDelta = {0, TICKER_HEIGHT};
    Fill(strip, engine::Color{0, 0, 0, 0.35f});
    c->panelChatSlider = strip;

    engine::Object* toggle =
        kit::Button(panel, "ButtonChat", kit::Words::Plain("…"), kit::PRIMARY, TOGGLE, [c] {
            c->ToggleChatDetails();
        })->GetObject();
    toggle->AddComponent<ButtonClickSoundController>();
    // Pinned by its top right corner, 30 in from the edge and from 380 to 490 below the top.
    toggle->rect.anchorMin = toggle->rect.anchorMax = toggle->rect.pivot = {1, 1};
    toggle->rect.anchoredPosition = {-30, -TOGGLE_TOP};

    c->panelChatDetails = Details(panel, c);

    // The templates lie beside the panel, under an inactive parent, so showing panelChat does not
    // show them.
    engine::Object* templates = area->CreateChild("Templates");
    templates->SetActive(false);
    c->chatSlideTemplate = SlideTemplate(templates);
    c->chatHistoryTemplate = HistoryTemplate(templates);
    panel->SetActive(false);
}
