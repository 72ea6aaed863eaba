/*
 * Puts a seat's cards on its panel and passes most view calls on to the views in views_.
 * InitLocations reads the slot positions from the frame containers and must run first, since
 * PlaceCard and SettleOpponentCards index those lists and place nothing while they are empty. The
 * Local role also gets drop targets, draggers and sliding cards, and shares its slot lists with
 * UICardDragger through static pointers. The opponent's cards are shown as clones on pooled
 * objects, which UnSettleHisCards gives back.
 */
#include "screens/match/SeatBoardView.h"

#include <algorithm>
#include <utility>

#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameSeat.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/ColorManager.h"
#include "engine/Collision.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/UICardDragger.h"
#include "shell/UIDraggableObject.h"

namespace {

// Whether `a` takes an earlier slot than `b`.
bool Before(const engine::Vec3& a, const engine::Vec3& b, SlotOrder order) {
    // Slots of one height run left to right in both orders. The order decides which height comes
    // first: of slots (0,10), (5,10) and (0,0), Own starts with (0,10) and ends with (0,0), while
    // Opponent starts with (0,0).
    if (a.y == b.y)
        return a.x < b.x;
    return order == SlotOrder::Opponent ? a.y < b.y : a.y > b.y;
}

}  // namespace

// After pass k, place k holds the earliest of the remaining slots. The list is taken by value, so
// the caller's own order stays.
std::vector<engine::Vec3> SortLocations(std::vector<engine::Vec3> positions, SlotOrder order) {
    // A pairwise exchange sort, as the rows are short (at most 12 slots).
    for (std::size_t k = 0; k < positions.size(); ++k)
        for (std::size_t j = k + 1; j < positions.size(); ++j)
            if (Before(positions[j], positions[k], order))
                std::swap(positions[j], positions[k]);
    return positions;
}

// The positions are local to the container, yet cards take them as local positions under
// panelCards, so the frame containers must line up with panelCards in place and scale.
std::vector<engine::Vec3> GetLocations(const engine::Object& container, SlotOrder order) {
    std::vector<engine::Vec3> positions;
    for (int i = 0; i < container.ChildCount(); ++i)
        positions.push_back(container.GetChild(i)->LocalPosition());
    return SortLocations(std::move(positions), order);
}

SeatBoardView::SeatBoardView(engine::Object* seatPanel, BoardRole role)
    : onWaitCardScale(KanjiBoardGameManager::ON_WAIT_CARD_SCALE), panel_(seatPanel), role_(role) {}

// Without a panel each lookup gives null, which the callers treat as a missing part.
engine::Object* SeatBoardView::Part(const std::string& path) const {
    return panel_ ? panel_->Find(path) : nullptr;
}

engine::Object* SeatBoardView::CardContainer() const {
    return Part("panelCards");
}

void SeatBoardView::InitLocations() {
    if (!panel_)
        return;
    const auto read = [&](const char* name, SlotOrder order) {
        const engine::Object* container = panel_->Find(name);
        // A missing container gives an empty list, and PlaceCard then finds no valid slot in that
        // row.
        return container ? GetLocations(*container, order) : std::vector<engine::Vec3>{};
    };
    MyLocationsOnWait = read("panelFrameWaitContainer", SlotOrder::Own);
    myLocationsOnBoard = read("panelFrameDownContainer", SlotOrder::Own);
    hisLocationsOnBoard = read("panelFrameUpContainer", SlotOrder::Opponent);
    if (role_ == BoardRole::Local) {
        // The draggers get the addresses of these members, so this view must stay alive as long as
        // they use them, and a second Local view would take the pointers over. Reading the
        // positions again keeps the addresses valid.
        UICardDragger::MyLocationsOnBoard = &myLocationsOnBoard;
        UICardDragger::MyLocationsOnWait = &MyLocationsOnWait;
        MakeDropTargets();
    }
}

// The shop is shown for the Local role only; for another role it is switched off even when the
// board is shown. The sell area is closed with the board but not opened with it.
void SeatBoardView::SetBoardShown(bool shown) {
    for (const char* name : {"panelCards", "panelFrameUpContainer", "panelFrameDownContainer",
                             "panelFrameWaitContainer", "panelShop"})
        if (engine::Object* part = Part(name))
            part->SetActive(shown && (role_ == BoardRole::Local || std::string_view(name) != "panelShop"));
    if (!shown)
        HidePanelSell();
}

