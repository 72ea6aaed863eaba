#pragma once
// The match over the rooms service: the room properties a seat rebuilds from, the remote calls of
// the round flow and of the stats with the checks every receiver applies, and the phase barrier
// that keeps all seats in lock-step. Main thread only: handlers run from RoomClient::Service(), and
// a call to All runs its local handler inside the send.
//
// Sections: room properties · remote calls · sender rules · team strings received · queue of seat
// calls after a rejoin · phase barrier.
//
// ---- Room properties ------------------------------------------------------------------------------
// A seat key is the seat's ID in decimal (no leading zero) followed by one letter; the round key
// "r" has no ID in front, so it never collides with a seat key (those begin with a digit).
//   "r"       int32        room-wide: the round after the last end-of-round step
//   <ID>u     bool         true once the seat is out of the match
//   <ID>o     string       the seat's current shop list
//   <ID>b     string       team string of the board cards       <ID>w  string  ... of the bench cards
//   <ID>h/g/e/l/n/i/s  int32   HP, Gold, Exp, Level, BoostBonus, WinningStreak, LosingStreak
//   <ID>f     int32 array  Buffers (three entries, each >= 0)
//   <ID>d     string array BoostedWords, in list order
// Writers name only their keys; the others keep their values. Nothing is deleted during a match.
// Readers treat a key holding another type, or a malformed array, as absent and log it: the table
// is written by peers, and a wrong value must not reach a seat record.
//
// ---- Remote calls ---------------------------------------------------------------------------------
// Arguments in wire order; "tag" is the barrier tag (round int32, phase int32) described below.
//   call                      arguments                                  to      may send it
//   "GetPlayerInited"         playerID, tag                              all     seat
//   "StartGame"               —                                          all     master
//   "GetBoostQuestions"       kanjiList (string array)                   others  master
//   "GetPlayerReady"          playerID, tag                              all     seat
//   "StartRound"              —                                          all     master
//   "GetPlayerStartRound"     playerID, playCommands (string array),     others  master
//                             opponentID
//   "GetPlayerEndRound"       playerID, hp, gold, tag                    all     end-round
//   "GetAllPlayerEndRound"    newRound                                   all     master
//   "GetPlayerReadyNewRound"  playerID, teamString (string array: board, all     seat
//                             bench), tag
//   "GetPlayerInitedShop"     playerID, shopString                       others  seat
//   "GetPlayerUpdatedGold", "GetUpdatedHP", "GetUpdatedLevel", "GetUpdatedExp",
//   "GetUpdatedBoostBonus", "GetUpdatedWinningStreak", "GetUpdatedLosingStreak"
//                             playerID, value                            others  own seat
//   "GetUpdatedBuffers"       playerID, buffers (int32 array of 3, >= 0) others  own seat
//   "GetBoostedAWord"         playerID, wordID (1..16 decimal digits)    others  own seat
//   "GetAIFinishedCalculation" playerID (a computer seat)                others  master
//   Card events, each after the sender wrote its teams ("b", "w"; "GetAuto" also its stats):
//   "GetBoughtACard"          playerID, kanji, position (bench slot, -1     others  own seat
//                             for a merge), hasInitBonus, isUpgrade
//   "GetBoostedACard"         playerID, kanji                            others  own seat
//   "GetAddedCardToTeam"      playerID, kanji, positionIndex (board)     others  own seat
//   "GetSwappedCard"          playerID, kanjiOnWait, kanjiOnBoard        others  own seat
//   "GetMigratedCard", "GetDrewCard", "GetMovedCard"
//                             playerID, kanji, newPosition               others  own seat
//   "GetSoldCard"             playerID, kanji                            others  own seat
//   "GetUpgradeCard"          playerID, kanji (receiving), source        others  own seat
//   "GetAuto"                 playerID, teamString (board, bench),       others  own seat
//                             propertiesString (stats JSON)
//   Reconnection:
//   "GetPlayerReconnected"    playerID (the rejoined actor itself)       others  own seat
//   "GetCountDownTimer"       playerID (the rejoined actor), timer,      others  master
//                             curRound
//     timer >= 3: the countdown now running on the master (the seat is awaited again in this
//     phase and resumes it); -2: the round's fights are over and the next countdown has not
//     started (awaited in phase 4, the seat starts the next round); -1..2: it waits for the next
//     phase. Only the seat named acts on it.
// Every ID names a seat of the match (KanjiBoardGameManager::GetPlayerIndex); events carry seat
// indexes. The sender is the actor number the server stamped on the call, never an argument.
//
// ---- Sender rules ---------------------------------------------------------------------------------
//   seat      a human seat's ID only from that actor; a computer seat's ID (>= AI_ID_BUFF) only
//             from the master client
//   own seat  the human seat of the sender only (computer seats have no stat calls)
//   master    only from the room's master client
//   end-round any seat from the master (it ends every seat's fight round); from another client
//             only its own seat, and only in a boost round
// A call that breaks its rule, has the wrong argument types, or names an ID that is not a seat is
// dropped and logged, and changes nothing. On the master client a remote human seat's stat claims,
// boosts and auto-arrange also meet MasterTrust (see MasterTrust.h); a refused claim is dropped.
//
// ---- Team strings received --------------------------------------------------------------------
// "GetPlayerReadyNewRound" and "GetAuto" carry a seat's two team strings. A pair that breaks the
// team rules (TeamRules.h) raises no event; on the master client a pair that names other cards than
// its own copy of the seat holds raises none either: the master keeps its copy, the fights it
// computes use it, and a ready message still counts for the barrier. On the master "GetAuto" is
// raised without its stats JSON (gold and the rest come from announced actions only).
//
// ---- Queue of seat calls after a rejoin ---------------------------------------------------------
// From the announced return until the master's answer has been handled (the match screen rebuilds
// every seat from the room), every seat call (stats, shop lists, card events) is held, and then
// handed on in arrival order. After the first answered return, every card event waits at least one
// frame and (sendTime - anchor) / 1000 seconds, anchor the send time of the event that found the
// queue empty; a seat call that arrives while events wait joins the queue behind them, so nothing
// overtakes. Frame() runs the queue.
//
// ---- Phase barrier --------------------------------------------------------------------------------
//   phase  awaited message (one per seat)   master's part when the wait set empties      next
//   1      "GetPlayerInited"                send "StartGame"                             2
//   2      "GetPlayerReady"                 send "StartRound"                            3
//   3      "GetPlayerEndRound"              CurRound + 1, write "r", send "GetAllPlayerEndRound"  4
//   4      "GetPlayerReadyNewRound"         raise OnAllPlayersReadyNewRound (no call)    3
// Each awaited message carries the tag (CurRound when sent, its kind's phase). A receiver counts it
// only against the phase instance it belongs to: a tag other than (its CurRound, its current phase)
// is stale or forged and is ignored, so a late message of the last round never completes this one.
// A step rebuilds the wait set, then enters the next phase, then does the master's part: the
// master's own messages sent re-entrantly from that part count against the new instance.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/online/MasterTrust.h"
#include "cardgame/rules/PlayerBroadcaster.h"
#include "cardgame/rules/SeatBroadcaster.h"
#include "cardgame/rules/ShopBroadcaster.h"
#include "engine/Event.h"
#include "services/rooms/RoomClient.h"

