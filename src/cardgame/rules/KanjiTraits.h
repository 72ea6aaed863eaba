#pragma once
// What the bonus tests read of a kanji, parsed once per match instead of once per pair: the
// radical text and record, the attack components (even positions that qualify), the components
// without "?" for merges, and the on-readings. The cache is emptied by ResetMatchState; it keeps
// the records it describes alive, so a pointer key never names a different kanji and a reloaded
// radical table never leaves a dangling record.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/DataBaseManager.h"
#include "content/RadicalInstant.h"

// How a reading part becomes an on-reading: as the cards test it (katakana only), or as the grade
// tables list partners (a reading in parentheses counts without them).
enum class OnReadingRule { KatakanaOnly, ParenthesisedToo };

struct KanjiTraits {
    KanjiRef record;
    std::string radical;                            // the radical column
    std::shared_ptr<RadicalInstant> radicalRecord;  // its RadicalDict record, null when missing
    std::vector<std::string> attackComponents;      // 2nd, 4th, ... components that qualify
    std::vector<std::string> components;            // every component but "?"
    std::vector<std::string> onReadings;            // katakana-only parts, trimmed, none empty
    std::vector<std::string> tableOnReadings;       // the same with parenthesised parts

    static const KanjiTraits& Of(const KanjiRef& kanji);
    static void ClearCache();
    // The on-reading parts of a reading text by `rule`, in order.
    static std::vector<std::string> OnReadings(std::string_view reading, OnReadingRule rule);
};
