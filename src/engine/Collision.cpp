/*
 * Enabled boxes enter one shared registry and leave it when disabled or destroyed. On each test a
 * sensor collects the boxes it overlaps, compares them with its previous list and raises start and
 * end events for the differences. Contacts are held as Refs to objects, so an object that goes
 * away between tests is skipped instead of being reached through a stale pointer.
 */
#include "engine/Collision.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"

namespace engine {

namespace {

std::vector<BoxCollider2D*>& Registry() {
    static std::vector<BoxCollider2D*> boxes;
    return boxes;
}

CanvasRect CentredBox(const Object& object, Vec2 size) {
    const CanvasRect r = object.WorldRect();
    const Vec2 centre{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
    const Vec2 scale = object.WorldScale();
    // A mirrored object has a negative scale; the absolute value keeps min below max, which
    // Overlaps relies on.
    const Vec2 half{std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2};
    return {{centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y}};
}

}  // namespace

bool Overlaps(const CanvasRect& a, const CanvasRect& b) {
    // Strict comparisons leave out shared edges: spans 0 to 10 and 10 to 20 fail on 10 < 10.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// ---- BoxCollider2D ------------------------------------------------------------------------------

BoxCollider2D::~BoxCollider2D() {
    // The registry holds raw pointers, so a box must take itself out before its memory goes.
    Unregister();
}

void BoxCollider2D::OnEnable() {
    auto& boxes = Registry();
    // Enabling twice must not list a box twice, or a sensor would report it twice.
    if (std::find(boxes.begin(), boxes.end(), this) == boxes.end())
        boxes.push_back(this);
}

void BoxCollider2D::OnDisable() {
    Unregister();
}

void BoxCollider2D::Unregister() {
    auto& boxes = Registry();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

CanvasRect BoxCollider2D::WorldBox() const {
    return CentredBox(*GetObject(), size);
}

std::vector<BoxCollider2D*> BoxCollider2D::ActiveBoxes(const Engine* engine) {
    std::vector<BoxCollider2D*> out;
    for (BoxCollider2D* box : Registry())
        if (box->GetObject() && box->GetEngine() == engine && box->IsActiveAndEnabled())
            out.push_back(box);
    return out;
}

// ---- ContactSensor ------------------------------------------------------------------------------

CanvasRect ContactSensor::WorldBox() const {
    const Object& object = *GetObject();
    // Both sides must be positive for the custom size to count; with either at zero the object's
    // whole rectangle is tested.
    return size.x > 0 && size.y > 0 ? CentredBox(object, size) : object.WorldRect();
}

bool ContactSensor::Touches(const Object* object) const {
    return std::any_of(touching_.begin(), touching_.end(),
                       [&](const Ref<Object>& r) { return r.Get() == object; });
}

void ContactSensor::Update(float /*dt*/) {
    if (sensing)
        Test();
}

void ContactSensor::OnDisable() {
    EndAll();
}

void ContactSensor::SetSensing(bool on) {
    sensing = on;
    if (!on)
        EndAll();
}

void ContactSensor::Test() {
    const CanvasRect mine = WorldBox();
    std::vector<Ref<Object>> now;
    // A box on the sensor's own object is skipped, as it would otherwise be in constant contact
    // with itself.
    for (BoxCollider2D* box : BoxCollider2D::ActiveBoxes(GetEngine()))
        if (box->GetObject() != GetObject() && Overlaps(mine, box->WorldBox()))
            now.emplace_back(box->GetObject());
    const std::vector<Ref<Object>> before = std::move(touching_);
    // Stored before any event is raised, so a handler calling Touches sees the new contacts. The
    // loops below run over local lists, which stay intact if a handler ends sensing and empties
    // touching_.
    touching_ = now;
    const auto holds = [](const std::vector<Ref<Object>>& list, const Object* o) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<Object>& r) { return r.Get() == o; });
    };
    // Handlers may hide or destroy objects: every object is re-read through its Ref.
    for (const Ref<Object>& r : now)
        if (Object* o = r.Get(); o && !holds(before, o))
            OnContactStart.Raise(o);
    for (const Ref<Object>& r : before)
        if (Object* o = r.Get(); o && !holds(now, o))
            OnContactEnd.Raise(o);
}

void ContactSensor::EndAll() {
    const std::vector<Ref<Object>> before = std::move(touching_);
    // Emptied before the events go out: a handler that hides this object leads back here through
    // OnDisable, finds no contacts and raises nothing twice.
    touching_.clear();
    for (const Ref<Object>& r : before)
        if (Object* o = r.Get())
            OnContactEnd.Raise(o);
}

}  // namespace engine
