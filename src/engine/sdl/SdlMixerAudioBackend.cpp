/*
 * Plays clips on SDL_mixer channels and hands out voice handles that combine a channel with a
 * generation. Play stamps the channel it got with a fresh generation; Stop, IsPlaying and
 * SetVolume go through ChannelOf, which turns down a handle whose stamp no longer matches.
 */
#include "engine/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/sdl/SdlAudioClip.h"

namespace engine {

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogError(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        LogError(std::string("Mix_OpenAudio failed: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Channel numbers index generations_, so the mixer must have exactly as many channels as that
    // vector has entries.
    Mix_AllocateChannels(CHANNELS);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback is halted before the device closes, and the rest is undone in the reverse order of
    // Open.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice <= 0)
        return -1;
    const int channel = static_cast<int>(voice % CHANNELS);
    // Undoes the packing in Play: 163 gives channel 3 and generation 5, and is stale once channel
    // 3 carries another generation.
    return generations_[channel] == voice / CHANNELS ? channel : -1;
}

VoiceId SdlMixerAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    const auto* sdl = dynamic_cast<const SdlAudioClip*>(&clip);
    if (!sdl || !sdl->Chunk())
        return 0;
    const int channel = Mix_PlayChannel(-1, sdl->Chunk(), loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNELS)
        return 0;  // every channel busy
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Generations start at 1, so a real handle is at least CHANNELS and cannot be mistaken for 0,
    // no voice.
    generations_[channel] = nextGeneration_++;
    return generations_[channel] * CHANNELS + channel;
}

void SdlMixerAudioBackend::Stop(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        generations_[channel] = 0;
    }
}

void SdlMixerAudioBackend::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(generations_.begin(), generations_.end(), 0);
}

bool SdlMixerAudioBackend::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    // A sound that ended by itself keeps its generation, so the mixer has to be asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace engine
