// Every seat's fight is computed within the frame in which the fights start (up to five per
// round on the master), and every client plays back all five seats' commands: both must stay far
// below a frame. Boards: 10 against 10, four idioms and six tango words a side, up to 30 turns.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cardgame/rules/FightReplayReader.h"
#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "content/DataBaseManager.h"
#include "content/TableText.h"

namespace {

using KB = KanjiBoardGameManager;

std::string KanjiAt(int i) {
    std::string kanji;
    TableText::AppendUtf8(kanji, static_cast<char32_t>(0x4E00 + i));
    return kanji;
}

WordRef AddWord(const std::string& id, const std::string& text) {
    auto word = std::make_shared<WordInstant>();
    word->ID = id;
    word->Word = text;
    DataBaseManager::VocabDict.Insert(id, word);
    return word;
}

// A board of ten cards (kanji first..first+9) that spells four idioms (cards 0-3, 2-5, 4-7, 6-9)
// and six tango words (pairs 0-1, 2-3, 4-5, 6-7, 8-9, 1-8). Stats leave a long fight.
std::vector<KanjiCardRef> Board(int first, int side) {
    std::vector<KanjiCardRef> cards;
    for (int i = 0; i < 10; ++i) {
        const std::string kanji = KanjiAt(first + i);
        auto record = std::make_shared<KanjiInstant>(kanji, "m", "m", "カ", "", 3, std::vector<std::string>{},
                                                     std::array<std::string, 3>{}, KanjiSortValues{},
                                                     std::vector<std::string>{}, 4, "", "", "");
        auto card = std::make_shared<KanjiCard>(record);
        card->HP = 400 + static_cast<float>(i * 7);
        card->ATK = 6 + static_cast<float>(i % 4);
        card->ARM = static_cast<float>(i % 3);
        card->Rarity = 1 + i % 5;
        card->Star = 1 + i % 3;
        cards.push_back(card);
    }
    for (int idiom = 0; idiom < 4; ++idiom) {
        std::string text;
        for (int k = 0; k < 4; ++k)
            text += cards[static_cast<std::size_t>(idiom * 2 + k)]->Kanji();
        const WordRef word = AddWord(std::to_string(side * 100 + idiom), text);
        for (int k = 0; k < 4; ++k)
            cards[static_cast<std::size_t>(idiom * 2 + k)]->BonusSpell4List->push_back(word);
    }
    const int pairs[6][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {1, 8}};
    for (int t = 0; t < 6; ++t) {
        auto& a = cards[static_cast<std::size_t>(pairs[t][0])];
        auto& b = cards[static_cast<std::size_t>(pairs[t][1])];
        const WordRef word = AddWord(std::to_string(side * 100 + 10 + t), a->Kanji() + b->Kanji());
        (*a->BonusSpell2List)[b.get()].push_back(word);
        (*b->BonusSpell2List)[a.get()].push_back(word);
    }
    return cards;
}

void SeatTwo(int critLevel) {
    KB::AllPlayerInfo = {std::make_shared<PlayerInfo>(), std::make_shared<PlayerInfo>()};
    KB::AllPlayerInfo[0]->CardsOnBoard = Board(0, 1);
    KB::AllPlayerInfo[1]->CardsOnBoard = Board(20, 2);
    for (auto& seat : KB::AllPlayerInfo)
        seat->Buffers = {1, critLevel, 1};
}

void BM_PreCalculateFullBoards(benchmark::State& state) {
    SeatTwo(static_cast<int>(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state) {
        auto fight = KanjiBoardGameFight::PreCalculateRound(0, 1, LocalSeat::No);
        lines = fight.commands.size();
        benchmark::DoNotOptimize(fight);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["fights/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreCalculateFullBoards)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReplayFullBoards(benchmark::State& state) {
    SeatTwo(1);
    const auto fight = KanjiBoardGameFight::PreCalculateRound(0, 1, LocalSeat::No);
    const auto& mine = KB::AllPlayerInfo[0]->CardsOnBoard;
    const auto& his = KB::AllPlayerInfo[1]->CardsOnBoard;
    for (auto _ : state) {
        // Fresh copies each time (counted: the playback needs its own lists too).
        FightReplayReader reader(fight.commands, KanjiBoardGameFight::CloneCardList(mine),
                                 KanjiBoardGameFight::CloneCardList(his));
        benchmark::DoNotOptimize(reader.RunToEnd());
    }
    state.counters["lines"] = static_cast<double>(fight.commands.size());
    state.counters["arrays/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayFullBoards)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// What the playback's copies cost on their own.
void BM_CloneFullBoards(benchmark::State& state) {
    SeatTwo(0);
    for (auto _ : state) {
        auto a = KanjiBoardGameFight::CloneCardList(KB::AllPlayerInfo[0]->CardsOnBoard);
        auto b = KanjiBoardGameFight::CloneCardList(KB::AllPlayerInfo[1]->CardsOnBoard);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_CloneFullBoards)->Unit(benchmark::kMicrosecond);
}  // namespace
