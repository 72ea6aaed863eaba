#pragma once
// What the bars (and any screen that shows the user's rank) make of a rank text: the title and the
// badge picture. The server writes a rank as the mode digit (0 all kanji .. 5 N5) and the
// sub-level reached in it (1..3); "-1" stands for no rank yet.

#include <array>
#include <string>
#include <string_view>

// The badges the picture generator paints: every mode 0..5 with every sub-level 1..3.
inline constexpr std::array<std::string_view, 18> RANK_BADGES{
    "01", "02", "03", "11", "12", "13", "21", "22", "23",
    "31", "32", "33", "41", "42", "43", "51", "52", "53",
};

struct RankShown {
    std::string title;  // the text of the rank label
    std::string badge;  // the picture to show ("Badges/Badge12"), empty: no badge
};

// `titles`: the translated list "[First] [Second] ..." of the six titles, highest first; `newbie`:
// the text for no rank. A rank text that is not a digit 0..5 followed by digits shows as no rank;
// a badge outside RANK_BADGES is not shown.
RankShown ShowRank(std::string_view rank, std::string_view titles, std::string_view newbie);
