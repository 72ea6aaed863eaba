/*
 * Turns drag, contact and double-tap events of one card object into moves on its seat's rows.
 * During a drag, contacts with slot frames set framePosition and contacts with the sell area set
 * isHoveringSeller; the release then decides from these two, not from where the finger is. A move
 * within the row is carried out here by updating the occupancy list and the cards' LocationIndex
 * together, while a sale or a change of row is only raised as an event for others to handle. The
 * switches, the board and bench slot lists and the hover marker are shared by the draggers, and
 * ResetShared puts them back to their starting state.
 */
#include "screens/match/UICardDragger.h"

#include <algorithm>
#include <cmath>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameSeat.h"
#include "cardgame/rules/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "screens/match/CardObjectView.h"
#include "shell/UIDraggableObject.h"
#include "shell/UITappableObject.h"

using KB = KanjiBoardGameManager;

namespace {

// Collision pauses overlap (a relocation during a pause): only the newest one switches back on.
int collisionPauses = 0;

// Returns the first slot in list order closer than SLOT_DISTANCE, or -1 when there is none or no
// list. Slots must therefore lie far enough apart for one position to match only one of them.
int NearSlot(const std::vector<engine::Vec3>* slots, engine::Vec3 at) {
    if (!slots)
        return -1;
    for (std::size_t i = 0; i < slots->size(); ++i)
        if (PlaneDistance((*slots)[i], at) < UICardDragger::SLOT_DISTANCE)
            return static_cast<int>(i);
    return -1;
}

UICardDragger* DraggerOf(const KanjiCard& card) {
    auto* view = dynamic_cast<CardObjectView*>(card.CardObject.get());
    engine::Object* object = view ? view->Object() : nullptr;
    return object ? object->GetComponent<UICardDragger>() : nullptr;
}

}  // namespace

float PlaneDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

void UICardDragger::ResetShared() {
    hoverMarkerTemplate = {};
    effectSlotHover = {};
    IsDraggingEnabled = true;
    IsCollisionEnabled = true;
    IsDraggingOutSideEnabled = true;
    PrevHighlightedObject = {};
    MyLocationsOnBoard = nullptr;
    MyLocationsOnWait = nullptr;
    SendMovedCardEvent = nullptr;
    KanjiBoardGameSeat::WaitToBeSentPosition = -1;
    KanjiBoardGameSeat::WaitToBeDrawPosition = -1;
    // Makes a pause that is still waiting outdated, so it cannot switch collisions on in the
    // middle of a later pause.
    ++collisionPauses;
}

void UICardDragger::InitEvents() {
    subscriptions_.clear();
    draggableObject = GetObject()->GetComponent<UIDraggableObject>();
    tappableObject = GetObject()->GetComponent<UITappableObject>();
    sensor = GetObject()->GetComponent<engine::ContactSensor>();
    if (!sensor)
        sensor = GetObject()->AddComponent<engine::ContactSensor>();
    if (draggableObject) {
        subscriptions_.push_back(draggableObject->OnDragStart.Subscribe([this](bool f) { OnDragStart(f); }));
        subscriptions_.push_back(draggableObject->OnDragEnd.Subscribe([this](bool f) { OnDragEnd(f); }));
    }
    if (tappableObject) {
        // Has to come before the subscription, or it would remove this dragger's own handler as
        // well.
        tappableObject->OnDoubleTap.Clear();
        subscriptions_.push_back(tappableObject->OnDoubleTap.Subscribe([this] { HanldleDoubleTap(); }));
    }
    subscriptions_.push_back(
        sensor->OnContactStart.Subscribe([this](engine::Object* o) { OnContactStart(o); }));
    subscriptions_.push_back(sensor->OnContactEnd.Subscribe([this](engine::Object* o) { OnContactEnd(o); }));
}

void UICardDragger::OnDragStart(bool /*ignored*/) {
    const KanjiCardRef card = kanjiCard.lock();
    // The row is recognised by its length: an occupancy list as long as the board's slot list
    // counts as the board.
    const bool onBoard =
        locationsManager && MyLocationsOnBoard && locationsManager->size() == MyLocationsOnBoard->size();
    const bool refused = !IsDraggingEnabled || !isDraggingEnabled || (!IsDraggingOutSideEnabled && onBoard) ||
                         !card || !locationsList || !locationsManager;
    if (refused) {
        // Ends this gesture only: the object does not follow the finger and its release is not
        // handled, and no switch is left set that would refuse the next drag as well.
        if (draggableObject) {
            refusing_ = true;
            draggableObject->ForgeEndDrag();
            refusing_ = false;
        }
        return;
    }
    // Must stop before the position is read, otherwise the slide would keep pulling the card away
    // from the finger.
    StopTask(slide_);
    isHoveringSeller = false;
    OnCardDragging.Raise(*card);
    // The starting position is the first target. A card lifted from its slot and released without
    // touching a frame thus resolves to its own slot again.
    framePosition = GetObject()->LocalPosition();
    isDragging = true;
    GetObject()->SetAsLastSibling();
    if (sensor)
        sensor->SetSensing(true);
}

