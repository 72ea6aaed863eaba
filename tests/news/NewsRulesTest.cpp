// The news screen's rules on outside input: feeds, titles, dates, clip lists, the search input.
#include <gtest/gtest.h>

#include "content/VideoData.h"
#include "engine/RichText.h"
#include "screens/news/NewsRules.h"

namespace {

using namespace news;

// Tags are removed before full-width forms become ASCII, and the order shows in the result:
// "＜size=200＞x" is no tag while stripping runs, so it comes out as "<size=200>x". With the steps
// swapped those brackets would vanish as a tag. Output of StripHTML can therefore still look like
// markup and has to pass through EscapeMarkup before it is drawn.
TEST(NewsText, StripHTMLRemovesTagsThenMakesFullWidthFormsAscii) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<b>東京</b>で", "東京で"},
        {"a<size=200>b</size>", "ab"},
        {"２０２４年", "2024年"},
        {"ＮＨＫ ｎｈｋ", "NHK ｎｈｋ"},  // capitals change, small letters stay
        {"！｜？＆：＝", "!|?&:="},
        {"＜size=200＞x", "<size=200>x"},  // brackets from full-width forms stay as text
        {"a&nbsp;b", "a b"},
        {"x < y", "x < y"},    // a lone "<" stays
        {"<a\nb>", "<a\nb>"},  // a span never crosses a line end
        {"<<b>>", ">"},        // the shortest span from the first "<"
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripHTML(c.in), c.out) << c.in;
}

// Runs titles through the same two steps in order, then parses the result as rich text to see
// whether any tag took effect.
TEST(NewsText, EscapedTextNeverBecomesMarkup) {
    for (const char* title : {"＜size=200＞big＜/size＞", "a < b", "<color=red>x</color>", "<<b>x"}) {
        const std::string shown = EscapeMarkup(StripHTML(title));
        // 36 is the size of text that no size tag has touched, so a surviving "<size=200>" would
        // show up here as a run of 200.
        for (const engine::TextRun& run : engine::ParseRichText(shown, {}))
            EXPECT_EQ(run.size, 36) << title;
        // A live tag inside a title would also split it into several runs, which catches tags that
        // leave the size alone, such as a colour.
        EXPECT_EQ(engine::ParseRichText(shown, {}).size(), 1u) << title << ": one plain run";
    }
    // Highlighting comes after escaping because its own colour tags must stay live. Escaping
    // afterwards would turn them into visible text.
    const std::string lit = HighlightWord(EscapeMarkup("日本と日本"), "日本", "#FFAE00");
    EXPECT_EQ(lit, "<color=#FFAE00>日本</color>と<color=#FFAE00>日本</color>");
}

