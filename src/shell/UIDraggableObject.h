#pragma once
// Makes its object follow the finger while dragged, keeping the grabbed point under the finger, and
// reports the start and end of each drag. Code can end a drag early (ForgeEndDrag): the rest of
// that gesture is then ignored. Starts disabled; the owner switches dragging on.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/PointerEvent.h"
#include "engine/Ref.h"

class UIDraggableObject : public engine::Cloneable<UIDraggableObject>,
                          public engine::IBeginDrag,
                          public engine::IDrag,
                          public engine::IEndDrag {
public:
    // While true, drags are ignored (also from inside a drag-start handler).
    bool dragDisabled = true;
    // True from a forced end until the end of the gesture it interrupted.
    bool forgedEnd = false;
    // The object's pivot in screen pixels when the drag began (z kept for the depth of the drag).
    engine::Vec3 screenPoint{};
    // The object's world position minus the world point under the finger at the drag's begin.
    engine::Vec3 offset{};

    // Raised with false at every drag start.
    engine::FreshOnCopy<engine::Event<bool>> OnDragStart;
    // Raised with false at the real end of a drag, with true at a forced end.
    engine::FreshOnCopy<engine::Event<bool>> OnDragEnd;

    // The object being dragged now, and the one that was when the last drag ended or was forced.
    static engine::Object* DraggingObject() { return draggingObject_.Get(); }
    static engine::Object* PrevDragObject() { return prevDragObject_.Get(); }
    // Forgets both (tests, a new match).
    static void ResetShared();

    void ForgeEndDrag();

    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

    // World position: the pivot in canvas units of the screen canvas.
    static engine::Vec2 WorldPosition(const engine::Object& object);
    static void SetWorldPosition(engine::Object& object, engine::Vec2 world);

private:
    engine::Vec2 WorldPointAt(engine::Vec2 pixels) const;

    static inline engine::Ref<engine::Object> draggingObject_;
    static inline engine::Ref<engine::Object> prevDragObject_;
};