void UICardDragger::OnContactStart(engine::Object* touched) {
    if (!touched || !IsCollisionEnabled || !IsDraggingEnabled || !isDraggingEnabled || !isDragging)
        return;
    if (touched->CompareTag(SELLER_TAG)) {
        isHoveringSeller = true;
        OnCardSelling.Raise();
        return;
    }
    if (!touched->CompareTag(FRAME_TAG))
        return;
    // Done before the row test, so the old highlight goes out even when the new frame is refused;
    // framePosition then keeps the earlier target.
    ResetFrameHighlight();
    const engine::Vec3 p = touched->LocalPosition();
    // While moves between rows are switched off, only frames of the card's own row are accepted.
    if (!IsDraggingOutSideEnabled && NearSlot(locationsList, p) < 0)
        return;
    engine::Image* image = touched->GetComponent<engine::Image>();
    if (!image)
        image = touched->GetComponentInChildren<engine::Image>(true);
    if (image)
        image->color.a = highlightOpacity;
    framePosition = p;
    PrevHighlightedObject = engine::Ref<engine::Image>(image);
    engine::Object* parent = GetObject()->Parent();
    // The marker is made once, on first use, and afterwards only moved, shown and hidden.
    if (!effectSlotHover && hoverMarkerTemplate && parent)
        effectSlotHover = engine::Ref<engine::Object>(engine::Instantiate(*hoverMarkerTemplate, parent));
    if (engine::Object* marker = effectSlotHover.Get()) {
        if (parent && marker->Parent() != parent)
            marker->SetParent(parent);
        marker->SetActive(true);
        marker->SetLocalPosition({p.x, p.y, -1});
        // Under the dragged card, above the others.
        marker->SetSiblingIndex(GetObject()->GetSiblingIndex());
    }
}

void UICardDragger::OnContactEnd(engine::Object* left) {
    if (!left || !IsCollisionEnabled || !IsDraggingEnabled || !isDraggingEnabled || !isDragging)
        return;
    if (left->CompareTag(SELLER_TAG)) {
        StartTask(WaitForHandlingSelling());
        OnCardExitSelling.Raise();
    }
    // Leaving a slot frame changes nothing: the last frame touched stays the target.
}

// Keeps the sell area in effect for SELL_GRACE_SECONDS after the card has left it, so a release
// shortly afterwards still sells.
engine::Task UICardDragger::WaitForHandlingSelling() {
    co_await engine::Seconds(SELL_GRACE_SECONDS);
    isHoveringSeller = false;
}

// Decides the release in a fixed order: sale, slot of the own row, slot of the board, slot of the
// bench, and otherwise back to the old slot. The highlight, the drag flag and the sensor are reset
// first, so that a forged end cleans up too.
void UICardDragger::OnDragEnd(bool forgedDrag) {
    if (refusing_)
        return;
    ResetFrameHighlight();
    OnCardExitDragging.Raise();
    const bool wasDragging = isDragging;
    isDragging = false;
    if (sensor)
        sensor->SetSensing(false);
    // A forged end: the seat puts every card back on its slot right after.
    if (forgedDrag || !wasDragging)
        return;
    const KanjiCardRef card = kanjiCard.lock();
    if (!card || !locationsList || !locationsManager)
        return;
    if (isHoveringSeller) {
        isHoveringSeller = false;
        OnCardSold.Raise(card);
        ResetFrameHighlight();
        return;
    }
    std::vector<int>& occupancy = *locationsManager;
    const std::vector<engine::Vec3>& slots = *locationsList;
    // n is the target slot in the card's own row, or -1 when the last frame belongs to another
    // row; o is the slot it came from.
    const int n = NearSlot(locationsList, framePosition);
    const int o = card->LocationIndex;
    const auto inRow = [&](int i) { return i >= 0 && i < static_cast<int>(occupancy.size()); };
    if (n >= 0 && n != o && inRow(n)) {
        // The old slot is freed first; if the target is taken, the displaced card moves there.
        // Dragging from slot 1 to occupied slot 3 clears entry 1, sends the other card to slot 1
        // and sets that entry again, then gives slot 3 to the dragged card.
        if (inRow(o))
            occupancy[static_cast<std::size_t>(o)] = 0;
        if (occupancy[static_cast<std::size_t>(n)] == 1 && !KB::AllPlayerInfo.empty()) {
            PlayerInfo& local = *KB::AllPlayerInfo[static_cast<std::size_t>(KB::MainPlayerIndex)];
            // The number of slots tells which of the local player's card lists belongs to this
            // row.
            const auto& row = slots.size() == static_cast<std::size_t>(KB::MAX_CARD_ON_BOARD)
                                  ? local.CardsOnBoard
                                  : local.CardsOnWait;
            const auto other = std::find_if(row.begin(), row.end(), [&](const KanjiCardRef& c) {
                return c.get() != card.get() && c->LocationIndex == n;
            });
            if (other != row.end() && inRow(o)) {
                KanjiCard& displaced = **other;
                // Only the slide needs a dragger; index, occupancy and message are updated for a
                // card without an object too.
                if (UICardDragger* d = DraggerOf(displaced))
                    d->SlideTo(slots[static_cast<std::size_t>(o)]);
                displaced.LocationIndex = o;
                occupancy[static_cast<std::size_t>(o)] = 1;
                SendMoved(displaced, o);
            }
        }
        occupancy[static_cast<std::size_t>(n)] = 1;
        card->LocationIndex = n;
    }
    // Also covers a drop on the card's own slot: it snaps into place and its unchanged slot is
    // reported.
    if (n >= 0) {
        GetObject()->SetLocalPosition(framePosition);
        card->LocationIndex = n;
        SendMoved(*card, n);
        return;
    }
    if (IsDraggingOutSideEnabled) {
        if (const int i = NearSlot(MyLocationsOnBoard, framePosition); i >= 0) {
            // The card cannot be dragged again until this switch is turned back on elsewhere. The
            // wanted slot is stored before the event is raised, so that its handlers can read it.
            isDraggingEnabled = false;
            KanjiBoardGameSeat::WaitToBeSentPosition = i;
            OnCardSent.Raise(card);
            return;
        }
        if (const int j = NearSlot(MyLocationsOnWait, framePosition); j >= 0) {
            isDraggingEnabled = false;
            KanjiBoardGameSeat::WaitToBeDrawPosition = j;
            OnCardSent.Raise(card);
            return;
        }
    }
    PutBack();
}

