#pragma once
// The home hub's rules that need no screen: free capacity, the daily-task flags, the weekly word's
// pools, the room level, the suggestion search, the suggestion's date stamp, links and the 4:3
// placement.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KanjiInstant;

namespace home {

using KanjiRef = std::shared_ptr<KanjiInstant>;

// Free capacity: slots plus what the gold buys (whole kanji) minus the kanji held.
int GetSlots(int allSlots, int gold, int price, int held);

// The daily-task panel for a step "yyyyMMdd-fffff" of today.
struct DailyTasksShown {
    bool panelShown = true;      // false when all five are done
    std::string counter;         // "3/5"
    std::array<bool, 5> done{};  // news, video, card game, matching, flash cards
};
DailyTasksShown ReadDailyTasks(std::string_view step);

// "All" for pool 0, "N<g>" otherwise, joined by "," ("All,N3,N5").
std::string PoolsText(const std::vector<int>& pools);
// The room of all kanji (level 0) reads "All"; level g reads "N<g>".
std::string RoomLevelText(int level);

// The suggestion is stored as the day's stamp yyyyMMdd; an older value of one or two digits (a day
// of the month) or anything else that is not today's stamp reads as "not today".
bool ClosedToday(std::string_view stored, int todayStamp);

// Only web addresses are opened: "http://" or "https://" with something after it, no blanks or
// control characters.
bool IsWebLink(std::string_view url);

// The screen counts as 4:3 when w / 3 = h / 4 in integer division.
bool IsFourByThree(int width, int height);

// The first non-empty look-alike text of the kanji with every bracketed part removed.
std::string LookAlikeText(const KanjiInstant& kanji);
// The characters of a text, one code point each, trimmed of blanks.
std::vector<std::string> CodePoints(std::string_view text);

struct Suggestion {
    KanjiRef suggested;  // null: none found
    KanjiRef related;
};
// `bases`: the held kanji, most learnt first; `held` tells a held kanji; `lookup` finds a kanji of
// the table (null for other characters).
Suggestion FindSuggestion(const std::vector<KanjiRef>& bases,
                          const std::function<bool(const std::string&)>& held,
                          const std::function<KanjiRef(const std::string&)>& lookup);

// A kanji's grade number (1..5, 5 is N5).
int GradeOf(const KanjiInstant& kanji);

}  // namespace home
