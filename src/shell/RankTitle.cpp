#include "shell/RankTitle.h"

#include <algorithm>
#include <vector>

namespace {

bool IsRankText(std::string_view rank) {
    if (rank.empty() || rank[0] < '0' || rank[0] > '5')
        return false;
    return std::all_of(rank.begin(), rank.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

RankShown ShowRank(std::string_view rank, std::string_view titles, std::string_view newbie) {
    if (!IsRankText(rank))
        return {std::string(newbie), {}};
    // Texts cut at every "]": each keeps the blank that stood before its "[", so every title
    // but the first reads one blank further in.
    std::vector<std::string> cuts(1);
    for (char c : titles) {
        if (c == ']')
            cuts.emplace_back();
        else if (c != '[')
            cuts.back() += c;
    }
    const auto index = static_cast<std::size_t>(rank[0] - '0');
    if (index + 1 >= cuts.size())  // the last cut is what follows the last "]"
        return {std::string(newbie), {}};
    RankShown shown{"     " + cuts[index], {}};
    if (std::find(RANK_BADGES.begin(), RANK_BADGES.end(), rank) != RANK_BADGES.end())
        shown.badge = "Badges/Badge" + std::string(rank);
    return shown;
}
