// The engine's trail and particle burst: what they keep frame by frame and what reaches the painter.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ParticleBurst.h"
#include "engine/TrailRenderer.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::DrawCall;
using enginetest::DT;

namespace {

// The engine is built in the initialiser list, and the body then fills in the two pointers to
// objects in its scene. The mover has no picture of its own, so what a frame draws comes from the
// component a test adds to it.
struct Fixture {
    explicit Fixture(std::uint32_t seed = 1) : engine(Settings(seed)) {
        canvas = engine.Scenes().CreateScene("s")->CreateRoot("Canvas");
        mover = enginetest::Box(canvas, "Mover", 0, 0, 10, 10);
        // Changing the pivot keeps the position, so the box is now centred on the canvas origin
        // instead of having its corner there.
        mover->rect.pivot = {0.5f, 0.5f};
    }
    // Static because the constructor calls it before the engine exists. The seed has to be in the
    // settings by then.
    static EngineSettings Settings(std::uint32_t seed) {
        EngineSettings s = enginetest::UnitSettings();
        s.seed = seed;
        return s;
    }
    // Uses a new painter each time, so the result holds the calls of this one frame and nothing
    // from earlier ones.
    std::vector<DrawCall> Frame() {
        enginetest::RecordingPainter painter;
        engine.Step(DT, painter);
        return painter.calls;
    }
    Engine engine;
    Object* canvas = nullptr;
    Object* mover = nullptr;
};

}  // namespace

TEST(Trail, RecordsWhileEmittingAndEveryPointFadesAfterItsTime) {
    Fixture f;
    auto* trail = f.mover->AddComponent<TrailRenderer>();
    trail->time = 0.2f;  // six frames
    // Frames 1 to 4 lay one point each. With a life of six frames, the first point goes in frame 7
    // and the fourth in frame 10.
    for (int i = 0; i < 4; ++i) {
        f.mover->rect.anchoredPosition.x += 30;
        f.Frame();
    }
    EXPECT_EQ(trail->Points().size(), 4u) << "a point a frame while moving";
    f.Frame();
    EXPECT_EQ(trail->Points().size(), 4u) << "standing still adds no point";
    trail->SetEmitting(false);
    f.mover->rect.anchoredPosition.x += 30;
    // This is frame 6, in which the first point is five frames old. A count of 4 thus means that
    // none was added and none has expired yet.
    f.Frame();
    EXPECT_EQ(trail->Points().size(), 4u) << "emission off records nothing";
    // Frames 7 to 9, which leave the fourth point five frames old and still alive.
    for (int i = 0; i < 3; ++i)
        f.Frame();
    EXPECT_FALSE(trail->Points().empty()) << "the last point is 0.2 s old only in the next frame";
    f.Frame();
    EXPECT_TRUE(trail->Points().empty()) << "every point gone 0.2 s after it was recorded";
    EXPECT_TRUE(f.Frame().empty()) << "an empty trail draws nothing";
}

TEST(Trail, DrawsFromAFadedThinTailToTheHeadAndStaysWhereItWasLaid) {
    Fixture f;
    auto* trail = f.mover->AddComponent<TrailRenderer>();
    // Far longer than the five frames of this test, so no point expires and the first call stays
    // the oldest segment.
    trail->time = 1;
    trail->width = 20;
    trail->endWidth = 0;
    trail->color = {1, 0, 0, 1};
    trail->endColor = {1, 0, 0, 0};
    f.Frame();  // the first point at the start
    std::vector<DrawCall> calls;
    for (int i = 0; i < 3; ++i) {
        f.mover->rect.anchoredPosition.x += 100;
        calls = f.Frame();
    }
    // The recording painter takes the ribbon segment by segment: 4 points and the head.
    ASSERT_EQ(calls.size(), 4u);
    // The calls run from the tail to the head, so width and alpha must both rise with the index.
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        EXPECT_LT(calls[i].width, calls[i + 1].width) << "thinner towards the tail, segment " << i;
        EXPECT_LT(calls[i].color.a, calls[i + 1].color.a) << "fainter towards the tail, segment " << i;
    }
    // Copied, because the next frame replaces the calls it is read from.
    const Vec2 start = calls[0].points[0];
    f.mover->rect.anchoredPosition.x += 100;
    calls = f.Frame();
    ASSERT_FALSE(calls.empty());
    EXPECT_FLOAT_EQ(calls[0].points[0].x, start.x) << "the oldest point stays put while the object moves on";
    EXPECT_FLOAT_EQ(calls[0].points[0].y, start.y);
}