class PlayerInfo;

class NetworkManager : public PlayerBroadcaster, public SeatBroadcaster, public ShopBroadcaster {
public:
    // ---- Room property letters ------------------------------------------------------------------
    static constexpr std::string_view ROUND = "r";
    static constexpr std::string_view STATUS = "u";
    static constexpr std::string_view SHOP = "o";
    static constexpr std::string_view TEAM_ONBOARD = "b";
    static constexpr std::string_view TEAM_ONWAIT = "w";
    static constexpr std::string_view PROPERTY_HP = "h";
    static constexpr std::string_view PROPERTY_GOLD = "g";
    static constexpr std::string_view PROPERTY_EXP = "e";
    static constexpr std::string_view PROPERTY_LEVEL = "l";
    static constexpr std::string_view PROPERTY_BOOSTBONUS = "n";
    static constexpr std::string_view PROPERTY_WINNINGSTREAK = "i";
    static constexpr std::string_view PROPERTY_LOSINGSTREAK = "s";
    static constexpr std::string_view PROPERTY_BUFFERS = "f";
    static constexpr std::string_view PROPERTY_BOOSTWORDS = "d";

    enum class ArgKind { Int, Bool, String, IntArray, StringArray };
    enum class SenderRule { Seat, OwnSeat, Master, EndRound };
    struct CallSpec {
        std::string_view name;
        std::vector<ArgKind> args;
        services::rooms::Target to;
        SenderRule sender;
    };
    // The calls this component handles, as documented above.
    static const std::vector<CallSpec>& Calls();

