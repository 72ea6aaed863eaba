#pragma once
// The static hub of the card game: the rule constants of a match, the mode, the state of the one
// match that can run at a time, the pools of reusable screen objects and small shared operations.
//
// Sections: rule constants · mode · match state · object pools · operations.
//
// Threading: main thread only; nothing here is locked. The match screen rebuilds the state with
// ResetMatchState each time it opens; nothing of it is saved.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/AnswerMarks.h"
#include "cardgame/rules/GameBoardMode.h"
#include "cardgame/rules/ObjectPool.h"
#include "content/DataBaseManager.h"
#include "content/OrderedMap.h"

class CardGameSounds;
class KanjiCard;
class PlayerBroadcaster;
class PlayerInfo;

enum class HighlightOwned { No, Yes };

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

    // ---- Match state ---------------------------------------------------------------------------
    using PlayerList = std::vector<std::shared_ptr<PlayerInfo>>;
    using WordList = std::vector<WordRef>;
    static inline PlayerList AllPlayerInfo;  // the five seats; index = seat, the local player at 0
    static inline PlayerList AIPlayersInfo;  // computer seats of an online match
    static inline OrderedMap<int, int> PlayerIDIndexMap;  // player ID → seat; empty offline
    static inline PlayerList RankTable;                   // filled as seats are knocked out
    static inline int MainPlayerIndex = 0;
    static inline int MainPlayerID = 0;
    static inline int PlayingPlayers = 0;  // seats that have not finished this round
    static inline bool IsMultiplayMode = false;
    // The room protocol as the seat records' broadcaster; none offline (records stay silent).
    static inline PlayerBroadcaster* networkManager = nullptr;
    // The match sounds; none in headless runs.
    static inline CardGameSounds* Sounds = nullptr;
    static inline int CountDownTimer = 0;  // seconds left in the running countdown, -1 when none
    static inline int CurRound = 0;        // 0 before the first round, then 1..MAX_ROUND
    // Kanji the study plan points the focus mode at; set by the home screen, never cleared here.
    static inline std::vector<KanjiRef> ReferKanjiList;
    static inline std::vector<KanjiRef> KanjiList;                    // the match's kanji pool
    static inline OrderedMap<std::string, int> RarityMap;             // pool kanji → rarity 1..5
    static inline OrderedMap<std::string, std::string> ExtraInfoMap;  // pool kanji → partner text
    static inline WordList TangoList;
    static inline WordList YojiList;
    static inline WordsByKanji TangoDictByKanji;
    static inline WordsByKanji YojiDictByKanji;
    static inline WordsByKanji Yoji2WordDictByKanji;  // idioms of exactly two distinct kanji
    static inline WordsByKanji Yoji3WordDictByKanji;  // idioms of exactly three distinct kanji
    static inline OrderedMap<int, WordList> TangoDictByMaxRarity;
    static inline OrderedMap<int, WordList> YojiDictByMaxRarity;
    // Word id → the highest rarity among its kanji in this match. Kept here, beside the lists by
    // rarity, so that no match writes a per-match value into the shared word records.
    static inline OrderedMap<std::string, int> WordMaxRarity;
    // Words that formed spells in this match, per kanji, for the user's progress.
    static inline OrderedMap<std::string, std::vector<std::string>> LearntKanjiList;

    // ---- Object pools --------------------------------------------------------------------------
    static inline ObjectPool DeletedCardsPool;       // card objects
    static inline ObjectPool DeletedEmptyCardsPool;  // card objects of other human seats
    static inline ObjectPool DeletedUpgradeButtonsPool;
    static inline ObjectPool DeletedAttackTrailNormalPool;
    static inline ObjectPool DeletedAttackTrailSpellPool;
    static inline ObjectPool DeletedBoostTrailPool;
    static inline ObjectPool DeletedBonusStarEffectsPool;  // merge-available effects
    static inline ObjectPool DeletedBonusLevelUpEffectsPool;
    static inline ObjectPool DeletedTextWordSlidePool;
    static inline ObjectPool DeletedTextChatSlidePool;
    static inline ObjectPool DeletedTextDamagePool;
    static inline ObjectPool DeletedTextHealPool;
    static inline ObjectPool DeletedTextSelectedFloatPool;

    // ---- Operations ----------------------------------------------------------------------------
    // The state of a new match, in this order: IsMultiplayMode from GameMode; new empty
    // LearntKanjiList, PlayerIDIndexMap, AllPlayerInfo, AIPlayersInfo, RankTable and pools;
    // CurRound 0; new empty pool and word maps for the pool builder.
    static void ResetMatchState();
    // The seat of a player ID, or -1 for an ID that is not seated (callers drop and log).
    static int GetPlayerIndex(int playerID);
    static bool IsBoostRound();
    // Fisher-Yates in place on the rule stream: for each i, j drawn from [i, n).
    static void ShuffleListInt(std::vector<int>& list);
    // Title of the current mode from the text table; "" for a value outside the enumeration.
    static std::string GetGameModeTitle();
    // The text of a key in the current language. The text table sits above the rules (it shows their
    // constants in its texts), so the program hands its lookup in at start; unset, a key stands for
    // itself.
    static inline std::function<std::string(std::string_view)> TextOf;
    // Sum of the pool rarities of the word's kanji (0 for a character outside the pool).
    static int GetYojiPackPrice(const WordInstant& word);
    static int GetYojiPackPrice(const std::vector<std::shared_ptr<KanjiCard>>& cards);
    // The word's display text with its kanji wrapped in colour tags: a pool kanji in its rarity
    // colour, and with `owned` a kanji the seat owns in the primary colour. Every occurrence of a
    // character is wrapped once per occurrence in the word (a doubled kanji nests). The word
    // record is left alone; the caller shows the returned text.
    static std::string HighlightKanjiInWord(const WordInstant& word, int seat, HighlightOwned owned);
    // How many kanji of a highlighted text carry the primary colour.
    static int HighlightedKanjiNumber(std::string_view highlightedText);
    // `input` without its rich-text tags: each "<" up to the nearest ">" on the same line goes; a
    // "<" with no ">" after it on its line stays.
    static std::string ReplaceHighlight(std::string_view input);
    // Pops the pool's top object, or clones `templateObject` (under the template's parent) when
    // the pool is empty or its top object no longer exists; then shows or hides it.
    static engine::Object* CollectCardObjectFromPool(ObjectPool& pool, const engine::Object& templateObject,
                                                     bool active);
    // Pushes every child of the container onto the pool (each once), hides it, then detaches all
    // children from the container.
    static void ClearButtonList(engine::Object& container, ObjectPool& pool);
    // The right or wrong sound and marks of a quiz answer.
    static void AnimateAnswer(AnswerMarks& button, AnswerResult result);
};
