#pragma once
// The pairing of a normal round: every living seat draws one opponent so that no seat fights
// itself and every living board is fought exactly once (a derangement of the living seats). The
// draw is deliberately not uniform over derangements: it walks the seats in order and prunes, so
// every client that replays the master's rolls gets the master's pairing.
//
// A seat is living while its HP is above 0. Draws come from the rules stream (RuleRandom).

#include <array>
#include <optional>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"

class OpponentPairing {
public:
    OpponentPairing() = delete;

    // Candidate list of each seat: the seats it may still draw; none for a dead seat.
    using CandidateLists = std::array<std::optional<std::vector<int>>, KanjiBoardGameManager::MAX_PLAYER>;

    // One entry per seat of AllPlayerInfo, in seat order: the opponent's seat for a living seat,
    // -1 for a dead one (and for every seat past the fifth). Needs at least two living seats, as
    // the round loop guarantees; with fewer the living seat gets -1.
    static std::vector<int> GetRandomOpponents();

    // Removes `value` from the candidate lists of seats startIndex..4; a list left with a single
    // candidate assigns it at once and prunes that candidate too (from the same startIndex).
    static void RemoveFromOpponentList(std::vector<int>& result, CandidateLists& candidates, int startIndex,
                                       int value);
};
