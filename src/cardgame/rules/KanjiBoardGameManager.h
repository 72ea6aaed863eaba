#pragma once
// The static hub of the card game. For now: the rule constants of a match, the current mode and
// the removal of rich-text tags from word texts.

#include <array>
#include <string>
#include <string_view>

#include "cardgame/rules/GameBoardMode.h"

class KanjiBoardGameManager {
public:
    KanjiBoardGameManager() = delete;

    // ---- Rule constants ------------------------------------------------------------------------
    static constexpr std::string_view AI_AVATAR = "55";  // avatar of computer seats online
    static constexpr int MAX_PLAYER = 5;
    static constexpr int MIN_PLAYER = 2;      // fewest players an online room may start with
    static constexpr int AI_ID_BUFF = 10000;  // a computer seat's id is this plus its seat index
    static constexpr int MAX_PLAYER_HP = 100;
    static constexpr int INIT_GOLD = 3;
    static constexpr std::array<int, 5> KANJI_RATIO{0, 35, 65, 85, 95};  // rarity percentiles
    static constexpr int MAX_LEVEL = 10;
    static constexpr int MAX_CARD_ON_BOARD = MAX_LEVEL;
    static constexpr int MAX_CARD_ON_WAIT = 12;
    static constexpr int MAX_TURN = 30;
    static constexpr int INTEREST_GOLD_STEP = 5;
    static constexpr std::array<int, 10> INTEREST_GOLD{5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    static constexpr std::array<int, 3> INTEREST_WIN_GOLD{3, 6, 9};
    static constexpr std::array<int, 3> INTEREST_LOSE_GOLD{3, 6, 9};
    static constexpr int INTEREST_WIN_LOSE_AMOUNT = 1;
    static constexpr int INTEREST_WIN_LOSE_DISTANCE = 3;
    static constexpr std::array<int, 11> LEVEL_EXP{1, 1, 1, 2, 4, 8, 16, 24, 32, 40, 40};
    static constexpr int EXP_PRICE = 4;
    static constexpr int EXP_AMOUNT = 4;
    static constexpr int REFRESH_PRICE = 2;
    static constexpr int WIN_GOLD = 6;
    static constexpr int DRAW_GOLD = 5;
    static constexpr int LOSE_GOLD = 4;
    static constexpr int SHOPPING_TIME = 30;  // seconds
    static constexpr int MAX_SHOPPING_CARDS = 6;
    static constexpr float PLAY_BASE_SPEED = 1.0f;  // seconds per fight-playback step
    static constexpr std::array<int, 10> BOOST_ROUND{1, 5, 10, 15, 20, 25, 30, 35, 40, 45};
    static constexpr std::array<int, 10> BOOST_BONUS_TANGO{3, 6, 9, 12, 15, 18, 21, 24, 27, 30};
    static constexpr int BOOST_BONUS_TANGO_STEP = 3;
    static constexpr std::array<int, 3> BOOST_BONUS_YOJI{9, 18, 27};
    static constexpr int BOOST_BONUS_YOJI_STEP = 9;
    static constexpr int MAX_ROUND = 50;
    static constexpr int MAX_BOOST_ANSWER = 4;
    static constexpr int MAX_BOOST_AMOUNT = 3;  // questions per boost round
    static constexpr int MAX_BOOST_CARD_ANSWER = 3;
    static constexpr int MAX_BOOST_WORD_ANSWER = MAX_BOOST_CARD_ANSWER;
    static constexpr int ROUND_BOOST_TIME = MAX_BOOST_AMOUNT * 7;  // seconds
    static constexpr float SPELL_DAMAGE_TANGO = 0.3f;
    static constexpr float SPELL_DAMAGE_YOJI = 0.2f;
    static constexpr float BONUS_HP_TANGO = 0.1f;
    static constexpr float BONUS_HP_YOJI = 0.5f;
    static constexpr int RARITY_TO_STRICT_UPGRADE = 4;
    static constexpr int BUFFER_PRICE = 2;
    static constexpr int BUFFER_QUESTION_AMOUNT = 5;
    // Per-level strength of the buffers: hit points per turn, critical chance in percent, spell
    // damage reduction in percent.
    static constexpr std::array<int, 3> BUFFER_EFFECTS{2, 10, 10};
    static constexpr std::array<int, 3> BUFFER_EFFECT_RATIO{60, 30, 10};
    static constexpr float BUFFER_EFFECT_CRIT = 1.5f;
    static constexpr float DAMAGE_TO_PLAYER_RATIO = 2.0f;
    static constexpr float ON_WAIT_CARD_SCALE = 0.9f;

    // Shop rarity weights by seat level (columns: rarities 1 to 5).
    using RollRow = std::array<int, 5>;
    static constexpr RollRow ROLL_RATIO0{0, 0, 0, 0, 0};
    static constexpr RollRow ROLL_RATIO1{100, 0, 0, 0, 0};
    static constexpr RollRow ROLL_RATIO2{70, 30, 0, 0, 0};
    static constexpr RollRow ROLL_RATIO3{60, 35, 5, 0, 0};
    static constexpr RollRow ROLL_RATIO4{50, 35, 15, 0, 0};
    static constexpr RollRow ROLL_RATIO5{40, 35, 23, 2, 0};
    static constexpr RollRow ROLL_RATIO6{33, 30, 30, 7, 0};
    static constexpr RollRow ROLL_RATIO7{30, 30, 30, 10, 0};
    static constexpr RollRow ROLL_RATIO8{24, 30, 30, 15, 1};
    static constexpr RollRow ROLL_RATIO9{22, 30, 25, 20, 3};
    static constexpr RollRow ROLL_RATIO10{19, 25, 25, 25, 6};
    static constexpr std::array<RollRow, MAX_LEVEL + 1> ROLL_RATIO{
        ROLL_RATIO0, ROLL_RATIO1, ROLL_RATIO2, ROLL_RATIO3, ROLL_RATIO4, ROLL_RATIO5,
        ROLL_RATIO6, ROLL_RATIO7, ROLL_RATIO8, ROLL_RATIO9, ROLL_RATIO10};

    // Test switch of the fight playback; the game runs with it off.
    static inline constinit bool isTesting = false;

    // ---- Mode ----------------------------------------------------------------------------------
    // The mode of the current or last match, set by the screens that start one. Main thread only.
    static inline constinit GameBoardMode GameMode = GameBoardMode::VSBotsNormal;
    // The online modes; a mode's position here is its grade index (0 all kanji, 1..5 N1..N5).
    static constexpr std::array<GameBoardMode, 6> MultiPlayerMode{
        GameBoardMode::VSPlayers0, GameBoardMode::VSPlayers1, GameBoardMode::VSPlayers2,
        GameBoardMode::VSPlayers3, GameBoardMode::VSPlayers4, GameBoardMode::VSPlayers5};

    // ---- Word texts ----------------------------------------------------------------------------
    // `input` without its rich-text tags: each "<" up to the nearest ">" on the same line goes; a
    // "<" with no ">" after it on its line stays.
    static std::string ReplaceHighlight(std::string_view input);
};
