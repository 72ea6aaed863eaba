#pragma once
// The news screen: for one kanji the user is learning (drawn at random, or what the search input
// found), asks the news search for each of its five best words and shows, per word, the first
// article whose headline holds it, highlighted, followed by the word's clips. An article opens a
// detail panel that explains the word's kanji and the headline's words and links to the article;
// opening it marks daily task 0, opening a clip marks task 1. Layout objects are placed by the
// scene builder; this class only fills, shows and wires them.
//
// Requests: every feed and thumbnail request carries its load's generation; answers of an older
// load are dropped, so a refresh never mixes rows of two loads.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/DataBaseManager.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "screens/news/NewsRules.h"

namespace engine {
class Button;
class Image;
class InputField;
class ScrollRect;
class Text;
class WebRequest;
}  // namespace engine
class YoutubePlayer;

class NewsManagerController : public engine::Component {
public:
    static constexpr int KANJI_AMOUNT_PER_SEARCH = 1;
    static constexpr int WORDS_AMOUNT_PER_SEARCH = 5;
    // The search input is checked this long after its last change.
    static constexpr float INPUT_CHECK_DELAY = 1;
    // Seconds of a clip the in-app player loops, from where the clip row opens it.
    static constexpr float PLAYER_STRETCH = 10;

    // ---- Layout --------------------------------------------------------------------------------
    engine::Object* panelArticleContainer = nullptr;
    engine::ScrollRect* scrollRectMain = nullptr;
    // A row: a button with the labels "TextSource", "TextDate", "TextTitle", "TextContent".
    engine::Object* panelArticleItem = nullptr;
    // A clip group, and a clip row: a button with an image "ImageThumbnail" and a play control
    // "ButtonPlay".
    engine::Object* panelVideoWrapper = nullptr;
    engine::Object* panelVideoItem = nullptr;
    engine::Object* panelInternetError = nullptr;
    engine::Object* panelEmpty = nullptr;
    engine::Text* textCurSearch = nullptr;
    engine::Object* buttonRefresh = nullptr;
    engine::Object* buttonEdit = nullptr;
    engine::Object* panelSearchInput = nullptr;
    engine::InputField* inputSearch = nullptr;
    engine::Object* buttonSearch = nullptr;
    engine::Object* panelDetails = nullptr;
    engine::ScrollRect* scrollRectDetail = nullptr;
    engine::Text* textContentDetail = nullptr;
    engine::Text* textKanjiDetail = nullptr;
    engine::Text* textWordListDetail = nullptr;
    engine::Button* buttonOpenArticle = nullptr;  // the content label lies on it
    YoutubePlayer* youtubePlayer = nullptr;

    // ---- State ---------------------------------------------------------------------------------
    std::vector<KanjiRef> KanjiInstantList;
    std::string kanjiToSearch;
    WordRef wordToSearch;
    std::vector<WordRef> showedWord;

    // ---- Operations ----------------------------------------------------------------------------
    void ParseNews(bool fromSearch);
    void Refresh();
    void RefreshParse(bool fromSearch);
    void OpenSearchInput();
    void OnInputChanged();
    void CloseSearchInput();
    void Search();
    void GetRequest(const WordRef& word);
    void GenerateItem(const news::FeedItem& item, bool isFinal, const WordRef& word);
    void GenerateItemDetails(const std::string& source, const std::string& title, const std::string& pubDate,
                             const std::string& link, bool isFinal, const WordRef& word);
    void OpenDetailPanel(const std::string& source, const std::string& title, const std::string& content,
                         const std::string& url, const WordRef& word);
    void CloseDetailPanel();
    void OpenArticle(const std::string& url);
    // Clips.
    void InitVideos(const WordRef& word);
    void DownloadImage(engine::Image* image, const std::string& address);
    void OpenYouTubeURL(const std::string& id, const std::string& time);
    void PlayVideo(const std::string& videoId);

    // Feed requests of the current load still running.
    int PendingRequests() const { return pending_; }
    int LoadGeneration() const { return generation_; }

    NewsManagerController();
    ~NewsManagerController() override;
    void Start() override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "NewsManagerController"; }

private:
    void Opened(bool online);
    void StartLoad(bool fromSearch);
    void LoadEnded();
    engine::Task CheckInput();
    engine::WebRequest& Web();

    std::unique_ptr<engine::WebRequest> web_;
    std::jthread probe_;
    engine::TaskHandle inputCheck_{};
    int generation_ = 0;
    int pending_ = 0;
};