// Leaves the object where it is when the card's index does not fit the row, for example -1.
void UICardDragger::PutBack() {
    const KanjiCardRef card = kanjiCard.lock();
    if (!card || !locationsList || card->LocationIndex < 0 ||
        card->LocationIndex >= static_cast<int>(locationsList->size()))
        return;
    GetObject()->SetLocalPosition((*locationsList)[static_cast<std::size_t>(card->LocationIndex)]);
}

void UICardDragger::SendMoved(const KanjiCard& card, int slot) const {
    if (SendMovedCardEvent)
        SendMovedCardEvent(card.Kanji(), slot);
}

void UICardDragger::HanldleDoubleTap() {
    if (!IsDraggingEnabled || !IsDraggingOutSideEnabled)
        return;
    const KanjiCardRef card = kanjiCard.lock();
    if (!card || !locationsList)
        return;
    isDraggingEnabled = false;
    // -1 stands for no chosen slot; it clears a position left by an earlier drag before the
    // handlers run.
    KanjiBoardGameSeat::WaitToBeSentPosition = -1;
    KanjiBoardGameSeat::WaitToBeDrawPosition = -1;
    OnCardSent.Raise(card);
}

// Can be called repeatedly: the marker is only hidden, and the last image simply gets its normal
// opacity again.
void UICardDragger::ResetFrameHighlight() {
    if (engine::Image* image = PrevHighlightedObject.Get())
        image->color.a = normalOpacity;
    if (engine::Object* marker = effectSlotHover.Get())
        marker->SetActive(false);
}

void UICardDragger::SlideTo(engine::Vec3 to) {
    StopTask(slide_);
    engine::Object* self = GetObject();
    // A hidden object is placed at once instead of being animated.
    if (!self->ActiveInHierarchy()) {
        self->SetLocalPosition(to);
        return;
    }
    slide_ = StartTask(AnimateMoving(to));
}

engine::Task UICardDragger::AnimateMoving(engine::Vec3 to) {
    engine::Object* self = GetObject();
    self->SetAsLastSibling();
    co_await engine::NextFrame();
    // A card already within JUMP_DISTANCE is set down directly, without a slide.
    if (PlaneDistance(self->LocalPosition(), to) <= JUMP_DISTANCE) {
        self->SetLocalPosition(to);
        co_return;
    }
    double elapsed = 0;
    while (PlaneDistance(self->LocalPosition(), to) > ARRIVED_DISTANCE) {
        const engine::Engine* e = GetEngine();
        elapsed += e ? e->GetTime().deltaTime : 0;
        const engine::Vec3 at = self->LocalPosition();
        // k is the share of the remaining way, and it grows with the elapsed time, so the card
        // closes in faster and faster. With 100 units left, k = 0.25 leaves 75 and then k = 0.5
        // leaves 37.5. Once SLIDE_SECONDS have passed k is 1 and the card arrives.
        const float k = static_cast<float>(std::min(1.0, elapsed / SLIDE_SECONDS));
        self->SetLocalPosition({at.x + (to.x - at.x) * k, at.y + (to.y - at.y) * k, to.z});
        if (PlaneDistance(self->LocalPosition(), to) <= ARRIVED_DISTANCE)
            break;
        co_await engine::NextFrame();
    }
    self->SetLocalPosition(to);
}

engine::Task UICardDragger::DisableCollision() {
    // Each pause remembers its own number. If pause 2 starts while pause 1 is waiting, pause 1
    // wakes to find the counter at 2 and leaves collisions off; pause 2 then switches them on.
    const int pause = ++collisionPauses;
    IsCollisionEnabled = false;
    co_await engine::Seconds(COLLISION_PAUSE_SECONDS);
    if (pause == collisionPauses)
        IsCollisionEnabled = true;
}
