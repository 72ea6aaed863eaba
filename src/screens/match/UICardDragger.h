#pragma once
// The card moves of the local seat by dragging: a card object's dragger turns the shell's drag and
// tap components into moves within a row (settled here), moves across rows and sales (announced
// through the static events, carried out by the local seat's rows). The drop target is not found
// under the pointer: while a card is dragged its ContactSensor touches the slot frames ("ComponentsFrame")
// and the sell area ("ShopSeller"), and the last frame touched is the target.
//
// Static switches follow the round (the match view and the local seat set them):
//   IsDraggingEnabled          master switch; off while the shop panel is open and at shopping end
//   IsDraggingOutSideEnabled   moves between rows, selling and the double tap; off during fights
//   IsCollisionEnabled         contacts ignored; off for COLLISION_PAUSE after a relocation
// A refused drag moves nothing and its release is not handled; it ends that gesture only (the drag
// component is never left disabled), so the next drag of the card is judged afresh.
//
// Distances are in the local units of the card container (the seat panel's): SLOT_DISTANCE,
// JUMP_DISTANCE and ARRIVED_DISTANCE. Main thread only; one local seat per match.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "cardgame/rules/KanjiCard.h"
#include "engine/Collision.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/UI.h"

class UIDraggableObject;
class UITappableObject;

class UICardDragger : public engine::Cloneable<UICardDragger> {
public:
    static constexpr const char* FRAME_TAG = "ComponentsFrame";
    static constexpr const char* SELLER_TAG = "ShopSeller";
    static constexpr float SLOT_DISTANCE = 5;       // a position this close is the slot
    static constexpr float JUMP_DISTANCE = 60;      // a slide this short is a jump
    static constexpr float ARRIVED_DISTANCE = 0.5;  // a slide this close has arrived
    static constexpr double SLIDE_SECONDS = 0.1;
    static constexpr double SELL_GRACE_SECONDS = 0.01;  // leaving the sell area still sells this long
    static constexpr double COLLISION_PAUSE_SECONDS = 0.5;
    static constexpr float normalOpacity = 0;
    static constexpr float highlightOpacity = 0.14f;

    // ---- Shared state (one set per match) ------------------------------------------------------
    static inline engine::Ref<engine::Object> hoverMarkerTemplate;  // set by the match screen
    static inline engine::Ref<engine::Object> effectSlotHover;      // made on first use
    static inline bool IsDraggingEnabled = true;
    static inline bool IsCollisionEnabled = true;
    static inline bool IsDraggingOutSideEnabled = true;
    static inline engine::Ref<engine::Image> PrevHighlightedObject;
    // The local seat's slot positions (the seat's own lists).
    static inline const std::vector<engine::Vec3>* MyLocationsOnBoard = nullptr;
    static inline const std::vector<engine::Vec3>* MyLocationsOnWait = nullptr;
    // Announces a move within a row (the card's kanji, its new slot); the online match sets it,
    // offline there is none.
    static inline std::function<void(std::string_view kanji, int slot)> SendMovedCardEvent;

    static inline engine::Event<KanjiCardRef> OnCardSent;    // dropped on the other row, or double-tapped
    static inline engine::Event<KanjiCardRef> OnCardSold;    // dropped while marked for sale
    static inline engine::Event<> OnCardSelling;             // started touching the sell area
    static inline engine::Event<> OnCardExitSelling;         // stopped touching it
    static inline engine::Event<KanjiCard&> OnCardDragging;  // a drag started
    static inline engine::Event<> OnCardExitDragging;        // a drag ended, forged ends included

    // ---- This card object ----------------------------------------------------------------------
    bool isDraggingEnabled = true;
    std::vector<int>* locationsManager = nullptr;              // the row's occupancy
    const std::vector<engine::Vec3>* locationsList = nullptr;  // the row's slot positions
    // Weak: the object outlives offers that were not bought, and holding the card would keep its
    // view (and so this object) out of the pool.
    std::weak_ptr<KanjiCard> kanjiCard;
    UIDraggableObject* draggableObject = nullptr;
    UITappableObject* tappableObject = nullptr;
    engine::ContactSensor* sensor = nullptr;
    engine::Vec3 framePosition{};
    bool isDragging = false;
    bool isHoveringSeller = false;

    UICardDragger() = default;
    UICardDragger(const UICardDragger& other)
        : Cloneable(other), isDraggingEnabled(other.isDraggingEnabled) {}

    // Wires the drag, tap and contact handlers of this object (again: the old ones are removed).
    void InitEvents();
    bool Wired() const { return !subscriptions_.empty(); }
    void OnDragStart(bool ignored);
    void OnDragEnd(bool forgedDrag);
    void OnContactStart(engine::Object* touched);
    void OnContactEnd(engine::Object* left);
    void HanldleDoubleTap();
    // Slides this object to a local position (a jump when hidden or near).
    void SlideTo(engine::Vec3 to);
    bool IsSliding() const { return IsTaskRunning(slide_); }
    void StopSlide() { StopTask(slide_); }

    static void ResetFrameHighlight();
    static engine::Task DisableCollision();
    // Forgets the shared state of an earlier match.
    static void ResetShared();

private:
    engine::Task AnimateMoving(engine::Vec3 to);
    engine::Task WaitForHandlingSelling();
    void PutBack();
    void SendMoved(const KanjiCard& card, int slot) const;

    std::vector<engine::Subscription> subscriptions_;
    engine::TaskHandle slide_;
    bool refusing_ = false;
};

// The distance in the plane of the card container.
float PlaneDistance(engine::Vec3 a, engine::Vec3 b);
