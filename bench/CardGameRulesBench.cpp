// The rules that run when a seat changes online or a match opens: a full seat's team strings
// travel on every remote team change and every team change re-evaluates the seat, so both must
// stay far below a frame; the pool builders run once while the match screen loads.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cardgame/rules/CardView.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/KanjiRarityData.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/TeamCardFactory.h"
#include "cardgame/rules/TeamEvaluation.h"
#include "content/DataBaseManager.h"
#include "content/TableText.h"
#include "core/GameManager.h"

namespace {

// Headless cards as the shop makes them for a seat that is not shown.
class BenchFactory : public TeamCardFactory {
public:
    std::shared_ptr<KanjiCard> NWGenerateACardFromString(std::string_view kanji, bool needObject) override {
        const int* rarity = KanjiBoardGameManager::RarityMap.Find(kanji);
        const KanjiRef* record = DataBaseManager::KanjiDict.Find(kanji);
        if (!rarity || !record)
            return nullptr;
        auto card = std::make_shared<KanjiCard>(*record);
        card->Rarity = *rarity;
        card->Price = *rarity;
        if (needObject)
            card->CardObject = view_;
        return card;
    }

private:
    std::shared_ptr<CardView> view_ = std::make_shared<NullCardView>();
};

void BM_FullSeatTeamStrings(benchmark::State& state) {
    std::vector<KanjiCardRef> board, bench;
    for (int i = 0; i < 22; ++i) {
        std::string kanji;
        TableText::AppendUtf8(kanji, static_cast<char32_t>(0x4E00 + i * 37));
        auto record = std::make_shared<KanjiInstant>(kanji, "m", "m", "カ", "", 3, std::vector<std::string>{},
                                                     std::array<std::string, 3>{}, KanjiSortValues{},
                                                     std::vector<std::string>{}, 4, "", "", "");
        DataBaseManager::KanjiDict.Insert(kanji, record);
        KanjiBoardGameManager::RarityMap.Insert(kanji, 1 + i % 5);
        auto card = std::make_shared<KanjiCard>(record);
        card->Star = 1 + i % 5;
        card->Price = 1 + i * 3;
        card->HasBonusInit = i % 2 == 0;
        card->LocationIndex = i < 10 ? i : i - 10;
        (i < 10 ? board : bench).push_back(card);
    }
    BenchFactory factory;
    PlayerInfo seat;
    seat.ShopManager = &factory;
    for (auto _ : state) {
        const std::string boardText = PlayerInfo::GetTeamString(board);
        const std::string benchText = PlayerInfo::GetTeamString(bench);
        seat.CardsOnBoard.clear();
        seat.CardsOnWait.clear();
        const bool ok = seat.ParseTeamOnBoardString(boardText) && seat.ParseTeamOnWaitString(benchText);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(seat.CardsOnWait.data());
    }
    state.SetItemsProcessed(state.iterations());  // seats
}
BENCHMARK(BM_FullSeatTeamStrings);

// The shipped content, loaded once for the pool and evaluation benchmarks.
bool LoadShippedContent() {
    static const bool ok = [] {
        const auto data = std::filesystem::temp_directory_path() / "mirelo-cardgame-bench";
        std::filesystem::remove_all(data);
        return DataBaseManager::LoadDataBase({{"en", "0", "0"}, data, MIRELO_SHARE_DIR}).ok &&
               DataBaseManager::KanjiList.size() == 2136;
    }();
    return ok;
}

// The offline pool of a user who unlocked every kanji: 2,136 kanji, all pairs for partner texts.
void BM_ComputedPoolBuilder(benchmark::State& state) {
    if (!LoadShippedContent()) {
        state.SkipWithError("shipped content missing");
        return;
    }
    DataBaseManager::UserData_KanjiList = {};
    for (const auto& k : DataBaseManager::KanjiList)
        DataBaseManager::UserData_KanjiList[k->Kanji()];
    KanjiBoardGameManager::GameMode = GameBoardMode::VSBotsNormal;
    for (auto _ : state) {
        KanjiBoardGameManager::ResetMatchState();
        KanjiRarityData::ParseRarities();
        benchmark::DoNotOptimize(KanjiBoardGameManager::ExtraInfoMap.size());
    }
    DataBaseManager::UserData_KanjiList = {};
}
BENCHMARK(BM_ComputedPoolBuilder)->Unit(benchmark::kMillisecond);

// The online all-kanji pool from the embedded grade-0 tables.
void BM_GradeZeroTableBuilder(benchmark::State& state) {
    if (!LoadShippedContent()) {
        state.SkipWithError("shipped content missing");
        return;
    }
    for (auto _ : state) {
        KanjiBoardGameManager::ResetMatchState();
        KanjiRarityData::ParseRarities(0);
        benchmark::DoNotOptimize(KanjiBoardGameManager::TangoList.size());
    }
}
BENCHMARK(BM_GradeZeroTableBuilder)->Unit(benchmark::kMillisecond);

// Both evaluations of a full seat of the most common kanji (the kanji table's first 22) on the
// all-kanji pool, where words per kanji are the most.
void BM_FullSeatEvaluation(benchmark::State& state) {
    if (!LoadShippedContent()) {
        state.SkipWithError("shipped content missing");
        return;
    }
    using KB = KanjiBoardGameManager;
    KB::ResetMatchState();
    KanjiRarityData::ParseRarities(0);
    KB::AllPlayerInfo = {std::make_shared<PlayerInfo>()};
    PlayerInfo& seat = *KB::AllPlayerInfo[0];
    for (std::size_t i = 0; i < 22; ++i) {
        auto card = std::make_shared<KanjiCard>(DataBaseManager::KanjiList[i]);
        card->Rarity = *KB::RarityMap.Find(card->Kanji());
        card->LocationIndex = static_cast<int>(i < 10 ? i : i - 10);
        (i < 10 ? seat.CardsOnBoard : seat.CardsOnWait).push_back(card);
        seat.AllCards.push_back(card);
    }
    TeamEvaluation eval;
    for (auto _ : state) {
        eval.CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
        eval.CalculateTeamAttributes(NeedUpdate::Yes);
        benchmark::DoNotOptimize(seat.ActiveTangos);
    }
    state.counters["tangos"] = seat.ActiveTangos;
    state.counters["idioms"] = seat.ActiveYojis;
}
BENCHMARK(BM_FullSeatEvaluation)->Unit(benchmark::kMicrosecond);

// Level-10 rolls of a computer seat on the all-kanji pool, with the weekly word's kanji inserted:
// every seat rolls at every normal round and a computer seat may refresh several times a turn.
void BM_ShopRollLevel10(benchmark::State& state) {
    if (!LoadShippedContent()) {
        state.SkipWithError("shipped content missing");
        return;
    }
    using KB = KanjiBoardGameManager;
    KB::ResetMatchState();
    KanjiRarityData::ParseRarities(0);
    // A weekly word whose two kanji are in the pool, so every roll pays for the insertions.
    for (const WordRef& w : KB::TangoList)
        if (w->KanjiPairs.size() == 6 && KB::RarityMap.contains(w->KanjiPairs.substr(0, 3)) &&
            KB::RarityMap.contains(w->KanjiPairs.substr(3, 3))) {
            GameManager::WeeklyBonusWord = w->ID;
            break;
        }
    KB::AllPlayerInfo = {std::make_shared<PlayerInfo>()};
    KB::AllPlayerInfo[0]->SetLevel(10);
    KanjiBoardGameShopManager shop;
    shop.Init();
    if (!shop.weeklyWord) {
        state.SkipWithError("no weekly word in the pool");
        return;
    }
    for (auto _ : state) {
        auto lists = shop.GetShoppingList("");
        benchmark::DoNotOptimize(lists.cards.data());
    }
    state.SetItemsProcessed(state.iterations());  // rolls
}
BENCHMARK(BM_ShopRollLevel10)->Iterations(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
