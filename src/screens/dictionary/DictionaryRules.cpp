#include "screens/dictionary/DictionaryRules.h"

#include <algorithm>
#include <array>

#include "content/WordInstant.h"
#include "core/Helper.h"

namespace dictionary {

namespace {

constexpr std::string_view IDEOGRAPHIC_SPACE = "\xE3\x80\x80";

bool IsAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// 0 when `text` does not hold `key`; else 1 equal, 2 begins with, 3 contains.
int MatchOf(const std::string& text, std::string_view key) {
    if (text.size() < key.size())
        return 0;
    if (text.compare(0, key.size(), key) == 0)
        return text.size() == key.size() ? 1 : 2;
    return text.find(key) != std::string::npos ? 3 : 0;
}

int JapaneseRank(const WordInstant& word, std::string_view key) {
    const int w = MatchOf(word.Word, key);
    const int p = MatchOf(word.Pronounce, key);
    if (w == 1)
        return 1;
    if (p == 1)
        return 2;
    if (w == 2)
        return 3;
    if (p == 2)
        return 4;
    if (w == 3)
        return 5;
    return p == 3 ? 6 : 0;
}

}  // namespace

int PageEnd(int last, int count, int maxInitButtons) {
    int end =
        last <= 0 ? std::min(last + maxInitButtons + 1, count) : std::min(last + maxInitButtons + 2, count);
    if (end + maxInitButtons / 3 >= count)
        end = count;
    return std::max(end, 0);
}

std::string SearchKey(std::string_view input) {
    std::string key(input);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    std::string_view view = key;
    for (;;) {
        if (!view.empty() && IsAsciiBlank(view.front()))
            view.remove_prefix(1);
        else if (view.starts_with(IDEOGRAPHIC_SPACE))
            view.remove_prefix(IDEOGRAPHIC_SPACE.size());
        else
            break;
    }
    for (;;) {
        if (!view.empty() && IsAsciiBlank(view.back()))
            view.remove_suffix(1);
        else if (view.ends_with(IDEOGRAPHIC_SPACE))
            view.remove_suffix(IDEOGRAPHIC_SPACE.size());
        else
            break;
    }
    return std::string(view);
}

std::vector<WordRef> SearchWords(const std::vector<WordRef>& list, std::string_view key) {
    if (key.empty())
        return {};
    const bool japanese = Helper::IsJapaneseText(key);
    // One bucket per rank keeps the sort stable and linear.
    std::array<std::vector<WordRef>, 6> ranked;
    for (const WordRef& word : list) {
        if (!word)
            continue;
        const int rank = japanese ? JapaneseRank(*word, key) : MatchOf(word->Romaji, key);
        if (rank > 0)
            ranked[static_cast<std::size_t>(rank - 1)].push_back(word);
    }
    std::vector<WordRef> result;
    for (auto& bucket : ranked)
        result.insert(result.end(), bucket.begin(), bucket.end());
    return result;
}

}  // namespace dictionary
