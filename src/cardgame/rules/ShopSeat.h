#pragma once
// What a seat's shop needs of its board controller: the bench and board occupancy, the team
// recomputations, the notices and displays of the seat, and the selection. The match's seat
// controller implements it; a shop without one (tools, benchmarks) skips those steps.

#include <string_view>
#include <vector>

#include "cardgame/rules/TeamEvaluation.h"

class KanjiCard;

class ShopSeat {
public:
    virtual ~ShopSeat() = default;
    // One entry per slot, 0 free and 1 taken: the bench (MyLeftLocationsOnWait) and the board.
    virtual std::vector<int>& LocationsOnWait() = 0;
    virtual std::vector<int>& LocationsOnBoard() = 0;
    // While set the seat's fight start waits for the team change to end.
    virtual void SetModifyingTeam(bool modifying) = 0;
    virtual KanjiCard* SelectedCard() = 0;
    // This seat's board is the one on screen.
    virtual bool IsShowing() const = 0;
    // A short notice on the seat's own board; `key` is a language key.
    virtual void ShowNotification(std::string_view key) = 0;
    virtual void CalculateTeamAttributes(NeedUpdate needUpdate) = 0;
    virtual void CalculateOnWaitTeamAttributes(NeedUpdate needUpdate) = 0;
    virtual void CalculateTeamHint() = 0;
    virtual void UpdateRatio() = 0;   // level display
    virtual void UpdateExp() = 0;     // experience display
    virtual void UpdateBuffer() = 0;  // the three buffer counters
    // Opens the card's details (and, with `showUpgrade`, its sell and upgrade options).
    virtual void SelectCard(KanjiCard& card, bool manual, bool showUpgrade) = 0;
    virtual void HideUpgradeButtonList() = 0;
    virtual void HideSellPanel() = 0;
    // The dragging switch of the seat's board and bench cards.
    virtual void SetDraggingEnabled(bool enabled) = 0;
};
