#pragma once
// The local seat's result after its fight (panelWaveResult on its panel): "share.win", "share.lose"
// or "share.draw" on the background of the result, with the hit points lost and the gold earned
// below ("-3HP    +9$" for a loss of 3 with 9 gold earned), and the win or lose sound while the
// seat is shown. Hidden again at the next round.

#include "cardgame/match/MatchViews.h"

class MatchEffects;

class ResultPanel final : public MatchSeatView {
public:
    ResultPanel(MatchEffects& effects, int seat);
    void ShowWaveResult(const WaveResult& result) override;
    void HideWaveResult() override;

private:
    MatchEffects& effects_;
    int seat_;
};