void SeatBoardView::MakeDropTargets() {
    for (const char* name : {"panelFrameWaitContainer", "panelFrameDownContainer"}) {
        engine::Object* container = Part(name);
        for (int i = 0; container && i < container->ChildCount(); ++i) {
            engine::Object* frame = container->GetChild(i);
            frame->SetTag(UICardDragger::FRAME_TAG);
            // A collider already there is reused, so running this again does not stack a second
            // one on the frame.
            auto* box = frame->GetComponent<engine::BoxCollider2D>();
            if (!box)
                box = frame->AddComponent<engine::BoxCollider2D>();
            box->size = {FRAME_TARGET_SIZE, FRAME_TARGET_SIZE};
        }
    }
    if (engine::Object* sell = Part("panelSell")) {
        sell->SetTag(UICardDragger::SELLER_TAG);
        auto* box = sell->GetComponent<engine::BoxCollider2D>();
        if (!box)
            box = sell->AddComponent<engine::BoxCollider2D>();
        // Sized from the panel's own sizeDelta, so the drop area follows a change of the panel's
        // layout.
        box->size = {sell->rect.sizeDelta.x * SELL_TARGET_SCALE, sell->rect.sizeDelta.y * SELL_TARGET_SCALE};
    }
}

// Runs at each placement of a Local card, because a card that changes rows needs the slot
// positions and the location list of its new row.
void SeatBoardView::WireDragger(KanjiCard& card, SeatRow row, engine::Object& object) {
    auto* dragger = object.GetComponent<UICardDragger>();
    if (!dragger)
        return;
    if (rows) {
        dragger->locationsManager =
            row == SeatRow::Board ? &rows->myLeftLocationsOnBoard : &rows->MyLeftLocationsOnWait;
        // The dragger holds a shared reference while the caller has only the card, so the player's
        // cards are searched for the one that owns it.
        for (const KanjiCardRef& owned : rows->Player().AllCards)
            if (owned.get() == &card)
                dragger->kanjiCard = owned;
    }
    dragger->locationsList = row == SeatRow::Board ? &myLocationsOnBoard : &MyLocationsOnWait;
    dragger->isDraggingEnabled = true;
    if (auto* drag = object.GetComponent<UIDraggableObject>())
        drag->dragDisabled = false;
    // The offer's buy action ends with the purchase.
    if (auto* button = object.GetComponent<engine::Button>())
        button->onClick.Clear();
    // Placements repeat, so the events are attached the first time only; otherwise one drag would
    // be handled several times.
    if (!dragger->Wired())
        dragger->InitEvents();
}

// Moves the card's object only when the object, the card container and the slot all exist; a slot
// of -1 or past the row's end moves nothing. The other views are told in every case. Sliding is
// kept to the Local role, and other cards jump to their slot.
void SeatBoardView::PlaceCard(KanjiCard& card, SeatRow row, int slot, CardMotion motion) {
    auto* view = dynamic_cast<CardObjectView*>(card.CardObject.get());
    engine::Object* object = view ? view->Object() : nullptr;
    engine::Object* cards = CardContainer();
    const std::vector<engine::Vec3>& slots = row == SeatRow::Board ? myLocationsOnBoard : MyLocationsOnWait;
    if (object && cards && slot >= 0 && slot < static_cast<int>(slots.size())) {
        const bool slide = motion == CardMotion::Slide && role_ == BoardRole::Local;
        // A card arriving from the shop's strip slides from where it was shown.
        if (object->Parent() != cards)
            object->SetParent(cards, slide ? engine::Placement::KeepWorld : engine::Placement::KeepLocal);
        object->SetActive(true);
        // The scale depends on the row alone, so a card moved from the bench to the board returns
        // to full size.
        const float scale = row == SeatRow::Board ? 1.0f : onWaitCardScale;
        object->rect.localScale = {scale, scale, 1};
        const engine::Vec3 to = slots[static_cast<std::size_t>(slot)];
        auto* dragger = object->GetComponent<UICardDragger>();
        if (slide && dragger)
            dragger->SlideTo(to);
        else {
            // A slide still under way would carry the card off the position set next.
            if (dragger)
                dragger->StopSlide();
            object->SetLocalPosition(to);
        }
        if (role_ == BoardRole::Local)
            WireDragger(card, row, *object);
    }
    for (SeatView* v : views_)
        v->PlaceCard(card, row, slot, motion);
}

