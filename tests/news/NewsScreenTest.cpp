// The news screen against a loopback feed server: which words are asked for, which item becomes a
// row and how it reads, the end states, the detail panel, the search input, the clips and the player.
#include <gtest/gtest.h>

#include <algorithm>

#include "NewsTestSupport.h"
#include "engine/RichText.h"
#include "engine/VideoPlayer.h"
#include "screens/news/YoutubePlayer.h"
#include "tests/support/TestClip.h"

namespace {

using newstest::Feed;
using newstest::FeedPath;
using newstest::NewsApp;
using newstest::Vocabulary;

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++n;
    return n;
}

// One kanji 日 the user is learning, with eight words: ids w1..w8, clip counts and ranks chosen so
// that the five best are w3 (3 clips), w5 (2 clips), then by rank w7 (rank 1), w1 (rank 2, no clip)
// and w2 (rank 2, one clip; after w1 as they tie and w1 comes first).
struct EightWords {
    Vocabulary vocab;
    KanjiRef day;
    std::vector<WordRef> words;
    EightWords() {
        day = vocab.Kanji("日", 5, "ニチ / ひ", "day, sun", "nhật: ngày");
        const struct {
            const char* text;
            const char* clips;
            int rank;
        } rows[] = {{"日本", "", 2}, {"毎日", "1:30", 2},      {"日曜日", "1:10;2:20;3:30", 9},
                    {"今日", "", 5}, {"日記", "1:40;2:50", 9}, {"明日", "", 7},
                    {"日光", "", 1}, {"休日", "", 8}};
        int id = 1;
        for (const auto& r : rows) {
            auto w = vocab.Word("w" + std::to_string(id++), {day}, r.text, "よみ", "meaning", "nghĩa");
            w->VideoSub = r.clips;
            w->PopularRank = r.rank;
            w->KanjiPairs = "日";
            words.push_back(w);
        }
        vocab.FinishPairs();
        day = *DataBaseManager::KanjiDict.Find("日");
        DataBaseManager::UserData_KanjiList.Insert("日", {});
    }
};

TEST(NewsScreen, AsksForTheFiveBestWordsAndShowsTheFirstItemThatHoldsEach) {
    EightWords data;
    std::map<std::string, std::string> feeds;
    // 日曜日: the third item matches; items after it must not be read.
    feeds[FeedPath("日曜日")] = Feed({{"天気", "https://a.example/1"},
                                      {"ニュース", "https://a.example/2"},
                                      {"日曜日の日曜日", "https://a.example/3"},
                                      {"日曜日 later", "https://a.example/4"}});
    // 日記: tags stripped (a size tag has no effect), full-width digits made ASCII, a lone "<" kept.
    feeds[FeedPath("日記")] =
        Feed({{"&lt;size=200&gt;日記 ２０２４ ｓｍａｌｌ a &lt; b", "https://a.example/5"}});
    // 日光: a title with full-width brackets keeps them as text, and they make no tag.
    feeds[FeedPath("日光")] = Feed({{"日光 ＜size=200＞big＜/size＞", "https://a.example/6"}});
    // 日本: no item holds the word, so no row.
    feeds[FeedPath("日本")] = Feed({{"別の話", "https://a.example/7"}});
    // 毎日: not XML at all.
    feeds[FeedPath("毎日")] = "this is <not xml";
    NewsApp app(feeds);
    NewsManagerController* c = app.Open();
    ASSERT_NE(c, nullptr);

    std::vector<std::string> asked;
    for (const std::string& p : app.Paths())
        if (p.rfind("/rss/", 0) == 0)
            asked.push_back(p);
    std::vector<std::string> expected;
    for (const char* w : {"日曜日", "日記", "日光", "日本", "毎日"})
        expected.push_back(FeedPath(w));
    std::sort(asked.begin(), asked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected) << "the five best words by clip count, then popularity";
    EXPECT_EQ(c->textCurSearch->text, "日");

    std::map<std::string, engine::Object*> byWord;
    for (engine::Object* row : app.Rows())
        if (row->Find("TextTitle"))
            for (const char* w : {"日曜日", "日記", "日光", "日本", "毎日"})
                if (NewsApp::Label(row, "TextTitle").find(w) != std::string::npos && !byWord.count(w))
                    byWord[w] = row;
    ASSERT_EQ(c->showedWord.size(), 3u) << "日曜日, 日記 and 日光 have a matching item";
    ASSERT_TRUE(byWord.count("日曜日") && byWord.count("日記") && byWord.count("日光"));
    const std::string sunday = NewsApp::Label(byWord["日曜日"], "TextTitle");
    EXPECT_EQ(Count(sunday, "<color=#FFAE00>日曜日</color>"), 2)
        << sunday << ": both occurrences highlighted";
    EXPECT_EQ(sunday.find("later"), std::string::npos) << "the first matching item wins";
    const std::string diary = NewsApp::Label(byWord["日記"], "TextTitle");
    EXPECT_EQ(diary.find("size"), std::string::npos) << diary << ": the tag is stripped";
    EXPECT_NE(diary.find("2024"), std::string::npos) << diary;
    EXPECT_NE(diary.find("ｓｍａｌｌ"), std::string::npos) << "full-width small letters stay";
    EXPECT_EQ(engine::StripRichText(diary), "日記 2024 ｓｍａｌｌ a <\u2060 b")
        << "the lone \"<\" stays a character";
    const std::string light = NewsApp::Label(byWord["日光"], "TextTitle");
    const auto runs = engine::ParseRichText(light, {});
    for (const engine::TextRun& run : runs)
        EXPECT_EQ(run.size, 36) << "no text of the feed sets a size: " << run.text;
    EXPECT_NE(engine::StripRichText(light).find("size=200"), std::string::npos)
        << "the brackets show as text";
    EXPECT_EQ(NewsApp::Label(byWord["日曜日"], "TextSource"), "Mirelo Times");
    EXPECT_EQ(NewsApp::Label(byWord["日曜日"], "TextDate"), "12/29/2026");
    EXPECT_TRUE(c->buttonRefresh->ActiveSelf() && c->buttonEdit->ActiveSelf());

    // Each article row is followed by its clip group (日曜日: three clips in the fixture? none are in
    // the video table here, so the group is empty but present).
    const auto rows = app.Rows();
    const auto at = std::find(rows.begin(), rows.end(), byWord["日曜日"]);
    ASSERT_NE(at + 1, rows.end());
    EXPECT_EQ((*(at + 1))->Name(), "panelVideoWrapper");
}

