// One frame of a screen of N objects (250, 1,000, 8,000) in a scrolling grid, an image on every object
// and a label on every tenth, one of them a counter that changes every frame: once against a painter
// that only counts calls (the scene layer's own cost), once into the SDL off-screen target. Each prints
// its share of the 33 ms budget of a 30 fps frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

class CountingPainter : public engine::Painter {
public:
    engine::Vec2 TargetSize() const override { return {540, 960}; }
    void FillRect(const engine::RectPx&, engine::Color) override { ++calls; }
    void DrawSprite(const engine::Sprite&, const engine::RectPx&, const engine::ImageStyle&) override {
        ++calls;
    }
    void DrawText(const std::string&, const engine::RectPx&, const engine::TextStyle&) override { ++calls; }
    engine::Vec2 MeasureText(const std::string& t, const engine::TextStyle& s, float) override {
        return {static_cast<float>(t.size()) * s.size * 0.5f, s.size};
    }
    void DrawLines(const std::vector<engine::Vec2>&, float, engine::Color, bool) override { ++calls; }
    void PushClip(const engine::RectPx&) override { ++calls; }
    void PopClip() override { ++calls; }
    long calls = 0;
};

// A spinning counter per label, so that Update has work as on a real screen.
struct Ticker : engine::Component {
    engine::Text* text = nullptr;
    int n = 0;
    void Update(float) override { text->text = "Kanji " + std::to_string(++n % 100); }
};

void BuildScene(engine::Engine& engine, int objects) {
    engine::Object* canvas = engine.Scenes().CreateScene("bench")->CreateRoot("Canvas");
    engine::Object* grid = canvas->CreateChild("Grid");
    grid->rect.Stretch();
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {100, 40};
    layout->spacing = {4, 4};
    for (int i = 0; i < objects; ++i) {
        engine::Object* cell = grid->CreateChild("Cell");
        if (i % 10 != 0) {
            cell->AddComponent<engine::Image>()->color = engine::Color{0.2f, 0.4f, 0.8f, 1};
            continue;
        }
        auto* text = cell->AddComponent<engine::Text>();
        text->text = "漢字 " + std::to_string(i);
        text->fontSize = 24;
        if (i == 0)
            cell->AddComponent<Ticker>()->text = text;
    }
}

constexpr double kFrameBudgetMs = 1000.0 / 30;

void Budget(benchmark::State& state, double totalMs) {
    const double ms = totalMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = ms;
    state.counters["budget_share_pct"] = 100.0 * ms / kFrameBudgetMs;
}

void BM_FrameCountingPainter(benchmark::State& state) {
    engine::EngineSettings settings;
    settings.screenSize = {540, 960};
    engine::Engine engine(settings);
    BuildScene(engine, static_cast<int>(state.range(0)));
    CountingPainter painter;
    engine.Step(1.0f / 30, painter);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.Step(1.0f / 30, painter);
        benchmark::DoNotOptimize(painter.calls);
    }
    Budget(state, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}
BENCHMARK(BM_FrameCountingPainter)->Arg(250)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_FrameOffscreenSdl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::PlatformOptions options;
    options.mode = engine::DisplayMode::Headless;
    engine::SdlPlatform platform(options);
    if (!platform.Ok()) {
        state.SkipWithError("no off-screen target");
        return;
    }
    engine::EngineSettings settings;
    settings.screenSize = platform.ScreenSize();
    engine::Engine engine(settings);
    BuildScene(engine, static_cast<int>(state.range(0)));
    engine.RunFrame(platform, 1.0f / 30);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.RunFrame(platform, 1.0f / 30);
    Budget(state, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}
BENCHMARK(BM_FrameOffscreenSdl)->Arg(250)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
