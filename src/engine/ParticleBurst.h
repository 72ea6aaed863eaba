#pragma once
// A small burst of particles drawn by the engine's renderer, without an object per particle:
// Play() throws `count` particles from the object's pivot, in directions within `spreadDegrees`
// around `directionDegrees` (0 to the right, 90 up) and at speeds between `speedMin` and `speedMax`
// (canvas units a second), slowed by `drag` (a share of the speed lost per second) and pulled down
// by `gravity`; each lives `lifetime` seconds while it shrinks from `size` to `endSize` and turns
// from `color` to `endColor`. Drawn as squares, or as `sprite` tinted. The directions and speeds
// come from the engine's random stream "particles", so a seeded run draws the same burst.
//
// Limit: at most MAX_PARTICLES live at once; a burst beyond that drops its extra particles.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Painter.h"

namespace engine {

class ParticleBurst : public Cloneable<ParticleBurst> {
public:
    static constexpr std::size_t MAX_PARTICLES = 256;
    struct Particle {
        Vec2 position;  // canvas units from the pivot
        Vec2 velocity;
        float age = 0;
    };

    int count = 12;
    float lifetime = 0.5f;
    float speedMin = 150;
    float speedMax = 420;
    float drag = 3;
    float gravity = 0;
    float size = 14;
    float endSize = 2;
    float directionDegrees = 90;
    float spreadDegrees = 360;
    Color color{1, 0.9f, 0.5f, 1};
    Color endColor{1, 0.5f, 0.2f, 0};
    std::shared_ptr<Sprite> sprite;

    void Play() { Play(count); }
    void Play(int particles);
    void Stop() { particles_.clear(); }
    bool IsPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    void Update(float dt) override;
    void Draw(DrawContext& ctx) override;
    void OnDisable() override { Stop(); }
    std::string_view Kind() const override { return "Particles"; }

private:
    std::vector<Particle> particles_;
};

}  // namespace engine
