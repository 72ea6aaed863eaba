#pragma once
// One seat panel as the seat's rules see it: the slot positions read from its three rows of
// frames, and the card objects put on their slots (board scale 1, bench at the bench scale).

#include <vector>

#include "cardgame/rules/KanjiCard.h"

#include "cardgame/rules/SeatView.h"
#include "engine/Object.h"
#include "engine/Ref.h"

// The opponent's row counts its slots upwards from the edge facing the seat's own board; the
// seat's own rows count downwards from the edge facing the opponent.
enum class SlotOrder { Opponent, Own };

// The local positions of the container's children in slot order: by y (ascending for the
// opponent's row, descending for the own rows), equal y left to right.
std::vector<engine::Vec3> GetLocations(const engine::Object& container, SlotOrder order);
std::vector<engine::Vec3> SortLocations(std::vector<engine::Vec3> positions, SlotOrder order);

class SeatBoardView : public SeatView {
public:
    // `seatPanel`: a copy of the seat panel template (panelFrame*Container, panelCards).
    explicit SeatBoardView(engine::Object* seatPanel);

    std::vector<engine::Vec3> MyLocationsOnWait;
    std::vector<engine::Vec3> myLocationsOnBoard;
    std::vector<engine::Vec3> hisLocationsOnBoard;
    float onWaitCardScale;

    void InitLocations();
    engine::Object* Panel() const { return panel_.Get(); }
    engine::Object* CardContainer() const;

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

    void PlaceCard(KanjiCard& card, SeatRow row, int slot, CardMotion motion) override;
    void ReturnCard(KanjiCard& card, SeatRow row) override;

private:
    engine::Ref<engine::Object> panel_;
};
