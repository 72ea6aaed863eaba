#pragma once
// A sound player attached to an object: one clip on its own voice (optionally looping), plus
// one-shots on top. Hiding or destroying the object stops what it plays.

#include <memory>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    // A clone has the settings, not the sounds playing.
    AudioSource(const AudioSource& other)
        : Cloneable<AudioSource>(other), clip(other.clip), loop(other.loop), volume(other.volume) {}

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;  // 0..1, followed while playing

    // Restarts the clip from the beginning on this source's voice.
    void Play();
    // Plays a clip once on top of anything playing; volumeScale multiplies the volume.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the clip and the one-shots.
    void Stop();
    bool IsPlaying() const;
    double ClipLength() const { return clip ? clip->Length() : 0; }

    void Update(float dt) override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }
    std::string_view Kind() const override { return "AudioSource"; }

private:
    VoiceId voice_ = 0;
    float appliedVolume_ = -1;
    std::vector<VoiceId> oneShots_;
};

}  // namespace engine
