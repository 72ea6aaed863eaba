/*
 * Turns the state at the end of a match into a MatchResult and books the player's rewards.
 * RankTable is the shared thread: it runs from the worst place to the best, and rows, seat numbers
 * and rank points are all read from it. A full finish first adds the surviving seats, while an
 * early finish leaves the table as it is and pads the rows; both then go through Finish.
 */
#include "cardgame/rules/MatchSettlement.h"

#include <algorithm>
#include <tuple>

#include "cardgame/rules/KanjiBoardGameFight.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/MatchUserRecord.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"

using Manager = KanjiBoardGameManager;

namespace {

bool Ranked(const PlayerInfo* seat) {
    return std::any_of(Manager::RankTable.begin(), Manager::RankTable.end(),
                       [&](const auto& record) { return record.get() == seat; });
}

std::string ColouredKanji(const std::vector<KanjiCardRef>& cards) {
    std::string text;
    for (const auto& card : cards) {
        const int* rarity = Manager::RarityMap.Find(card->Kanji());
        // A kanji missing from RarityMap is shown as rarity 1, and the clamp keeps r - 1 inside
        // the five colours.
        const int r = std::clamp(rarity ? *rarity : 1, 1, 5);
        text += "<color=" + ColorManager::Hex_KanjiCardRarityColors[static_cast<std::size_t>(r - 1)] + ">" +
                card->Kanji() + "</color>";
    }
    return text;
}

std::vector<ResultRow> RankedRows() {
    std::vector<ResultRow> rows;
    for (const auto& seat : Manager::RankTable)
        rows.push_back({seat->Name, ColouredKanji(seat->CardsOnBoard), ColouredKanji(seat->CardsOnWait)});
    return rows;
}

}  // namespace

void MatchSettlement::AppendSurvivors() {
    struct Survivor {
        std::shared_ptr<PlayerInfo> seat;
        int index;
    };
    std::vector<Survivor> survivors;
    for (int i = 0; i < static_cast<int>(Manager::AllPlayerInfo.size()); ++i) {
        const auto& seat = Manager::AllPlayerInfo[static_cast<std::size_t>(i)];
        // Seats already ranked are passed over, so a second call appends nothing.
        if (seat && !Ranked(seat.get()))
            survivors.push_back({seat, i});
    }
    // Ascending order puts the weakest survivor first and the strongest at the end of RankTable:
    // of seats with 30 and 12 HP, 12 is appended first. Level, gold and ID break ties in turn, and
    // the seat index settles what is left, so the result does not depend on how the sort treats
    // equals.
    std::sort(survivors.begin(), survivors.end(), [](const Survivor& a, const Survivor& b) {
        return std::tuple(a.seat->HP(), a.seat->Level(), a.seat->Gold(), a.seat->ID, a.index) <
               std::tuple(b.seat->HP(), b.seat->Level(), b.seat->Gold(), b.seat->ID, b.index);
    });
    for (const auto& s : survivors)
        Manager::RankTable.push_back(s.seat);
}

void MatchSettlement::UpdateRankPoint() {
    if (!Manager::IsMultiplayMode || handledUpdateRankPoint)
        return;
    const auto& seats = Manager::AllPlayerInfo;
    const int main = Manager::MainPlayerIndex;
    const PlayerInfo* local = main >= 0 && main < static_cast<int>(seats.size())
                                  ? seats[static_cast<std::size_t>(main)].get()
                                  : nullptr;
    // This start value is one above the largest place the loop can give, and it remains when the
    // local seat is not in RankTable.
    int place = Manager::MAX_PLAYER;
    for (std::size_t p = 0; p < Manager::RankTable.size(); ++p)
        if (local && Manager::RankTable[p].get() == local)
            place = Manager::MAX_PLAYER - 1 - static_cast<int>(p);
    // Leaving here does not set the flag, so a later call can still award the points once the seat
    // is ranked.
    if (place < 0 || place >= static_cast<int>(GameManager::WIN_POINTS.size()))
        return;
    handledUpdateRankPoint = true;
    if (KanjiBoardGameFight::UserRecord)
        KanjiBoardGameFight::UserRecord->UpdatePoint(place);
}

void MatchSettlement::ShowLearntWords(MatchResult& result) {
    result.learntEmpty = Manager::LearntKanjiList.empty();
    if (result.learntEmpty)
        return;
    std::vector<WordRef> collected;
    for (const auto& [kanji, ids] : Manager::LearntKanjiList) {
        LearntWordSegment segment{kanji, {}};
        // Idioms are looked up before tango words, so they lead each segment. An ID found in
        // neither dictionary is skipped, and a kanji left without words gets no segment.
        for (const auto* dict : {&DataBaseManager::YojiDict, &DataBaseManager::TangoDict})
            for (const auto& id : ids)
                if (const WordRef* word = dict->Find(id)) {
                    segment.words.push_back(Manager::ReplaceHighlight((*word)->Word));
                    collected.push_back(*word);
                }
        if (!segment.words.empty())
            result.learntSegments.push_back(std::move(segment));
    }
    // A word learnt through several kanji stays in each segment but enters this flat list once, at
    // its first position.
    for (const auto& word : collected)
        if (std::find(result.learntWords.begin(), result.learntWords.end(), word) == result.learntWords.end())
            result.learntWords.push_back(word);
    const auto isIdiom = [](const WordRef& w) {
        return std::find(DataBaseManager::YojiList.begin(), DataBaseManager::YojiList.end(), w) !=
               DataBaseManager::YojiList.end();
    };
    // Brings idioms to the front while both halves keep the order in which they were collected.
    std::stable_partition(result.learntWords.begin(), result.learntWords.end(), isIdiom);
}

MatchResult MatchSettlement::Finish(std::vector<ResultRow> rows) {
    MatchResult result;
    for (const auto& seat : Manager::RankTable)
        result.rankSeats.push_back(seat->SeatIndex());
    result.rows = std::move(rows);
    result.showPoints = Manager::IsMultiplayMode;
    UpdateRankPoint();
    ShowLearntWords(result);
    // The daily step counts in each mode, unlike the rank points, which need multiplayer.
    if (KanjiBoardGameFight::UserRecord)
        KanjiBoardGameFight::UserRecord->UpdateDailyStep(2, "playkbg");
    return result;
}

MatchResult MatchSettlement::EndAllGame() {
    // Has to precede RankedRows, which reads RankTable and would otherwise miss the survivors.
    AppendSurvivors();
    return Finish(RankedRows());
}

MatchResult MatchSettlement::EndHalfGame() {
    std::vector<ResultRow> rows = RankedRows();
    // With MAX_PLAYER at 8 and five ranked seats, three placeholder rows follow. The rankSeats
    // list is not padded, so it can be shorter than rows.
    while (rows.size() < static_cast<std::size_t>(Manager::MAX_PLAYER))
        rows.push_back({"???", "???", "???"});
    return Finish(std::move(rows));
}