// The date is moved to UTC by the zone in the text, then by the user's offset, and only then cut
// to a day. 02:00 +0900 on 30 December is 17:00 UTC on the 29th, and 23:00 -0200 on 31 December is
// 01:00 UTC on 1 January 2027, written "1/1/2027" without leading zeros.
TEST(NewsText, ShortDatesInTheUsersZone) {
    const struct {
        const char* pubDate;
        // Seconds east of UTC: 7 * 3600 moves 20:30 UTC to 03:30 on the next day.
        long offset;
        bool vi;
        // An impossible day, an unknown month or an unknown zone gives no date at all; 31 February
        // is not rolled over into March.
        std::optional<std::string> out;
    } cases[] = {
        {"Tue, 29 Dec 2026 08:30:00 GMT", 0, false, "12/29/2026"},
        {"Tue, 29 Dec 2026 08:30:00 GMT", 0, true, "29/12/2026"},
        {"Tue, 29 Dec 2026 20:30:00 GMT", 7 * 3600, true, "30/12/2026"},  // past midnight in UTC+7
        {"Wed, 30 Dec 2026 02:00:00 +0900", 0, false, "12/29/2026"},
        {"Thu, 31 Dec 2026 23:00:00 -0200", 0, false, "1/1/2027"},
        {"yesterday", 0, false, std::nullopt},
        {"Tue, 31 Feb 2026 08:30:00 GMT", 0, false, std::nullopt},
        {"Tue, 29 Foo 2026 08:30:00 GMT", 0, false, std::nullopt},
        {"Tue, 29 Dec 2026 08:30:00 XYZ", 0, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortDate(c.pubDate, c.offset, c.vi), c.out) << c.pubDate;
}

WordRef W(const std::string& id, const std::string& text, const std::string& clips, int rank) {
    auto w = std::make_shared<WordInstant>();
    w->ID = id;
    w->Word = text;
    w->VideoSub = clips;
    w->PopularRank = rank;
    return w;
}

// Each ID is followed by a space, the last one too, so expected strings end in a space.
std::string Ids(const std::vector<WordRef>& words) {
    std::string s;
    for (const auto& w : words)
        s += w->ID + " ";
    return s;
}

// Two or more clips outrank popularity: c (3 clips) and e (2) lead although their rank is 9. The
// rest follow by rising rank: g 1, a 2, b 2, d 5, f 7, h 8. The single clip of b wins it nothing,
// so a stays ahead of it by input order alone.
TEST(NewsWords, SearchOrderIsClipCountThenRankAndStable) {
    const std::vector<WordRef> words = {
        W("a", "A", "", 2), W("b", "B", "1:1", 2),     W("c", "C", "1:1;2:2;3:3", 9),
        W("d", "D", "", 5), W("e", "E", "1:1;2:2", 9), W("f", "F", "", 7),
        W("g", "G", "", 1), W("h", "H", "", 8)};
    EXPECT_EQ(Ids(SearchOrder(words)), "c e g a b d f h ")
        << "no clip and one clip count alike; equal ranks keep their order";
}

// A word matches when it contains the input, and the shortest match wins: "本" is in all four
// words, three of them have two characters, and "2" comes first. Only when no word matches is the
// first kanji of the input taken, so "かな山" skips its kana and gives 山. Empty input must find
// nothing, although every word contains the empty string.
TEST(NewsWords, SearchInputFindsAWordThenAKanji) {
    const std::vector<WordRef> vocab = {W("1", "日本人", "", 0), W("2", "日本", "", 0), W("3", "本日", "", 0),
                                        W("4", "本屋", "", 0)};
    const struct {
        const char* input;
        const char* word;
        const char* kanji;
    } cases[] = {
        {"日本人", "1", ""}, {"日本", "2", ""},   {"本", "2", ""},  // shortest; first among equals
        {"屋", "4", ""},     {"日本 ", "", "日"}, {"abc", "", ""}, {"", "", ""}, {"かな山", "", "山"},
    };
    for (const auto& c : cases) {
        const SearchTarget t = CheckSearchInput(c.input, vocab);
        // No match leaves the word null, which the table writes as "".
        EXPECT_EQ(t.word ? t.word->ID : "", c.word) << c.input;
        EXPECT_EQ(t.kanji, c.kanji) << c.input;
    }
}

TEST(NewsClipsRules, ClipListsAndAddresses) {
    // Each line maps a clip number to a video id. The ids of 41 and 42 are malformed on purpose;
    // "bad id here" even has the right length of 11 and fails only on its spaces.
    VideoData::GetVideoData(
        "7\tAAAAAAAAAA7\n12\tBBBBBBBBB12\n40\tCCCCCCCCC40\n41\tbad id here\n42\t<script>x\n");
    const struct {
        const char* videoSub;
        // The second value is the start second, five before the one in the list and never below 0:
        // 42 gives 37, 3 gives 0.
        std::vector<std::pair<std::string, int>> clips;
    } cases[] = {
        {"7:3", {{"AAAAAAAAAA7", 0}}},
        {"7:42", {{"AAAAAAAAAA7", 37}}},
        {"12:10;40:95", {{"BBBBBBBBB12", 5}, {"CCCCCCCCC40", 90}}},
        {"", {}},
        {"99:10;41:20;42:20;7;7:x;:5;7:99999999999;7:12", {{"AAAAAAAAAA7", 7}}},
    };
    // In the last list a bad entry is skipped without ending the read: 99 is not in the table, 41
    // and 42 have bad ids, "7" has no time, "7:x" no number, ":5" no clip, and 99999999999 does
    // not fit a 32-bit int. Only "7:12" is left, opening at 7.
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, int>> got;
        for (const ClipEntry& e : ClipsOf(c.videoSub))
            got.emplace_back(e.videoId, e.openAt);
        EXPECT_EQ(got, c.clips) << c.videoSub;
    }
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "7:10;";
    // Repeated clips are not merged, so the 200 equal entries reach the cap. Raising MAX_CLIPS
    // above 200 would need a longer list here.
    EXPECT_EQ(ClipsOf(many).size(), MAX_CLIPS);
    // The video table is static and outlives this test, so it is emptied for the tests that run
    // later in the same process.
    DataBaseManager::VideoDict = {};

    // An id is exactly 11 characters from letters, digits, "-" and "_". None of these needs
    // escaping in a URL, and a slash or a space is refused even at the right length.
    EXPECT_TRUE(IsVideoId("a-b_C123456"));
    for (const char* bad : {"", "short", "a-b_C1234567", "a/b_C123456", "a b_C123456", "aé_C12345"})
        EXPECT_FALSE(IsVideoId(bad)) << bad;
    EXPECT_EQ(ThumbnailUrl("http://img", "a-b_C123456"), "http://img/vi/a-b_C123456/mqdefault.jpg");
    EXPECT_EQ(WatchUrl("https://w", "a-b_C123456", "37"), "https://w/watch?v=a-b_C123456&t=37");
    EXPECT_EQ(ResolverUrl("http://r", "a-b_C123456"), "http://r/watch?v=a-b_C123456&options=-f+worst");
    // The search word is percent-encoded byte by byte in UTF-8, three bytes for each kanji. The
    // "&" becomes %26, so it cannot begin another query parameter.
    EXPECT_EQ(FeedUrl("http://n", "日本 &x"),
              "http://n/rss/search?hl=ja&gl=JP&ceid=JP:ja&q=%E6%97%A5%E6%9C%AC%20%26x");
}

