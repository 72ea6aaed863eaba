/*
 * Computes page ends and runs the ranked word search. SearchKey cleans the typed text; a
 * WordSearch then walks its own list, gives each word a rank from 1 to 6 (0 for no match) and puts
 * it into the bucket of that rank. Result joins the buckets in rank order, so no sort is needed
 * and equal ranks stay in list order. SearchWords is the same search done in a single step.
 */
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

// Whether `text` holds `key` at `at`. Plain byte loops: the texts are a few characters long, and
// a library call per word costs more than the comparison itself.
bool HoldsAt(std::string_view text, std::size_t at, std::string_view key) {
    // No bounds check here: the caller must make sure that at + key.size() does not pass the end
    // of text, as MatchOf does.
    for (std::size_t j = 0; j < key.size(); ++j)
        if (text[at + j] != key[j])
            return false;
    return true;
}

// 0 when `text` does not hold `key`; else 1 equal, 2 begins with, 3 contains.
int MatchOf(std::string_view text, std::string_view key) {
    if (text.size() < key.size())
        return 0;
    if (HoldsAt(text, 0, key))
        return text.size() == key.size() ? 1 : 2;
    for (std::size_t at = 1; at + key.size() <= text.size(); ++at)
        if (text[at] == key[0] && HoldsAt(text, at, key))
            return 3;
    return 0;
}

int JapaneseRank(const WordInstant& word, std::string_view key) {
    // The two fields take turns, so a prefix in Word (3) beats one in Pronounce (4), and a word
    // that matches in both counts once, at its better rank.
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
    // With 250 rows and pages of 100 the ends are 100, 201 and 250. With 130 rows the first page
    // takes them all, since 100 + 33 reaches 130.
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
    WordSearch search(list, std::string(key));
    search.Step(list.size());
    return search.Result();
}

WordSearch::WordSearch(std::vector<WordRef> list, std::string key)
    : list_(std::move(list)), key_(std::move(key)), japanese_(Helper::IsJapaneseText(key_)) {
    // MatchOf would take an empty key for a prefix of each word, so the search starts out done
    // instead.
    if (key_.empty())
        next_ = list_.size();
}

bool WordSearch::Step(std::size_t count) {
    const std::size_t end = std::min(list_.size(), next_ + count);
    for (; next_ < end; ++next_) {
        const WordRef& word = list_[next_];
        if (!word)
            continue;
        const int rank = japanese_ ? JapaneseRank(*word, key_) : MatchOf(word->Romaji, key_);
        if (rank > 0)
            ranked_[static_cast<std::size_t>(rank - 1)].push_back(word);
    }
    return Done();
}

std::vector<WordRef> WordSearch::Result() const {
    std::vector<WordRef> result;
    for (const auto& bucket : ranked_)
        result.insert(result.end(), bucket.begin(), bucket.end());
    return result;
}

}  // namespace dictionary