TEST(NewsScreen, EndStatesShowOnlyTheirPanel) {
    {
        EightWords data;
        NewsApp app(newstest::Bodies{}, NewsApp::Network::Offline);
        NewsManagerController* c = app.Open();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->panelInternetError->ActiveSelf());
        EXPECT_FALSE(c->panelEmpty->ActiveSelf());
        EXPECT_EQ(c->LoadGeneration(), 0) << "no load without a connection";
        EXPECT_TRUE(app.Paths().empty());
        EXPECT_FALSE(c->buttonRefresh->ActiveSelf());
    }
    {
        Vocabulary vocab;
        vocab.Kanji("日", 5);
        vocab.FinishPairs();
        NewsApp app(newstest::Bodies{});
        NewsManagerController* c = app.Open();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->panelEmpty->ActiveSelf()) << "no unlocked kanji to learn";
        EXPECT_FALSE(c->panelInternetError->ActiveSelf());
        EXPECT_EQ(c->LoadGeneration(), 0);
    }
    {
        // A load that finds nothing still offers refresh and edit, once its last answer is in.
        EightWords data;
        NewsApp app(newstest::Bodies{});
        NewsManagerController* c = app.Open();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(app.Rows().empty());
        EXPECT_TRUE(c->buttonRefresh->ActiveSelf());
        EXPECT_TRUE(c->buttonEdit->ActiveSelf());
        c->Refresh();
        EXPECT_FALSE(c->buttonRefresh->ActiveSelf()) << "hidden while the load runs";
        ASSERT_TRUE(app.StepUntil([&] { return app.Settled(); }));
        EXPECT_TRUE(c->buttonRefresh->ActiveSelf());
    }
}

TEST(NewsScreen, AFeedOverTheSizeCapAddsNoRow) {
    EightWords data;
    std::string big = Feed({{"日曜日です", "https://a.example/1"}});
    big.insert(big.size() - std::string("</channel></rss>").size(),
               "<item><title>x</title><description>" + std::string(news::MAX_FEED_BYTES, 'x') +
                   "</description></item>");
    NewsApp app(
        newstest::Bodies{{FeedPath("日曜日"), big}, {FeedPath("日記"), Feed({{"日記", "https://a/2"}})}});
    NewsManagerController* c = app.Open();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->showedWord.size(), 1u) << "only the feed within the cap makes a row";
    EXPECT_EQ(c->showedWord[0]->Word, "日記");
}

