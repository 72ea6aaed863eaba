#pragma once
// What a fight changes for a seat once its playback reaches the result line: the gold earned
// (interest, base pay, streak bonus), the two streaks, the hit points lost, and the elimination of
// a seat at 0 hit points. Offline every seat settles itself; online the master settles every seat
// and a client only forecasts its own gold (the master's values arrive later).
//
// The seat controller owns one per seat and subscribes to its events; the result panel is the
// view's, filled from the returned WaveResult. Main thread only.

#include <array>
#include <functional>
#include <span>
#include <string>

class FightReplayReader;
class PlayerInfo;
struct PreCalculatedFight;

// Who settles fights on this client: offline and on the online master every value is changed; an
// online client only forecasts.
enum class FightAuthority { Settles, Forecasts };
enum class GoldForecast { No, Yes };

// Round result codes of OnFinishedRound.
enum class RoundResult { Win = 0, Draw = 1, Loss = 2, NoFight = -1 };

// The result panel of the local seat, as data.
struct WaveResult {
    RoundResult result = RoundResult::NoFight;
    int earned = 0;
    std::string titleKey;       // "share.win", "share.lose" or "share.draw"
    std::string calculateText;  // e.g. "-3HP    +9$"
};

class FightSettlement {
public:
    // CalculateGoldEarn's list: total, interest, winning-streak bonus, losing-streak bonus.
    using GoldEarn = std::array<int, 4>;

    int MyIndex = 0;
    bool IsLocalSeat = false;  // the local user's seat
    FightAuthority Authority = FightAuthority::Settles;
    bool IsOnline = false;

    std::function<void(int seat, RoundResult code)> OnFinishedRound;
    std::function<void()> OnMainPlayerDead;
    std::function<void(int seat)> OnUpdateGold;
    std::function<void(int winning, int losing)> OnStreaksShown;  // the two streak texts
    // Online master: the seat is out of the match (room property "<id>u" set to true).
    std::function<void(int id)> SetEndedStatus;

    // How many ascending thresholds are at most `key`.
    static int GetGoldBonus(std::span<const int> bonusList, int key);
    // result > 0 a win, < 0 a loss, 0 a draw. Without forecasting the streaks and gold change.
    GoldEarn CalculateGoldEarn(PlayerInfo& seat, float result, GoldForecast forecast) const;
    // Settles the seat's fight; nothing (and no event) when the seat is not playing. The returned
    // panel is meant for the local seat only.
    WaveResult ShowWaveResult(PlayerInfo& seat, float myLost, float hisLost) const;
    // The end of a seat's playback. A finished one settles with its result line. A skipped one
    // (a refused array) settles from the computed fight where this client computed it (offline, the
    // online master), so the round still ends; an online client's seat is left for the master's
    // values (returns NoFight and raises nothing).
    WaveResult EndPlayback(PlayerInfo& seat, const FightReplayReader& reader,
                           const PreCalculatedFight* computed) const;
    // Eliminates the seat at 0 hit points: into RankTable once, however often this runs.
    void CheckPlayerLife(PlayerInfo& seat) const;
};
