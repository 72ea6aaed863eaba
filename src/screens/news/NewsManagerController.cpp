/*
 * Runs the news screen from an online probe to clickable rows. Start probes on a worker thread;
 * Opened takes the answer on the main thread and begins the first load. ParseNews resets the
 * load's state, sends a feed request per chosen word and counts them in pending_. An answer with a
 * matching headline becomes an article row followed by the word's clips. generation_ ties answers
 * to their load, so it must change before new requests go out. The search input only fills
 * kanjiToSearch or wordToSearch; Search then reloads from them.
 */
#include "screens/news/NewsManagerController.h"

#include <algorithm>
#include <chrono>

#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/Browser.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "engine/WebRequest.h"
#include "screens/news/NewsServices.h"
#include "screens/news/YoutubePlayer.h"
#include "userdata/DailyTasks.h"

namespace {

// 2u << 20 is 2 * 1,048,576 = 2,097,152 bytes for one thumbnail.
constexpr std::size_t MAX_THUMBNAIL_BYTES = 2u << 20;
constexpr int THUMBNAIL_TIMEOUT_MS = 10000;

// Outside text made safe for a rich-text label: tags stripped, full-width forms made ASCII, then
// every "<" left escaped.
std::string Clean(const std::string& text) {
    // Stripping must run first: it turns a full-width less-than sign into an ASCII one, which
    // would reach the label unescaped if the order were reversed.
    return news::EscapeMarkup(news::StripHTML(text));
}

void Show(engine::Object* o, bool shown) {
    if (o)
        o->SetActive(shown);
}

}  // namespace

// Constructor and destructor are defined here because web_ is a unique_ptr to a class the header
// only declares; deleting it needs the complete type.
NewsManagerController::NewsManagerController() = default;
NewsManagerController::~NewsManagerController() = default;

engine::WebRequest& NewsManagerController::Web() {
    if (!web_)
        web_ = std::make_unique<engine::WebRequest>(GetEngine()->Queue());
    return *web_;
}

void NewsManagerController::Start() {
    // These stay hidden until the probe answers; Opened then shows the error panel, the empty
    // panel or a load.
    Show(panelInternetError, false);
    Show(panelEmpty, false);
    Show(panelDetails, false);
    Show(panelSearchInput, false);
    Show(buttonRefresh, false);
    Show(buttonEdit, false);
    // The probe blocks for up to its time-out, so it runs on a thread of its own; the answer comes
    // back through the main-thread queue.
    const Helper::ProbeSettings settings = Helper::GetProbeSettings();
    // Settings and engine pointer are read on the main thread and copied into the worker. The
    // worker only carries self along; it is resolved in the posted task, where the component may
    // already be gone.
    engine::Engine* engine = GetEngine();
    engine::Ref<NewsManagerController> self(this);
    probe_ = std::jthread([settings, engine, self] {
        const bool online = Helper::CheckInternetConnection(settings);
        engine->Post([self, online] {
            if (NewsManagerController* c = self.Get())
                c->Opened(online);
        });
    });
}

void NewsManagerController::OnDestroy() {
    // Waits for the worker to end, so it cannot use the engine pointer after this. An answer it
    // has already posted is dropped by the check on self.
    if (probe_.joinable())
        probe_.join();
    web_.reset();
}

void NewsManagerController::Opened(bool online) {
    if (!online) {
        Show(panelInternetError, true);
        return;
    }
    // Read once per opening; each refresh draws again from this list.
    KanjiInstantList = DataBaseManager::GetUnlockedUnlearntKanjiList();
    if (KanjiInstantList.empty()) {
        Show(panelEmpty, true);
        return;
    }
    ParseNews(false);
}

void NewsManagerController::ParseNews(bool fromSearch) {
    // Raised first, so answers of the earlier load no longer match. Those answers do not lower
    // pending_ either, which is why the count restarts at 0.
    ++generation_;
    pending_ = 0;
    Show(buttonRefresh, false);
    Show(buttonEdit, false);
    showedWord.clear();
    StartLoad(fromSearch);
    // Needed for a load that sent no request, since no answer would come to bring the buttons
    // back.
    LoadEnded();
}

void NewsManagerController::LoadEnded() {
    // A load that found no article (or asked nothing) still lets the user refresh or search.
    if (pending_ == 0) {
        Show(buttonRefresh, true);
        Show(buttonEdit, true);
    }
}

