#pragma once
// The dictionary's pure rules: how far a page of word rows reaches, and the ranked word search
// (kana and kanji keys against the written form and the reading, any other key against romaji).

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class WordInstant;

namespace dictionary {

using WordRef = std::shared_ptr<WordInstant>;

// Rows of the first page; later pages take one more, and a rest of at most a third of this joins
// the page before it (so a list never ends on a page of a few rows).
inline constexpr int MAX_INIT_BUTTONS = 100;

// The end (exclusive) of the page that follows row `last` (the last row shown; -1 before the
// first page) of a list of `count` rows.
int PageEnd(int last, int count, int maxInitButtons = MAX_INIT_BUTTONS);

// The search key of what the user typed: ASCII letters in lower case, then trimmed of blanks
// (ASCII white space and the ideographic space U+3000) at both ends.
std::string SearchKey(std::string_view input);

// The words of `list` that match `key` (already a SearchKey), best first; equal ranks keep the
// order of `list`. A key of kana and kanji only matches Word or Pronounce (exact Word, exact
// Pronounce, Word prefix, Pronounce prefix, Word contains, Pronounce contains); any other key
// matches Romaji (exact, prefix, contains). An empty key matches nothing.
std::vector<WordRef> SearchWords(const std::vector<WordRef>& list, std::string_view key);

// Words a search looks at in one step: the screen runs a long search a step a frame, so that even
// an unoptimised build stays far below a frame's time on the whole vocabulary.
inline constexpr std::size_t SEARCH_SLICE = 4096;

// The same search run in steps over a list of its own.
class WordSearch {
public:
    WordSearch(std::vector<WordRef> list, std::string key);
    // Looks at up to `count` more words; true once every word was looked at.
    bool Step(std::size_t count);
    bool Done() const { return next_ >= list_.size(); }
    // The words found so far, best first.
    std::vector<WordRef> Result() const;

private:
    std::vector<WordRef> list_;
    std::string key_;
    bool japanese_ = false;
    std::size_t next_ = 0;
    std::array<std::vector<WordRef>, 6> ranked_;  // one bucket per rank keeps the order stable
};

}  // namespace dictionary