// Puts the card back by its LocationIndex, so it returns to its old slot only if that index was
// not changed before the call.
void SeatBoardView::ReturnCard(KanjiCard& card, SeatRow row) {
    PlaceCard(card, row, card.LocationIndex, CardMotion::Place);
}

void SeatBoardView::SetCardDragging(KanjiCard& card, bool enabled) {
    auto* view = dynamic_cast<CardObjectView*>(card.CardObject.get());
    if (engine::Object* object = view ? view->Object() : nullptr)
        if (auto* dragger = object->GetComponent<UICardDragger>())
            dragger->isDraggingEnabled = enabled;
    for (SeatView* v : views_)
        v->SetCardDragging(card, enabled);
}

void SeatBoardView::SetDraggingEnabled(bool enabled) {
    // The flag is static and shared by all draggers, so a view of another role must not switch it.
    if (role_ == BoardRole::Local)
        UICardDragger::IsDraggingEnabled = enabled;
    for (SeatView* v : views_)
        v->SetDraggingEnabled(enabled);
}

void SeatBoardView::DisableCollision() {
    // The task runs on the host, so it is started only while the host is active in the hierarchy.
    if (role_ == BoardRole::Local && host && host->GetObject()->ActiveInHierarchy())
        host->StartTask(UICardDragger::DisableCollision());
    for (SeatView* v : views_)
        v->DisableCollision();
}

void SeatBoardView::ShowNotification(std::string_view key) {
    engine::Object* notice = Part("panelNotification");
    if (notice) {
        if (auto* text = notice->GetComponentInChildren<engine::Text>(true))
            text->text = LanguageManager::GetText(key);
        // Switched off and on, so a notice already on screen starts over with the new text.
        notice->SetActive(false);
        notice->SetActive(true);
        // The notice hides itself; a new one restarts the wait.
        if (host) {
            // The panel's name is part of the timer's name, so seats that share a host do not
            // cancel each other's notices as long as their panels are named differently.
            const std::string name = "notice" + (panel_ ? panel_->Name() : std::string());
            host->CancelInvoke(name);
            // The notice may be destroyed during the wait, so the timer holds a Ref and checks it
            // when it fires.
            engine::Ref<engine::Object> shown(notice);
            host->Invoke(name, NOTICE_SECONDS, [shown] {
                if (engine::Object* o = shown.Get())
                    o->SetActive(false);
            });
        }
    }
    for (SeatView* v : views_)
        v->ShowNotification(key);
}

void SeatBoardView::ShowPanelSell() {
    if (engine::Object* sell = Part("panelSell")) {
        // Clears the colour left by an earlier highlight before the area appears.
        SetSellHighlight(SellHighlight::White);
        // Hidden and shown again: its appearance starts over.
        sell->SetActive(false);
        sell->SetActive(true);
    }
    for (SeatView* v : views_)
        v->ShowPanelSell();
}

void SeatBoardView::HidePanelSell() {
    if (engine::Object* sell = Part("panelSell"))
        sell->SetActive(false);
    for (SeatView* v : views_)
        v->HidePanelSell();
}

void SeatBoardView::SetSellHighlight(SellHighlight colour) {
    if (engine::Object* highlight = Part("panelSell/imagePanelSellHighlight"))
        if (auto* image = highlight->GetComponent<engine::Image>())
            image->color = colour == SellHighlight::Primary ? ColorManager::Primary : ColorManager::White;
    for (SeatView* v : views_)
        v->SetSellHighlight(colour);
}

void SeatBoardView::SelectCard(KanjiCard& card, bool manual, bool showUpgrade) {
    // The sell area names the card it would sell and its price.
    if (engine::Object* kanji = Part("panelSell/textSellKanji"))
        if (auto* text = kanji->GetComponent<engine::Text>())
            text->text = card.Kanji();
    // A price of 3 reads "3$".
    if (engine::Object* price = Part("panelSell/textSellPrice"))
        if (auto* text = price->GetComponent<engine::Text>())
            text->text = std::to_string(card.Price) + "$";
    for (SeatView* v : views_)
        v->SelectCard(card, manual, showUpgrade);
}

