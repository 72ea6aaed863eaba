// A whole offline match headless, as match_runner plays it: the five seats on the engine's stepped
// 30-frames-a-second loop, the computer players shopping every round and every fight computed and
// played back. Player damage is zeroed so that all 50 rounds are played. Counters: frames a second
// of the headless loop and the share of the time spent computing fights.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "MatchRunner.h"
#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "content/DataBaseManager.h"

namespace {

namespace fs = std::filesystem;

bool LoadContent() {
    static const bool loaded = [] {
        const fs::path data =
            fs::temp_directory_path() / ("mirelo-match-bench-" + std::to_string(::getpid()));
        fs::remove_all(data);
        const bool ok = DataBaseManager::LoadDataBase({{"en", "0", "0"}, data, MIRELO_SHARE_DIR}).ok;
        fs::remove_all(data);
        return ok;
    }();
    return loaded;
}

void BM_FiftyRoundMatch(benchmark::State& state) {
    if (!LoadContent()) {
        state.SkipWithError("the content is not generated");
        return;
    }
    KanjiBoardGameSimulateController::ZeroPlayerDamage = true;
    double fights = 0;
    KanjiBoardGameSimulateController::FightSeconds = &fights;
    long frames = 0;
    double total = 0;
    for (auto _ : state) {
        RunnerSettings settings;
        settings.seed = 42;
        const auto started = std::chrono::steady_clock::now();
        const RunnerResult result = MatchRunner::Run(settings);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        frames += result.frames;
        if (!result.finished)
            state.SkipWithError("the match did not end");
    }
    KanjiBoardGameSimulateController::FightSeconds = nullptr;
    KanjiBoardGameSimulateController::ZeroPlayerDamage = false;
    state.counters["frames_per_second"] = total > 0 ? static_cast<double>(frames) / total : 0;
    state.counters["fight_share"] = total > 0 ? fights / total : 0;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FiftyRoundMatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
