#pragma once
// The shopping turn of a computer seat as the seat controller starts it, once a round, and an
// event when the turn is over. ComputerPlayerTurn is the computer player's; tests put their own.

#include "engine/Event.h"

class SeatComputerTurn {
public:
    virtual ~SeatComputerTurn() = default;
    // Starts the round's turn; its first pass runs before this returns.
    virtual void StartTurn() = 0;
    // Raised with the seat index when the turn has ended without a further refresh.
    virtual engine::Event<int>& FinishCalculating() = 0;
};

class KanjiBoardGameAI;

// The computer player of the rules as the seat's turn.
class ComputerPlayerTurn final : public SeatComputerTurn {
public:
    explicit ComputerPlayerTurn(KanjiBoardGameAI& ai) : ai_(ai) {}
    void StartTurn() override;
    engine::Event<int>& FinishCalculating() override;

private:
    KanjiBoardGameAI& ai_;
};
