/*
 * Subscribes to the button's click event at start and looks the player up at each press, so a
 * missing player only means no sound.
 */
#include "shell/ButtonClickSoundController.h"

#include "engine/Object.h"
#include "engine/UI.h"
#include "shell/AudioController.h"

void ButtonClickSoundController::Start() {
    auto* button = GetComponent<engine::Button>();
    if (button == nullptr)
        return;
    Listen(button->onClick, [] {
        if (AudioController* player = AudioController::Instance())
            player->PlayButtonClick();
    });
}