// The title keeps the tags inside its CDATA, since removing them is left to StripHTML. An item
// without a title is still returned, with hasTitle false, so callers have to check that flag.
TEST(NewsFeed, ReadsItemsAtAnyDepthAndRefusesWhatIsNoFeed) {
    const std::string feed =
        "<rss><channel><item><title><![CDATA[日本 <b>x</b>]]></title><link>https://a/1</link>"
        "<pubDate>d</pubDate><source url='u'>S</source></item>"
        "<group><item><title>two</title></item></group><item><link>no title</link></item></channel></rss>";
    const auto items = ParseFeed(feed);
    // Stops the test on a wrong count, because the lines below index the items.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "日本 <b>x</b>");
    EXPECT_EQ(items[0].link, "https://a/1");
    EXPECT_EQ(items[0].source, "S");
    EXPECT_EQ(items[1].title, "two");
    EXPECT_FALSE(items[2].hasTitle);

    // Hostile bodies: no DTD is read, no entity of one is expanded, nothing is fetched.
    const std::string xxe =
        "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
        "<rss><item><title>a&x;b</title></item></rss>";
    // Both outcomes pass: the parser may refuse the document, or return the item without the
    // file's text.
    const auto external = ParseFeed(xxe);
    for (const FeedItem& i : external)
        EXPECT_EQ(i.title.find("root:"), std::string::npos) << "an external entity is never read";
    // Each entity names the one before it three times. Fully expanded, a9 would be 10 * 3^9 =
    // 196830 characters, far over the limit of 100 checked below.
    std::string laughs = "<?xml version='1.0'?><!DOCTYPE l [<!ENTITY a 'aaaaaaaaaa'>";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY a" + std::to_string(i) + " '&a" + (i > 1 ? std::to_string(i - 1) : "") + ";&a" +
                  (i > 1 ? std::to_string(i - 1) : "") + ";&a" + (i > 1 ? std::to_string(i - 1) : "") + ";'>";
    laughs += "]><rss><item><title>&a9;</title></item></rss>";
    for (const FeedItem& i : ParseFeed(laughs))
        EXPECT_LT(i.title.size(), 100u) << "entities of a DTD do not expand";
    EXPECT_TRUE(ParseFeed("").empty());
    EXPECT_TRUE(ParseFeed("not <xml").empty());
    // Items read before the cut are dropped too; a document that does not end properly gives an
    // empty list instead of a partial one.
    EXPECT_TRUE(ParseFeed("<rss><item><title>x</title></item>").empty()) << "a cut document is no feed";
    EXPECT_TRUE(ParseFeed(std::string(MAX_FEED_BYTES + 1, ' ')).empty());

    // Goes past two caps at once: 300 items, the first with a title of 5000 bytes. Both numbers
    // must stay above MAX_FEED_ITEMS and MAX_FIELD_BYTES for the checks to mean anything.
    std::string longFeed = "<rss>";
    for (int i = 0; i < 300; ++i)
        longFeed += "<item><title>" + std::string(i == 0 ? 5000 : 1, 'x') + "</title></item>";
    longFeed += "</rss>";
    const auto capped = ParseFeed(longFeed);
    EXPECT_EQ(capped.size(), MAX_FEED_ITEMS);
    // An overlong title is cut to the cap, and its item stays in the list.
    EXPECT_EQ(capped[0].title.size(), MAX_FIELD_BYTES);
}

}  // namespace
