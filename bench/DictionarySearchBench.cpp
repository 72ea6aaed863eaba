// The dictionary's search over the whole shipped vocabulary (goal: 5 ms), and one slice of it, what
// the screen's search costs a frame (it runs a slice a frame, a second after the user stops typing).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/DataBaseManager.h"
#include "screens/dictionary/DictionaryRules.h"

namespace {

namespace fs = std::filesystem;

bool LoadOnce() {
    static const bool loaded = [] {
        const fs::path folder = fs::temp_directory_path() / "mirelo-dictionary-bench";
        fs::remove_all(folder);
        fs::create_directories(folder);
        return DataBaseManager::LoadDataBase({{"vi", "k", "3"}, folder, MIRELO_SHARE_DIR}).ok;
    }();
    return loaded;
}

void Search(benchmark::State& state, const std::string& input) {
    if (!LoadOnce())
        state.SkipWithError("the loading pass failed");
    const std::string key = dictionary::SearchKey(input);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto result = dictionary::SearchWords(DataBaseManager::VocabList, key);
        found = result.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["words"] = static_cast<double>(DataBaseManager::VocabList.size());
    state.counters["found"] = static_cast<double>(found);
}

void BM_SearchRomaji(benchmark::State& state) {
    Search(state, "taberu");
}
BENCHMARK(BM_SearchRomaji)->Unit(benchmark::kMillisecond);

// One common kana: most words match somewhere, the most ranking work.
void BM_SearchKana(benchmark::State& state) {
    Search(state, "た");
}
BENCHMARK(BM_SearchKana)->Unit(benchmark::kMillisecond);

void BM_SearchKanji(benchmark::State& state) {
    Search(state, "食べ");
}
BENCHMARK(BM_SearchKanji)->Unit(benchmark::kMillisecond);

// What one frame of the screen's search costs: one slice of the kana search.
void BM_SearchKanaSlice(benchmark::State& state) {
    if (!LoadOnce())
        state.SkipWithError("the loading pass failed");
    for (auto _ : state) {
        dictionary::WordSearch search(DataBaseManager::VocabList, dictionary::SearchKey("た"));
        benchmark::DoNotOptimize(search.Step(dictionary::SEARCH_SLICE));
    }
}
BENCHMARK(BM_SearchKanaSlice)->Unit(benchmark::kMillisecond);

}  // namespace
