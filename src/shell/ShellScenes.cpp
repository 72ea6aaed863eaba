#include "shell/ShellScenes.h"

#include <string>

#include "core/ColorManager.h"
#include "core/ScreenManager.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "localization/HiddenTranslator.h"
#include "localization/LanguageManager.h"
#include "localization/LocaleTextTag.h"
#include "shell/AudioController.h"
#include "shell/AudioSourceIndex.h"
#include "shell/ButtonClickSoundController.h"
#include "shell/ConfirmationController.h"
#include "shell/LoadingAnimationController.h"
#include "shell/WatchAdsConfirmationController.h"

namespace {

constexpr engine::Color DIM{0, 0, 0, 0.6f};
constexpr engine::Color PANEL{0.98f, 0.98f, 0.97f, 1};
constexpr engine::Color HINT{0.12f, 0.12f, 0.14f, 0.92f};
constexpr engine::Color CANCEL{0.55f, 0.55f, 0.57f, 1};
constexpr float DIALOG_WIDTH = 900;
constexpr float BUTTON_WIDTH = 360;
constexpr float BUTTON_HEIGHT = 120;

engine::Image* Fill(engine::Object* object, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* Label(engine::Object* object, std::string text, float size, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

// A full-screen dimmed input blocker, hidden.
engine::Object* Blocker(engine::Object* root, engine::Color color) {
    engine::Object* block = root->CreateChild("PanelBlock");
    block->rect.Stretch();
    Fill(block, color);
    block->SetActive(false);
    return block;
}

// Keeps an object out of its parent's layout group.
void OutOfLayout(engine::Object* object) {
    object->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
}

// A row of a card's column, of a fixed height.
engine::Object* Row(engine::Object* card, const std::string& name, float height) {
    engine::Object* row = card->CreateChild(name);
    auto* layout = row->AddComponent<engine::LayoutElement>();
    layout->minHeight = height;
    layout->preferredHeight = height;
    return row;
}

// The dialog's white card, hidden: a column of rows that grows with its message (so a long text
// never runs under the buttons), with a strip of the primary colour along its top.
engine::Object* Card(engine::Object* root) {
    engine::Object* panel = root->CreateChild("PanelConfirmation");
    panel->rect.Place({0.5f, 0.5f}, {0, 0}, {DIALOG_WIDTH, 600});
    Fill(panel, PANEL);
    auto* column = panel->AddComponent<engine::VerticalLayoutGroup>();
    column->padding = {60, 60, 90, 70};
    column->spacing = 40;
    column->childAlignment = engine::TextAnchor::UpperCenter;
    column->childForceExpandHeight = false;
    panel->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    engine::Object* strip = panel->CreateChild("TopStrip");
    strip->rect.SetAnchors({0, 1}, {1, 1}, {0, -18}, {0, 0});
    Fill(strip, ColorManager::Primary)->raycastTarget = false;
    OutOfLayout(strip);
    panel->SetActive(false);
    return panel;
}

engine::Text* Message(engine::Object* card) {
    engine::Object* message = card->CreateChild("TextMessage");
    message->AddComponent<engine::LayoutElement>()->minHeight = 280;
    return Label(message, "", 46, engine::Color{0.15f, 0.15f, 0.17f, 1});
}

// A button with a centred white label; the label is returned.
engine::Text* AnswerButton(engine::Object* parent, const std::string& name, engine::Color color,
                           std::string text, engine::Button** button) {
    engine::Object* object = parent->CreateChild(name);
    object->rect.Place({0.5f, 0.5f}, {0, 0}, {BUTTON_WIDTH, BUTTON_HEIGHT});
    auto* layout = object->AddComponent<engine::LayoutElement>();
    layout->preferredWidth = BUTTON_WIDTH;
    layout->preferredHeight = BUTTON_HEIGHT;
    Fill(object, color);
    *button = object->AddComponent<engine::Button>();
    object->AddComponent<ButtonClickSoundController>();
    engine::Object* label = object->CreateChild("Text");
    label->rect.Stretch();
    engine::Text* caption = Label(label, std::move(text), 46, ColorManager::White);
    caption->fontStyle = engine::FontStyle::Bold;
    return caption;
}

engine::Object* OverlayRoot(engine::Scene& scene, int sortingOrder) {
    engine::Object* root = scene.CreateRoot(scene.Name());
    root->rect.Stretch();
    root->sortingOrder = sortingOrder;
    return root;
}

}  // namespace

void BuildConfirmationScene(engine::Scene& scene) {
    engine::Object* root = OverlayRoot(scene, DIALOG_SORTING_ORDER);
    auto* dialog = root->AddComponent<ConfirmationController>();
    dialog->panelBlock = Blocker(root, DIM);
    engine::Object* panel = Card(root);
    dialog->panelConfirmation = panel;
    dialog->textMessage = Message(panel);

    engine::Object* price = Row(panel, "PanelPrice", 90);
    engine::Object* coin = price->CreateChild("Coin");
    coin->rect.Place({0.5f, 0.5f}, {-70, 0}, {76, 76});
    auto* coinImage = Fill(coin, ColorManager::White);
    coinImage->sprite = engine::Resources::Default().LoadSprite("Shell/Coin");
    if (!coinImage->sprite)
        coinImage->color = ColorManager::Primary;
    coinImage->raycastTarget = false;
    engine::Object* priceLabel = price->CreateChild("TextPrice");
    priceLabel->rect.Place({0.5f, 0.5f}, {70, 0}, {180, 90});
    dialog->textPrice =
        Label(priceLabel, "", 64, engine::Color{0.15f, 0.15f, 0.17f, 1}, engine::TextAnchor::MiddleLeft);
    dialog->textPrice->fontStyle = engine::FontStyle::Bold;
    dialog->panelPrice = price;
    price->SetActive(false);

    // The row centres whatever buttons are shown: the close button alone sits in the middle.
    engine::Object* buttons = Row(panel, "Buttons", BUTTON_HEIGHT);
    auto* row = buttons->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 60;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    engine::Button* confirm = nullptr;
    engine::Button* cancel = nullptr;
    // Labels for a first request of a type that sets none.
    dialog->textConfirm = AnswerButton(buttons, "ButtonConfirm", ColorManager::Primary,
                                       LanguageManager::GetText("share.confirm"), &confirm);
    dialog->textCancel =
        AnswerButton(buttons, "ButtonCancel", CANCEL, LanguageManager::GetText("share.cancel"), &cancel);
    dialog->buttonConfirm = confirm->GetObject();
    confirm->onClick.Add([dialog] { dialog->Confirm(1); });
    cancel->onClick.Add([dialog] { dialog->Confirm(0); });

    // Drawn above the card, over whatever the screen shows there.
    engine::Object* hint = panel->CreateChild("PanelTutorialStep6");
    hint->rect.anchorMin = hint->rect.anchorMax = {0.5f, 1};
    hint->rect.pivot = {0.5f, 0};
    hint->rect.anchoredPosition = {0, 40};
    hint->rect.sizeDelta = {DIALOG_WIDTH, 300};
    Fill(hint, HINT);
    OutOfLayout(hint);
    hint->AddComponent<HiddenTranslator>();
    engine::Object* hintLabel = hint->CreateChild("Text");
    hintLabel->rect.SetAnchors({0, 0}, {1, 1}, {40, 20}, {-40, -20});
    hintLabel->SetTag(std::string(LOCALE_TEXT_TAG));
    Label(hintLabel, "tutorial.step.6", 40, ColorManager::White);
    hint->SetActive(false);
    dialog->panelTutorialStep6 = hint;
}

void BuildWatchAdsConfirmationScene(engine::Scene& scene) {
    engine::Object* root = OverlayRoot(scene, DIALOG_SORTING_ORDER);
    auto* dialog = root->AddComponent<WatchAdsConfirmationController>();
    dialog->panelBlock = Blocker(root, DIM);
    engine::Object* panel = Card(root);
    panel->AddComponent<HiddenTranslator>();
    dialog->panelConfirmation = panel;
    dialog->textMessage = Message(panel);

    // Where the ads layer puts its rewarded-video button.
    Row(panel, "RewardedVideo", BUTTON_HEIGHT);

    engine::Button* close = nullptr;
    engine::Object* closeRow = Row(panel, "Buttons", BUTTON_HEIGHT);
    engine::Text* closeLabel = AnswerButton(closeRow, "ButtonClose", CANCEL, "share.close", &close);
    closeLabel->GetObject()->SetTag(std::string(LOCALE_TEXT_TAG));
    close->onClick.Add([dialog] { dialog->Cancel(); });
}

void BuildLoadingScene(engine::Scene& scene) {
    engine::Object* root = OverlayRoot(scene, LOADING_SORTING_ORDER);
    root->SetTag(std::string(LOADING_OVERLAY_TAG));

    engine::Object* animated = root->CreateChild("PanelAnimation");
    animated->rect.Stretch();
    Fill(animated, engine::Color{0, 0, 0, 0.55f});
    struct Tile {
        const char* name;
        engine::Vec2 position;
    };
    const Tile tiles[] = {{"Top", {0, 110}}, {"Right", {110, 0}}, {"Bottom", {0, -110}}, {"Left", {-110, 0}}};
    engine::Object* images[4] = {};
    for (int i = 0; i < 4; ++i) {
        images[i] = animated->CreateChild(std::string("Loading") + tiles[i].name);
        images[i]->rect.Place({0.5f, 0.5f}, tiles[i].position, {160, 160});
        auto* image = Fill(images[i], ColorManager::White);
        image->sprite =
            engine::Resources::Default().LoadSprite(std::string("Loading/Loading") + tiles[i].name);
        if (!image->sprite)
            image->color = ColorManager::Primary;
        image->raycastTarget = false;
    }

    // Blocks input without showing anything.
    engine::Object* still = root->CreateChild("PanelStatic");
    still->rect.Stretch();
    Fill(still, ColorManager::Transparent);

    // Added last: it records the images' places and hides both panels when it wakes.
    auto* overlay = root->AddComponent<LoadingAnimationController>();
    overlay->wrapperPanelAnimation = animated;
    overlay->wrapperPanelStatic = still;
    overlay->objectTop = images[0];
    overlay->objectRight = images[1];
    overlay->objectBottom = images[2];
    overlay->objectLeft = images[3];
}

engine::Object* CreateAudioPlayer(engine::Scene& scene, const AudioClipLoader& load) {
    engine::Object* root = scene.CreateRoot("AudioPlayer");
    root->SetTag(std::string(AUDIO_PLAYER_TAG));
    for (int i = 0; i < AUDIO_SOURCE_COUNT; ++i) {
        const std::string_view name = AUDIO_SOURCE_NAMES[static_cast<std::size_t>(i)];
        auto* source = root->AddComponent<engine::AudioSource>();
        source->clip =
            load ? load(name) : engine::Resources::Default().LoadAudioClip("Audio/" + std::string(name));
        const auto index = static_cast<AudioSourceIndex>(i);
        source->loop = index == AudioSourceIndex::BGNormal || index == AudioSourceIndex::BGIngame1 ||
                       index == AudioSourceIndex::BGIngame2;
        // Full-scale volumes: the tunes sit below the effects, the click below both.
        source->volume = source->loop ? 0.6f : (index == AudioSourceIndex::BTNormal ? 0.7f : 0.9f);
    }
    // Added last, so that it finds all sixteen sources when it wakes.
    root->AddComponent<AudioController>();
    return root;
}
