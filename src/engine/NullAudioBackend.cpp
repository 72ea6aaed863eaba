/*
 * Keeps a table of sounding voices and a log of events instead of making sound. Play adds a voice,
 * and Stop, StopAll or Advance takes it out again, each leaving a record. Ids only rise and the
 * map is ordered by id, so walking it follows starting order.
 */
#include "engine/NullAudioBackend.h"

#include <algorithm>

namespace engine {

VoiceId NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    const VoiceId id = next_++;
    voices_.emplace(id, Voice{clip.Name(), clip.Length(), 0, volume, loop});
    records_.push_back({AudioRecord::Kind::Start, id, clip.Name(), volume, loop});
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    // Recorded before the erase because the record copies the voice's fields. An unknown or ended
    // voice leaves no record.
    records_.push_back({AudioRecord::Kind::Stop, voice, it->second.clip, it->second.volume, it->second.loop});
    voices_.erase(it);
}

void NullAudioBackend::StopAll() {
    while (!voices_.empty())
        Stop(voices_.begin()->first);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    records_.push_back(
        {AudioRecord::Kind::Volume, voice, it->second.clip, it->second.volume, it->second.loop});
}

void NullAudioBackend::Advance(double seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        v.played += seconds;
        // A 2 second clip advanced by 1 twice ends on the second call; a looping voice stays until
        // stopped.
        if (!v.loop && v.played >= v.length) {
            records_.push_back({AudioRecord::Kind::End, it->first, v.clip, v.volume, v.loop});
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::string> NullAudioBackend::Playing() const {
    std::vector<std::string> out;
    for (const auto& [id, v] : voices_)
        out.push_back(v.clip);
    return out;
}

}  // namespace engine
