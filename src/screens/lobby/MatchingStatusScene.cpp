#include <memory>

#include "cardgame/online/NetworkLauncher.h"
#include "core/ColorManager.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "screens/lobby/LobbyScenes.h"
#include "shell/ButtonClickSoundController.h"
#include "shell/LoadingAnimationController.h"
#include "shell/kit/Kit.h"

namespace {

// Above the bars, below the dialogs, the loading overlay and the toast (the queue toast shows over
// the waiting list).
constexpr int MATCHING_STATUS_SORTING_ORDER = 55;
constexpr float LIST_WIDTH = 900;
constexpr float ROW_HEIGHT = 150;
constexpr float AVATAR = 130;

engine::Image* Fill(engine::Object* object, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

// The waiting-time chip under the top bar; a tap brings the waiting list back.
engine::Object* StatusPanel(engine::Object* root, NetworkLauncher* launcher) {
    engine::Object* chip = kit::OutOfStack(
        kit::Card(root, "PanelMatchingStatus", {460, 120}, kit::Surface::Card, ColorManager::Primary));
    chip->rect.anchorMin = chip->rect.anchorMax = {0.5f, 1};
    chip->rect.pivot = {0.5f, 1};
    chip->rect.anchoredPosition = {0, -kit::BARS_HEIGHT - 20};
    kit::Row(chip, {.spacing = 20, .align = engine::TextAnchor::MiddleCenter});
    auto* tap = chip->AddComponent<engine::Button>();
    tap->onClick.Add([launcher] { launcher->ShowMatchingPlayers(); });
    engine::Object* time = kit::Sized(chip->CreateChild("TextTime"), {380, 100});
    launcher->textTime = kit::Caption(time, kit::Words::Plain("0:00"), kit::Type::Heading);
    launcher->textTime->color = ColorManager::TextOnPrimary;
    chip->SetActive(false);
    return chip;
}

// A row of the waiting list: the avatar, then the name (the launcher relies on that order).
engine::Object* RowTemplate(engine::Object* parent) {
    engine::Object* row =
        kit::Row(kit::Sized(parent->CreateChild("panelAvatar"), {LIST_WIDTH - 120, ROW_HEIGHT}),
                 {.spacing = 40, .align = engine::TextAnchor::MiddleLeft});
    engine::Object* avatar = kit::Sized(row->CreateChild("Avatar"), {AVATAR, AVATAR});
    Fill(avatar, ColorManager::White)->raycastTarget = false;
    engine::Object* name =
        kit::Sized(row->CreateChild("TextName"), {LIST_WIDTH - 120 - AVATAR - 40, ROW_HEIGHT});
    engine::Text* text = kit::Caption(name, kit::Words::None(), kit::Type::Lead);
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->color = ColorManager::DialogText;
    row->SetActive(false);
    return row;
}

engine::Object* PlayersPanel(engine::Object* root, NetworkLauncher* launcher) {
    engine::Object* layer = kit::Panel(root, "PanelMatchingPlayers", kit::Shown::No);
    engine::Object* block = kit::OutOfStack(layer->CreateChild("PanelBlock"));
    block->rect.Stretch();
    Fill(block, ColorManager::Dim);
    kit::Column(layer, {.spacing = 0, .align = engine::TextAnchor::MiddleCenter});
    engine::Object* card = kit::Column(
        kit::Card(layer, "CardPlayers", {LIST_WIDTH, 1500}, kit::Surface::Dialog, ColorManager::DialogCard),
        {.spacing = 24, .padding = {60, 60, 60, 50}});
    launcher->textGameMode = kit::Label(card, "TextGameMode", kit::Words::None(), kit::Type::Heading);
    launcher->textGameMode->color = ColorManager::DialogText;
    launcher->textPlayerCount =
        kit::Label(card, "TextPlayerCount", kit::Words::Plain("1/5"), kit::Type::Lead);
    launcher->textPlayerCount->color = ColorManager::DialogText;
    engine::Object* list =
        kit::Column(kit::Sized(card->CreateChild("PanelPlayerList"), {LIST_WIDTH - 120, 5 * ROW_HEIGHT + 40}),
                    {.spacing = 10});
    launcher->panelPlayerList = list;
    engine::Button* start =
        kit::Button(card, "ButtonStartWithAI", kit::Words::Key("matchmatching.playwithai"), kit::PRIMARY,
                    {LIST_WIDTH - 120, 170}, [launcher] { launcher->PlayWithAIs(); });
    start->GetObject()->AddComponent<ButtonClickSoundController>();
    launcher->buttonStartWithAI = start;
    kit::Label(card, "TextCloseInfo", kit::Words::Key("matchmatching.closeinfo"), kit::Type::Note)->color =
        ColorManager::Cancel;
    engine::Object* buttons =
        kit::Row(kit::Sized(card->CreateChild("Buttons"), {LIST_WIDTH - 120, kit::BUTTON_DIALOG.y}),
                 {.spacing = 60, .align = engine::TextAnchor::MiddleCenter});
    kit::Button(buttons, "ButtonCancel", kit::Words::Key("share.cancel"), kit::DIALOG_CANCEL,
                kit::BUTTON_DIALOG, [launcher] { launcher->LeaveRoom(); })
        ->GetObject()
        ->AddComponent<ButtonClickSoundController>();
    kit::Button(buttons, "ButtonClose", kit::Words::Key("share.close"), kit::DIALOG_PRIMARY,
                kit::BUTTON_DIALOG, [launcher] { launcher->CloseMatchingPlayers(); })
        ->GetObject()
        ->AddComponent<ButtonClickSoundController>();
    return layer;
}

}  // namespace

void BuildMatchingStatus(engine::Scene& scene) {
    engine::Object* root = scene.CreateRoot(scene.Name());
    root->rect.Stretch();
    root->sortingOrder = MATCHING_STATUS_SORTING_ORDER;
    // The fields are set before the launcher wakes: it may rebuild the list at once.
    engine::Object* templates = root->CreateChild("Templates");
    templates->SetActive(false);
    auto owned = std::make_unique<NetworkLauncher>();
    NetworkLauncher* launcher = owned.get();
    launcher->panelMatchingStatus = StatusPanel(root, launcher);
    launcher->panelMatchingPlayers = PlayersPanel(root, launcher);
    launcher->panelAvatar = RowTemplate(templates);
    launcher->startLoading = [] {
        if (LoadingAnimationController* overlay = LoadingAnimationController::Instance())
            overlay->StartAnimation(true);
    };
    launcher->endLoading = [] {
        if (LoadingAnimationController* overlay = LoadingAnimationController::Instance())
            overlay->EndAnimation();
    };
    root->AddComponent(std::move(owned));
}
