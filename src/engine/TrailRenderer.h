#pragma once
// A fading trail behind a moving object, drawn by the engine's renderer as one ribbon: while
// `emitting`, the object's position in its parent's space is recorded each frame (a new point once
// it moved `minVertexDistance` from the last one); every point ages and goes after `time` seconds.
// The head (the object itself) is drawn at `width` in `color`, each older point towards `endWidth`
// and `endColor` by its age. Switching emission off leaves the points to fade where they are; a
// pooled trail is Clear()ed before it moves to its next start, so no line joins the two flights.
//
// The points are in the parent's canvas units and drawn relative to where the object now is, so
// the trail stays put on screen while its object moves on (the parent's own scale is not applied,
// as for LineRenderer).

#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Painter.h"

namespace engine {

class TrailRenderer : public Cloneable<TrailRenderer> {
public:
    struct Point {
        Vec3 position;
        float age = 0;  // seconds since recorded
    };
    // At most this many points are kept (the oldest go first): a trail that never stops emitting
    // cannot grow without end.
    static constexpr std::size_t MAX_POINTS = 128;

    bool emitting = true;
    float time = 0.35f;  // seconds a point lives
    float width = 16;    // canvas units at the head
    float endWidth = 0;
    Color color{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 3;

    void SetEmitting(bool on) { emitting = on; }
    void Clear() { points_.clear(); }
    // Oldest first.
    const std::vector<Point>& Points() const { return points_; }

    void LateUpdate(float dt) override;
    void Draw(DrawContext& ctx) override;
    void OnDisable() override { Clear(); }
    std::string_view Kind() const override { return "Trail"; }

private:
    std::vector<Point> points_;
    // Kept between frames so drawing allocates nothing once warm.
    std::vector<Vec2> drawPoints_;
    std::vector<float> drawWidths_;
    std::vector<Color> drawColors_;
};

}  // namespace engine
