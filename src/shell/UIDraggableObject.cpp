#include "shell/UIDraggableObject.h"

#include "engine/Engine.h"
#include "engine/Object.h"

void UIDraggableObject::ResetShared() {
    draggingObject_ = {};
    prevDragObject_ = {};
}

engine::Vec2 UIDraggableObject::WorldPosition(const engine::Object& object) {
    const engine::CanvasRect r = object.WorldRect();
    return {r.min.x + r.Width() * object.rect.pivot.x, r.min.y + r.Height() * object.rect.pivot.y};
}

void UIDraggableObject::SetWorldPosition(engine::Object& object, engine::Vec2 world) {
    const engine::Vec2 now = WorldPosition(object);
    const engine::Vec2 scale = object.WorldScale();
    // The parent's scale turns a world distance into the local one.
    const float px = object.rect.localScale.x != 0 ? scale.x / object.rect.localScale.x : 1;
    const float py = object.rect.localScale.y != 0 ? scale.y / object.rect.localScale.y : 1;
    engine::Vec3 local = object.LocalPosition();
    local.x += px != 0 ? (world.x - now.x) / px : 0;
    local.y += py != 0 ? (world.y - now.y) / py : 0;
    object.SetLocalPosition(local);
}

engine::Vec2 UIDraggableObject::WorldPointAt(engine::Vec2 pixels) const {
    const engine::Engine* e = GetEngine();
    return e ? e->ScreenToCanvas(pixels) : pixels;
}

void UIDraggableObject::OnBeginDrag(const engine::PointerEvent& e) {
    if (dragDisabled)
        return;
    // A forced end whose gesture never reached its own end (the object was disabled in between)
    // would otherwise keep this object from ever moving again.
    forgedEnd = false;
    engine::Object* self = GetObject();
    draggingObject_ = engine::Ref<engine::Object>(self);
    const engine::Vec2 world = WorldPosition(*self);
    const engine::Engine* engine = GetEngine();
    const engine::Vec2 px = engine ? engine->CanvasToScreen(world) : world;
    screenPoint = {px.x, px.y, self->rect.localZ};
    // Where the finger went down, not where the drag was recognised: the grabbed point stays
    // under the finger, without the lag of the drag threshold.
    const engine::Vec2 finger = WorldPointAt(e.pressPosition);
    offset = {world.x - finger.x, world.y - finger.y, 0};
    OnDragStart.Raise(false);
}

void UIDraggableObject::OnDrag(const engine::PointerEvent& e) {
    if (dragDisabled || forgedEnd)
        return;
    draggingObject_ = engine::Ref<engine::Object>(GetObject());
    const engine::Vec2 finger = WorldPointAt(e.position);
    SetWorldPosition(*GetObject(), {finger.x + offset.x, finger.y + offset.y});
}

void UIDraggableObject::OnEndDrag(const engine::PointerEvent& /*e*/) {
    if (dragDisabled)
        return;
    prevDragObject_ = draggingObject_;
    draggingObject_ = {};
    if (!forgedEnd) {
        OnDragEnd.Raise(false);
        return;
    }
    forgedEnd = false;
}

void UIDraggableObject::ForgeEndDrag() {
    prevDragObject_ = draggingObject_;
    draggingObject_ = {};
    OnDragEnd.Raise(true);
    forgedEnd = true;
}