// Changes nothing on the board itself: this call and the plain forwards after it only reach the
// views in views_, in their order.
void SeatBoardView::ShowUpgradeButtonList(KanjiCard& card, const std::vector<KanjiCard*>& candidates) {
    for (SeatView* v : views_)
        v->ShowUpgradeButtonList(card, candidates);
}

void SeatBoardView::HideUpgradeButtonList() {
    for (SeatView* v : views_)
        v->HideUpgradeButtonList();
}

void SeatBoardView::EmptySelectedCardInfo() {
    for (SeatView* v : views_)
        v->EmptySelectedCardInfo();
}

void SeatBoardView::UpdateRatio() {
    for (SeatView* v : views_)
        v->UpdateRatio();
}

void SeatBoardView::UpdateExp() {
    for (SeatView* v : views_)
        v->UpdateExp();
}

void SeatBoardView::UpdateBuffer() {
    for (SeatView* v : views_)
        v->UpdateBuffer();
}

void SeatBoardView::FinishFirstTutorialStage() {
    for (SeatView* v : views_)
        v->FinishFirstTutorialStage();
}

void SeatBoardView::TutorialDragToBoardStep() {
    for (SeatView* v : views_)
        v->TutorialDragToBoardStep();
}

void SeatBoardView::TutorialUpgradeStep() {
    for (SeatView* v : views_)
        v->TutorialUpgradeStep();
}

// Shows the opponent's board on this panel with clones, so that giving them objects and rendering
// them leaves the opponent's own cards alone. The k-th card of the list takes the k-th slot; its
// LocationIndex is not read.
void SeatBoardView::SettleOpponentCards(const std::vector<KanjiCardRef>& hisCardsOnBoard, int opponentIndex,
                                        const engine::Object& emptyCardTemplate) {
    // The objects of the last opponent go back to the pool first, so they can be used again just
    // below, and an earlier board is gone even if the container is missing.
    UnSettleHisCards();
    engine::Object* cards = CardContainer();
    if (!cards)
        return;
    hisCloneKanjiCardsOnBoard = KanjiBoardGameFight::CloneCardList(hisCardsOnBoard);
    // Cards beyond the slots get no object: with 7 cards and 6 slots the seventh clone exists but
    // is not shown.
    const std::size_t shown = std::min(hisCloneKanjiCardsOnBoard.size(), hisLocationsOnBoard.size());
    for (std::size_t k = 0; k < shown; ++k) {
        engine::Object* object = KanjiBoardGameManager::CollectCardObjectFromPool(
            KanjiBoardGameManager::DeletedEmptyCardsPool, emptyCardTemplate, true);
        // Kept as a Ref, so an object destroyed in the meantime is noticed when the cards are
        // cleared.
        hisCloneCardObjectsOnBoard.emplace_back(object);
        object->SetParent(cards);
        object->rect.localScale = {1, 1, 1};
        object->SetLocalPosition(hisLocationsOnBoard[k]);
        KanjiCard& copy = *hisCloneKanjiCardsOnBoard[k];
        // Must precede RenderCard, which needs an object of this clone's own to draw on.
        copy.CardObject = std::make_shared<CardObjectView>(object);
        copy.RenderCard(opponentIndex);
    }
}

void SeatBoardView::UnSettleHisCards() {
    for (const engine::Ref<engine::Object>& ref : hisCloneCardObjectsOnBoard) {
        engine::Object* object = ref.Get();
        if (!object)
            continue;
        // An object pushed twice could later be handed to two cards at once.
        if (!KanjiBoardGameManager::DeletedEmptyCardsPool.Contains(object))
            KanjiBoardGameManager::DeletedEmptyCardsPool.Push(object);
        object->SetActive(false);
    }
    // Forgetting the objects makes a second call harmless: nothing is left to return to the pool.
    hisCloneCardObjectsOnBoard.clear();
    // The clones stay in their list until the next settle, but must let go of objects that now
    // belong to the pool and may soon show another card.
    for (const KanjiCardRef& copy : hisCloneKanjiCardsOnBoard)
        copy->CardObject = nullptr;
}
