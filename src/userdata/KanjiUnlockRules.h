#pragma once
// Pure rules of the kanji unlock economy: which kanji a filter text covers and what a bulk unlock
// would cost (the preview code the kanji list's mass-action popup acts on).

#include <string>
#include <string_view>

class KanjiInstant;

namespace kanjiunlock {

inline constexpr int ALL_UNLOCKED = -9999;

// A filter is bracketed values "[v1][v2]..."; a kanji matches for value type 0..2 when "[" + its value
// + "]" occurs in it.
bool MatchesFilter(const KanjiInstant& kanji, int type, std::string_view filterValues);
// The study-plan day of a filter "[d]": the digits without brackets; 0 when not a number.
int FilterDay(std::string_view filterValues);

// The preview code for `candidates` locked kanji, `freeSlots` free slots (below zero when more kanji are
// held than slots; taken as 0) and `gold`:
//   −9999 no candidates;
//   free slots cover all: free − n when above 0, else n (positive: unlock at once for free);
//   gold > 0: −(kanji the gold buys beyond the free slots), at most free − n in size; when the gold
//     buys none but slots are free, the free part (positive) instead of 0;
//   no gold: 0 without free slots, else n.
int PreviewCode(int freeSlots, int candidates, int gold, int price);

}  // namespace kanjiunlock
