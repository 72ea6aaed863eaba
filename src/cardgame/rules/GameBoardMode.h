#pragma once
// The mode of a card-game match. The numbers are stored and sent: the online modes' order is the
// grade index of rooms and of the win command.

enum class GameBoardMode : int {
    VSBotsNormal = 0,  // offline, four computer players, pool from the user's own kanji
    VSBotsFocus = 1,   // offline, four computer players, least-learnt kanji first
    VSPlayers0 = 2,    // online, all kanji
    VSPlayers1 = 3,    // online, grade N1
    VSPlayers2 = 4,    // online, grade N2
    VSPlayers3 = 5,    // online, grade N3
    VSPlayers4 = 6,    // online, grade N4
    VSPlayers5 = 7,    // online, grade N5
};
