#include "userdata/KanjiUnlockRules.h"

#include <algorithm>
#include <charconv>

#include "content/KanjiInstant.h"

namespace kanjiunlock {

bool MatchesFilter(const KanjiInstant& kanji, int type, std::string_view filterValues) {
    const std::string needle = "[" + kanji.SValues().Text(type) + "]";
    return filterValues.find(needle) != std::string_view::npos;
}

int FilterDay(std::string_view filterValues) {
    std::string digits;
    for (const char c : filterValues)
        if (c != '[' && c != ']')
            digits += c;
    int day = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), day);
    return ec == std::errc() && end == digits.data() + digits.size() ? day : 0;
}

int PreviewCode(int freeSlots, int candidates, int gold, int price) {
    // More kanji held than slots leaves no free slot; it must not turn into kanji "beyond" them.
    freeSlots = std::max(0, freeSlots);
    if (candidates == 0)
        return ALL_UNLOCKED;
    if (freeSlots - candidates >= 0)
        return freeSlots - candidates > 0 ? freeSlots - candidates : candidates;
    if (gold > 0) {
        const int buyable = price > 0 ? gold / price : 0;
        const int code = std::max(-buyable, freeSlots - candidates);
        // Gold that buys no kanji still leaves the free slots to fill.
        return code == 0 && freeSlots > 0 ? freeSlots : code;
    }
    return freeSlots <= 0 ? 0 : candidates;
}

}  // namespace kanjiunlock
