// The computer player takes one decision step per frame, so each step must leave most of a frame
// (33 ms at 30 frames a second, shared by five seats) to the rest: the budget is 2 ms a step with
// a full seat of 22 cards on the all-kanji pool, where the words per kanji are the most. The
// auto-arrange planner runs on a button press; with 22 mutual star partners its chain search is at
// its largest, and the budget is 20 ms.
//
// Every iteration rebuilds the seat untimed; only the measured step is timed (manual time).
// cold_ms is the first iteration (a new match, nothing remembered), worst_ms the worst of the rest.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cardgame/rules/CardView.h"
#include "cardgame/rules/KanjiBoardGameAI.h"
#include "cardgame/rules/KanjiBoardGameAuto.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameSeat.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/KanjiRarityData.h"
#include "cardgame/rules/PlayerInfo.h"
#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"

namespace {

using KB = KanjiBoardGameManager;
using Clock = std::chrono::steady_clock;

bool LoadShippedContent() {
    static const bool ok = [] {
        const auto data = std::filesystem::temp_directory_path() / "mirelo-cardgame-ai-bench";
        std::filesystem::remove_all(data);
        return DataBaseManager::LoadDataBase({{"en", "0", "0"}, data, MIRELO_SHARE_DIR}).ok &&
               DataBaseManager::KanjiList.size() == 2136;
    }();
    return ok;
}

// One computer seat of a match on the all-kanji pool.
struct Match {
    engine::Engine engine;
    engine::Object* object = nullptr;
    KanjiBoardGameShopManager* shop = nullptr;
    KanjiBoardGameAI* ai = nullptr;
    KanjiBoardGameSeat seat;
    bool finished = false;

    Match() {
        GameManager::IsOpenKBGFirstTime = false;
        KB::GameMode = GameBoardMode::VSBotsNormal;
        KB::ResetMatchState();
        KanjiRarityData::ParseRarities(0);
        KB::AllPlayerInfo = {std::make_shared<PlayerInfo>()};
        KB::CurRound = 12;
        object = engine.Scenes().CreateScene("bench")->CreateRoot("seat");
        shop = object->AddComponent<KanjiBoardGameShopManager>();
        shop->MyIndex = 0;
        shop->seat = &seat;
        shop->Init();
        seat.MyIndex = 0;
        seat.ShopManager = shop;
        ai = object->AddComponent<KanjiBoardGameAI>();
        ai->MyIndex = 0;
        ai->shop = shop;
        ai->seat = &seat;
        ai->Listen(ai->OnFinishCalculating, [this](int) { finished = true; });
    }

    PlayerInfo& Player() { return *KB::AllPlayerInfo[0]; }

