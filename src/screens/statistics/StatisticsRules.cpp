/*
 * Turns kanji, rank texts and player entries into the counts, titles and labels that the
 * statistics screen can show, without touching any screen object. RankTitles cuts the title list
 * that RankTableLabels and ShowUserRank then index from the highest title down. BadgePicture
 * decides for both ShowUserRank and ShowTopPlayer whether a badge has a picture. Input that fits
 * no rule gives an empty or default result rather than an error.
 */
#include "screens/statistics/StatisticsRules.h"

#include <algorithm>

#include "content/KanjiInstant.h"
#include "core/GameManager.h"
#include "shell/RankTitle.h"

namespace statistics {

// Null entries and kanji without words are skipped before the grade is looked at, so neither count
// includes them.
GradeCount CountGrade(const std::vector<KanjiRef>& kanji, int grade) {
    GradeCount count;
    for (const KanjiRef& k : kanji) {
        if (!k || k->MaxLevel() <= 0 || (grade != 0 && k->SValues().Grade != grade))
            continue;
        ++count.total;
        if (k->Level() == k->MaxLevel())
            ++count.done;
    }
    return count;
}

float GetCompletePercentage(int level, int maxLevel) {
    // The early return keeps a kanji without words from dividing by zero.
    if (level == 0 || maxLevel == 0)
        return 0;
    return static_cast<float>(level) / static_cast<float>(maxLevel);
}

std::vector<KanjiRef> TodayKanji(const std::vector<KanjiRef>& kanji, int today) {
    // The match is on text: 20240315 is a prefix of 2024031509, so the hour digits are ignored.
    const std::string day = std::to_string(today);
    std::vector<KanjiRef> list;
    for (const KanjiRef& k : kanji)
        if (k && std::to_string(k->GetModifiedDay()).starts_with(day))
            list.push_back(k);
    std::stable_sort(list.begin(), list.end(), [](const KanjiRef& a, const KanjiRef& b) {
        return GetCompletePercentage(a->Level(), a->MaxLevel()) >
               GetCompletePercentage(b->Level(), b->MaxLevel());
    });
    return list;
}

std::vector<std::string> RankTitles(std::string_view levelText) {
    std::vector<std::string> titles;
    std::size_t at = levelText.find('[');
    while (at != std::string_view::npos) {
        // For "[A] [B]", at is 0 and next is 4, so the cut is "A] " and the stored title "A ". The
        // last title has no next bracket and runs to the end of the text.
        const std::size_t next = levelText.find('[', at + 1);
        std::string cut(levelText.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        if (cut.find(']') != std::string::npos) {
            std::erase(cut, ']');
            titles.push_back(std::move(cut));
        }
        at = next;
    }
    return titles;
}

std::array<std::string, RANK_TABLE_LABELS> RankTableLabels(const std::vector<std::string>& titles,
                                                           std::string_view versusText,
                                                           std::string_view pointsText) {
    const auto& steps = GameManager::RANK_POINT_STEPS;
    std::array<std::string, RANK_TABLE_LABELS> labels;
    for (int i = 0; i < RANK_COUNT; ++i) {
        // A short title list leaves the name blank, but the label keeps its sub-levels.
        const std::string title =
            i < static_cast<int>(titles.size()) ? titles[static_cast<std::size_t>(i)] : "";
        labels[static_cast<std::size_t>(10 - 2 * i)] = title + " 1 - 2 - 3";
        labels[static_cast<std::size_t>(11 - 2 * i)] =
            std::string(versusText) + " - " + (i == 0 ? "All" : "N" + std::to_string(i)) + " " +
            std::to_string(steps[0]) + " - " + std::to_string(steps[1]) + " - " + std::to_string(steps[2]) +
            " " + std::string(pointsText);
    }
    return labels;
}

std::string BadgePicture(std::string_view badge) {
    // The length test keeps a text such as "10" from passing as mode 1.
    const bool mode = badge.size() == 1 && badge[0] >= '0' && badge[0] <= '5';
    if (!mode && std::find(RANK_BADGES.begin(), RANK_BADGES.end(), badge) == RANK_BADGES.end())
        return {};
    return "Badges/Badge" + std::string(badge);
}

UserRankShown ShowUserRank(std::string_view userRank, const std::vector<std::string>& titles) {
    if (userRank.empty() || userRank[0] < '0' || userRank[0] > '5')
        return {};
    // The first character picks the title, while the whole text picks the badge: "3x" gets title
    // 3, and a picture only if RANK_BADGES holds "3x".
    const auto index = static_cast<std::size_t>(userRank[0] - '0');
    if (index >= titles.size())
        return {};
    return {true, std::string(8, ' ') + titles[index], BadgePicture(userRank)};
}

TopPlayerShown ShowTopPlayer(std::string_view entry) {
    if (entry.empty())
        return {};
    const std::size_t dash = entry.find('-');
    if (dash == std::string_view::npos) {
        // A badge alone shows as a badge without a name; any other text as a name alone.
        std::string badge = BadgePicture(entry);
        return badge.empty() ? TopPlayerShown{true, {}, std::string(entry)} : TopPlayerShown{true, badge, {}};
    }
    if (dash == 0)
        return {};  // no badge: the slot keeps what the layout shows
    // "A-b-c" gives badge text "A" and name "b-c"; an unknown badge still shows the name.
    return {true, BadgePicture(entry.substr(0, dash)), std::string(entry.substr(dash + 1))};
}

}  // namespace statistics
