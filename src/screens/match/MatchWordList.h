#pragma once
// The match's word list: the idioms and tango words of the pool, twenty rows a page added one per
// frame from a pool of rows, searched one second after the last edit of the search field; the
// pool's kanji by rarity (rarest line first) and the word of the week. Rows show highlighted copies
// of the words' texts made for the view: no word record changes.

#include <string>
#include <string_view>
#include <vector>

#include "cardgame/match/MatchViews.h"
#include "cardgame/rules/ObjectPool.h"
#include "content/DataBaseManager.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "screens/match/WordListSearch.h"

namespace engine {
class InputField;
class Object;
class Text;
}  // namespace engine

class MatchWordList : public engine::Component, public MatchView {
public:
    static constexpr int MAX_SEARCH_WORD = 20;        // rows a page
    static constexpr float SEARCH_DELAY_SECONDS = 1;  // after the last edit

    int localSeat = 0;  // whose owned kanji the rows colour

    engine::Object* panelWordList = nullptr;  // the entry button, shown in normal rounds
    engine::Object* panelWordListDetail = nullptr;
    engine::Object* panelWordListButtonsContainer = nullptr;
    engine::Object* panelKanjiListDetail = nullptr;
    engine::Text* textKanjiListDetail = nullptr;
    engine::Text* textTotalTango = nullptr;
    engine::Text* textTotalYoji = nullptr;
    engine::Text* textThisWeekWord = nullptr;
    engine::Text* textResultEmpty = nullptr;
    engine::Object* buttonLoadMore = nullptr;
    engine::InputField* inputFieldSearch = nullptr;
    // A row: labels 0 number and word, 1 reading, 2 meaning (children "Text0".."Text2") and the
    // idiom mark "MarkIdiom".
    engine::Object* wordRowTemplate = nullptr;

    // The result's learnt words: a row each with a bookmark toggle.
    engine::Object* resultDetailsScrollViewContent = nullptr;
    // A result row: "ButtonBookmark" (its image the bookmark icon), "TextWord", "TextID" (hidden),
    // "TextPairs", "TextMeaning" and the idiom mark "MarkIdiom".
    engine::Object* resultRowTemplate = nullptr;

    std::vector<WordRef> filteredWordInstants;
    int curIndexSearchWord = 0;
    std::string prevSearchKey;
    float waitingSearchTime = -1;  // seconds to the search; below 0 none armed

    void InitWordList();
    void AddSearchWords();
    void SearchWord();
    void StartSearchWord();
    void ShowWordList();
    void HideWordList();
    void ShowKanjiList();
    void HideKanjiList();
    bool Rendering() const { return IsTaskRunning(render_); }
    const std::vector<WordRef>& AllWords() const { return search_.All(); }

    // The rows of the result's learnt words (a word the user learnt before in the primary colour).
    void RenderButtons(const std::vector<WordRef>& words);
    // The row's bookmark toggle: adds or removes the word's bookmark in the user's data.
    void Bookmark(engine::Object* row);

    // The kanji of the pool by rarity: one line each, rarity 5 first, in its rarity colour.
    static std::string ParseKanjiListDetailString();

    // ---- MatchView ---------------------------------------------------------------------------------
    void SetWordListShown(bool shown) override;

    void Update(float dt) override;
    std::string_view Kind() const override { return "MatchWordList"; }

private:
    engine::Task InitWordButtons();
    void FillRow(engine::Object* row, int index, const WordInstant& word) const;

    WordListSearch search_;
    // Kept so that later taps on the rows of one result agree with each other.
    std::vector<WordRef> learned_, learning_, bookmarked_;
    ObjectPool DeletedWordButtonsPool;
    engine::TaskHandle render_;
};
