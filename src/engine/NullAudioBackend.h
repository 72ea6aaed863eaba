#pragma once
// An audio backend that plays nothing and records what would play, for tests and machines
// without sound. Non-looping voices end once Advance has moved past the clip's length.

#include <map>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace engine {

struct AudioRecord {
    enum class Kind { Start, Stop, Volume, End };
    Kind kind;
    VoiceId voice;
    std::string clip;
    float volume = 0;
    bool loop = false;
    bool operator==(const AudioRecord&) const = default;
};

class NullAudioBackend : public AudioBackend {
public:
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }
    void SetVolume(VoiceId voice, float volume) override;
    void Advance(double seconds) override;
    std::string_view Name() const override { return "null"; }

    const std::vector<AudioRecord>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    // Names of the clips playing now, in starting order.
    std::vector<std::string> Playing() const;

private:
    struct Voice {
        std::string clip;
        double length;
        double played = 0;
        float volume;
        bool loop;
    };
    std::map<VoiceId, Voice> voices_;
    std::vector<AudioRecord> records_;
    VoiceId next_ = 1;
};

}  // namespace engine
