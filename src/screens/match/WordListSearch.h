#pragma once
// The match's word list as a search sees it: the idioms then the tango words of the pool, each with
// its plain text (colour tags taken out once, when the list is made) and its lower-cased romaji. A
// search compares plain texts, so a key of two kanji finds the word that holds them, however its
// display text is highlighted.
//
// Keys: lower-cased and trimmed; empty selects every word; a key of Japanese text only (kana and
// kanji) matches the plain word or its reading; any other key (Latin, or Latin mixed with kana)
// matches the romaji. Matching is an exact substring test, in list order.

#include <string>
#include <string_view>
#include <vector>

#include "content/DataBaseManager.h"

class WordListSearch {
public:
    WordListSearch() = default;
    explicit WordListSearch(std::vector<WordRef> words);

    const std::vector<WordRef>& All() const { return words_; }
    // The words of `key`, in list order.
    std::vector<WordRef> Find(std::string_view key) const;
    // The key as a search applies it: lower-cased (ASCII) and trimmed of white space.
    static std::string Normalize(std::string_view key);

private:
    std::vector<WordRef> words_;
    std::vector<std::string> plain_;   // Word without tags
    std::vector<std::string> romaji_;  // lower-cased
};
