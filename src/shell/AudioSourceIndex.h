#pragma once
// The sixteen sources of the audio player, by position in its source list. The member names are
// also the clips' resource names under "Audio/".

#include <array>
#include <string_view>

enum class AudioSourceIndex : int {
    BGNormal = 0,   // menu music
    BGIngame1 = 1,  // matching-game music
    BGIngame2 = 2,  // card-game music
    BTNormal = 3,   // button click
    FXVictory = 4,
    FXWin = 5,
    FXLose = 6,
    FXNewTurn = 7,
    FXStartGame = 8,
    FXAttack = 9,
    FXCountDown = 10,
    FXNewRound = 11,
    FXCorrect = 12,
    FXIncorrect = 13,
    FXLevelUp = 14,
    FXBoostedUp = 15,
};

inline constexpr int AUDIO_SOURCE_COUNT = 16;

inline constexpr std::array<std::string_view, AUDIO_SOURCE_COUNT> AUDIO_SOURCE_NAMES{
    "BGNormal",  "BGIngame1",   "BGIngame2",   "BTNormal",    "FXVictory",   "FXWin",
    "FXLose",    "FXNewTurn",   "FXStartGame", "FXAttack",    "FXCountDown", "FXNewRound",
    "FXCorrect", "FXIncorrect", "FXLevelUp",   "FXBoostedUp",
};

constexpr std::string_view AudioSourceName(AudioSourceIndex index) {
    return AUDIO_SOURCE_NAMES[static_cast<int>(index)];
}
