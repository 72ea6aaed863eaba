/*
 * Builds a candidate list per living seat, then walks the seats in order, drawing one candidate
 * each and pruning it from the later lists. Pruning may settle later seats at once, and the walk
 * then skips them. With seats 0, 1 and 2 living and seat 0 drawing 1, seat 2 is left with 0 and
 * seat 1 with 2, giving 1, 2, 0.
 */
#include "cardgame/rules/OpponentPairing.h"

#include <algorithm>

#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"

namespace {

bool Living(int seat) {
    const auto& seats = KanjiBoardGameManager::AllPlayerInfo;
    return seat >= 0 && seat < static_cast<int>(seats.size()) && seats[static_cast<std::size_t>(seat)] &&
           seats[static_cast<std::size_t>(seat)]->HP() > 0;
}

}  // namespace

std::vector<int> OpponentPairing::GetRandomOpponents() {
    constexpr int n = KanjiBoardGameManager::MAX_PLAYER;
    std::vector<int> result;
    CandidateLists candidates;
    for (int i = 0; i < n; ++i) {
        if (Living(i))
            for (int j = 0; j < n; ++j)
                if (j != i && Living(j)) {
                    auto& list = candidates[static_cast<std::size_t>(j)];
                    if (!list)
                        list.emplace();
                    // The outer loop runs over i, so the lists ascend and a rolled index names the
                    // same seat on each client.
                    list->push_back(i);
                }
        result.push_back(-1);
    }
    for (int s = 0; s < n; ++s) {
        const auto& list = candidates[static_cast<std::size_t>(s)];
        if (!Living(s) || result[static_cast<std::size_t>(s)] >= 0 || !list || list->empty())
            continue;
        const int size = static_cast<int>(list->size());
        // A single candidate takes no roll, so the number of draws depends on the lists.
        const int pick = size < 2 ? 0 : RuleRandom::Range(0, size);
        result[static_cast<std::size_t>(s)] = (*list)[static_cast<std::size_t>(pick)];
        RemoveFromOpponentList(result, candidates, s + 1, result[static_cast<std::size_t>(s)]);
    }
    return result;
}

void OpponentPairing::RemoveFromOpponentList(std::vector<int>& result, CandidateLists& candidates,
                                             int startIndex, int value) {
    for (int k = std::max(startIndex, 0); k < KanjiBoardGameManager::MAX_PLAYER; ++k) {
        auto& list = candidates[static_cast<std::size_t>(k)];
        if (!list)
            continue;
        const auto it = std::find(list->begin(), list->end(), value);
        if (it != list->end())
            list->erase(it);
        // This also settles a list that was short from the start: with two living seats each list
        // holds one entry.
        if (list->size() == 1) {
            const int only = list->front();
            if (static_cast<std::size_t>(k) < result.size())
                result[static_cast<std::size_t>(k)] = only;
            // The recursion ends because list k itself loses its last entry here.
            RemoveFromOpponentList(result, candidates, startIndex, only);
        }
    }
}