    using LogFn = std::function<void(std::string_view)>;
    // Registers the handlers of Calls() on the room client; the destructor removes them.
    NetworkManager(services::rooms::RoomClient& room, LogFn log);
    ~NetworkManager() override;
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    bool IsMasterClient() const { return room_.IsMasterClient(); }
    static std::string SeatKey(int playerID, std::string_view letter);

    // ---- Room properties: writers (callers check that the match is online) -----------------------
    void SetRound(int round);
    void SetEndedStatus(int playerID);
    void SetShop(int playerID, std::string_view shopString);
    // Writes the board and bench team strings of the seat in one request; returns them (board first)
    // so the caller can send them without encoding twice. Empty strings for an ID that is not seated.
    std::array<std::string, 2> SetTeams(int playerID);
    // Writes the seat's stats under its own ID (taken from the record, so index and ID cannot
    // disagree); returns the seat's stats JSON, empty for an index that is not a seat.
    std::string SetProperties(int playerIndex);
    void SetProperties(int seatIndex, int id) override;  // the record's broadcaster: id is ignored

    // ---- Room properties: readers -----------------------------------------------------------------
    std::unique_ptr<PlayerInfo> RetrievePlayerPropertiesData(int playerID) const;
    std::string RetrievePlayerTeamOnBoardData(int playerID) const;
    std::string RetrievePlayerTeamOnWaitData(int playerID) const;
    std::string RetrievePlayerShopData(int playerID) const;
    // Whether the room holds the seat's stats at all (a rebuild without them keeps the seat's own).
    bool HasPlayerProperties(int playerID) const { return Read(playerID, PROPERTY_HP) != nullptr; }

    // ---- Senders (each returns at once offline) ---------------------------------------------------
    void SendInitedEvent(int playerID);
    void SendReadyEvent(int playerID);
    void SendBoostQuestions(const std::vector<std::string>& kanjiList);
    void SendStartRoundEvent(int playerID, const std::vector<std::string>& playCommands, int opponentID);
    // Writes the seat's stats, then sends its HP and Gold.
    void SendEndRoundEvent(int playerIndex);
    // Writes the seat's teams, then sends the two strings written.
    void SendReadyNewRoundEvent(int playerID);
    void SendInitedShopEvent(int playerID, std::string_view shopString) override;
    void SendAIFinishedCalculationEvent(int playerID);
    void SendUpdatedGoldEvent(int id, int value) override;
    void SendUpdatedHPEvent(int id, int value) override;
    void SendUpdatedLevelEvent(int id, int value) override;
    void SendUpdatedExpEvent(int id, int value) override;
    void SendUpdatedBoostBonusEvent(int id, int value) override;
    void SendUpdatedWinningStreakEvent(int id, int value) override;
    void SendUpdatedLosingStreakEvent(int id, int value) override;
    void SendUpdatedBuffersEvent(int id, const std::array<int, 3>& buffers) override;
    void SendBoostedAWordEvent(int id, std::string_view wordID) override;
    // Card events: each writes the seat's teams first.
    void SendBoughtACardEvent(int id, std::string_view kanji, int slot, bool hasInitBonus,
                              bool isUpgrade) override;
    void SendSoldCardEvent(int id, std::string_view kanji) override;
    void SendAddedCardToTeamEvent(int id, std::string_view kanji, int slot) override;
    void SendDrewCardEvent(int id, std::string_view kanji, int slot) override;
    void SendSwappedCardEvent(int id, std::string_view kanjiOnWait, std::string_view kanjiOnBoard) override;
    void SendMigratedCardEvent(int id, std::string_view kanji, int slot) override;
    void SendUpgradeCardEvent(int id, std::string_view receivingKanji, std::string_view sourceKanji) override;
    void SendMovedCardEvent(int id, std::string_view kanji, int slot);
    void SendBoostedACardEvent(int id, std::string_view kanji);
    // Writes the seat's teams, then its stats, then sends both forms.
    void SendAutoEvent(int playerIndex);

