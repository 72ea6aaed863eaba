#pragma once
// The loading panel shown while the match starts: one avatar with its name per seat (names from
// other players with "<" escaped), one of the hint panels chosen at random, and a bar that fills
// in 100 steps of 1/20 s. The skip button (offline only) asks the match to skip; the panel goes
// when the bar is full, at the first step after a skip, or when the first round starts.

#include "engine/Task.h"

namespace engine {
class Object;
}

class MatchEffects;

class LoadingPanel {
public:
    static constexpr int STEPS = 100;
    static constexpr double STEP_SECONDS = 1.0 / 20.0;

    explicit LoadingPanel(MatchEffects& effects);
    void Show();
    void Hide();
    bool Shown() const;
    int Step() const { return step_; }

private:
    engine::Object* Panel() const;
    engine::Task Run();
    MatchEffects& effects_;
    int step_ = 0;
};
