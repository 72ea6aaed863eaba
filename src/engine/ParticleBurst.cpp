/*
 * Simulates a burst of particles held in one vector and paints them relative to the object's
 * pivot. Play appends to whatever is still alive, Update moves, ages and erases, and Draw derives
 * size and colour from age alone without changing any particle.
 */
#include "engine/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Random.h"

namespace engine {

void ParticleBurst::Play(int particles) {
    Engine* engine = GetEngine();
    if (!engine || particles <= 0)
        return;
    Random& random = engine->GetRandom("particles");
    constexpr float DEGREE = std::numbers::pi_v<float> / 180;
    for (int i = 0; i < particles && particles_.size() < MAX_PARTICLES; ++i) {
        // The spread is centred: direction 90 with spread 60 gives angles from 60 to 120 degrees.
        // Angle is drawn before speed, and swapping the two would change what a given seed
        // produces.
        const float angle = (directionDegrees + random.Range(-spreadDegrees / 2, spreadDegrees / 2)) * DEGREE;
        const float speed = random.Range(std::min(speedMin, speedMax), std::max(speedMin, speedMax));
        particles_.push_back({{0, 0}, {speed * std::cos(angle), speed * std::sin(angle)}, 0});
    }
}

void ParticleBurst::Update(float dt) {
    if (particles_.empty())
        return;
    // Clamped because a long frame would otherwise reverse the motion: drag 3 with dt 0.5 gives
    // -0.5, which becomes 0.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // With a lifetime of 0 or less, new particles go at the next update.
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
}

void ParticleBurst::Draw(DrawContext& ctx) {
    if (particles_.empty() || lifetime <= 0)
        return;
    const Vec2 pivot = GetObject()->rect.pivot;
    const float px = ctx.rect.x + ctx.rect.w * pivot.x;
    // The pivot counts upwards while the drawing rectangle counts downwards, hence 1 - pivot.y
    // here and the minus on p.position.y below.
    const float py = ctx.rect.y + ctx.rect.h * (1 - pivot.y);
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
        const float side = (size + (endSize - size) * t) * ctx.pixelsPerUnit;
        Color c{color.r + (endColor.r - color.r) * t, color.g + (endColor.g - color.g) * t,
                color.b + (endColor.b - color.b) * t, color.a + (endColor.a - color.a) * t};
        c.a *= ctx.alpha;
        if (side <= 0 || c.a <= 0)
            continue;
        const RectPx at{px + p.position.x * ctx.pixelsPerUnit - side / 2,
                        py - p.position.y * ctx.pixelsPerUnit - side / 2, side, side};
        if (sprite) {
            ImageStyle style;
            style.tint = c;
            ctx.painter.DrawSprite(*sprite, at, style);
        } else {
            ctx.painter.FillRect(at, c);
        }
    }
}

}  // namespace engine