    // ---- Frames, connection, quitting ---------------------------------------------------------------
    // Once a frame, after RoomClient::Service(): the rejoin test, the queue, the ping text.
    void Frame(double dt);
    // The owner of the room listener hands these on: joinedRoom, disconnected, rejoinFailed.
    void HandleJoinedRoom();
    void HandleDisconnected();
    void HandleRejoinFailed();
    // The app went to the background: the room connection closes, in any mode.
    void HandleApplicationPause();
    // masterSwitched: when this client became the master mid-match it raises OnBecameMaster (the
    // match screen carries on with the master's part of the running step from its own copies) and
    // takes the barrier step's master part that the old master's departure left undone.
    void HandleMasterSwitched();
    // Leave the match for good: no more rejoins. A second call only disconnects again.
    void QuitGame();
    // Asks the quit question; only the answer to this question can quit (CheckQuitGameConfirmation).
    void AskQuitGame(const std::string& message);
    void CheckQuitGameConfirmation(int result);
    bool CheckDisconnection(int playerID) const;

    // A rejoin that has not come back within this time offers the player to quit.
    static constexpr double QUIT_OFFER_SECONDS = 120.0;
    static constexpr double PING_SECONDS = 5.0;

    bool IsHandlingReconnection = false;
    bool IsRetrievingAfterRecconnected = false;
    int RetrieveStack = 0;
    double RetrieveTimeAnchor = 0;
    bool isForceQuit = false;
    bool IsAllPlayerEndedRound = false;
    std::string textPing;  // the round-trip time in ms, refreshed every PING_SECONDS
    MasterTrust trust;

    // ---- Phase barrier ----------------------------------------------------------------------------
    // Starts the match sync: phase 1 and the first wait set (every active player and every computer
    // seat, whatever their hit points). Called once, before the local "GetPlayerInited" is sent.
    void Init();
    void InitTotalRecieved(bool isInit);
    // The leaver path; the owner of the room listener calls it from playerLeft (a player that left
    // for good or turned inactive).
    void HandlePlayerLeft(int actor);

    // The wait set (values are always 1); absent before Init.
    std::optional<std::map<int, int>> totalRecieved;
    std::vector<int> PreInitedPlayers;
    int OnRecievedAllInfoCallBackType = 0;  // the phase, 0 before Init
    std::vector<int> DisconnectedPlayers;   // actors that left during the match

