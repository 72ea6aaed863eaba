/*
 * Turns a reading into clip names, loads the clips and plays them as one-shots on the audio
 * source. An idiom is one clip, played at once. A word is cut into parts, and each part with a
 * clip gets a task of its own that waits for its start time, so PlayWord returns before the first
 * sound.
 */
#include "shell/WordSpeaker.h"

#include "engine/Resources.h"
#include "shell/ShellOptions.h"
#include "shell/SoundParts.h"
#include "shell/VolumeText.h"

WordSpeaker::WordSpeaker() : Parts(SoundParts().begin(), SoundParts().end()) {}

std::shared_ptr<engine::AudioClip> WordSpeaker::Load(const std::string& name) const {
    return loadClip ? loadClip(name) : engine::Resources::Default().LoadAudioClip(name);
}

void WordSpeaker::ApplyVolume() const {
    if (engine::AudioSource* source = audioSource.Get())
        source->volume = ParseVolume(ShellOptions::Get(Options::SoundVolume));
}

void WordSpeaker::PlayYoji(const std::string& word) {
    const std::shared_ptr<engine::AudioClip> clip = Load("YojiTracks/" + word);
    ApplyVolume();
    if (clip && audioSource)
        audioSource->PlayOneShot(clip);
}

void WordSpeaker::PlayWord(const std::string& word) {
    double delay = 0;
    for (const std::string& part : CutIntoParts(word, Parts)) {
        if (part.empty())
            continue;
        std::shared_ptr<engine::AudioClip> clip = Load("SoundPart/" + part);
        if (!clip)
            continue;
        const double length = clip->Length();
        StartTask(PlayPartAfter(std::move(clip), delay));
        // After clips of 1 s and 2 s the third part starts 3 s less two overlaps after the call; a
        // part skipped above adds no time.
        delay += length - PART_OVERLAP_SECONDS;
    }
}

engine::Task WordSpeaker::PlayPartAfter(std::shared_ptr<engine::AudioClip> clip, double delay) {
    if (delay > 0)
        co_await engine::Seconds(delay);
    else
        co_await engine::NextFrame();
    // Read again at the moment of playing, so a volume changed during the wait counts.
    ApplyVolume();
    if (engine::AudioSource* source = audioSource.Get())
        source->PlayOneShot(clip);
}
