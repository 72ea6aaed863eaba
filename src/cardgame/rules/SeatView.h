#pragma once
// The screen side of one seat as its team-editing rules see it: where card objects go, the
// dragging switches, the sell area, the upgrade list, the info panel and the seat's displays. The
// match's seat controller implements it on its panel; every call has a do-nothing default, so a
// headless seat (tests, the offline match runner, benchmarks) runs the same rules without one.

#include <string_view>
#include <vector>

class KanjiCard;

// The two rows of a seat: the board fights, the bench waits.
enum class SeatRow { Board, Bench };
// How a card object reaches its slot: the local seat slides it, every other seat puts it there.
enum class CardMotion { Slide, Place };
enum class SellHighlight { White, Primary };

class SeatView {
public:
    virtual ~SeatView() = default;

    // ---- Card objects --------------------------------------------------------------------------
    // The card's object moves to slot `slot` of `row`: scale 1 on the board, the bench scale on the
    // bench; on the local seat its dragger takes that row's occupancy and positions and is enabled.
    virtual void PlaceCard(KanjiCard& /*card*/, SeatRow /*row*/, int /*slot*/, CardMotion /*motion*/) {}
    // A refused move: the object goes back on its own slot (`LocationIndex`) of its row.
    virtual void ReturnCard(KanjiCard& /*card*/, SeatRow /*row*/) {}
    // The card's own dragging switch (`isDraggingEnabled` of its dragger).
    virtual void SetCardDragging(KanjiCard& /*card*/, bool /*enabled*/) {}
    // The seat-wide dragging switch, and the half second without drop targets after a relocation.
    virtual void SetDraggingEnabled(bool /*enabled*/) {}
    virtual void DisableCollision() {}

    // ---- Panels --------------------------------------------------------------------------------
    virtual void ShowNotification(std::string_view /*key*/) {}
    virtual void ShowPanelSell() {}
    virtual void HidePanelSell() {}
    virtual void SetSellHighlight(SellHighlight /*colour*/) {}
    // The candidates that may merge into `card`, in list order; never called with an empty list.
    virtual void ShowUpgradeButtonList(KanjiCard& /*card*/, const std::vector<KanjiCard*>& /*candidates*/) {}
    virtual void HideUpgradeButtonList() {}
    // Opens the card's info panel (with `showUpgrade` its sell and upgrade options).
    virtual void SelectCard(KanjiCard& /*card*/, bool /*manual*/, bool /*showUpgrade*/) {}
    virtual void EmptySelectedCardInfo() {}
    virtual void UpdateRatio() {}
    virtual void UpdateExp() {}
    virtual void UpdateBuffer() {}

    // ---- First tutorial stage (local seat, offline) ----------------------------------------------
    // A card reached the board: the first stage ends.
    virtual void FinishFirstTutorialStage() {}
    // A merge was made: the drag-to-board step follows.
    virtual void TutorialDragToBoardStep() {}
    // The upgrade list was shown: the tutorial's upgrade step.
    virtual void TutorialUpgradeStep() {}
};
