/*
 * Turns the kanji table and the study plan into what the list screen shows: the overview's groups
 * and captions, the ordered kanji of an open group, the hits of a search and the page cuts. A
 * group travels as text: GroupKeys makes the keys, GroupMembers takes a bare key, and Matching
 * expects it in brackets inside filterValues. Attributes from KanjiInstant::TotalType up read the
 * plan, smaller ones the table. Nothing is kept between calls.
 */
#include "screens/kanjilist/KanjiListRules.h"

#include <algorithm>
#include <set>

#include "content/KanjiInstant.h"
#include "content/KanjiProgressInstant.h"
#include "content/TableText.h"
#include "core/ColorManager.h"
#include "core/Helper.h"

namespace kanjilist {

// With 139, 140 and 46 as the sizes, a list of 185 is one page, since 139 + 46 reaches 185. A list
// of 186 stops at 139 and its second page takes the other 47. An empty list gives 0.
int PageEnd(int start, int n) {
    const int size = start == 0 ? MAX_INIT_BUTTONS : PAGE_BUTTONS;
    int end = std::min(start + size, n);
    if (end + REST_JOINS >= n)
        end = n;
    return end;
}

void SortKanjiView(std::vector<KanjiRef>& list, LockFirst first) {
    std::stable_sort(list.begin(), list.end(), [first](const KanjiRef& a, const KanjiRef& b) {
        const int ua = a->GetUnlock(), ub = b->GetUnlock();
        if (ua != ub)
            return first == LockFirst::Unlocked ? ua > ub : ua < ub;
        // The ratio counts, not the level itself: 2 of 4 ranks above 3 of 10.
        const float ra = Helper::GetPercentage(a->Level(), a->MaxLevel());
        const float rb = Helper::GetPercentage(b->Level(), b->MaxLevel());
        if (ra != rb)
            return ra > rb;
        return a->SValues().Grade > b->SValues().Grade;
    });
}

std::vector<std::string> GroupKeys(const std::vector<KanjiRef>& list, const std::vector<RowRef>& plan,
                                   int attribute) {
    std::vector<std::string> keys;
    if (attribute >= KanjiInstant::TotalType) {
        // The set drops repeated days and orders them as numbers; as text, day 10 would come
        // before day 2.
        std::set<int> days;
        for (const auto& row : plan)
            days.insert(row->Day);
        for (int day : days)
            keys.push_back(std::to_string(day));
        return keys;
    }
    if (attribute == KanjiInstant::RadicalType) {
        std::set<std::string> radicals;
        for (const auto& k : list)
            radicals.insert(k->SValues().Radical);
        return {radicals.begin(), radicals.end()};
    }
    std::set<int> numbers;
    for (const auto& k : list)
        numbers.insert(k->SValues().Number(attribute));
    // The key is the number as decimal text, while GroupMembers and Matching compare with
    // SValues().Text(attribute). Both forms must agree, or the group comes up empty.
    for (int n : numbers)
        keys.push_back(std::to_string(n));
    return keys;
}

namespace {

void UnlockedFirst(std::vector<KanjiRef>& members) {
    std::stable_sort(members.begin(), members.end(),
                     [](const KanjiRef& a, const KanjiRef& b) { return a->GetUnlock() > b->GetUnlock(); });
}

std::vector<KanjiRef> Matching(const std::vector<KanjiRef>& list, const std::vector<RowRef>& plan,
                               int attribute, const std::string& filterValues) {
    // The brackets make the substring test exact: "[1]" is not found in "[12]". An empty
    // filterValues matches nothing, and a kanji with several matching plan rows comes out once per
    // row.
    std::vector<KanjiRef> out;
    if (attribute >= KanjiInstant::TotalType) {
        for (const auto& row : plan)
            if (filterValues.find("[" + std::to_string(row->Day) + "]") != std::string::npos)
                out.push_back(row->KanjiInstant);
        return out;
    }
    for (const auto& k : list)
        if (filterValues.find("[" + k->SValues().Text(attribute) + "]") != std::string::npos)
            out.push_back(k);
    return out;
}

}  // namespace

std::vector<KanjiRef> GroupMembers(const std::vector<KanjiRef>& list, const std::vector<RowRef>& plan,
                                   int attribute, const std::string& key) {
    std::vector<KanjiRef> members;
    if (attribute >= KanjiInstant::TotalType) {
        for (const auto& row : plan)
            if (std::to_string(row->Day) == key)
                members.push_back(row->KanjiInstant);
    } else {
        for (const auto& k : list)
            if (k->SValues().Text(attribute) == key)
                members.push_back(k);
    }
    UnlockedFirst(members);
    return members;
}

std::vector<KanjiRef> GroupKanji(const std::vector<KanjiRef>& list, const std::vector<RowRef>& plan,
                                 int attribute, const std::string& filterValues, LockFirst first) {
    std::vector<KanjiRef> out = Matching(list, plan, attribute, filterValues);
    SortKanjiView(out, first);
    return out;
}

std::vector<KanjiRef> GroupSource(const std::vector<KanjiRef>& list, const std::vector<RowRef>& plan,
                                  int attribute, const std::string& filterValues) {
    return Matching(list, plan, attribute, filterValues);
}

std::string SearchKey(std::string_view input) {
    std::string key(TableText::Trim(input));
    // Only the bytes A to Z change. The bytes of UTF-8 kana and kanji lie outside that range, so
    // Japanese input passes through as typed.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

std::vector<KanjiRef> SearchReadings(const std::vector<KanjiRef>& base, const std::string& key) {
    std::vector<KanjiRef> out;
    if (key.empty())
        return out;
    const bool kana = Helper::IsJapaneseText(key);
    for (const auto& k : base) {
        if (!k)
            continue;
        // Reading() supplies the kana and Furigana() the romaji. The string is a copy, so removing
        // "-" leaves the kanji untouched; "ta-beru" can then be found by "taber".
        std::string readings = kana ? k->Reading() : k->Furigana();
        std::erase(readings, '-');
        if (readings.find(key) != std::string::npos)
            out.push_back(k);
    }
    SortKanjiView(out, LockFirst::Unlocked);
    return out;
}

std::string GroupTitle(int attribute, const std::string& key) {
    if (attribute == KanjiInstant::GradeType)
        return "N" + key;
    if (attribute >= KanjiInstant::TotalType)
        return key + "<size=16><color=" + ColorManager::Hex_Info + ">日</color></size>";
    return key;
}

std::string GroupCounts(const std::vector<KanjiRef>& members) {
    // Three unlocked members out of twelve give "3" with "(12)" on the line below.
    const auto unlocked =
        std::count_if(members.begin(), members.end(), [](const KanjiRef& k) { return k->GetUnlock() == 1; });
    return std::to_string(unlocked) + "\n<color=" + ColorManager::Hex_Info + ">(" +
           std::to_string(members.size()) + ")</color>";
}

std::string GroupMemberLine(const std::vector<KanjiRef>& members) {
    // Ten members are all written out; eleven give nine and " ...".
    const bool all = members.size() <= static_cast<std::size_t>(MAX_MEMBERS_SHOWN);
    const std::size_t shown = all ? members.size() : MAX_MEMBERS_SHOWN - 1;
    std::string line;
    for (std::size_t i = 0; i < shown; ++i)
        line += members[i]->Kanji();
    if (!all)
        line += " ...";
    return line;
}

}  // namespace kanjilist