    // `kanji` owned: the first ten on the board, the rest on the bench.
    void Own(const std::vector<KanjiRef>& kanji, int star) {
        PlayerInfo& p = Player();
        p.AllCards.clear();
        p.CardsOnBoard.clear();
        p.CardsOnWait.clear();
        p.AllKanji.clear();
        std::fill(seat.myLeftLocationsOnBoard.begin(), seat.myLeftLocationsOnBoard.end(), 0);
        std::fill(seat.MyLeftLocationsOnWait.begin(), seat.MyLeftLocationsOnWait.end(), 0);
        for (std::size_t i = 0; i < kanji.size(); ++i) {
            const int* rarity = KB::RarityMap.Find(kanji[i]->Kanji());
            auto card = KanjiBoardGameShopManager::GenerateACard(rarity ? *rarity : 1, kanji[i]);
            card->Star = star;
            card->HasBonusInit = true;
            card->CardObject = std::make_shared<NullCardView>();
            const bool board = i < 10;
            card->LocationIndex = static_cast<int>(board ? i : i - 10);
            (board ? seat.myLeftLocationsOnBoard
                   : seat.MyLeftLocationsOnWait)[static_cast<std::size_t>(card->LocationIndex)] = 1;
            (board ? p.CardsOnBoard : p.CardsOnWait).push_back(card);
            p.AllCards.push_back(card);
            p.AllKanji += card->Kanji();
        }
        seat.CalculateTeamAttributes(NeedUpdate::No);
        seat.CalculateOnWaitTeamAttributes(NeedUpdate::No);
    }
};

std::vector<KanjiRef> FirstKanji(std::size_t n) {
    return {DataBaseManager::KanjiList.begin(),
            DataBaseManager::KanjiList.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Frame k of a turn (0: the first pass, 1..6: sell, buy, buffers, level, arrange, refresh) of a
// level-10 seat with 22 cards and 60 gold, so that it sells, buys, takes a buffer and refreshes.
void BM_ComputerTurnFrame(benchmark::State& state) {
    if (!LoadShippedContent()) {
        state.SkipWithError("shipped content missing");
        return;
    }
    const int frame = static_cast<int>(state.range(0));
    Match match;
    const std::vector<KanjiRef> kanji = FirstKanji(22);
    // The first turn of a match looks every word up; later turns find most lookups remembered.
    double cold = 0, worst = 0;
    bool first = true;
    for (auto _ : state) {
        match.Player().SetLevel(10);
        match.Player().SetGold(62);
        match.Own(kanji, 1);
        match.ai->BufferMarks.clear();
        match.shop->ShowNewShoppingPanel("");
        match.finished = false;
        double seconds = 0;
        auto start = Clock::now();
        match.ai->StartCalculating();
        if (frame == 0)
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (int f = 1; f <= frame; ++f) {
            start = Clock::now();
            match.engine.Step(1.0f / 30.0f);
            if (f == frame)
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        match.object->SetActive(false);  // ends the turn before the next rebuild
        match.object->SetActive(true);
        (first ? cold : worst) = std::max(first ? cold : worst, seconds);
        first = false;
        state.SetIterationTime(seconds);
    }
    state.counters["cold_ms"] = cold * 1000;
    state.counters["worst_ms"] = worst * 1000;
    state.counters["cards"] = static_cast<double>(match.Player().AllCards.size());
}
BENCHMARK(BM_ComputerTurnFrame)
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// Auto-arrange of 22 mutual star partners (kanji of the radical 木 share its record), all at one
// star with their reading bonus: every card is a root with chains through all the others.
void BM_AutoMutualPartners(benchmark::State& state) {
    if (!LoadShippedContent()) {
        state.SkipWithError("shipped content missing");
        return;
    }
    Match match;
    std::vector<KanjiRef> trees;
    for (const KanjiRef& k : DataBaseManager::KanjiList)
        if (k->SValues().Radical == "木" && trees.size() < 22)
            trees.push_back(k);
    if (trees.size() < 22) {
        state.SkipWithError("fewer than 22 kanji of the radical");
        return;
    }
    KanjiBoardGameAuto planner;
    planner.shop = match.shop;
    double worst = 0;
    std::size_t left = 0;
    for (auto _ : state) {
        match.Player().SetLevel(10);
        match.Own(trees, 1);
        const auto start = Clock::now();
        planner.Auto(0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        worst = std::max(worst, seconds);
        left = match.Player().AllCards.size();
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["cards_left"] = static_cast<double>(left);
}
BENCHMARK(BM_AutoMutualPartners)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// Eight such partners with every chain listed, to show what the bound saves (a few iterations).
void BM_AutoEightMutualPartnersUnbounded(benchmark::State& state) {
    if (!LoadShippedContent()) {
        state.SkipWithError("shipped content missing");
        return;
    }
    Match match;
    std::vector<KanjiRef> trees;
    for (const KanjiRef& k : DataBaseManager::KanjiList)
        if (k->SValues().Radical == "木" && trees.size() < 8)
            trees.push_back(k);
    KanjiBoardGameAuto planner;
    planner.shop = match.shop;
    planner.search = ChainSearch::Unbounded;
    for (auto _ : state) {
        match.Player().SetLevel(10);
        match.Own(trees, 1);
        const auto start = Clock::now();
        planner.Auto(0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_AutoEightMutualPartnersUnbounded)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
