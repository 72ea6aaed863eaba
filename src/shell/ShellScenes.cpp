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
#include "shell/AudioController.h"
#include "shell/AudioSourceIndex.h"
#include "shell/ButtonClickSoundController.h"
#include "shell/ConfirmationController.h"
#include "shell/LoadingAnimationController.h"
#include "shell/RewardedButtons.h"
#include "shell/WatchAdsConfirmationController.h"
#include "shell/kit/Kit.h"

namespace {

constexpr float DIALOG_WIDTH = 900;
constexpr float DIALOG_INNER = DIALOG_WIDTH - 120;

engine::Image* Fill(engine::Object* object, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

// A full-screen dimmed input blocker, hidden.
engine::Object* Blocker(engine::Object* root, engine::Color color) {
    engine::Object* block = root->CreateChild("PanelBlock");
    block->rect.Stretch();
    Fill(block, color);
    block->SetActive(false);
    return block;
}

// The dialog's card, hidden: a column that grows with its message (so a long text never runs
// under the buttons), with an accent bar of the primary colour along its top.
engine::Object* Card(engine::Object* root) {
    engine::Object* panel = kit::Card(root, "PanelConfirmation", {DIALOG_WIDTH, 600}, kit::Surface::Dialog,
                                      ColorManager::DialogCard);
    kit::Column(panel, {.spacing = 40, .padding = {60, 60, 90, 70}});
    panel->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    engine::Object* strip = kit::OutOfStack(panel->CreateChild("TopStrip"));
    strip->rect.SetAnchors({0, 1}, {1, 1}, {60, -34}, {-60, -22});
    Fill(strip, ColorManager::Primary)->raycastTarget = false;
    panel->SetActive(false);
    return panel;
}

engine::Text* Message(engine::Object* card) {
    engine::Text* message = kit::Label(card, "TextMessage", kit::Words::None(), kit::Type::Dialog);
    message->GetObject()->GetComponent<engine::LayoutElement>()->minHeight = 280;
    return message;
}

// A row of the card's column that centres what it holds.
engine::Object* Line(engine::Object* card, const std::string& name, float height, float spacing) {
    return kit::Row(kit::Sized(card->CreateChild(name), {DIALOG_INNER, height}),
                    {.spacing = spacing, .align = engine::TextAnchor::MiddleCenter});
}

// An answer button with its click sound; its caption is returned.
engine::Text* AnswerButton(engine::Object* row, const std::string& name, const kit::Look& look,
                           const kit::Words& caption, engine::Button** button) {
    *button = kit::Button(row, name, caption, look, kit::BUTTON_DIALOG, nullptr);
    (*button)->GetObject()->AddComponent<ButtonClickSoundController>();
    return (*button)->GetObject()->Find("Text")->GetComponent<engine::Text>();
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
    dialog->panelBlock = Blocker(root, ColorManager::Dim);
    engine::Object* panel = Card(root);
    dialog->panelConfirmation = panel;
    dialog->textMessage = Message(panel);

    engine::Object* price = Line(panel, "PanelPrice", 90, 24);
    engine::Object* coin = kit::Sized(price->CreateChild("Coin"), {76, 76});
    auto* coinImage = Fill(coin, ColorManager::White);
    coinImage->sprite = engine::Resources::Default().LoadSprite("Shell/Coin");
    if (!coinImage->sprite)
        coinImage->color = ColorManager::Primary;
    coinImage->raycastTarget = false;
    // As wide as its text, so the coin and the price sit centred as a pair.
    engine::Object* priceLabel = price->CreateChild("TextPrice");
    priceLabel->AddComponent<engine::LayoutElement>()->preferredHeight = 90;
    dialog->textPrice = kit::Caption(priceLabel, kit::Words::None(), kit::Type::Price);
    dialog->textPrice->alignment = engine::TextAnchor::MiddleLeft;
    dialog->panelPrice = price;
    price->SetActive(false);

    // The row centres whatever buttons are shown: the close button alone sits in the middle.
    engine::Object* buttons = Line(panel, "Buttons", kit::BUTTON_DIALOG.y, 60);
    engine::Button* confirm = nullptr;
    engine::Button* cancel = nullptr;
    // Labels for a first request of a type that sets none.
    dialog->textConfirm =
        AnswerButton(buttons, "ButtonConfirm", kit::DIALOG_PRIMARY,
                     kit::Words::Plain(LanguageManager::GetText("share.confirm")), &confirm);
    dialog->textCancel = AnswerButton(buttons, "ButtonCancel", kit::DIALOG_CANCEL,
                                      kit::Words::Plain(LanguageManager::GetText("share.cancel")), &cancel);
    dialog->buttonConfirm = confirm->GetObject();
    confirm->onClick.Add([dialog] { dialog->Confirm(1); });
    cancel->onClick.Add([dialog] { dialog->Confirm(0); });

    // Drawn above the card, over whatever the screen shows there.
    engine::Object* hint = kit::OutOfStack(kit::Card(panel, "PanelTutorialStep6", {DIALOG_WIDTH, 300},
                                                     kit::Surface::Card, ColorManager::DialogHint));
    hint->rect.anchorMin = hint->rect.anchorMax = {0.5f, 1};
    hint->rect.pivot = {0.5f, 0};
    hint->rect.anchoredPosition = {0, 40};
    hint->AddComponent<HiddenTranslator>();
    engine::Object* hintLabel = hint->CreateChild("Text");
    hintLabel->rect.SetAnchors({0, 0}, {1, 1}, {40, 20}, {-40, -20});
    kit::Caption(hintLabel, kit::Words::Key("tutorial.step.6"), kit::Type::Intro)->color =
        ColorManager::White;
    hint->SetActive(false);
    dialog->panelTutorialStep6 = hint;
}

void BuildWatchAdsConfirmationScene(engine::Scene& scene) {
    engine::Object* root = OverlayRoot(scene, DIALOG_SORTING_ORDER);
    auto* dialog = root->AddComponent<WatchAdsConfirmationController>();
    dialog->panelBlock = Blocker(root, ColorManager::Dim);
    engine::Object* panel = Card(root);
    panel->AddComponent<HiddenTranslator>();
    dialog->panelConfirmation = panel;
    dialog->textMessage = Message(panel);

    // The rewarded-video buttons: the first network's copy hides itself here, so the second
    // network's button is the one the dialog offers.
    engine::Object* videoRow = Line(panel, "RewardedVideo", kit::BUTTON_DIALOG.y, 60);
    CreateRewardAdsButton(videoRow, "ButtonRewardAds", AdButtonMode::InWatchAdsDialog);
    CreateRewardedVideoButton(videoRow, "ButtonRewardedVideo", AdButtonMode::InWatchAdsDialog);

    engine::Button* close = nullptr;
    engine::Object* closeRow = Line(panel, "Buttons", kit::BUTTON_DIALOG.y, 60);
    AnswerButton(closeRow, "ButtonClose", kit::DIALOG_CANCEL, kit::Words::Key("share.close"), &close);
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
