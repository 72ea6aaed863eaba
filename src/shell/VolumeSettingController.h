#pragma once
// Connects the music and sound sliders of a settings panel to the volume options: shows the stored
// volumes when the panel is shown, stores a slider's value once it has rested for timeToWait
// seconds (not at every movement), and stores both again when the panel is hidden.

#include <string_view>

#include "engine/Component.h"
#include "userdata/Options.h"

namespace engine {
class Slider;
}

class VolumeSettingController : public engine::Component {
public:
    engine::Slider* musicVolumeSlider = nullptr;  // range 0..1
    engine::Slider* soundVolumeSlider = nullptr;  // range 0..1
    // Seconds since each slider last moved (or since its last check).
    float waitForChangingMusicVolume = 0;
    float waitForChangingSoundVolume = 0;
    float timeToWait = 0.2f;

    // The sliders' value-changed handlers: a movement starts the rest time again.
    void ChangeMusicVolume() { waitForChangingMusicVolume = 0; }
    void ChangeSoundVolume() { waitForChangingSoundVolume = 0; }
    // Stores both sliders' values (music first) and applies them to the audio player.
    void ForceUpdate();

    void Awake() override;
    void OnEnable() override;
    // Also the last call before destruction: a destroyed panel is hidden first.
    void OnDisable() override;
    std::string_view Kind() const override { return "VolumeSettingController"; }

private:
    engine::Task UpdateVolumeAsync(Options option, engine::Slider* slider, float* waited,
                                   std::string_view exitLine);
};
