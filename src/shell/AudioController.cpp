/*
 * Gathers the audio sources on its own object, remembers their configured volumes and plays them
 * by index. Awake fills the two parallel lists and then registers the player, which the static
 * calls look up through one shared registry. Volumes are worked out from the options in
 * UpdateVolume; the named play calls leave them as they are.
 */
#include "shell/AudioController.h"

#include "engine/AppSingleton.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "shell/ShellOptions.h"
#include "shell/VolumeText.h"

namespace {

// Built on first use, so it doesn't depend on the order in which static objects of different files
// are initialised.
engine::AppSingleton<AudioController>& Registry() {
    static engine::AppSingleton<AudioController> registry;
    return registry;
}

}  // namespace

AudioController* AudioController::Instance() {
    return Registry().Instance();
}

void AudioController::ResetInstance() {
    Registry().Reset();
}

void AudioController::Awake() {
    audioSources = GetObject()->GetComponents<engine::AudioSource>();
    originalAudioVolume.clear();
    // UpdateVolume overwrites source->volume, so the configured value has to be kept apart. With
    // 0.8 here and a parsed option of 0.5, every update gives 0.4; scaling the source's own volume
    // would give 0.4, then 0.2.
    for (const engine::AudioSource* source : audioSources)
        originalAudioVolume.push_back(source->volume);
    // A wrong count is only logged. Source answers null past the end of the list, but a source
    // missing in the middle shifts each later index by one.
    if (audioSources.size() != AUDIO_SOURCE_COUNT)
        engine::LogError("the audio player holds " + std::to_string(audioSources.size()) + " sources, not " +
                         std::to_string(AUDIO_SOURCE_COUNT));

    // The player of an earlier screen goes on playing; a copy that came with a later one goes.
    Registry().Register(this, engine::KeepOnClaim::AcrossSwitches);
}

void AudioController::Play(bool isInit) {
    AudioController* player = Instance();
    if (player == nullptr)
        return;
    if (player->IsPlaying(AudioSourceIndex::BGNormal))
        return;
    player->UpdateVolume(isInit);
    // This also stops every other source, so effects still sounding are cut off here.
    player->PlayNormal();
}

void AudioController::UpdateVolume(bool isInit) {
    const float soundVolume = ParseVolume(ShellOptions::Get(Options::SoundVolume));
    const float musicVolume = ParseVolume(ShellOptions::Get(Options::MusicVolume));
    for (std::size_t i = 0; i < audioSources.size(); ++i) {
        engine::AudioSource* source = audioSources[i];
        // Both lists are public; a source without a recorded volume counts as full scale.
        const float full = i < originalAudioVolume.size() ? originalAudioVolume[i] : 1.0f;
        // The kind of a source is its loop flag: looping sources are music.
        if (source->loop && i == 0 && isInit) {
            // The earlier fade ends first, or two tasks would raise the same source together and
            // double its step.
            StopTask(fade_);
            fade_ = StartTask(FadeMusicVolume(0, musicVolume * full));
        } else if (source->loop) {
            source->volume = musicVolume * full;
        } else {
            source->volume = soundVolume * full;
        }
    }
}

// At FADE_STEP a target of 0.5 is reached after about 100 frames.
engine::Task AudioController::FadeMusicVolume(int index, float target) {
    engine::AudioSource* source = audioSources[static_cast<std::size_t>(index)];
    source->volume = 0;
    // Counted in frames, not seconds, so the fade is as long in frames at any frame rate.
    while (source->volume < target) {
        source->volume += FADE_STEP;
        co_await engine::NextFrame();
    }
    // The last step can overshoot by up to one FADE_STEP, so the volume is set back to the exact
    // target.
    source->volume = target;
    co_await engine::NextFrame();
}

engine::AudioSource* AudioController::Source(AudioSourceIndex index) const {
    // A negative index becomes a huge unsigned value, so the one comparison below rejects both
    // ends of the range.
    const auto i = static_cast<std::size_t>(index);
    return i < audioSources.size() ? audioSources[i] : nullptr;
}

bool AudioController::IsPlaying(AudioSourceIndex index) const {
    const engine::AudioSource* source = Source(index);
    return source != nullptr && source->IsPlaying();
}

void AudioController::PlaySource(AudioSourceIndex index, Others others) {
    // The stop comes before the lookup, so the other sources fall silent even when the wanted one
    // is missing.
    if (others == Others::StopFirst)
        Stop();
    if (engine::AudioSource* source = Source(index))
        source->Play();
}

void AudioController::Stop() {
    for (engine::AudioSource* source : audioSources)
        source->Stop();
}

void AudioController::PlayNormal() {
    PlaySource(AudioSourceIndex::BGNormal, Others::StopFirst);
}
void AudioController::PlayIngame1() {
    PlaySource(AudioSourceIndex::BGIngame1, Others::StopFirst);
}
void AudioController::PlayIngame2() {
    PlaySource(AudioSourceIndex::BGIngame2, Others::StopFirst);
}
// Unlike the other effects this one silences the music, which stays off until another call starts
// it.
void AudioController::PlayVictory() {
    PlaySource(AudioSourceIndex::FXVictory, Others::StopFirst);
}
void AudioController::PlayWin() {
    PlaySource(AudioSourceIndex::FXWin, Others::Keep);
}
void AudioController::PlayLose() {
    PlaySource(AudioSourceIndex::FXLose, Others::Keep);
}
void AudioController::PlayNewTurn() {
    PlaySource(AudioSourceIndex::FXNewTurn, Others::Keep);
}
void AudioController::PlayStartGame() {
    PlaySource(AudioSourceIndex::FXStartGame, Others::Keep);
}
void AudioController::PlayAttack() {
    PlaySource(AudioSourceIndex::FXAttack, Others::Keep);
}
void AudioController::PlayCountDown() {
    PlaySource(AudioSourceIndex::FXCountDown, Others::Keep);
}
void AudioController::PlayNewRound() {
    PlaySource(AudioSourceIndex::FXNewRound, Others::Keep);
}
void AudioController::PlayCorrect() {
    PlaySource(AudioSourceIndex::FXCorrect, Others::Keep);
}
void AudioController::PlayIncorrect() {
    PlaySource(AudioSourceIndex::FXIncorrect, Others::Keep);
}
void AudioController::PlayButtonClick() {
    PlaySource(AudioSourceIndex::BTNormal, Others::Keep);
}
void AudioController::PlayLevelUp() {
    PlaySource(AudioSourceIndex::FXLevelUp, Others::Keep);
}
void AudioController::PlayBoostedUp() {
    PlaySource(AudioSourceIndex::FXBoostedUp, Others::Keep);
}
