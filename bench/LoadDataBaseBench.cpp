// The loading pass on the shipped tables and vocabulary file: the splash screen runs it within one
// frame, so it must stay short. The vocabulary copy is made once before timing, as on every start
// after the first. Its floor is the work no pass can skip: reading the vocabulary copy, unscrambling
// it and cutting every table the pass reads into rows and cells; the pass prints its ratio to it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "content/DataBaseManager.h"
#include "content/EmbeddedTables.h"
#include "content/KanjiData.h"
#include "content/TableText.h"
#include "content/VocabularyData.h"
#include "engine/formats/SingleStringRecord.h"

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

// Read + unscramble + split of the bytes the pass reads (the tables of Params: plan "k"). Returns the cells.
std::size_t Floor() {
    std::size_t cells = 0;
    std::vector<std::string_view> cut;
    const auto split = [&](std::string_view text) {
        TableText::ForEachRow(text, [&](std::size_t, std::string_view row) {
            TableText::SplitCells(row, cut);
            cells += cut.size();
        });
    };
    for (std::string_view table : {EmbeddedTables::KanjiData(), EmbeddedTables::KanjiExtraData(),
                                   EmbeddedTables::RadicalData(), EmbeddedTables::KanjiComponentData(),
                                   EmbeddedTables::VideoData(), EmbeddedTables::KanjiMasterData()})
        split(table);
    std::ifstream in(DataFolder() / VocabularyData::FileName(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto record = engine::formats::DecodeSingleStringRecord(std::string_view(bytes));
    VocabularyData::XOREncryptDecryptInPlace(record.text);
    split(record.text);
    return cells;
}

// The median of runs of f, in milliseconds.
template <class F>
double MedianMs(int runs, F f) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void BM_LoadDataBase(benchmark::State& state) {
    DataBaseManager::UserData_KanjiList["日"]["1"] = {{"l", 1}, {"m", 2026010100}};
    if (!DataBaseManager::LoadDataBase(Params()).ok)
        state.SkipWithError("the loading pass failed");
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto result = DataBaseManager::LoadDataBase(Params());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(result.ok);
    }
    std::sort(ms.begin(), ms.end());
    const double floor = MedianMs(21, [] { benchmark::DoNotOptimize(Floor()); });
    state.counters["words"] = static_cast<double>(DataBaseManager::VocabList.size());
    state.counters["pass_ms"] = ms[ms.size() / 2];
    state.counters["floor_ms"] = floor;
    state.counters["pass_per_floor"] = ms[ms.size() / 2] / floor;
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
