#include "cardgame/rules/PairWords.h"

#include <algorithm>
#include <array>

#include "content/TableText.h"

std::vector<WordRef> PairWords(const WordsByKanji& source, std::string_view kanjiText) {
    // Boards combine at most four kanji; longer texts take the general path.
    std::array<std::string_view, 8> chars;
    std::array<const std::vector<WordRef>*, 8> lists{};
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < kanjiText.size();) {
        const std::string_view c = TableText::NextCodePoint(kanjiText, pos);
        if (std::find(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(n), c) !=
            chars.begin() + static_cast<std::ptrdiff_t>(n))
            continue;
        const auto* list = source.Find(c);
        if (!list || list->empty())
            return {};
        if (n == chars.size())
            return DataBaseManager::GetPairWords(source, kanjiText);
        chars[n] = c;
        lists[n] = list;
        ++n;
    }
    if (n == 0)
        return {};
    std::size_t shortest = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (lists[i]->size() < lists[shortest]->size())
            shortest = i;
    std::vector<WordRef> out;
    for (const WordRef& word : *lists[shortest]) {
        bool all = true;
        for (std::size_t i = 0; i < n && all; ++i)
            all = i == shortest || word->KanjiPairs.find(chars[i]) != std::string::npos;
        if (all)
            out.push_back(word);
    }
    return out;
}
