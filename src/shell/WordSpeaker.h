#pragma once
// Speaks Japanese readings from recorded clips on an audio source of its own, at the user's
// sound-effect volume: a four-character idiom from its clip "YojiTracks/<reading>" (PlayYoji), any
// hiragana word from the part clips "SoundPart/<part>" joined with an overlap (PlayWord).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "shell/SoundParts.h"

class WordSpeaker : public engine::Cloneable<WordSpeaker> {
public:
    // How long before the end of one part the next part starts.
    static constexpr double PART_OVERLAP_SECONDS = SOUND_PART_OVERLAP_SECONDS;

    using ClipLoader = std::function<std::shared_ptr<engine::AudioClip>(std::string_view name)>;

    engine::Ref<engine::AudioSource> audioSource;
    // Membership of the recorded parts (SoundParts()).
    std::unordered_set<std::string> Parts;
    // Finds a clip by resource name; the default is the shipped assets.
    ClipLoader loadClip;

    WordSpeaker();

    void PlayYoji(const std::string& word);
    void PlayWord(const std::string& word);

private:
    std::shared_ptr<engine::AudioClip> Load(const std::string& name) const;
    void ApplyVolume() const;
    engine::Task PlayPartAfter(std::shared_ptr<engine::AudioClip> clip, double delay);
};
