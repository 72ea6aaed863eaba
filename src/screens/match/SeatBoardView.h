#pragma once
// One seat panel as the seat's rules see it: the slot positions read from its three rows of
// frames, the card objects put on their slots (board scale 1, bench at the bench scale), and on the
// local seat everything dragging needs: the frames and the sell area as drop targets, the cards'
// draggers on their rows, the sliding moves, the sell area's highlight and texts and the notice.
// Further views of the same rows (the info panel, the upgrade list) are added with AddView and get
// every call after this one.

#include <string>
#include <vector>

#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/SeatView.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class KanjiBoardGameSeat;

// The opponent's row counts its slots upwards from the edge facing the seat's own board; the
// seat's own rows count downwards from the edge facing the opponent.
enum class SlotOrder { Opponent, Own };
// The local seat's cards are dragged; every other seat only shows its cards.
enum class BoardRole { Display, Local };

// The local positions of the container's children in slot order: by y (ascending for the
// opponent's row, descending for the own rows), equal y left to right.
std::vector<engine::Vec3> GetLocations(const engine::Object& container, SlotOrder order);
std::vector<engine::Vec3> SortLocations(std::vector<engine::Vec3> positions, SlotOrder order);

class SeatBoardView : public SeatView {
public:
    static constexpr float FRAME_TARGET_SIZE = 5;     // the drop box of a slot frame, at its centre
    static constexpr float SELL_TARGET_SCALE = 1.5f;  // the sell area's drop box, of its own size
    static constexpr double NOTICE_SECONDS = 2;       // a notice hides itself after this

    // `seatPanel`: a copy of the seat panel template (panelFrame*Container, panelCards, panelSell,
    // panelNotification).
    explicit SeatBoardView(engine::Object* seatPanel, BoardRole role = BoardRole::Display);

    std::vector<engine::Vec3> MyLocationsOnWait;
    std::vector<engine::Vec3> myLocationsOnBoard;
    std::vector<engine::Vec3> hisLocationsOnBoard;
    float onWaitCardScale;
    // The seat's rules (their occupancy lists go to the draggers); none: positions only.
    KanjiBoardGameSeat* rows = nullptr;
    // Runs the timed parts (the collision pause, the notice's hiding); none: they do not run.
    engine::Component* host = nullptr;

    void InitLocations();
    void AddView(SeatView& view) { views_.push_back(&view); }
    BoardRole Role() const { return role_; }
    engine::Object* Panel() const { return panel_.Get(); }
    engine::Object* CardContainer() const;
    engine::Object* Part(const std::string& path) const;

    // The board and its side parts (cards, frames, the shop button); hiding it hides the sell area.
    void SetBoardShown(bool shown);

    // ---- The opponent's copies during a fight ----------------------------------------------------
    std::vector<KanjiCardRef> hisCloneKanjiCardsOnBoard;
    std::vector<engine::Ref<engine::Object>> hisCloneCardObjectsOnBoard;
    // Copies of the opponent's board cards on the opponent's slots, packed in list order and drawn
    // as the opponent's cards, on objects of the shared empty-card pool (made from the template
    // when it is empty). Copies still shown from an earlier fight go back to the pool first.
    void SettleOpponentCards(const std::vector<KanjiCardRef>& hisCardsOnBoard, int opponentIndex,
                             const engine::Object& emptyCardTemplate);
    // The copies' objects back on the pool (each once) and hidden.
    void UnSettleHisCards();

    // ---- SeatView --------------------------------------------------------------------------------
    void PlaceCard(KanjiCard& card, SeatRow row, int slot, CardMotion motion) override;
    void ReturnCard(KanjiCard& card, SeatRow row) override;
    void SetCardDragging(KanjiCard& card, bool enabled) override;
    void SetDraggingEnabled(bool enabled) override;
    void DisableCollision() override;
    void ShowNotification(std::string_view key) override;
    void ShowPanelSell() override;
    void HidePanelSell() override;
    void SetSellHighlight(SellHighlight colour) override;
    void ShowUpgradeButtonList(KanjiCard& card, const std::vector<KanjiCard*>& candidates) override;
    void HideUpgradeButtonList() override;
    void SelectCard(KanjiCard& card, bool manual, bool showUpgrade) override;
    void EmptySelectedCardInfo() override;
    void UpdateRatio() override;
    void UpdateExp() override;
    void UpdateBuffer() override;
    void FinishFirstTutorialStage() override;
    void TutorialDragToBoardStep() override;
    void TutorialUpgradeStep() override;

private:
    void MakeDropTargets();
    void WireDragger(KanjiCard& card, SeatRow row, engine::Object& object);

    engine::Ref<engine::Object> panel_;
    BoardRole role_;
    std::vector<SeatView*> views_;
};
