#pragma once
// Contacts between a moving object and static boxes, for drop targets found by touch rather than
// by the pointer: a BoxCollider2D is a static box on its object, a ContactSensor on the moving
// object tests its rectangle against every active box once a frame while it senses, and reports
// each box it starts and stops touching.
//
// Boxes are axis-aligned rectangles in canvas units (world rects, scale applied), centred on their
// object's rectangle. Touching means overlapping with a positive area; edges that only meet do not
// touch. Main thread only; boxes of every engine share one registry, a sensor sees only the
// boxes of its own engine.

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Object;

class BoxCollider2D : public Cloneable<BoxCollider2D> {
public:
    // In the object's own units (its world scale applies); centred on the object's rectangle.
    Vec2 size{0, 0};

    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& other) : Cloneable(other), size(other.size) {}
    ~BoxCollider2D() override;

    void OnEnable() override;
    void OnDisable() override;
    CanvasRect WorldBox() const;
    std::string_view Kind() const override { return "BoxCollider2D"; }

    // The boxes that are active and enabled now, in the order they became so.
    static std::vector<BoxCollider2D*> ActiveBoxes(const Engine* engine);

private:
    void Unregister();
};

class ContactSensor : public Cloneable<ContactSensor> {
public:
    // While false nothing is tested; switching it off ends every contact (end events raised).
    bool sensing = false;
    // The tested rectangle in the object's own units, centred on its rectangle; zero: the rectangle
    // itself.
    Vec2 size{0, 0};

    FreshOnCopy<Event<Object*>> OnContactStart;
    FreshOnCopy<Event<Object*>> OnContactEnd;

    ContactSensor() = default;
    ContactSensor(const ContactSensor& other) : Cloneable(other), sensing(other.sensing), size(other.size) {}

    void Update(float dt) override;
    void OnDisable() override;
    // One test now (the frame's Update calls it too): start events for new contacts in registry
    // order, then end events for the boxes left.
    void Test();
    void SetSensing(bool on);
    CanvasRect WorldBox() const;
    bool Touches(const Object* object) const;
    std::string_view Kind() const override { return "ContactSensor"; }

private:
    void EndAll();
    std::vector<Ref<Object>> touching_;
};

// Overlap with a positive area.
bool Overlaps(const CanvasRect& a, const CanvasRect& b);

}  // namespace engine
