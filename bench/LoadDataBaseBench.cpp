// The loading pass on the shipped tables and vocabulary file: the splash screen runs it within one
// frame, so it must stay short. The vocabulary copy is made once before timing, as on every start
// after the first.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/DataBaseManager.h"
#include "content/EmbeddedTables.h"
#include "content/KanjiData.h"
#include "content/VocabularyData.h"

namespace {

namespace fs = std::filesystem;

fs::path DataFolder() {
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / "mirelo-load-bench";
        fs::remove_all(f);
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

LoadDataBaseParams Params() {
    return {{"vi", "k", "3"}, DataFolder(), MIRELO_SHARE_DIR};
}

void BM_LoadDataBase(benchmark::State& state) {
    DataBaseManager::UserData_KanjiList["日"]["1"] = {{"l", 1}, {"m", 2026010100}};
    if (!DataBaseManager::LoadDataBase(Params()).ok)
        state.SkipWithError("the loading pass failed");
    for (auto _ : state) {
        const auto result = DataBaseManager::LoadDataBase(Params());
        benchmark::DoNotOptimize(result.ok);
    }
    state.counters["words"] = static_cast<double>(DataBaseManager::VocabList.size());
}
BENCHMARK(BM_LoadDataBase)->Unit(benchmark::kMillisecond);

// The first pass of a run has no earlier records to free; a later sign-in's pass pays for that too.
void DropBuiltInContent() {
    DataBaseManager::KanjiList = {};
    DataBaseManager::KanjiDict = {};
    DataBaseManager::KanjiDictByGrade = {};
    DataBaseManager::KanjiExtraDict = {};
    DataBaseManager::VocabList = {};
    DataBaseManager::VocabDict = {};
    DataBaseManager::TangoList = {};
    DataBaseManager::TangoDict = {};
    DataBaseManager::YojiList = {};
    DataBaseManager::YojiDict = {};
    DataBaseManager::VocabDictByKanji = {};
    DataBaseManager::TangoDictByKanji = {};
    DataBaseManager::YojiDictByKanji = {};
    DataBaseManager::Yoji2WordDictByKanji = {};
    DataBaseManager::Yoji3WordDictByKanji = {};
    DataBaseManager::RadicalDict = {};
    DataBaseManager::KanjiComponentDict = {};
    DataBaseManager::VideoDict = {};
    DataBaseManager::KanjiProgressList.reset();
    DataBaseManager::KanjiProgressData = nullptr;
}

void BM_LoadDataBaseFirstPass(benchmark::State& state) {
    if (!DataBaseManager::LoadDataBase(Params()).ok)
        state.SkipWithError("the loading pass failed");
    for (auto _ : state) {
        state.PauseTiming();
        DropBuiltInContent();
        state.ResumeTiming();
        const auto result = DataBaseManager::LoadDataBase(Params());
        benchmark::DoNotOptimize(result.ok);
    }
}
BENCHMARK(BM_LoadDataBaseFirstPass)->Unit(benchmark::kMillisecond);

// The two largest steps on their own, to say what dominates.
void BM_KanjiTable(benchmark::State& state) {
    for (auto _ : state)
        KanjiData::GetKanjiData();
}
BENCHMARK(BM_KanjiTable)->Unit(benchmark::kMillisecond);

void BM_Vocabulary(benchmark::State& state) {
    KanjiData::GetKanjiData();
    VocabularyData::GetVocabularyData(DataFolder(), MIRELO_SHARE_DIR);
    for (auto _ : state)
        VocabularyData::GetVocabularyData(DataFolder(), MIRELO_SHARE_DIR);
}
BENCHMARK(BM_Vocabulary)->Unit(benchmark::kMillisecond);

}  // namespace