    // ---- Events (seat indexes, never IDs) ---------------------------------------------------------
    engine::Event<> OnAllPlayersInited;
    engine::Event<> OnAllPlayersReady;
    engine::Event<int, std::vector<std::string>> OnPlayersReadyNewRound;
    engine::Event<> OnAllPlayersReadyNewRound;
    engine::Event<int, std::vector<std::string>, int> OnPlayerStartedRound;
    engine::Event<int, int, int> OnPlayerEndedRound;
    engine::Event<> OnAllPlayersEndedRound;
    engine::Event<int, std::string> OnPlayerInitedShop;
    engine::Event<int, int> OnPlayerUpdatedGold;
    engine::Event<int, int> OnPlayerUpdatedHP;
    engine::Event<int, int> OnPlayerUpdatedLevel;
    engine::Event<int, int> OnPlayerUpdatedExp;
    engine::Event<int, int> OnPlayerUpdatedBoostBonus;
    engine::Event<int, int> OnPlayerUpdatedWinningStreak;
    engine::Event<int, int> OnPlayerUpdatedLosingStreak;
    engine::Event<int, std::vector<std::int32_t>> OnPlayerUpdatedBuffers;
    engine::Event<int> OnAIFinishedCalculation;
    engine::Event<int, std::string> OnPlayerBoostedAWord;
    engine::Event<std::vector<std::string>> OnGetBoostQuestions;
    engine::Event<int> OnPlayerLeft;
    engine::Event<int, std::string, int, bool, bool> OnPlayerBoughtACard;
    engine::Event<int, std::string> OnPlayerBoostedACard;
    engine::Event<int, std::string, int> OnPlayerAddedCard;
    engine::Event<int, std::string, std::string> OnPlayerSwappedCard;
    engine::Event<int, std::string, int> OnPlayerMigratedCard;
    engine::Event<int, std::string, int> OnPlayerDrewCard;
    engine::Event<int, std::string, int> OnPlayerMovedCard;
    engine::Event<int, std::string> OnPlayerSoldCard;
    engine::Event<int, std::string, std::string> OnPlayerUpgradeCard;
    engine::Event<int, std::vector<std::string>, std::string> OnPlayerAuto;
    engine::Event<> OnClientDisconnected;
    engine::Event<> OnClientReconnected;
    engine::Event<int> OnPlayerReconnected;
    engine::Event<> OnQuitGame;  // the launcher clears its matching flags
    engine::Event<> OnBecameMaster;
    engine::Event<> OnQuitOffered;  // a rejoin has been failing for QUIT_OFFER_SECONDS

private:
    using Args = std::vector<services::rooms::Value>;
    void Register(const CallSpec& spec);
    // The handler body after the argument types and the sender rule have passed.
    void Dispatch(std::string_view name, const Args& args, const services::rooms::CallInfo& info);
    bool SenderAllowed(const CallSpec& spec, const Args& args, int sender, std::string* why) const;
    void Drop(std::string_view name, int sender, std::string_view why) const;
    void Send(std::string_view name, const Args& args);
    // Trust and team checks of the master; false: dropped (logged).
    bool Trusted(std::string_view name, const Args& args, int sender);
    bool TeamsAccepted(std::string_view name, int id, const std::vector<std::string>& teams, int sender);
    void Raise(std::string_view name, const Args& args, const services::rooms::CallInfo& info);
    void RaiseSeatCall(const std::string& name, const Args& args, int seat);
    void Enqueue(std::function<void()> raise, double sentTime);
    void AnswerReconnected(int playerID);
    void HandleCountDownTimer(int playerID, int timer, int curRound);
    struct Held {
        std::string name;
        Args args;
        services::rooms::CallInfo info;
    };
    struct Queued {
        std::function<void()> raise;
        double due = 0;
        long long frame = 0;
    };
    void Count(int phase, int id, int tagRound, int tagPhase, std::string_view name);
    void Step(int phase);
    void MasterPart(int phase);
    bool IsOut(int id) const;
    void Write(const services::rooms::Table& props);
    const services::rooms::Value* Read(int playerID, std::string_view letter) const;

    services::rooms::RoomClient& room_;
    LogFn log_;
    std::vector<std::string> registered_;
    bool rebuilding_ = false;   // from the announced return until the answer was handled
    std::vector<Held> held_;    // seat calls of that time, in arrival order
    std::deque<Queued> queue_;  // card events after a return (and calls behind them)
    double now_ = 0;            // seconds of Frame() time
    long long frames_ = 0;
    bool rejoinPending_ = false;
    double offlineFor_ = 0;
    bool quitOffered_ = false;
    bool quitAsked_ = false;
    engine::Subscription quitSubscription_;
    double pingIn_ = 0;
    int localBoostEndRound_ = -1;  // the boost round whose local end was sent
    int pendingMasterPart_ = 0;    // phase of a step taken here whose master's part is not seen yet
    bool startGameSeen_ = false;
    bool startRoundSeen_ = false;
};
