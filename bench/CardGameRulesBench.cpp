// The rules that run when a seat changes online or a match opens: a full seat's team strings
// travel on every remote team change, so encoding and reading them must stay far below a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cardgame/rules/CardView.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/TeamCardFactory.h"
#include "content/DataBaseManager.h"
#include "content/TableText.h"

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

}  // namespace
