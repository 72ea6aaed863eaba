#pragma once
// The words a by-kanji map lists under every character of a text — DataBaseManager::GetPairWords
// for the match's maps, without its copies and quadratic filter, which a full seat's evaluation on
// the all-kanji pool could not afford.
//
// It walks the shortest of the lists and keeps the words whose kanji text holds every other
// character. That equals GetPairWords on every map whose lists are in vocabulary order and list a
// word under exactly the map's kanji found in its kanji text: the content indexes, and the maps
// both pool builders make (the tests compare the two on the fixture and the shipped tables).
// Empty as soon as one character has no list or an empty one; a repeated character counts once.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/DataBaseManager.h"

std::vector<WordRef> PairWords(const WordsByKanji& source, std::string_view kanjiText);

// The pair words of two kanji, remembered for the length of one team evaluation: a seat asks for
// most pairs two or three times (both orders, bonus and hint), and the maps do not change within
// an evaluation. The result is the same for both orders (every list is in vocabulary order).
class PairWordsMemo {
public:
    const std::vector<WordRef>& Get(const WordsByKanji& source, const KanjiInstant& a, const KanjiInstant& b);
    // PairWords of any kanji text (the idioms' triples and quadruples), by the text as given.
    const std::vector<WordRef>& Text(const WordsByKanji& source, std::string_view kanjiText);
    std::size_t Size() const;  // remembered lookups
    void Clear();

private:
    struct Key {
        const void* source;
        const KanjiInstant* first;
        const KanjiInstant* second;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, std::vector<WordRef>, KeyHash> words_;
    std::unordered_map<const void*, std::unordered_map<std::string, std::vector<WordRef>>> texts_;
};

// One memo shared by every lookup made while a scope object lives, across many evaluations: a
// computer player's step sells or buys several cards and every change re-evaluates the seat. The
// answers are the same as without the scope as long as the word maps do not change while the memo
// is used: within one step, or within one match for a memo kept by its owner (the maps are built
// when the match opens). Scopes nest (the outermost one's memo answers). Main thread only.
class PairWordsScope {
public:
    PairWordsScope() : outer_(Open()) { Open() = this; }
    explicit PairWordsScope(PairWordsMemo& memo) : outer_(Open()), memo_(&memo) { Open() = this; }
    ~PairWordsScope() { Open() = outer_; }
    PairWordsScope(const PairWordsScope&) = delete;
    PairWordsScope& operator=(const PairWordsScope&) = delete;
    // The open scope's memo; null outside any scope.
    static PairWordsMemo* Memo();

private:
    static PairWordsScope*& Open();
    PairWordsScope* outer_;
    PairWordsMemo own_;
    PairWordsMemo* memo_ = &own_;
};
