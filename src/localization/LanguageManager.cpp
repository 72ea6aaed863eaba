/*
 * Serves texts from a table parsed out of embedded data, with the game's constants filled in.
 * GetText splits composite keys and hands single ones to GetApartText, which searches Table(); the
 * first such call runs Build. Failures stay soft: bad rows and unknown keys are logged.
 */
#include "localization/LanguageManager.h"

#include <atomic>

#include "core/GameManager.h"
#include "engine/Log.h"
#include "localization/LocaleTextTag.h"
#include "localization/TextTable.h"
#include "localization/TextValues.h"
#include "localization/TextsData.h"

namespace {

std::atomic<std::size_t> buildCount{0};

}  // namespace

TextTable LanguageManager::Build() {
    ++buildCount;
    TextValues values = TextValues::FromConstants();
    // Must be set before Parse, which resolves the ${...} values while it reads.
    values.Set("kanjimatchinggame", std::string(kanjimatchinggame_vi), std::string(kanjimatchinggame_en));
    TextTable table = TextTable::Parse(EmbeddedTextsTsv(), values);
    for (const auto& error : table.Errors())
        engine::LogError("Text table: " + error);
    return table;
}

const TextTable& LanguageManager::Table() {
    // A function-local static: a second thread arriving during the build waits for it, and
    // every later call reads the finished table without a lock.
    static const TextTable table = Build();
    return table;
}

std::size_t LanguageManager::BuildCount() {
    return buildCount.load();
}

std::string LanguageManager::GetApartText(std::string_view key) {
    if (const auto* pair = Table().Find(key)) {
        // Language 0 is Vietnamese; every other value gives English.
        const bool vietnamese = static_cast<int>(GameManager::GameLanguage) == 0;
        return (*pair)[vietnamese ? 0 : 1];
    }
    engine::Log("Cannot find language key: " + std::string(key));
    return std::string(key);
}

std::string LanguageManager::GetText(std::string_view key) {
    if (key.find('+') == std::string_view::npos)
        return GetApartText(key);
    std::string result;
    std::size_t start = 0;
    // If "shop.gold" reads "Gold", then "shop.gold+: +5" gives "Gold", ": " and "5", joined to
    // "Gold: 5". A '+' at the end adds an empty part, which changes nothing.
    for (;;) {
        const std::size_t plus = key.find('+', start);
        const std::string_view part =
            key.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        if (part.find('.') == std::string_view::npos) {
            result += part;
        } else {
            // The blanks around a key stay in the result, around its text.
            const std::string_view trimmed = TrimKey(part);
            // TrimKey returns a view into part, so the pointer distance is the number of leading
            // blanks.
            const std::size_t first = static_cast<std::size_t>(trimmed.data() - part.data());
            result += part.substr(0, first);
            result += GetApartText(trimmed);
            result += part.substr(first + trimmed.size());
        }
        if (plus == std::string_view::npos)
            break;
        start = plus + 1;
    }
    return result;
}
