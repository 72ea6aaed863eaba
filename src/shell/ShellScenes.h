#pragma once
// The shell's overlay screens (the confirmation and watch-ads dialogs, the loading overlay), which
// the screen switcher adds above every screen, and the audio player object that a start-up screen
// carries. Layout numbers are canvas units of the 1080x1920 portrait reference.

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
class Object;
class Scene;
}  // namespace engine

// Draw order of the overlays' roots: the dialogs above every screen (and the bars), the loading
// overlay above the dialogs; the toast stays on top of all (core's NOTIFICATION_SORTING_ORDER).
inline constexpr int DIALOG_SORTING_ORDER = 60;
inline constexpr int LOADING_SORTING_ORDER = 90;

// Tags of the single-instance objects: a second copy with the same tag removes itself.
inline constexpr std::string_view LOADING_OVERLAY_TAG = "LoadingOverlay";
inline constexpr std::string_view AUDIO_PLAYER_TAG = "AudioPlayer";

void BuildConfirmationScene(engine::Scene& scene);
void BuildWatchAdsConfirmationScene(engine::Scene& scene);
void BuildLoadingScene(engine::Scene& scene);

// Finds a clip by its AudioSourceIndex member name; the default loads "Audio/<name>" from the
// shipped assets.
using AudioClipLoader = std::function<std::shared_ptr<engine::AudioClip>(std::string_view name)>;

// A root object "AudioPlayer" with the sixteen sources in AudioSourceIndex order (the three tunes
// loop) and the AudioController. Put it on the first screen of the run: it keeps itself across
// switches, and copies on later screens remove themselves.
engine::Object* CreateAudioPlayer(engine::Scene& scene, const AudioClipLoader& load = {});
