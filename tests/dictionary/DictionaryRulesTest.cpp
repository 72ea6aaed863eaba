// How far a page of word rows reaches, and the ranked search.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/WordInstant.h"
#include "screens/dictionary/DictionaryRules.h"

namespace {

using dictionary::WordRef;

// The pages a list of `count` rows shows, from the first to the last load-more.
std::vector<int> Pages(int count) {
    std::vector<int> pages;
    // Index of the last row shown so far; -1 means none yet.
    int last = -1;
    // The second condition gives an empty list one round, so a count of 0 yields a single page of
    // 0 rows.
    while (last + 1 < count || pages.empty()) {
        // PageEnd returns the index one past the page's last row. For 235 rows it gives 100, then
        // 201, then 235, which makes pages of 100, 101 and 34.
        const int end = dictionary::PageEnd(last, count);
        pages.push_back(end - (last + 1));
        last = end - 1;
        // Ends the loop if PageEnd ever stops advancing; the longest case needs three pages.
        if (pages.size() > 10)
            break;
    }
    return pages;
}

TEST(DictionaryPaging, FirstPageOfAHundredLaterPagesOf101AndASmallRestJoins) {
    // The rows sit on both sides of the limit: a rest of 33 is absorbed by the page before it,
    // while a rest of 34 gets a page of its own.
    const struct {
        int count;
        std::vector<int> pages;
    } cases[] = {
        {0, {0}},  // nothing to show, no load-more
        {1, {1}},
        {100, {100}},
        {133, {133}},  // a rest of 33 joins the first page
        {134, {100, 34}},
        {234, {100, 134}},  // a page of 101 and a rest of 33
        {235, {100, 101, 34}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pages(c.count), c.pages) << c.count << " words";
}

WordRef Word(const std::string& word, const std::string& pronounce, const std::string& romaji) {
    auto w = std::make_shared<WordInstant>();
    w->ID = word;
    w->Word = word;
    w->Pronounce = pronounce;
    w->Romaji = romaji;
    return w;
}

std::vector<std::string> Found(const std::vector<WordRef>& list, const std::string& input) {
    std::vector<std::string> found;
    // The input passes through SearchKey first, so trimming and lower-casing are tested together
    // with the ranking.
    for (const auto& w : dictionary::SearchWords(list, dictionary::SearchKey(input)))
        found.push_back(w->Word);
    return found;
}

TEST(DictionarySearch, KanaAndKanjiKeysRankWordsAndReadingsOtherKeysSearchRomaji) {
    // 立ち食べ stands first although it only contains the keys 食べ and たべ. A search that merely
    // filtered in list order would put it at the top and fail.
    const std::vector<WordRef> list = {
        Word("立ち食べ", "たちたべ", "tachitabe"),
        Word("食べる", "たべる", "taberu"),
        Word("食べ物", "たべもの", "tabemono"),
        Word("たべ", "たべ", "tabe"),
        Word("下手", "へた", "heta"),
        Word("日々", "ひび", "hibi"),
    };
    const struct {
        std::string input;
        std::vector<std::string> found;
        const char* why;
    } cases[] = {
        {"食べ",
         {"食べる", "食べ物", "立ち食べ"},
         "prefixes of the word (list order) before a word that holds it"},
        {"たべ",
         {"たべ", "食べる", "食べ物", "立ち食べ"},
         "an exact word first, then reading prefixes, then a reading that holds it"},
        {"Taberu ", {"食べる"}, "upper case and a trailing blank: romaji taberu"},
        {"\xE3\x80\x80tabe\xE3\x80\x80",
         {"たべ", "食べる", "食べ物", "立ち食べ"},
         "ideographic spaces trimmed; exact romaji first"},
        {"たbe", {}, "one Latin letter among kana: romaji, which holds no kana"},
        {"々", {}, "the iteration mark is outside the kana and kanji ranges: romaji, nothing"},
        {"  ", {}, "an empty key finds nothing"},
        {"へた", {"下手"}, "an exact reading"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(list, c.input), c.found) << "\"" << c.input << "\": " << c.why;
}

TEST(DictionarySearch, ASearchRunInStepsFindsWhatOneRunFinds) {
    // Words 0, 3, 6 and 9 begin with 食べ. The others hold it in neither word nor reading, so
    // matches are spread over all four steps.
    std::vector<WordRef> list;
    for (int i = 0; i < 10; ++i)
        list.push_back(
            Word(i % 3 == 0 ? "食べ" + std::to_string(i) : "x" + std::to_string(i), "たべ", "tabe"));
    const auto whole = dictionary::SearchWords(list, "食べ");
    dictionary::WordSearch search(list, "食べ");
    // Starts at 1 because the call that returns true ends the loop uncounted. The steps look at 3,
    // 3, 3 and 1 words, and the last one must report completion itself rather than need a fifth
    // call.
    int steps = 1;
    while (!search.Step(3))
        ++steps;
    EXPECT_EQ(steps, 4) << "ten words, three a step";
    EXPECT_EQ(search.Result(), whole);
    EXPECT_TRUE(dictionary::WordSearch(list, "").Done()) << "an empty key has nothing to look at";
}

}  // namespace
