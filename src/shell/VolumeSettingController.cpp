/*
 * Keeps two sliders and two stored volume options in step. Each slider has its own task that
 * counts rest time in a member, and the slider's change handler sets that member back to 0.
 * Whatever gets stored is then passed on to the audio player.
 */
#include "shell/VolumeSettingController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "shell/AudioController.h"
#include "shell/ShellOptions.h"
#include "shell/VolumeText.h"

namespace {

// Does nothing while there is no audio player; the stored options are still updated.
void ApplyToPlayer() {
    if (AudioController* player = AudioController::Instance())
        player->UpdateVolume(false);
}

}  // namespace

void VolumeSettingController::Awake() {
    if (musicVolumeSlider != nullptr)
        Listen(musicVolumeSlider->onValueChanged, [this](float) { ChangeMusicVolume(); });
    if (soundVolumeSlider != nullptr)
        Listen(soundVolumeSlider->onValueChanged, [this](float) { ChangeSoundVolume(); });
}

void VolumeSettingController::OnEnable() {
    // Set without notifying, because showing the stored value is not a movement by the user.
    if (musicVolumeSlider != nullptr)
        musicVolumeSlider->SetValueWithoutNotify(ParseVolume(ShellOptions::Get(Options::MusicVolume)));
    if (soundVolumeSlider != nullptr)
        soundVolumeSlider->SetValueWithoutNotify(ParseVolume(ShellOptions::Get(Options::SoundVolume)));
    waitForChangingMusicVolume = 0;
    waitForChangingSoundVolume = 0;
    if (musicVolumeSlider != nullptr)
        StartTask(UpdateVolumeAsync(Options::MusicVolume, musicVolumeSlider, &waitForChangingMusicVolume,
                                    "Exit UpdateMusicVolumeAsync"));
    if (soundVolumeSlider != nullptr)
        StartTask(UpdateVolumeAsync(Options::SoundVolume, soundVolumeSlider, &waitForChangingSoundVolume,
                                    "Exit UpdateSoundVolumeAsync"));
}

void VolumeSettingController::OnDisable() {
    ForceUpdate();
}

void VolumeSettingController::ForceUpdate() {
    if (musicVolumeSlider != nullptr)
        ShellOptions::Update(Options::MusicVolume, FormatVolume(musicVolumeSlider->Value()));
    if (soundVolumeSlider != nullptr)
        ShellOptions::Update(Options::SoundVolume, FormatVolume(soundVolumeSlider->Value()));
    ApplyToPlayer();
}

// Runs once per slider while the panel is shown. `waited` points at the member that the change
// handler resets, which is how a movement reaches this loop. `exitLine` is only a view kept across
// frames, so callers must pass text that outlives the task, such as a literal.
engine::Task VolumeSettingController::UpdateVolumeAsync(Options option, engine::Slider* slider, float* waited,
                                                        std::string_view exitLine) {
    // The first pass runs as the panel is shown: its frame time belongs to a frame before that.
    co_await engine::NextFrame();
    for (;;) {
        if (!GetObject()->ActiveInHierarchy()) {
            engine::Log(exitLine);
            co_return;
        }
        *waited += GetEngine()->GetTime().deltaTime;
        // While the slider moves, the count keeps falling back to 0 and nothing is stored. Left at
        // 0.4, it is stored as "0.4" about 0.2 seconds later.
        if (*waited >= timeToWait) {
            *waited = 0;
            const std::string text = FormatVolume(slider->Value());
            // The check repeats after every rest period, so an unchanged text must not be written
            // again. Texts are compared, not numbers: a stored "0.50" is rewritten once as "0.5".
            if (ShellOptions::Get(option) != text) {
                ShellOptions::Update(option, text);
                ApplyToPlayer();
            }
        }
        co_await engine::NextFrame();
    }
}
