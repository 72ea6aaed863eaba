#pragma once
// Pure rules of the kanji list: the pages of the kanji view, the groups of the overview (their
// keys, members and captions) and the order of a group's kanji.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KanjiInstant;
class KanjiProgressInstant;

namespace kanjilist {

using KanjiRef = std::shared_ptr<KanjiInstant>;
using RowRef = std::shared_ptr<KanjiProgressInstant>;

inline constexpr int MAX_INIT_BUTTONS = 139;               // the first page
inline constexpr int PAGE_BUTTONS = MAX_INIT_BUTTONS + 1;  // every further page
inline constexpr int REST_JOINS = MAX_INIT_BUTTONS / 3;    // a rest this small joins the page before
inline constexpr int MAX_MEMBERS_SHOWN = 10;               // kanji written out on a group button

// The end (exclusive) of the page that starts at `start` in a list of `n`.
int PageEnd(int start, int n);

// Who the ordering puts first: after the tutorial the unlocked kanji, during it the locked ones.
enum class LockFirst { Unlocked, Locked };
// Stable: lock state, then level ratio descending, then grade descending (N5 before N1).
void SortKanjiView(std::vector<KanjiRef>& list, LockFirst first);

// The overview's group keys in order: for attributes 0..2 the distinct sort values of `list`
// (radicals as text, stroke counts and grades as numbers, ascending); for the plan attribute the
// days of `plan`, ascending, as decimal text.
std::vector<std::string> GroupKeys(const std::vector<KanjiRef>& list, const std::vector<RowRef>& plan,
                                   int attribute);
// The members of the group `key`, unlocked first (stable).
std::vector<KanjiRef> GroupMembers(const std::vector<KanjiRef>& list, const std::vector<RowRef>& plan,
                                   int attribute, const std::string& key);
// The kanji of an open group `filterValues` ("[key]"), for the kanji view, ordered.
std::vector<KanjiRef> GroupKanji(const std::vector<KanjiRef>& list, const std::vector<RowRef>& plan,
                                 int attribute, const std::string& filterValues, LockFirst first);

// The kanji of an open group "[key]" in the order of their source (the table, or the plan).
std::vector<KanjiRef> GroupSource(const std::vector<KanjiRef>& list, const std::vector<RowRef>& plan,
                                  int attribute, const std::string& filterValues);

// ---- Search by reading ------------------------------------------------------------------------
// The key of a typed search: ASCII letters lower-cased (the romaji readings are lower-case ASCII),
// white space trimmed from both ends.
std::string SearchKey(std::string_view input);
// The kanji of `base` whose readings contain `key`: Japanese text (kana, kanji) is looked for in the
// kana readings, anything else in the romaji readings, both with their "-" removed; a plain,
// case-sensitive substring test. Ordered like a group's kanji view after the tutorial. An empty
// key finds nothing.
std::vector<KanjiRef> SearchReadings(const std::vector<KanjiRef>& base, const std::string& key);

// Label 1 of a group button: the key as shown ("N" + grade; the day with a small grey "日").
std::string GroupTitle(int attribute, const std::string& key);
// Label 2: unlocked members over the count in the info colour.
std::string GroupCounts(const std::vector<KanjiRef>& members);
// Label 3: every member up to ten, else the first nine and " ...".
std::string GroupMemberLine(const std::vector<KanjiRef>& members);

}  // namespace kanjilist
