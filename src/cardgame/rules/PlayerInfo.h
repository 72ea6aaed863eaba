#pragma once
// The record of one seat of a match, offline and online alike, and the two text forms of a seat
// that travel between clients: the team string and the stats JSON.
//
// Broadcasting: the seven stat setters, SyncBuffers and SyncBoostAWord send through
// KanjiBoardGameManager::networkManager only for the local player's record of an online match
// (IsMainPlayer); every other record changes silently.
//
// Team string — a list of cards, one piece per card, each piece
//     <kanji><init><boost><star><price>-<slot>#
//   kanji  one kanji (one code point of the CJK blocks of the basic multilingual plane)
//   init   "1" when the card has the reading bonus, else "0"
//   boost  "1" when the card has the meaning bonus, else "0"
//   star   one digit 1..5
//   price  decimal, no sign, no leading zero, 1..MAX_TEAM_PRICE
//   slot   decimal, no sign, no leading zero, 0..slots-1 (10 board, 12 bench slots)
//   e.g. 会1024-0#同0111-3# ; an empty list is "". Only cards with a slot are encoded.
//   The reader refuses the whole text (appending nothing) when a piece breaks any rule above, a
//   slot repeats, a kanji repeats or is already in the list read into, the text is longer than
//   MAX_TEAM_STRING bytes, or the seat's card factory cannot make the kanji's card. Empty pieces
//   (a doubled "#") are skipped.
//
// Stats JSON — one compact object, members in this order when written:
//   "Gold" int · "HP" int · "Level" int · "Exp" int · "BoostBonus" int · "WinningStreak" int ·
//   "LosingStreak" int · "Buffers" [int ×3, each >= 0] · "BoostedWords" [string word ids]
//   e.g. {"Gold":3,"HP":100,"Level":0,"Exp":0,"BoostBonus":0,"WinningStreak":0,"LosingStreak":0,
//         "Buffers":[0,0,0],"BoostedWords":[]}
//   The reader takes members by name in any order and ignores unknown ones; it refuses text that
//   is not such an object, longer than MAX_STATS_JSON bytes, a stat that is not an int, a Level
//   below 0 (it would index the shop odds outside their table), Buffers that are not three
//   ints >= 0, or BoostedWords that are not at most MAX_BOOSTED_WORDS strings of
//   1..16 decimal digits. A missing member keeps the fresh record's value.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"

class PlayerBroadcaster;
class TeamCardFactory;

class PlayerInfo {
public:
    static constexpr std::size_t MAX_TEAM_STRING = 2048;
    static constexpr int MAX_TEAM_PRICE = 9999;
    static constexpr int MAX_TEAM_SLOTS = 64;  // the most slots a row may have for the reader
    static constexpr std::size_t MAX_STATS_JSON = 65536;
    static constexpr std::size_t MAX_BOOSTED_WORDS = 1000;

    bool HasWeeklyBonusWord = false;  // the board forms the weekly bonus word as a tango word
    bool IsPlaying = false;           // playing this round's fight or boost quiz
    bool IsMainPlayer = false;        // the local player's record of an online match
    int ID = -1;                      // actor number, AI_ID_BUFF + seat for a computer, -1 offline
    std::string Name;
    int Avatar = 0;
    int ActiveYojis = 0;   // distinct active idioms of the board
    int ActiveTangos = 0;  // distinct active tango words of the board

    int Gold() const { return gold_; }
    void SetGold(int value);
    int OpponentIndex = -1;  // this round's opponent seat; -1 until paired
    int HP() const { return hp_; }
    void SetHP(int value);
    int Level() const { return level_; }
    void SetLevel(int value);  // clamped to MAX_LEVEL
    int Exp() const { return exp_; }
    void SetExp(int value);
    int BoostBonus() const { return boostBonus_; }
    void SetBoostBonus(int value);
    int WinningStreak() const { return winningStreak_; }
    void SetWinningStreak(int value);
    int LosingStreak() const { return losingStreak_; }
    void SetLosingStreak(int value);

    std::array<int, 3> Buffers{0, 0, 0};    // levels of the three buffer kinds
    std::vector<std::string> BoostedWords;  // word ids boosted with right answers
    std::string AllKanji;                   // the kanji of all owned cards run together
    std::vector<KanjiCardRef> CardsOnBoard;
    std::vector<KanjiCardRef> CardsOnWait;
    std::vector<KanjiCardRef> AllCards;  // board and bench
    // The seat's shop as the maker of cards named in team strings; the shop sets itself here.
    TeamCardFactory* ShopManager = nullptr;

    // ---- Broadcasts of the local online record ------------------------------------------------
    void SyncBuffers() const;
    void SyncBoostAWord(std::string_view wordID) const;

    // ---- Team strings --------------------------------------------------------------------------
    std::string GetTeamOnBoardString() const { return GetTeamString(CardsOnBoard); }
    std::string GetTeamOnWaitString() const { return GetTeamString(CardsOnWait); }
    static std::string GetTeamString(const std::vector<KanjiCardRef>& cards);
    // Appends the cards of a team string to `list` through ShopManager; on any fault appends
    // nothing and returns false. Stats are not recomputed: the caller re-evaluates the seat.
    [[nodiscard]] bool TryParseTeamString(std::vector<KanjiCardRef>& list, std::string_view text,
                                          int slots) const;
    [[nodiscard]] bool ParseTeamOnBoardString(std::string_view text);
    [[nodiscard]] bool ParseTeamOnWaitString(std::string_view text);

    // ---- Stats JSON ----------------------------------------------------------------------------
    std::string GetPropertiesString() const;
    // A fresh record filled from a stats JSON, or null when the text is refused.
    static std::unique_ptr<PlayerInfo> ReadPropertiesString(std::string_view json);
    // Copies BoostBonus, Exp, Gold, HP, Level, LosingStreak, WinningStreak in this order through
    // the setters (so the local online record broadcasts each), then Buffers and BoostedWords.
    void ParseProperties(const PlayerInfo& other);

    // Position of this record in AllPlayerInfo, -1 when it is not seated.
    int SeatIndex() const;

private:
    void Broadcast(void (PlayerBroadcaster::*send)(int id, int value), int value) const;

    int gold_ = KanjiBoardGameManager::INIT_GOLD;
    int hp_ = KanjiBoardGameManager::MAX_PLAYER_HP;
    int level_ = 0;
    int exp_ = 0;
    int boostBonus_ = 0;
    int winningStreak_ = 0;
    int losingStreak_ = 0;
};
