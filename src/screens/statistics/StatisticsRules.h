#pragma once
// The statistics screen's pure rules: mastered kanji per grade, the kanji worked on today, the six
// rank titles and the rank table's labels, and what a top-player entry shows.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KanjiInstant;

namespace statistics {

using KanjiRef = std::shared_ptr<KanjiInstant>;

inline constexpr int RANK_COUNT = 6;
inline constexpr int RANK_TABLE_LABELS = 2 * RANK_COUNT;
inline constexpr int TOP_PLAYER_SLOTS = 2 * RANK_COUNT;  // two players per key "0" to "5"

// Kanji with words (maxLevel > 0) of a grade, and those of them whose words are all learnt.
struct GradeCount {
    int done = 0;
    int total = 0;
};
// Grade 1 (N1) to 5 (N5); 0 counts every grade.
GradeCount CountGrade(const std::vector<KanjiRef>& kanji, int grade);

// level / maxLevel, 0 when either is 0.
float GetCompletePercentage(int level, int maxLevel);

// The held kanji whose last word change (yyyyMMddHH) falls on `today` (yyyyMMdd), the most
// complete first; equal ones keep the order of `kanji`.
std::vector<KanjiRef> TodayKanji(const std::vector<KanjiRef>& kanji, int today);

// The six titles of "[First] [Second] ...", highest first: each text after a "[" that holds a
// "]", with the "]" removed (the blank after it stays).
std::vector<std::string> RankTitles(std::string_view levelText);

// The rank table's labels by position: label 10 - 2i holds title i with its sub-levels, label
// 11 - 2i the mode of title i ("All" for 0, else "N" + i) and the point steps.
std::array<std::string, RANK_TABLE_LABELS> RankTableLabels(const std::vector<std::string>& titles,
                                                           std::string_view versusText,
                                                           std::string_view pointsText);

// What the rank label and badge show for the user's rank text. A rank whose first character is
// no digit 0 to 5 (or that names no title) reads as no rank; a badge outside the painted set is
// not shown.
struct UserRankShown {
    bool ranked = false;
    std::string title;  // eight blanks and the title when ranked
    std::string badge;  // picture name, empty: none
};
UserRankShown ShowUserRank(std::string_view userRank, const std::vector<std::string>& titles);

// A top-player entry "badge-name", split at the first "-" only (a name may hold more). An empty
// entry (or one with nothing before its "-") leaves its slot as it is; an entry without "-" is a
// badge alone when it names a badge, else a name alone. The badge is
// shown only when it is a painted badge (a rank of RANK_BADGES or a mode digit 0 to 5).
struct TopPlayerShown {
    bool filled = false;
    std::string badge;  // picture name, empty: none
    std::string name;   // shown as plain text, never as markup
};
TopPlayerShown ShowTopPlayer(std::string_view entry);

// The picture name of a badge text, empty when the set has no such badge.
std::string BadgePicture(std::string_view badge);

}  // namespace statistics
