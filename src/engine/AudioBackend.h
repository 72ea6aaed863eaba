#pragma once
// Where sounds go: the SDL_mixer backend on a machine with a sound device, the null backend
// (records what would play) in tests and on machines without one. Voices are handles of playing
// sounds; a finished or stopped voice's handle stays invalid even after its channel is reused.
// Main thread only.

#include <memory>
#include <string_view>

#include "engine/Painter.h"

namespace engine {

using VoiceId = long long;  // 0: no voice

enum class AudioChoice { Device, Null };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip on a new voice, on top of whatever plays. volume 0..1; loop repeats until
    // stopped. Returns 0 when nothing could be started.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // The frame loop's unscaled seconds, for backends that keep their own time (the null one).
    virtual void Advance(double /*seconds*/) {}
    virtual std::string_view Name() const = 0;

    // The backend sounds go to: the one installed with SetCurrent, else a built-in null backend.
    static AudioBackend& Current();
    // Does not take ownership; null restores the built-in null backend.
    static void SetCurrent(AudioBackend* backend);

    // Device: the SDL_mixer backend on the sound device, else on SDL's dummy audio driver, else the
    // null backend (never fails). Null: the null backend.
    static std::unique_ptr<AudioBackend> Open(AudioChoice choice);
};

}  // namespace engine
