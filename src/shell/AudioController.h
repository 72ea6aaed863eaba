#pragma once
// The app's one player of music and sound effects: sixteen sources in AudioSourceIndex order on
// its own object, scaled by the volume options (looping sources by MusicVolume, the others by
// SoundVolume). It survives screen switches once registered; a second player with the same tag
// removes itself.

#include <string_view>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "shell/AudioSourceIndex.h"

class AudioController : public engine::Component {
public:
    // Taken from the object's audio sources when the player is created, in their order.
    std::vector<engine::AudioSource*> audioSources;
    // The configured volume of each source: the full scale the option volumes multiply.
    std::vector<float> originalAudioVolume;

    // How much the menu music's fade-in adds each frame.
    static constexpr float FADE_STEP = 0.005f;

    // The registered player; when none is, the first player of the loaded screens, which is then
    // kept across screen switches. None when no screen holds one.
    static AudioController* Instance();
    // Starts the menu music unless it already plays (then nothing changes, not even volumes).
    static void Play(bool isInit);

    // Applies the two volume options to every source; with isInit the menu music fades in from
    // silence instead of jumping to its volume.
    void UpdateVolume(bool isInit);

    // Stop every source first, then play one.
    void PlayNormal();
    void PlayIngame1();
    void PlayIngame2();
    void PlayVictory();
    // Play on top of whatever sounds.
    void PlayWin();
    void PlayLose();
    void PlayNewTurn();
    void PlayStartGame();
    void PlayAttack();
    void PlayCountDown();
    void PlayNewRound();
    void PlayCorrect();
    void PlayIncorrect();
    void PlayButtonClick();
    void PlayLevelUp();
    void PlayBoostedUp();
    void Stop();

    bool IsPlaying(AudioSourceIndex index) const;
    engine::AudioSource* Source(AudioSourceIndex index) const;

    void Awake() override;
    std::string_view Kind() const override { return "AudioController"; }

    // Forgets the registered player (tests).
    static void ResetInstance();

private:
    enum class Others { Keep, StopFirst };
    void PlaySource(AudioSourceIndex index, Others others);
    engine::Task FadeMusicVolume(int index, float target);

    engine::TaskHandle fade_;
};