void NewsManagerController::StartLoad(bool fromSearch) {
    if (!fromSearch) {
        if (KanjiInstantList.empty())
            return;
        const int at = GetEngine()->GetRandom("news").Range(0, static_cast<int>(KanjiInstantList.size()));
        kanjiToSearch = KanjiInstantList[static_cast<std::size_t>(at)]->Kanji();
    }
    if (panelArticleContainer) {
        // Runs from the last child down, so a row leaving the container does not shift those still
        // to visit. Hiding the row first takes it off the screen whenever the destruction takes
        // effect.
        for (int i = panelArticleContainer->ChildCount() - 1; i >= 0; --i) {
            engine::Object* row = panelArticleContainer->GetChild(i);
            if (row->IsDestroyed())
                continue;
            row->SetActive(false);
            engine::Destroy(row);
        }
    }
    const KanjiRef* kanji = DataBaseManager::KanjiDict.Find(kanjiToSearch);
    // When the search input found a word, kanjiToSearch is empty, so this lookup misses and the
    // word is asked for on its own.
    if (!kanji || !*kanji) {
        if (wordToSearch) {
            textCurSearch->text = wordToSearch->Word;
            GetRequest(wordToSearch);
        }
        return;
    }
    textCurSearch->text = kanjiToSearch;
    // The order is settled before the cut, so of eight words the five ranked first are asked for.
    std::vector<WordRef> words = news::SearchOrder((*kanji)->GetPairWordList());
    if (words.size() > static_cast<std::size_t>(WORDS_AMOUNT_PER_SEARCH))
        words.resize(WORDS_AMOUNT_PER_SEARCH);
    for (const WordRef& w : words)
        GetRequest(w);
}

void NewsManagerController::Refresh() {
    RefreshParse(false);
}

void NewsManagerController::RefreshParse(bool fromSearch) {
    if (scrollRectMain)
        scrollRectMain->SetVerticalNormalizedPosition(1);
    ParseNews(fromSearch);
}

void NewsManagerController::OpenSearchInput() {
    // Text left from an earlier opening is checked again, so the search button can return after
    // the delay without new typing.
    OnInputChanged();
    Show(panelSearchInput, true);
}

void NewsManagerController::OnInputChanged() {
    // Each change cancels the check before it, so three quick changes lead to one check, a second
    // after the last. The button is hidden meanwhile because the stored targets still belong to
    // the earlier text.
    StopTask(inputCheck_);
    Show(buttonSearch, false);
    inputCheck_ = StartTask(CheckInput());
}

engine::Task NewsManagerController::CheckInput() {
    co_await engine::Seconds(INPUT_CHECK_DELAY);
    const std::string input = inputSearch ? inputSearch->GetText() : std::string();
    // Cleared before the check, so input that finds nothing leaves Search nothing to use.
    // Afterwards at most one of the two is set, as CheckSearchInput gives a word or a kanji, not
    // both.
    kanjiToSearch.clear();
    wordToSearch = nullptr;
    const news::SearchTarget target = news::CheckSearchInput(input, DataBaseManager::VocabList);
    if (!target.Found())
        co_return;
    wordToSearch = target.word;
    kanjiToSearch = target.kanji;
    Show(buttonSearch, true);
}

void NewsManagerController::CloseSearchInput() {
    Show(panelSearchInput, false);
}

void NewsManagerController::Search() {
    if (kanjiToSearch.empty() && !wordToSearch)
        return;
    // Passing true makes StartLoad keep the checked target instead of drawing a random kanji over
    // it.
    RefreshParse(true);
    CloseSearchInput();
}

void NewsManagerController::GetRequest(const WordRef& word) {
    // Must return before pending_ rises: a request that is never sent has no answer to lower the
    // count again, and it would not get back to 0.
    if (!word || NewsServices::newsSearchUrl.empty())
        return;
    engine::WebRequestOptions options;
    options.timeout = std::chrono::milliseconds(news::FEED_TIMEOUT_MS);
    options.maxBytes = news::MAX_FEED_BYTES;
    ++pending_;
    engine::Ref<NewsManagerController> self(this);
    const int generation = generation_;
    Web().Get(
        news::FeedUrl(NewsServices::newsSearchUrl, word->Word), options,
        [self, generation, word](engine::WebResponse response) {
            NewsManagerController* c = self.Get();
            // An outdated answer has to leave before the decrement, because pending_ now counts
            // the new load's requests.
            if (!c || generation != c->generation_)
                return;
            --c->pending_;
            // A connection error (time-out, refused, over the size cap) adds no row.
            if (response.error.empty()) {
                for (const news::FeedItem& item : news::ParseFeed(response.body)) {
                    // GenerateItem adds the word to showedWord when the headline holds it, which
                    // ends the loop: with matches at items 3 and 7, item 3 gets the row and 7 is
                    // not looked at.
                    c->GenerateItem(item, true, word);
                    if (std::find(c->showedWord.begin(), c->showedWord.end(), word) != c->showedWord.end())
                        break;
                }
            }
            c->LoadEnded();
        });
}

