/*
 * Holds the news screen's rules that need neither layout nor requests: reading a feed, cleaning
 * and highlighting text, choosing words and clips, reading dates and building addresses. A feed
 * body goes through ParseFeed into items with capped fields, whose texts the caller then passes to
 * StripHTML, escapes and hands to HighlightWord, in that order. The functions keep no state
 * between calls; unusable input gives an empty result, nullopt or a skipped entry, so callers need
 * no error path. ClipsOf also depends on VideoDict being filled.
 */
#include "screens/news/NewsRules.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include <pugixml.hpp>

#include "engine/Encoding.h"
#include "engine/Utf8.h"

namespace news {
namespace {

// `text` cut to at most `cap` bytes without splitting a UTF-8 sequence.
std::string Capped(std::string text, std::size_t cap) {
    if (text.size() <= cap)
        return text;
    std::size_t end = cap;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a lead byte. Two
    // three-byte kanji capped at 4: byte 4 is a continuation, byte 3 a lead, so the first 3 bytes
    // stay.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

std::string Utf8(char32_t cp) {
    std::string out;
    engine::AppendUtf8(out, cp);
    return out;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // Stepping past the inserted text keeps a replacement that contains `from` from being replaced
    // again. `from` must not be empty: it would match at every position and the loop would not
    // end.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The node after `n` in document order within `root`'s subtree; null at its end. Iterative, so a
// deeply nested document cannot exhaust the stack.
pugi::xml_node NextInOrder(pugi::xml_node n, const pugi::xml_node& root) {
    if (pugi::xml_node child = n.first_child())
        return child;
    // Climbs until some ancestor has a next sibling. Stopping at root keeps the walk from running
    // on into root's own siblings, so a search in one item cannot return a field of the next.
    while (n && n != root) {
        if (pugi::xml_node sibling = n.next_sibling())
            return sibling;
        n = n.parent();
    }
    return {};
}

// The text (character data or CDATA) of the first element of that name inside the item.
std::string FirstChildText(const pugi::xml_node& item, const char* name, bool* found = nullptr) {
    // Looks at descendants of any depth, not just direct children. `found` tells a missing element
    // from an empty one, as both give an empty string.
    for (pugi::xml_node n = NextInOrder(item, item); n; n = NextInOrder(n, item))
        if (n.type() == pugi::node_element && std::string_view(n.name()) == name) {
            if (found)
                *found = true;
            return Capped(n.text().get(), MAX_FIELD_BYTES);
        }
    return {};
}

// The kanji block of the app's kanji test (Helper::IsKanjiChar): U+4E00..U+9FBF. Kept here so the
// rules build on their own for the fuzzing program.
bool IsKanji(char32_t cp) {
    // The repetition mark 々 (U+3005) and the kanji of the extension blocks lie outside this range
    // and do not count.
    return cp >= 0x4E00 && cp <= 0x9FBF;
}

bool ParseInt(std::string_view text, int& out) {
    // Nine digits reach at most 999,999,999, which fits a 32-bit int. The whole text must be the
    // number: "12s" is refused, though `out` may then already hold 12, so callers must go by the
    // result.
    if (text.empty() || text.size() > 9)
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::vector<FeedItem> ParseFeed(std::string_view body) {
    std::vector<FeedItem> items;
    // A body over the cap is dropped whole; cut short, it would no longer be well-formed XML.
    if (body.size() > MAX_FEED_BYTES)
        return items;
    pugi::xml_document doc;
    // parse_default reads no DTD: a DOCTYPE is skipped, and only XML's own entities are expanded.
    const pugi::xml_parse_result ok = doc.load_buffer(body.data(), body.size(), pugi::parse_default);
    if (!ok)
        return items;
    for (pugi::xml_node n = NextInOrder(doc, doc); n; n = NextInOrder(n, doc)) {
        if (items.size() >= MAX_FEED_ITEMS)
            break;
        // The walk covers the whole document, so items are found at whatever depth the feed nests
        // them.
        if (n.type() != pugi::node_element || std::string_view(n.name()) != "item")
            continue;
        FeedItem item;
        // hasTitle is set while the title is read; GenerateItem uses it to pass over items without
        // one.
        item.title = Capped(FirstChildText(n, "title", &item.hasTitle), MAX_FIELD_BYTES);
        item.link = Capped(FirstChildText(n, "link"), MAX_FIELD_BYTES);
        item.pubDate = Capped(FirstChildText(n, "pubDate"), MAX_FIELD_BYTES);
        item.source = Capped(FirstChildText(n, "source"), MAX_FIELD_BYTES);
        items.push_back(std::move(item));
    }
    return items;
}

std::string StripHTML(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '<') {
            // A tag has to close on its own line. In "3 < 5" followed by a line break, the break
            // comes before any closing sign, so the less-than sign stays as text.
            const std::size_t close = input.find_first_of(">\n", i + 1);
            if (close != std::string_view::npos && input[close] == '>') {
                i = close;
                continue;
            }
        }
        out += input[i];
    }
    out = ReplaceAll(std::move(out), "&nbsp;", " ");
    std::string wide;
    wide.reserve(out.size());
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t at = i;
        const char32_t cp = engine::NextCodepoint(out, i);
        char ascii = 0;
        switch (cp) {
            case 0xFF01:
                ascii = '!';
                break;
            case 0xFF5C:
                ascii = '|';
                break;
            case 0xFF1F:
                ascii = '?';
                break;
            case 0xFF06:
                ascii = '&';
                break;
            case 0xFF1A:
                ascii = ':';
                break;
            case 0xFF1D:
                ascii = '=';
                break;
            case 0xFF1C:
                ascii = '<';
                break;
            case 0xFF1E:
                ascii = '>';
                break;
            default:
                // Digits and capitals are shifted by their offset: U+FF13 is 3 past U+FF10 and
                // becomes '3', U+FF22 becomes 'B'. Full-width small letters are left as they are.
                if (cp >= 0xFF10 && cp <= 0xFF19)
                    ascii = static_cast<char>('0' + (cp - 0xFF10));
                else if (cp >= 0xFF21 && cp <= 0xFF3A)
                    ascii = static_cast<char>('A' + (cp - 0xFF21));
        }
        if (ascii)
            wide += ascii;
        else
            wide.append(out, at, i - at);
    }
    return wide;
}

std::string HighlightWord(std::string_view input, std::string_view word, std::string_view hex) {
    // Also keeps an empty search text away from ReplaceAll, which could not finish with it.
    if (word.empty())
        return std::string(input);
    const std::string wrapped = "<color=" + std::string(hex) + ">" + std::string(word) + "</color>";
    return ReplaceAll(std::string(input), word, wrapped);
}

std::vector<WordRef> GetWords(std::string_view text, const std::vector<WordRef>& candidates) {
    std::vector<WordRef> found;
    for (const WordRef& w : candidates)
        if (w && !w->Word.empty() && text.find(w->Word) != std::string_view::npos)
            found.push_back(w);
    return found;
}

std::vector<WordRef> SearchOrder(std::vector<WordRef> words) {
    const auto clips = [](const WordRef& w) {
        // Entries are separated by semicolons, so "a:10;b:20;c:5" has two of them and counts 3. A
        // word with no clips counts 1, the same as a word with one.
        return 1 + std::count(w->VideoSub.begin(), w->VideoSub.end(), ';');
    };
    // More clips come first, then the lower PopularRank; full ties keep their given order. The
    // words must not be null.
    std::stable_sort(words.begin(), words.end(), [&](const WordRef& a, const WordRef& b) {
        const auto ca = clips(a), cb = clips(b);
        if (ca != cb)
            return ca > cb;
        return a->PopularRank < b->PopularRank;
    });
    return words;
}

SearchTarget CheckSearchInput(std::string_view input, const std::vector<WordRef>& vocabulary) {
    SearchTarget target;
    if (input.empty())
        return target;
    // An exact match wins over any longer word that contains the input, so it needs a pass of its
    // own.
    for (const WordRef& w : vocabulary)
        if (w && w->Word == input) {
            target.word = w;
            return target;
        }
    // Picks the shortest word containing the input: for 学, the six bytes of 学生 beat the nine of
    // 大学生. Among equal lengths the earliest stays.
    for (const WordRef& w : vocabulary)
        if (w && w->Word.find(input) != std::string::npos &&
            (!target.word || w->Word.size() < target.word->Word.size()))
            target.word = w;
    if (target.word)
        return target;
    // Reached when no word holds the input as a whole; the first kanji in it then becomes the
    // target.
    for (std::size_t i = 0; i < input.size();) {
        const char32_t cp = engine::NextCodepoint(input, i);
        if (IsKanji(cp)) {
            target.kanji = Utf8(cp);
            break;
        }
    }
    return target;
}

std::optional<std::string> ShortDate(std::string_view pubDate, long utcOffsetSeconds, bool vietnamese) {
    static constexpr std::string_view MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string_view s = pubDate;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    // Drops a leading weekday such as "Mon,". The limit of 9 fits the longest English name,
    // Wednesday.
    if (const auto comma = s.find(','); comma != std::string_view::npos && comma <= 9)
        s.remove_prefix(comma + 1);
    char month[4] = {}, zone[8] = {};
    int day = 0, year = 0, hh = 0, mm = 0, ss = 0;
    // sscanf needs a terminated string, which a view does not promise. The widths %3s and %7s
    // leave room for the terminator in month[4] and zone[8].
    const std::string text(s.substr(0, 64));
    // Six fields reach up to the seconds. The zone is the seventh and may be missing, in which
    // case the time is taken as UTC.
    if (std::sscanf(text.c_str(), " %2d %3s %4d %2d:%2d:%2d %7s", &day, month, &year, &hh, &mm, &ss, zone) <
        6)
        return std::nullopt;
    int monthIndex = -1;
    for (int m = 0; m < 12; ++m)
        if (MONTHS[m] == month)
            monthIndex = m;
    // Second 60 is let through for leap seconds.
    if (monthIndex < 0 || day < 1 || day > 31 || year < 1900 || year > 9999 || hh > 23 || mm > 59 || ss > 60)
        return std::nullopt;
    long zoneSeconds = 0;
    const std::string_view z = zone;
    if (!z.empty() && (z[0] == '+' || z[0] == '-') && z.size() == 5) {
        int hhmm = 0;
        if (!ParseInt(z.substr(1), hhmm))
            return std::nullopt;
        // "+0900" gives 900, so 9 * 3600 + 0 = 32400 seconds; "-0530" gives -(5 * 3600 + 30 * 60)
        // = -19800.
        zoneSeconds = (hhmm / 100 * 3600 + hhmm % 100 * 60) * (z[0] == '-' ? -1 : 1);
    } else if (!z.empty() && z != "GMT" && z != "UT" && z != "UTC" && z != "Z") {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(monthIndex + 1),
                             std::chrono::day(static_cast<unsigned>(day))};
    // Catches days the month does not have, such as 31 February, which the range test above lets
    // pass.
    if (!ymd.ok())
        return std::nullopt;
    // The zone is subtracted to reach UTC, then the local offset added, which can change the day:
    // "Mon, 06 Jan 2025 20:30:00 GMT" at offset 32400 becomes 05:30 on 7 January, written
    // 07/01/2025 or 1/7/2025.
    const auto utc = sys_days(ymd) + hours(hh) + minutes(mm) + seconds(ss) - seconds(zoneSeconds);
    const auto local = utc + seconds(utcOffsetSeconds);
    const year_month_day ld{floor<days>(local)};
    char out[32];
    if (vietnamese)
        std::snprintf(out, sizeof out, "%02u/%02u/%04d", static_cast<unsigned>(ld.day()),
                      static_cast<unsigned>(ld.month()), static_cast<int>(ld.year()));
    else
        std::snprintf(out, sizeof out, "%u/%u/%04d", static_cast<unsigned>(ld.month()),
                      static_cast<unsigned>(ld.day()), static_cast<int>(ld.year()));
    return std::string(out);
}

bool IsVideoId(std::string_view id) {
    return id.size() == 11 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

std::vector<ClipEntry> ClipsOf(std::string_view videoSub) {
    std::vector<ClipEntry> clips;
    if (videoSub.empty())
        return clips;
    std::size_t start = 0;
    // MAX_CLIPS counts accepted clips, not entries read. A trailing semicolon yields one empty
    // entry, which has no colon and is skipped.
    while (start <= videoSub.size() && clips.size() < MAX_CLIPS) {
        std::size_t end = videoSub.find(';', start);
        if (end == std::string_view::npos)
            end = videoSub.size();
        const std::string_view entry = videoSub.substr(start, end - start);
        // Advanced before the checks, so each `continue` below moves on to the next entry.
        start = end + 1;
        const std::size_t colon = entry.find(':');
        int second = 0;
        if (colon == std::string_view::npos || !ParseInt(entry.substr(colon + 1), second))
            continue;
        const std::string key(entry.substr(0, colon));
        const std::string* id = DataBaseManager::VideoDict.Find(key);
        // Entries whose key is unknown or whose id has the wrong form are left out; the others
        // still count.
        if (!id || !IsVideoId(*id))
            continue;
        // Opens a little ahead of the listed second, but not before 0 when the clip lies nearer
        // the start than the lead.
        clips.push_back({*id, std::max(0, second - CLIP_LEAD_SECONDS)});
    }
    return clips;
}

std::string FeedUrl(std::string_view host, std::string_view word) {
    // Encoding the word keeps characters such as & from ending the q parameter early.
    return std::string(host) + "/rss/search?hl=ja&gl=JP&ceid=JP:ja&q=" + engine::UrlEncode(word);
}
std::string ThumbnailUrl(std::string_view host, std::string_view videoId) {
    return std::string(host) + "/vi/" + engine::UrlEncode(videoId) + "/mqdefault.jpg";
}
std::string WatchUrl(std::string_view host, std::string_view videoId, std::string_view seconds) {
    return std::string(host) + "/watch?v=" + engine::UrlEncode(videoId) + "&t=" + engine::UrlEncode(seconds);
}
std::string ResolverUrl(std::string_view host, std::string_view videoId) {
    return std::string(host) + "/watch?v=" + engine::UrlEncode(videoId) + "&options=-f+worst";
}

}  // namespace news
