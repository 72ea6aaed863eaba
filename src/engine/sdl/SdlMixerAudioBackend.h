#pragma once
// The audio backend on SDL_mixer: each voice is a mixer channel, tagged with a generation so a
// handle never controls a later sound that reused its channel.

#include <memory>
#include <vector>

#include "engine/AudioBackend.h"

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device (SDL's current audio driver); nullptr when that fails.
    static std::unique_ptr<SdlMixerAudioBackend> Open();
    ~SdlMixerAudioBackend() override;

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    std::string_view Name() const override { return "sdl_mixer"; }

    static constexpr int CHANNELS = 32;

private:
    SdlMixerAudioBackend() : generations_(CHANNELS, 0) {}
    int ChannelOf(VoiceId voice) const;  // -1 when the handle is stale

    std::vector<long long> generations_;
    long long nextGeneration_ = 1;
};

}  // namespace engine
