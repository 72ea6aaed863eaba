/*
 * Turns the hit points both sides lost in a fight into gold, streaks, lost hit points and panel
 * data for one seat. EndPlayback chooses which losses count and hands them to ShowWaveResult,
 * which pays through CalculateGoldEarn, lowers HP, raises the round event and ends with
 * CheckPlayerLife. Authority decides whether the seat's values change or its gold is merely
 * computed. IsPlaying must be true on entry and is cleared at the end, so a second call for the
 * same fight pays nothing.
 */
#include "cardgame/rules/FightSettlement.h"

#include <algorithm>
#include <cmath>

#include "cardgame/rules/FightReplayReader.h"
#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"

using Manager = KanjiBoardGameManager;

// Searches from the highest threshold down and returns the 1-based position of the first one
// reached: with thresholds 10, 20, 30 a key of 25 gives 2, and a key of 5 or an empty list gives
// 0.
int FightSettlement::GetGoldBonus(std::span<const int> bonusList, int key) {
    for (int k = static_cast<int>(bonusList.size()) - 1; k >= 0; --k)
        if (key >= bonusList[static_cast<std::size_t>(k)])
            return k + 1;
    return 0;
}

FightSettlement::GoldEarn FightSettlement::CalculateGoldEarn(PlayerInfo& seat, float result,
                                                             GoldForecast forecast) const {
    const bool settles = forecast == GoldForecast::No;
    const int interest = GetGoldBonus(Manager::INTEREST_GOLD, seat.Gold());
    GoldEarn earn{interest, interest, 0, 0};
    int total = 0;
    if (result > 0) {
        // The streak is read before the setters run, so the bonus uses s + 1 both when settling
        // and when forecasting, and the two agree.
        const int s = seat.WinningStreak();
        if (settles) {
            seat.SetLosingStreak(0);
            seat.SetWinningStreak(s + 1);
        }
        earn[2] = GetGoldBonus(Manager::INTEREST_WIN_GOLD, s + 1) * Manager::INTEREST_WIN_LOSE_AMOUNT;
        total = interest + Manager::WIN_GOLD + earn[2];
    } else if (result < 0) {
        const int s = seat.LosingStreak();
        if (settles) {
            seat.SetWinningStreak(0);
            seat.SetLosingStreak(s + 1);
        }
        earn[3] = GetGoldBonus(Manager::INTEREST_LOSE_GOLD, s + 1) * Manager::INTEREST_WIN_LOSE_AMOUNT;
        total = interest + Manager::LOSE_GOLD + earn[3];
    } else {
        if (settles) {
            seat.SetWinningStreak(0);
            seat.SetLosingStreak(0);
        }
        total = interest + Manager::DRAW_GOLD;
    }
    earn[0] = total;
    if (!settles)
        return earn;
    if (OnStreaksShown)
        OnStreaksShown(seat.WinningStreak(), seat.LosingStreak());
    // Gold is stored before OnUpdateGold is raised, so a listener that reads the seat sees the new
    // amount.
    seat.SetGold(seat.Gold() + total);
    if (OnUpdateGold)
        OnUpdateGold(MyIndex);
    return earn;
}

WaveResult FightSettlement::ShowWaveResult(PlayerInfo& seat, float myLost, float hisLost) const {
    WaveResult wave;
    if (!seat.IsPlaying)
        return wave;
    // On a client that only forecasts, a seat that is not the local one matches neither branch and
    // keeps earned at 0.
    if (Authority == FightAuthority::Settles) {
        wave.earned = CalculateGoldEarn(seat, hisLost - myLost, GoldForecast::No)[0];
        // The loss is cut to whole points and HP stops at 0: 5 HP with a loss of 7.9 becomes 0,
        // not -2.
        seat.SetHP(std::max(seat.HP() - static_cast<int>(myLost), 0));
    } else if (IsLocalSeat) {
        wave.earned = CalculateGoldEarn(seat, hisLost - myLost, GoldForecast::Yes)[0];
    }
    if (hisLost > 0) {
        wave.result = RoundResult::Win;
        wave.titleKey = "share.win";
    } else if (myLost > 0) {
        wave.result = RoundResult::Loss;
        wave.titleKey = "share.lose";
        wave.calculateText = "-" + std::to_string(static_cast<int>(myLost)) + "HP    ";
    } else {
        wave.result = RoundResult::Draw;
        wave.titleKey = "share.draw";
    }
    wave.calculateText += "+" + std::to_string(wave.earned) + "$";
    if (OnFinishedRound)
        OnFinishedRound(MyIndex, wave.result);
    CheckPlayerLife(seat);
    seat.IsPlaying = false;
    return wave;
}

WaveResult FightSettlement::EndPlayback(PlayerInfo& seat, const FightReplayReader& reader,
                                        const PreCalculatedFight* computed) const {
    if (reader.End() == PlaybackEnd::Finished)
        return ShowWaveResult(seat, reader.MyLost(), reader.HisLost());
    if (reader.End() == PlaybackEnd::Skipped && Authority == FightAuthority::Settles && computed)
        return ShowWaveResult(seat, static_cast<float>(computed->myLost),
                              static_cast<float>(computed->hisLost));
    return {};
}

void FightSettlement::CheckPlayerLife(PlayerInfo& seat) const {
    if (seat.HP() > 0)
        return;
    auto& table = Manager::RankTable;
    const bool ranked =
        std::any_of(table.begin(), table.end(), [&](const auto& record) { return record.get() == &seat; });
    // The index is needed because the table stores the shared entry from AllPlayerInfo, while this
    // method has just a reference. A seat with a negative index has no entry to add.
    const int index = seat.SeatIndex();
    if (ranked || index < 0)
        return;
    table.push_back(Manager::AllPlayerInfo[static_cast<std::size_t>(index)]);
    if (IsLocalSeat && OnMainPlayerDead)
        OnMainPlayerDead();
    if (IsOnline && Authority == FightAuthority::Settles && SetEndedStatus)
        SetEndedStatus(seat.ID);
}
