/*
 * Holds one process-wide pointer to the backend that sounds go to, and builds backends on request.
 * Current() reads the slot on each call, so a backend installed with SetCurrent must outlive its
 * time there. Open hands the new backend to its caller and installs nothing.
 */
#include "engine/AudioBackend.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/NullAudioBackend.h"
#include "engine/sdl/SdlMixerAudioBackend.h"

namespace engine {
namespace {

AudioBackend*& CurrentSlot() {
    static AudioBackend* current = nullptr;
    return current;
}

}  // namespace

AudioBackend& AudioBackend::Current() {
    // Built on the first call and kept until exit, so callers get a valid reference even with an
    // empty slot.
    static NullAudioBackend builtIn;
    AudioBackend* current = CurrentSlot();
    return current ? *current : builtIn;
}

void AudioBackend::SetCurrent(AudioBackend* backend) {
    CurrentSlot() = backend;
}

std::unique_ptr<AudioBackend> AudioBackend::Open(AudioChoice choice) {
    if (choice == AudioChoice::Device) {
        if (auto mixer = SdlMixerAudioBackend::Open())
            return mixer;
        // No sound card: SDL's dummy driver still takes the sounds (and plays them in real time).
        const char* driver = SDL_getenv("SDL_AUDIODRIVER");
        // If the environment already names the dummy driver, the attempt above has used it and a
        // second would repeat it.
        if (!driver || std::string_view(driver) != "dummy") {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            if (auto mixer = SdlMixerAudioBackend::Open()) {
                Log("audio: no sound device, using the dummy driver");
                return mixer;
            }
        }
        Log("audio: no sound output, sounds are not played");
    }
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
