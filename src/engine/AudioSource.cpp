/*
 * Plays a clip on one remembered voice and one-shots on a list of further voices, all through
 * whichever backend is current at the call. Update then carries later volume changes to the clip's
 * voice, while one-shots keep the volume they started with.
 */
#include "engine/AudioSource.h"

#include <algorithm>

namespace engine {

void AudioSource::Play() {
    AudioBackend& audio = AudioBackend::Current();
    if (voice_)
        audio.Stop(voice_);
    // Cleared before the clip check, so a source without a clip keeps no handle to the stopped
    // voice.
    voice_ = 0;
    if (!clip)
        return;
    appliedVolume_ = std::clamp(volume, 0.0f, 1.0f);
    voice_ = audio.Play(*clip, appliedVolume_, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot)
        return;
    AudioBackend& audio = AudioBackend::Current();
    // Finished one-shots are dropped here, which keeps the list from growing with each sound.
    std::erase_if(oneShots_, [&](VoiceId v) { return !audio.IsPlaying(v); });
    if (const VoiceId v = audio.Play(*oneShot, std::clamp(volume * volumeScale, 0.0f, 1.0f), false))
        oneShots_.push_back(v);
}

void AudioSource::Stop() {
    AudioBackend& audio = AudioBackend::Current();
    if (voice_)
        audio.Stop(voice_);
    voice_ = 0;
    for (VoiceId v : oneShots_)
        audio.Stop(v);
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    const AudioBackend& audio = AudioBackend::Current();
    if (voice_ && audio.IsPlaying(voice_))
        return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](VoiceId v) { return audio.IsPlaying(v); });
}

void AudioSource::Update(float) {
    const float wanted = std::clamp(volume, 0.0f, 1.0f);
    if (voice_ && wanted != appliedVolume_) {
        AudioBackend::Current().SetVolume(voice_, wanted);
        appliedVolume_ = wanted;
    }
}

}  // namespace engine
