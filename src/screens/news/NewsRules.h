#pragma once
// The news screen's pure rules: feed reading, title cleaning and highlighting, the order of a kanji's
// words, the search input's check, a word's clip list and the addresses of the outside services.
//
// Everything here reads outside input (a feed, a clip list, what the user typed) and is bounded:
//   - a feed body is at most MAX_FEED_BYTES and is read as XML with no DTD and no entity other than
//     XML's five and numeric character references (no external entity is ever fetched);
//   - at most MAX_FEED_ITEMS `item` elements are read from one feed, and each field keeps at most
//     MAX_FIELD_BYTES (cut on a character boundary);
//   - a clip list keeps at most MAX_CLIPS entries; an entry whose key or second is not a whole number
//     (at most 9 digits) or whose video id is not 11 of [A-Za-z0-9_-] is skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/DataBaseManager.h"
#include "shell/FormatText.h"

namespace news {

inline constexpr std::size_t MAX_FEED_BYTES = 1u << 20;
inline constexpr int FEED_TIMEOUT_MS = 10000;
inline constexpr std::size_t MAX_FEED_ITEMS = 200;
inline constexpr std::size_t MAX_FIELD_BYTES = 2000;
inline constexpr std::size_t MAX_CLIPS = 50;
// The clip opens this many seconds before the word.
inline constexpr int CLIP_LEAD_SECONDS = 5;

// What the screen reads of one RSS item: the text of its first title, link, pubDate and source.
struct FeedItem {
    std::string title, link, pubDate, source;
    bool hasTitle = false;
};

// Every `item` element at any depth, in document order; empty when the text is no XML.
std::vector<FeedItem> ParseFeed(std::string_view body);

// Shortest "<...>" spans removed (a span never crosses a line end), "&nbsp;" made a blank, and the
// full-width forms of ! | ? & : = < >, the digits and the capital letters made ASCII. Brackets that
// come from full-width forms therefore stay as text.
std::string StripHTML(std::string_view input);
// Every "<" made harmless for a rich-text label (the shell's one rule for outside text).
using shelltext::EscapeMarkup;
// Every occurrence of word wrapped in "<color=HEX>word</color>".
std::string HighlightWord(std::string_view input, std::string_view word, std::string_view hex);
// The words of `candidates` (in their order) whose text occurs in `text`.
std::vector<WordRef> GetWords(std::string_view text, const std::vector<WordRef>& candidates);

// A kanji's words in the order they are searched: most clips first (an empty clip list counts as
// one), then the smallest popularity rank; a stable sort.
std::vector<WordRef> SearchOrder(std::vector<WordRef> words);

// What the search input finds: the word written exactly so, else the shortest word containing the
// text (first in vocabulary order among equal lengths), else the text's first kanji.
struct SearchTarget {
    WordRef word;
    std::string kanji;
    bool Found() const { return word != nullptr || !kanji.empty(); }
};
SearchTarget CheckSearchInput(std::string_view input, const std::vector<WordRef>& vocabulary);

// An RFC 1123 date ("Tue, 29 Dec 2026 08:30:00 GMT", also "+0900" style offsets) as the user's short
// date (Vietnamese dd/MM/yyyy, English M/d/yyyy) in the time zone `utcOffsetSeconds` ahead of UTC;
// nullopt when it does not parse.
std::optional<std::string> ShortDate(std::string_view pubDate, long utcOffsetSeconds, bool vietnamese);

// ---- Clips --------------------------------------------------------------------------------------
struct ClipEntry {
    std::string videoId;
    int openAt = 0;  // seconds into the clip: the word's second minus the lead, never below 0
};
bool IsVideoId(std::string_view id);
// The entries of a word's clip list whose key is in VideoDict, in order.
std::vector<ClipEntry> ClipsOf(std::string_view videoSub);

// ---- Addresses ----------------------------------------------------------------------------------
std::string FeedUrl(std::string_view host, std::string_view word);
std::string ThumbnailUrl(std::string_view host, std::string_view videoId);
std::string WatchUrl(std::string_view host, std::string_view videoId, std::string_view seconds);
std::string ResolverUrl(std::string_view host, std::string_view videoId);

}  // namespace news
