/*
 * Derives from a kanji record the values that the bonus tests compare, and keeps them in one
 * process-wide cache keyed by the record's address. Of fills an entry on first request, running
 * the reading text through OnReadings once for each rule, and later requests return the stored
 * entry. The cache has no lock here, so its use must stay on one thread or be guarded by the
 * callers.
 */
#include "cardgame/rules/KanjiTraits.h"

#include <unordered_map>

#include "content/TableText.h"
#include "core/Helper.h"

namespace {

std::unordered_map<const KanjiInstant*, KanjiTraits>& Cache() {
    static std::unordered_map<const KanjiInstant*, KanjiTraits> cache;
    return cache;
}

// A component qualifies for attack when it is a radical of the dictionary other than the kanji's
// own radical (by text and by record).
bool QualifiesForAttack(const std::string& component, const std::string& radical) {
    const auto* record = DataBaseManager::RadicalDict.Find(component);
    return record && component != radical && (*record)->Radical != radical;
}

void SplitReading(std::string_view reading, std::vector<std::string_view>& parts) {
    static constexpr std::string_view SEP = "、";
    parts.clear();
    std::size_t start = 0;
    // Empty parts are kept, so "ア、、イ" gives three parts with an empty one in the middle;
    // OnReadings drops it later.
    while (true) {
        const std::size_t at = reading.find(SEP, start);
        parts.push_back(
            reading.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            break;
        // The separator takes several bytes in UTF-8, so the step is its size and not 1.
        start = at + SEP.size();
    }
}

std::string WithoutParentheses(std::string_view part) {
    std::string out;
    std::size_t pos = 0;
    while (pos < part.size()) {
        const std::string_view c = TableText::NextCodePoint(part, pos);
        if (c != "(" && c != ")" && c != "（" && c != "）")
            out += c;
    }
    return out;
}

}  // namespace

std::vector<std::string> KanjiTraits::OnReadings(std::string_view reading, OnReadingRule rule) {
    std::vector<std::string> out;
    if (reading.empty())
        return out;
    std::vector<std::string_view> parts;
    SplitReading(reading, parts);
    for (const std::string_view part : parts) {
        std::string text =
            rule == OnReadingRule::ParenthesisedToo ? WithoutParentheses(part) : std::string(part);
        // The reading "カ、(コ)" gives カ under KatakanaOnly, since the parentheses fail this test,
        // and カ and コ under ParenthesisedToo, where they are already removed.
        if (!Helper::IsKatakanaText(text))
            continue;
        const std::string_view trimmed = TableText::Trim(text);
        if (!trimmed.empty())
            out.emplace_back(trimmed);
    }
    return out;
}

const KanjiTraits& KanjiTraits::Of(const KanjiRef& kanji) {
    auto& cache = Cache();
    if (const auto it = cache.find(kanji.get()); it != cache.end())
        return it->second;
    KanjiTraits t;
    t.record = kanji;
    t.radical = kanji->SValues().Radical;
    if (const auto* record = DataBaseManager::RadicalDict.Find(t.radical))
        t.radicalRecord = *record;
    const auto& parts = kanji->Components();
    for (std::size_t i = 1; i < parts.size(); i += 2)
        if (QualifiesForAttack(parts[i], t.radical))
            t.attackComponents.push_back(parts[i]);
    t.components = kanji->GetComponents();
    t.onReadings = OnReadings(kanji->Reading(), OnReadingRule::KatakanaOnly);
    t.tableOnReadings = OnReadings(kanji->Reading(), OnReadingRule::ParenthesisedToo);
    // Elements of an unordered_map do not move when it grows, so the returned reference stays
    // valid while other kanji are added.
    return cache.emplace(kanji.get(), std::move(t)).first->second;
}

// Ends the life of each reference that Of has handed out, so none may be held across this call.
void KanjiTraits::ClearCache() {
    Cache().clear();
}
