#pragma once
// The round display of the match screen: the round label, the round announce, the countdown with
// its trail and warning emphasis, the skip button, the shown seat panel and the round's sounds. It
// also keeps the draggers' phase switches in step with the round: moves across rows are allowed
// from the end of the announce to the end of the countdown, and a card still held when the
// shopping countdown ends is let go (a forged end) before the seat re-places its cards.

#include <functional>
#include <string_view>

#include "cardgame/match/MatchViews.h"
#include "engine/Ref.h"

namespace engine {
class Object;
}

class MatchRoundView final : public MatchView {
public:
    // `root`: the scene root (textCurRound, panelRoundAnnounce, textCountDown, imageCountDownTrail,
    // imageCountDownEmp, buttonSkipCountDown). `seatPanel`: the seat panel copy of a seat, or null.
    MatchRoundView(engine::Object* root, std::function<engine::Object*(int)> seatPanel,
                   std::function<void(int seat, bool showing)> setShowing);

    void ShowRound(int round) override;
    void ShowAnnounce(std::string_view key, int round) override;
    void HideAnnounce() override;
    void ShowCountDown(int seconds, CountDownWarning warning) override;
    void HideCountDown() override;
    void SetSkipShown(bool shown) override;
    void SwitchPlayer(int seat) override;
    void PlayNewRound() override;
    void PlayCountDown() override;
    void PlayVictory() override;

private:
    engine::Object* Part(const char* path) const;
    engine::Ref<engine::Object> root_;
    std::function<engine::Object*(int)> seatPanel_;
    std::function<void(int, bool)> setShowing_;
};
