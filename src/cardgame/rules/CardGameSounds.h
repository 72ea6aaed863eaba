#pragma once
// The one-shot sounds the rules play. The shell's audio controller implements it for the match
// screen; with none installed the rules stay silent (headless runs, tests, fight computations).

class CardGameSounds {
public:
    virtual ~CardGameSounds() = default;
    virtual void PlayCorrect() = 0;
    virtual void PlayIncorrect() = 0;
    virtual void PlayLevelUp() = 0;
};
