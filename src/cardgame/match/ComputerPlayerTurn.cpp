/*
 * Forwards a computer seat's turn to its AI: one call starts the calculation, the other exposes
 * the AI's finish event.
 */
#include "cardgame/match/SeatComputerTurn.h"

#include "cardgame/rules/KanjiBoardGameAI.h"

void ComputerPlayerTurn::StartTurn() {
    ai_.StartCalculating();
}

engine::Event<int>& ComputerPlayerTurn::FinishCalculating() {
    return ai_.OnFinishCalculating;
}
