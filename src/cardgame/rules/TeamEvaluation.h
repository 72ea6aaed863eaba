#pragma once
// The re-evaluation of a seat's cards after every change of its team: which bonuses apply to which
// card, the seat's active words, and the board cards' stats. Bonuses count only among the board
// cards; bench cards show what they would share with all owned cards but keep their plain stats.
//
// The seat controller owns one and attaches the two screen steps as callbacks: the info panel of
// the selected card, and the end of the tutorial's shop step. Main thread only.

#include <functional>

#include "cardgame/rules/KanjiCard.h"

enum class NeedUpdate { No, Yes };

class TeamEvaluation {
public:
    int MyIndex = 0;            // the seat in AllPlayerInfo
    bool IsMainPlayer = false;  // the local user's seat
    KanjiCard* selectedCard = nullptr;
    // Refresh of the info panel for the selected card (forced, not a manual selection).
    std::function<void(KanjiCard& card)> SelectCard;
    std::function<void()> EmptySelectedCardInfo;
    // The tutorial's shop step is done: close the overlay and raise its event.
    std::function<void()> FinishedShopStepTutorial;

    // After any change of the board team.
    void CalculateTeamAttributes(NeedUpdate needUpdate);
    // After any change of the bench or of the owned cards.
    void CalculateOnWaitTeamAttributes(NeedUpdate needUpdate);
    // After a card was bought to the bench or sold while the board stayed: hints only.
    void CalculateTeamHint();

private:
    void UpdateSelected(NeedUpdate needUpdate);
};