void NewsManagerController::GenerateItem(const news::FeedItem& item, bool isFinal, const WordRef& word) {
    // The test uses the headline as the feed sent it, before any cleaning. The word must not be
    // null; GetRequest has checked that.
    if (!item.hasTitle || item.title.find(word->Word) == std::string::npos)
        return;
    showedWord.push_back(word);
    // Article row and clip group go into the same container one after the other, so the clips land
    // directly below their article.
    GenerateItemDetails(item.source, item.title, item.pubDate, item.link, isFinal, word);
    InitVideos(word);
}

void NewsManagerController::GenerateItemDetails(const std::string& source, const std::string& title,
                                                const std::string& pubDate, const std::string& link,
                                                bool isFinal, const WordRef& word) {
    engine::Object* row = engine::Instantiate(*panelArticleItem, panelArticleContainer);
    row->rect.localScale = {1, 1, 1};
    row->SetActive(true);
    const std::string cleanSource = Clean(source);
    // Highlighting comes last because cleaning would remove the colour tags it adds.
    const std::string cleanTitle = news::HighlightWord(Clean(title), word->Word, ColorManager::Hex_Primary);
    const std::string content;
    const engine::Clock& clock = GetEngine()->GetClock();
    const long offset = clock.UtcOffsetSeconds(clock.Now());
    // A date that ShortDate cannot read is shown as the feed wrote it, and is cleaned all the same
    // because it is outside text.
    const std::string date =
        Clean(news::ShortDate(pubDate, offset, GameManager::GameLanguage == Languages::Vietnamese)
                  .value_or(pubDate));
    // A label the row layout does not have is passed over.
    const auto set = [row](const char* name, const std::string& text) {
        if (engine::Object* o = row->Find(name))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = text;
    };
    set("TextSource", cleanSource);
    set("TextDate", date);
    set("TextTitle", cleanTitle);
    set("TextContent", content);
    if (auto* button = row->GetComponent<engine::Button>()) {
        // Leaves the row with this one handler. The strings are captured by value, since the feed
        // item they came from is gone by the time of a click.
        button->onClick.Clear();
        button->onClick.Add([this, cleanSource, cleanTitle, content, link, word] {
            OpenDetailPanel(cleanSource, cleanTitle, content, link, word);
        });
    }
    // GetRequest passes isFinal as true, so the buttons return with the first row, even while
    // answers for other words are still on their way.
    Show(buttonRefresh, isFinal);
    Show(buttonEdit, isFinal);
}

void NewsManagerController::OpenDetailPanel(const std::string& source, const std::string& title,
                                            const std::string& content, const std::string& url,
                                            const WordRef& word) {
    textKanjiDetail->text.clear();
    textWordListDetail->text.clear();
    textContentDetail->text = "<color=" + ColorManager::Hex_Info + "><size=24>" + source +
                              "</size></color>\n" + title + "\n<color=" + ColorManager::Hex_Grey + ">" +
                              content + "</color>";
    // The title arrives with colour tags around the searched word. Left in, they would hide a
    // longer word that runs across a tag, such as one starting inside the highlight and ending
    // after it.
    const std::string text = DataBaseManager::ReplaceHighlight(title + "\n" + content);
    std::vector<std::string> listed;
    const std::string& pairs = word->KanjiPairs;
    for (std::size_t i = 0; i < pairs.size();) {
        // The lead byte gives the length of the UTF-8 character: 学 starts with 0xE5, so three
        // bytes are taken together. Characters without an entry in KanjiDict are skipped below.
        std::size_t len = 1;
        const auto b = static_cast<unsigned char>(pairs[i]);
        if (b >= 0xF0)
            len = 4;
        else if (b >= 0xE0)
            len = 3;
        else if (b >= 0xC0)
            len = 2;
        const std::string c = pairs.substr(i, len);
        i += len;
        const KanjiRef* kanji = DataBaseManager::KanjiDict.Find(c);
        if (!kanji || !*kanji)
            continue;
        textKanjiDetail->text += "<color=" + ColorManager::Hex_Primary + "><size=34>" + c +
                                 "</size></color>    " + (*kanji)->Reading() + "\n" + (*kanji)->Meaning() +
                                 "\n\n";
        // The kanji itself is already listed by now, so one without candidate words still gets its
        // explanation.
        const auto* candidates = DataBaseManager::VocabDictByKanji.Find(c);
        if (!candidates)
            continue;
        for (const WordRef& w : news::GetWords(text, *candidates)) {
            // A word can be a candidate of several of the kanji, as 学生 can be of 学 and 生; its ID
            // keeps it to one entry.
            if (std::find(listed.begin(), listed.end(), w->ID) != listed.end())
                continue;
            listed.push_back(w->ID);
            textWordListDetail->text += "<color=" + ColorManager::Hex_Primary + "><size=30>" + w->Word +
                                        "</size></color>    " + w->Pronounce + "\n" + w->Meaning() + "\n\n";
        }
    }
    if (buttonOpenArticle) {
        // Without the clear, a click would also open the articles viewed earlier.
        buttonOpenArticle->onClick.Clear();
        buttonOpenArticle->onClick.Add([this, url] { OpenArticle(url); });
    }
    if (scrollRectDetail)
        scrollRectDetail->SetVerticalNormalizedPosition(1);
    Show(panelDetails, true);
}

