/*
 * Records where the object has been and draws those points as a ribbon. LateUpdate ages the
 * points, drops the expired ones and adds the current position; Draw turns what is left into
 * pixels, widths and colours without changing the points.
 */
#include "engine/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

namespace {

Color Blend(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void TrailRenderer::LateUpdate(float dt) {
    for (Point& p : points_)
        p.age += dt;
    // Ages only grow towards the front, so the expired points are a run at the start.
    const auto alive =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.age < time; });
    points_.erase(points_.begin(), alive);
    if (!emitting)
        return;
    const Vec3 at = GetObject()->LocalPosition();
    if (!points_.empty()) {
        const Vec3 last = points_.back().position;
        // Only x and y count towards the distance. An object at rest adds nothing until its last
        // point has expired.
        if (std::hypot(at.x - last.x, at.y - last.y) < minVertexDistance)
            return;
    }
    if (points_.size() >= MAX_POINTS)
        points_.erase(points_.begin());
    points_.push_back({at, 0});
}

void TrailRenderer::Draw(DrawContext& ctx) {
    // The time check also keeps the division by time below from dividing by zero.
    if (points_.empty() || time <= 0)
        return;
    const Vec2 pivot = GetObject()->rect.pivot;
    const float px = ctx.rect.x + ctx.rect.w * pivot.x;
    const float py = ctx.rect.y + ctx.rect.h * (1 - pivot.y);
    const Vec3 now = GetObject()->LocalPosition();
    drawPoints_.clear();
    drawWidths_.clear();
    drawColors_.clear();
    // The object's current position maps to its pivot pixel and the rest are offsets from there,
    // with y negated because screen y grows downwards. With time 0.35 and widths 16 to 0, a point
    // aged 0.175 gets t = 0.5 and width 8.
    const auto add = [&](Vec3 p, float age) {
        const float t = std::clamp(age / time, 0.0f, 1.0f);
        drawPoints_.push_back(
            {px + (p.x - now.x) * ctx.pixelsPerUnit, py - (p.y - now.y) * ctx.pixelsPerUnit});
        drawWidths_.push_back((width + (endWidth - width) * t) * ctx.pixelsPerUnit);
        Color c = Blend(color, endColor, t);
        c.a *= ctx.alpha;
        drawColors_.push_back(c);
    };
    for (const Point& p : points_)
        add(p.position, p.age);
    // While emitting, the ribbon reaches the object itself.
    if (emitting)
        add(now, 0);
    if (drawPoints_.size() >= 2)
        ctx.painter.DrawRibbon(drawPoints_, drawWidths_, drawColors_);
}

}  // namespace engine
