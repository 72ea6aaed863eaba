// The match's word list with the size of the all-kanji pool's list (about 23,000 idioms and tango
// words): one search, and one frame of the row rendering (the task's step, then the layout).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "content/WordInstant.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "screens/match/MatchMenusScene.h"
#include "screens/match/MatchWordList.h"
#include "screens/match/WordListSearch.h"

namespace {

constexpr int WORDS = 23000;

std::string Utf8(unsigned cp) {
    std::string s;
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

// Words of two to four kanji with a kana reading and a romaji of six to twelve letters.
std::vector<WordRef> Vocabulary() {
    std::mt19937 random(7);
    std::vector<WordRef> words;
    const char* syllables[] = {"ka", "ki", "ku", "sa", "shi", "ta", "chi", "na", "ni", "ha", "ma", "ra", "n"};
    for (int i = 0; i < WORDS; ++i) {
        auto w = std::make_shared<WordInstant>();
        w->ID = std::to_string(i);
        const int length = 2 + static_cast<int>(random() % 3);
        for (int k = 0; k < length; ++k)
            w->Word += Utf8(0x4E00u + random() % 2000);
        for (int k = 0; k < length + 1; ++k) {
            w->Pronounce += Utf8(0x3042u + random() % 80);
            w->Romaji += syllables[random() % std::size(syllables)];
        }
        w->MeaningEn = "meaning of word " + w->ID;
        words.push_back(w);
    }
    return words;
}

void BM_SearchAllKanjiWordList(benchmark::State& state) {
    const WordListSearch search(Vocabulary());
    const std::string keys[] = {"kasa", "shi", Utf8(0x3042u + 5) + Utf8(0x3042u + 9)};
    std::size_t found = 0;
    int k = 0;
    for (auto _ : state) {
        found += search.Find(keys[k++ % 3]).size();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchAllKanjiWordList)->Unit(benchmark::kMillisecond);

void BM_SearchKanjiKey(benchmark::State& state) {
    const std::vector<WordRef> words = Vocabulary();
    const WordListSearch search(words);
    const std::string key = KanjiBoardGameManager::ReplaceHighlight(words[100]->Word).substr(0, 6);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Find(key));
}
BENCHMARK(BM_SearchKanjiKey)->Unit(benchmark::kMillisecond);

// A frame while the list renders its rows: the rows of a page are added one per frame; when a page
// is done, the next frame's search (alternating keys) starts again from the first row.
void BM_WordListRowFrame(benchmark::State& state) {
    KanjiBoardGameManager::TangoList = Vocabulary();
    engine::Engine engine(engine::EngineSettings{{1080, 1920}, {}, 30, false, 1});
    engine::Object* root = engine.Scenes().CreateScene("menus")->CreateRoot("Menus");
    BuildMatchMenus(root);
    auto* list = root->GetComponent<MatchWordList>();
    list->InitWordList();
    list->ShowWordList();
    const char* keys[] = {"ka", "shi"};
    int k = 0;
    for (auto _ : state) {
        if (!list->Rendering()) {
            state.PauseTiming();
            list->inputFieldSearch->SetTextWithoutNotify(keys[k++ % 2]);
            list->StartSearchWord();
            state.ResumeTiming();
        }
        engine.Step(1.0f / 30.0f);
    }
    KanjiBoardGameManager::TangoList.clear();
}
BENCHMARK(BM_WordListRowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