TEST(NewsScreen, AnswersOfAnOlderLoadAreDropped) {
    EightWords data;
    NewsApp app(newstest::Bodies{{FeedPath("日曜日"), Feed({{"日曜日です", "https://a.example/1"}})}});
    NewsManagerController* c = app.Open();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->showedWord.size(), 1u);
    // Two refreshes at once: the first one's answers arrive after the second started.
    c->Refresh();
    c->Refresh();
    ASSERT_TRUE(app.StepUntil([&] { return app.Settled() && app.Paths().size() >= 16; }));
    app.Step(5);
    int articles = 0;
    for (engine::Object* row : app.Rows())
        articles += row->Find("TextTitle") != nullptr;
    EXPECT_EQ(articles, 1) << "one load's rows only";
}

TEST(NewsScreen, TheDetailPanelExplainsTheKanjiAndOpensOnlyWebLinks) {
    Vocabulary vocab;
    auto day = vocab.Kanji("日", 5, "ニチ / ひ", "day", "ngày");
    auto book = vocab.Kanji("本", 5, "ホン / もと", "book", "sách");
    auto japan = vocab.Word("1", {day, book}, "日本", "にほん", "Japan", "Nhật Bản");
    japan->KanjiPairs = "日本";
    vocab.Word("2", {book}, "本屋", "ほんや", "bookshop", "hiệu sách")->KanjiPairs = "本";
    vocab.FinishPairs();
    DataBaseManager::UserData_KanjiList.Insert("日", {});
    NewsApp app(newstest::Bodies{{FeedPath("日本"), Feed({{"日本の本屋", "javascript:alert(1)"}})}});
    NewsManagerController* c = app.Open();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(app.Rows().size(), 1u);
    app.engine.Click(app.Rows()[0]);
    EXPECT_TRUE(c->panelDetails->ActiveSelf());
    EXPECT_EQ(Count(c->textKanjiDetail->text, "<size=34>"), 2) << "a block for each kanji of the word";
    EXPECT_EQ(Count(c->textWordListDetail->text, "日本"), 1) << "a word with both kanji is listed once";
    EXPECT_NE(c->textWordListDetail->text.find("本屋"), std::string::npos);
    EXPECT_NE(c->textContentDetail->text.find("Mirelo Times"), std::string::npos);

    app.engine.Click(c->buttonOpenArticle->GetObject());
    EXPECT_TRUE(app.opened.empty()) << "a javascript: link is not opened";
    EXPECT_EQ(GameManager::DailyTasksStep.substr(9, 1), "1") << "reading an article marks task 0";
}

TEST(NewsScreen, ArticleLinksOpenInTheBrowser) {
    EightWords data;
    NewsApp app(newstest::Bodies{{FeedPath("日曜日"), Feed({{"日曜日です", "https://news.example/a?b=1"}})}});
    NewsManagerController* c = app.Open();
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(app.Rows().empty());
    app.engine.Click(app.Rows()[0]);
    app.engine.Click(c->buttonOpenArticle->GetObject());
    EXPECT_EQ(app.opened, std::vector<std::string>{"https://news.example/a?b=1"});
}

TEST(NewsScreen, SearchInputShowsItsControlOneSecondAfterTheLastChange) {
    EightWords data;
    NewsApp app(newstest::Bodies{{FeedPath("日記"), Feed({{"日記の話", "https://a.example/d"}})}});
    NewsManagerController* c = app.Open();
    ASSERT_NE(c, nullptr);
    const struct {
        const char* typed;
        bool shown;
        const char* word;   // the word found, or ""
        const char* kanji;  // the kanji found, or ""
    } cases[] = {
        {"日記", true, "日記", ""}, {"曜", true, "日曜日", ""},  // only in one word
        {"日", true, "日本", ""},   // in all eight: the shortest, first in vocabulary order
        {"日記 ", true, "", "日"},  // not trimmed: no word, its first kanji
        {"abc", false, "", ""},     // Latin letters found in no word
        {"", false, "", ""},
    };
    c->OpenSearchInput();
    for (const auto& k : cases) {
        c->inputSearch->SetText(k.typed);
        app.Step(static_cast<int>(0.9f / newstest::DT));
        EXPECT_FALSE(c->buttonSearch->ActiveSelf()) << k.typed << ": not before 1 s";
        app.Step(6);
        EXPECT_EQ(c->buttonSearch->ActiveSelf(), k.shown) << k.typed;
        EXPECT_EQ(c->wordToSearch ? c->wordToSearch->Word : "", k.word) << k.typed;
        EXPECT_EQ(c->kanjiToSearch, k.kanji) << k.typed;
    }
    c->inputSearch->SetText("日記");
    app.Step(40);
    c->Search();
    EXPECT_FALSE(c->panelSearchInput->ActiveSelf());
    ASSERT_TRUE(app.StepUntil([&] { return app.Settled(); }));
    EXPECT_EQ(c->textCurSearch->text, "日記");
    EXPECT_EQ(c->showedWord.size(), 1u);
}

}  // namespace