void NewsManagerController::CloseDetailPanel() {
    Show(panelDetails, false);
}

void NewsManagerController::OpenArticle(const std::string& url) {
    // Counted before the link is checked, so a refused link completes the step too.
    DailyTasks::UpdateDailyStep(0, "readnews");
    // Links come from the feed: only http and https addresses are opened.
    if (engine::Browser::IsAllowed(url))
        engine::Browser::Open(url);
    else
        engine::LogError("news: the article link is not a web address, not opened");
}

void NewsManagerController::InitVideos(const WordRef& word) {
    if (word->VideoSub.empty())
        return;
    engine::Object* group = engine::Instantiate(*panelVideoWrapper, panelArticleContainer);
    group->rect.localScale = {1, 1, 1};
    group->SetActive(true);
    for (const news::ClipEntry& clip : news::ClipsOf(word->VideoSub)) {
        engine::Object* row = engine::Instantiate(*panelVideoItem, group);
        row->rect.localScale = {1, 1, 1};
        row->SetActive(true);
        // With no image address set, the row is still built and its buttons work; it just gets no
        // thumbnail.
        if (auto* image = row->GetComponentInChildren<engine::Image>(true);
            image && !NewsServices::videoImageUrl.empty())
            DownloadImage(image, news::ThumbnailUrl(NewsServices::videoImageUrl, clip.videoId));
        const std::string id = clip.videoId;
        const std::string time = std::to_string(clip.openAt);
        if (auto* button = row->GetComponent<engine::Button>()) {
            button->onClick.Clear();
            button->onClick.Add([this, id, time] { OpenYouTubeURL(id, time); });
        }
        if (engine::Object* play = row->Find("ButtonPlay"))
            if (auto* button = play->GetComponent<engine::Button>()) {
                // A clip with openAt 37 plays from 37 to 47 in the app, while a click on the row
                // itself opens the watch page.
                const float from = static_cast<float>(clip.openAt);
                button->onClick.Clear();
                button->onClick.Add([this, id, from] {
                    if (youtubePlayer) {
                        youtubePlayer->start = from;
                        youtubePlayer->end = from + PLAYER_STRETCH;
                    }
                    PlayVideo(id);
                });
            }
    }
}

void NewsManagerController::DownloadImage(engine::Image* image, const std::string& address) {
    engine::WebRequestOptions options;
    options.timeout = std::chrono::milliseconds(THUMBNAIL_TIMEOUT_MS);
    options.maxBytes = MAX_THUMBNAIL_BYTES;
    // A refresh can remove the row during the download, so the image is held by a reference that
    // is checked on arrival.
    engine::Ref<engine::Image> target(image);
    Web().GetSprite(
        address, options,
        [target, address](engine::WebResponse response, std::shared_ptr<engine::Sprite> sprite) {
            // Without a connection error the HTTP status is logged, which tells a refused address
            // from an unreachable one.
            if (!sprite) {
                engine::LogError(
                    "thumbnail " + address + ": " +
                    (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error));
                return;
            }
            if (engine::Image* i = target.Get())
                i->sprite = std::move(sprite);
        });
}

void NewsManagerController::OpenYouTubeURL(const std::string& id, const std::string& time) {
    // With no watch address set nothing opens, but the daily step below still counts.
    if (!NewsServices::videoWatchUrl.empty())
        engine::Browser::Open(news::WatchUrl(NewsServices::videoWatchUrl, id, time));
    DailyTasks::UpdateDailyStep(1, "watchvideo");
}

void NewsManagerController::PlayVideo(const std::string& videoId) {
    if (!youtubePlayer)
        return;
    // The id is set before Play; the click handler has already set the stretch's start and end.
    youtubePlayer->videoId = videoId;
    youtubePlayer->Play();
}
