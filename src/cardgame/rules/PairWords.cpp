/*
 * Intersects the word lists of a text's characters and remembers the answers. PairWords does the
 * search, PairWordsMemo stores its results by kanji pair or by text, and PairWordsScope makes one
 * memo reachable through a static pointer. Memo entries are not checked against later changes to a
 * map, so a memo must be cleared or dropped when its maps change.
 */
#include "cardgame/rules/PairWords.h"

#include <algorithm>
#include <array>
#include <functional>

#include "content/TableText.h"

namespace {

// Whether the UTF-8 text holds the code point `c` (its bytes), walking code point by code point:
// the lead bytes of kanji are shared by thousands of them, so a byte search finds many false starts.
bool HasCodePoint(const std::string& text, std::string_view c) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    const auto* needle = reinterpret_cast<const unsigned char*>(c.data());
    const std::size_t n = c.size();
    while (p < end) {
        // The length test comes first so that the comparison below cannot read past the end of the
        // text.
        if (static_cast<std::size_t>(end - p) >= n && p[0] == needle[0]) {
            std::size_t i = 1;
            while (i < n && p[i] == needle[i])
                ++i;
            if (i == n)
                return true;
        }
        // The lead byte gives the length of the code point: 0xE4, the first byte of 会, steps over
        // three bytes.
        const unsigned char lead = p[0];
        p += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    return false;
}

}  // namespace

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
        // Reached at the ninth distinct character, when the fixed arrays are full.
        if (n == chars.size())
            return DataBaseManager::GetPairWords(source, kanjiText);
        chars[n] = c;
        lists[n] = list;
        ++n;
    }
    if (n == 0)
        return {};
    // With lists of 40 and 3 words, three words are tested instead of forty.
    std::size_t shortest = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (lists[i]->size() < lists[shortest]->size())
            shortest = i;
    std::vector<WordRef> out;
    for (const WordRef& word : *lists[shortest]) {
        bool all = true;
        // The shortest list needs no text search, since its words are already listed under that
        // character.
        for (std::size_t i = 0; i < n && all; ++i)
            all = i == shortest || HasCodePoint(word->KanjiPairs, chars[i]);
        if (all)
            out.push_back(word);
    }
    return out;
}

// The multipliers keep the two kanji from cancelling out or hashing alike when swapped.
std::size_t PairWordsMemo::KeyHash::operator()(const Key& k) const {
    const auto h = [](const void* p) { return std::hash<const void*>{}(p); };
    return h(k.source) ^ (h(k.first) * 31) ^ (h(k.second) * 1000003);
}

const std::vector<WordRef>& PairWordsMemo::Get(const WordsByKanji& source, const KanjiInstant& a,
                                               const KanjiInstant& b) {
    // Both argument orders map to one key. std::less gives a total order even for unrelated
    // pointers, which a plain < does not promise. The key holds addresses, so the map and the
    // kanji must outlive the entry.
    const KanjiInstant* first = std::less<const KanjiInstant*>{}(&a, &b) ? &a : &b;
    const KanjiInstant* second = first == &a ? &b : &a;
    const Key key{&source, first, second};
    if (const auto it = words_.find(key); it != words_.end())
        return it->second;
    // References into an unordered_map survive a rehash, so a returned list stays valid until
    // Clear or the memo's end.
    return words_.emplace(key, PairWords(source, a.Kanji() + b.Kanji())).first->second;
}

// The same characters in another order make a separate entry here, unlike in Get.
const std::vector<WordRef>& PairWordsMemo::Text(const WordsByKanji& source, std::string_view kanjiText) {
    auto& bySource = texts_[&source];
    if (const auto it = bySource.find(std::string(kanjiText)); it != bySource.end())
        return it->second;
    return bySource.emplace(std::string(kanjiText), PairWords(source, kanjiText)).first->second;
}

std::size_t PairWordsMemo::Size() const {
    std::size_t n = words_.size();
    for (const auto& [source, texts] : texts_)
        n += texts.size();
    return n;
}

void PairWordsMemo::Clear() {
    words_.clear();
    texts_.clear();
}

// Each scope saves the previous pointer and restores it when destroyed, so scopes must end in the
// reverse order of their opening.
PairWordsScope*& PairWordsScope::Open() {
    static PairWordsScope* scope = nullptr;
    return scope;
}

// With scope B opened inside scope A, A's memo answers and B's stays unused.
PairWordsMemo* PairWordsScope::Memo() {
    PairWordsScope* scope = Open();
    while (scope && scope->outer_)
        scope = scope->outer_;
    return scope ? scope->memo_ : nullptr;
}
