#include "screens/match/SeatBoardView.h"

#include <algorithm>
#include <utility>

#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "screens/match/CardObjectView.h"

namespace {

// Whether `a` takes an earlier slot than `b`.
bool Before(const engine::Vec3& a, const engine::Vec3& b, SlotOrder order) {
    if (a.y == b.y)
        return a.x < b.x;
    return order == SlotOrder::Opponent ? a.y < b.y : a.y > b.y;
}

}  // namespace

std::vector<engine::Vec3> SortLocations(std::vector<engine::Vec3> positions, SlotOrder order) {
    // A pairwise exchange sort, as the rows are short (at most 12 slots).
    for (std::size_t k = 0; k < positions.size(); ++k)
        for (std::size_t j = k + 1; j < positions.size(); ++j)
            if (Before(positions[j], positions[k], order))
                std::swap(positions[j], positions[k]);
    return positions;
}

std::vector<engine::Vec3> GetLocations(const engine::Object& container, SlotOrder order) {
    std::vector<engine::Vec3> positions;
    for (int i = 0; i < container.ChildCount(); ++i)
        positions.push_back(container.GetChild(i)->LocalPosition());
    return SortLocations(std::move(positions), order);
}

SeatBoardView::SeatBoardView(engine::Object* seatPanel)
    : onWaitCardScale(KanjiBoardGameManager::ON_WAIT_CARD_SCALE), panel_(seatPanel) {}

engine::Object* SeatBoardView::CardContainer() const {
    return panel_ ? panel_->Find("panelCards") : nullptr;
}

void SeatBoardView::InitLocations() {
    if (!panel_)
        return;
    const auto read = [&](const char* name, SlotOrder order) {
        const engine::Object* container = panel_->Find(name);
        return container ? GetLocations(*container, order) : std::vector<engine::Vec3>{};
    };
    MyLocationsOnWait = read("panelFrameWaitContainer", SlotOrder::Own);
    myLocationsOnBoard = read("panelFrameDownContainer", SlotOrder::Own);
    hisLocationsOnBoard = read("panelFrameUpContainer", SlotOrder::Opponent);
}

void SeatBoardView::PlaceCard(KanjiCard& card, SeatRow row, int slot, CardMotion /*motion*/) {
    auto* view = dynamic_cast<CardObjectView*>(card.CardObject.get());
    engine::Object* object = view ? view->Object() : nullptr;
    engine::Object* cards = CardContainer();
    const std::vector<engine::Vec3>& slots = row == SeatRow::Board ? myLocationsOnBoard : MyLocationsOnWait;
    if (!object || !cards || slot < 0 || slot >= static_cast<int>(slots.size()))
        return;
    if (object->Parent() != cards)
        object->SetParent(cards);
    object->SetActive(true);
    object->SetLocalPosition(slots[static_cast<std::size_t>(slot)]);
    const float scale = row == SeatRow::Board ? 1.0f : onWaitCardScale;
    object->rect.localScale = {scale, scale, 1};
}

void SeatBoardView::ReturnCard(KanjiCard& card, SeatRow row) {
    PlaceCard(card, row, card.LocationIndex, CardMotion::Place);
}

void SeatBoardView::SettleOpponentCards(const std::vector<KanjiCardRef>& hisCardsOnBoard, int opponentIndex,
                                        const engine::Object& emptyCardTemplate) {
    UnSettleHisCards();
    engine::Object* cards = CardContainer();
    if (!cards)
        return;
    hisCloneKanjiCardsOnBoard = KanjiBoardGameFight::CloneCardList(hisCardsOnBoard);
    const std::size_t shown = std::min(hisCloneKanjiCardsOnBoard.size(), hisLocationsOnBoard.size());
    for (std::size_t k = 0; k < shown; ++k) {
        engine::Object* object = KanjiBoardGameManager::CollectCardObjectFromPool(
            KanjiBoardGameManager::DeletedEmptyCardsPool, emptyCardTemplate, true);
        hisCloneCardObjectsOnBoard.emplace_back(object);
        object->SetParent(cards);
        object->rect.localScale = {1, 1, 1};
        object->SetLocalPosition(hisLocationsOnBoard[k]);
        KanjiCard& copy = *hisCloneKanjiCardsOnBoard[k];
        copy.CardObject = std::make_shared<CardObjectView>(object);
        copy.RenderCard(opponentIndex);
    }
}

void SeatBoardView::UnSettleHisCards() {
    for (const engine::Ref<engine::Object>& ref : hisCloneCardObjectsOnBoard) {
        engine::Object* object = ref.Get();
        if (!object)
            continue;
        if (!KanjiBoardGameManager::DeletedEmptyCardsPool.Contains(object))
            KanjiBoardGameManager::DeletedEmptyCardsPool.Push(object);
        object->SetActive(false);
    }
    hisCloneCardObjectsOnBoard.clear();
    for (const KanjiCardRef& copy : hisCloneKanjiCardsOnBoard)
        copy->CardObject = nullptr;
}