TEST(Trail, ClearedOnHideAndNeverLongerThanItsLimit) {
    Fixture f;
    auto* trail = f.mover->AddComponent<TrailRenderer>();
    // Long enough that age removes nothing here and only the limit can drop points.
    trail->time = 1000;
    for (std::size_t i = 0; i < TrailRenderer::MAX_POINTS + 20; ++i) {
        // The object has to move in each frame, since standing still adds no point.
        f.mover->rect.anchoredPosition.y += 5;
        f.Frame();
    }
    EXPECT_EQ(trail->Points().size(), TrailRenderer::MAX_POINTS);
    f.mover->SetActive(false);
    EXPECT_TRUE(trail->Points().empty()) << "a pooled trail comes back without its old line";
}

TEST(Particles, ABurstFliesOutFadesAndIsGoneAfterItsLifetime) {
    Fixture f;
    auto* burst = f.mover->AddComponent<ParticleBurst>();
    burst->lifetime = 0.3f;  // nine frames
    burst->count = 10;
    burst->color = {1, 1, 1, 1};
    burst->endColor = {1, 1, 1, 0};
    f.Frame();
    burst->Play();
    std::vector<DrawCall> first = f.Frame();
    // Checked with ASSERT because the loop further down indexes this list.
    ASSERT_EQ(first.size(), 10u) << "a square a particle";
    std::vector<DrawCall> later;
    for (int i = 0; i < 5; ++i)
        later = f.Frame();
    ASSERT_EQ(later.size(), 10u);
    for (std::size_t i = 0; i < later.size(); ++i)
        EXPECT_LT(later[i].color.a, first[i].color.a) << "fading, particle " << i;
    float spread = 0;
    for (const auto& p : burst->Particles())
        spread += std::abs(p.position.x) + std::abs(p.position.y);
    // Ten particles at more than 20 units each on average, adding the distances along both axes.
    EXPECT_GT(spread, 10 * 20.0f) << "the particles left the centre";
    // Makes ten frames since Play, one more than the nine of the lifetime.
    for (int i = 0; i < 4; ++i)
        f.Frame();
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_TRUE(f.Frame().empty());
}

TEST(Particles, ASeededEngineThrowsTheSameBurstAndTheCountIsCapped) {
    // Builds a new engine for each call, so the random state starts from the seed and not from
    // where an earlier burst left it.
    const auto positions = [](std::uint32_t seed) {
        Fixture f(seed);
        auto* burst = f.mover->AddComponent<ParticleBurst>();
        f.Frame();
        burst->Play(6);
        // Lets the particles move, so that the compared positions show the directions and speeds
        // they were thrown with.
        f.Frame();
        std::vector<float> out;
        for (const auto& p : burst->Particles())
            out.insert(out.end(), {p.position.x, p.position.y});
        return out;
    };
    // Exact float equality is meant: the same seed takes the same steps.
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));

    Fixture f;
    auto* burst = f.mover->AddComponent<ParticleBurst>();
    f.Frame();
    burst->Play(static_cast<int>(ParticleBurst::MAX_PARTICLES) + 50);
    // Played while the first burst is still full. A fresh start would leave 10 particles, so the
    // limit covers the total and not a single call.
    burst->Play(10);
    EXPECT_EQ(burst->Particles().size(), ParticleBurst::MAX_PARTICLES);
    f.mover->SetActive(false);
    EXPECT_FALSE(burst->IsPlaying()) << "hiding ends the burst";
}
