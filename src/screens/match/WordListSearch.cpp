/*
 * Builds plain and lower-cased copies of a word list once, index for index beside it, and answers
 * each search by scanning those copies with a key normalized the same way.
 */
#include "screens/match/WordListSearch.h"

#include <cctype>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "content/WordInstant.h"
#include "core/Helper.h"

namespace {

// Changes only the bytes A to Z, so the multi-byte UTF-8 of kana and kanji passes through
// untouched.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

WordListSearch::WordListSearch(std::vector<WordRef> words) : words_(std::move(words)) {
    plain_.reserve(words_.size());
    romaji_.reserve(words_.size());
    // A null word still gets an empty entry in both lists; skipping it would shift every later
    // index away from its word.
    for (const WordRef& w : words_) {
        plain_.push_back(w ? KanjiBoardGameManager::ReplaceHighlight(w->Word) : std::string());
        romaji_.push_back(w ? Lower(w->Romaji) : std::string());
    }
}

std::string WordListSearch::Normalize(std::string_view key) {
    // The cast matters: isspace is undefined for negative values, which UTF-8 bytes can be where
    // char is signed.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t begin = 0, end = key.size();
    while (begin < end && space(key[begin]))
        ++begin;
    while (end > begin && space(key[end - 1]))
        --end;
    return Lower(key.substr(begin, end - begin));
}

std::vector<WordRef> WordListSearch::Find(std::string_view rawKey) const {
    const std::string key = Normalize(rawKey);
    if (key.empty())
        return words_;
    std::vector<WordRef> found;
    const bool japanese = Helper::IsJapaneseText(key);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (!words_[i])
            continue;
        const bool match = japanese ? plain_[i].find(key) != std::string::npos ||
                                          words_[i]->Pronounce.find(key) != std::string::npos
                                    : romaji_[i].find(key) != std::string::npos;
        if (match)
            found.push_back(words_[i]);
    }
    return found;
}
