#pragma once
// The dictionary screen's behaviour: My Words (learnt and bookmarked words) and All Words (the
// whole vocabulary, bookmarked first), paged word rows reused by position, the learnt toggle, the
// delayed ranked search, bookmarks and a word's kanji in the kanji list. Layout comes from
// DictionaryScenes.

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "screens/dictionary/DictionaryRules.h"

namespace engine {
class Button;
class InputField;
class Object;
class Text;
}  // namespace engine

class VocabularyController : public engine::Component {
public:
    using WordRef = dictionary::WordRef;

    // ---- Layout -----------------------------------------------------------------------------------
    engine::Button* panelNavButton[2] = {nullptr, nullptr};  // 0 My Words, 1 All Words
    engine::Button* buttonHideLearnt = nullptr;
    engine::Text* textCurLoadedWord = nullptr;
    engine::Object* scrollViewContent = nullptr;  // the rows, then the load-more control
    engine::Button* buttonLoadMore = nullptr;
    engine::Object* loadMoreHolder = nullptr;  // a hidden place for the load-more control
    engine::Object* buttonSearchWord = nullptr;
    engine::Object* panelSearchInput = nullptr;
    engine::InputField* inputFieldSearch = nullptr;
    engine::Object* buttonSearchTag = nullptr;
    engine::Object* panelNavigator = nullptr;
    engine::Object* closeNavigatorButton = nullptr;
    // A row: labels "TextWord/Text", "TextID", "TextKanji", "TextMeaning/Text" (clipped), the marker
    // "MarkIdiom", the buttons "ButtonBookmark" (its label "Icon" is the icon) and "ButtonDetails".
    // Hidden.
    engine::Object* wordRowTemplate = nullptr;

    // ---- State --------------------------------------------------------------------------------------
    std::vector<WordRef> learnedWords;
    std::vector<WordRef> learningWords;
    std::vector<WordRef> bookmarkedWords;
    std::vector<WordRef> curWordList;
    int curLoadedIndex = -1;
    int MAX_INIT_BUTTONS = dictionary::MAX_INIT_BUTTONS;
    float searchThreshold = 1;
    float searchWaitTime = 0;

    // ---- Controls ---------------------------------------------------------------------------------
    void SwitchMyWordsPanel();
    void SwitchDictionaryPanel();
    void SwitchLearnt();
    void RenderWordButtons(std::vector<WordRef> list);
    void Bookmark(engine::Object* row);
    void ShowDetails(engine::Object* row);
    void ShowSearchPanel();
    void HideSearchPanel();
    void SearchWord();
    void Search();
    void RemoveSearchTag();
    void ShowNavigator();
    void CloseNavigator();

    // The list the rows show now (a tab's list or a search result).
    const std::vector<WordRef>& RenderedList() const { return rendered_; }
    bool IsShowingLearningWords() const { return showing_ == Shown::Learning; }

    void Start() override;
    std::string_view Kind() const override { return "VocabularyController"; }

private:
    enum class Shown { Learning, Bookmarked, All };

    engine::Task Render();
    engine::Task SearchWait();
    engine::Task RunSearch(dictionary::WordSearch search);
    void FillRow(engine::Object* row, const WordInstant& word);
    void SetTabColours(int selected);
    bool IsLearned(const WordInstant& word) const;
    static bool IsBookmarked(const std::string& id);
    static bool Holds(const std::vector<WordRef>& list, const WordRef& word);
    WordRef WordOfRow(engine::Object* row) const;

    std::vector<WordRef> rendered_;
    std::unordered_set<const WordInstant*> learnedSet_;
    Shown showing_ = Shown::Learning;
    engine::TaskHandle renderTask_{};
    engine::TaskHandle searchTask_{};
    engine::TaskHandle searchRunTask_{};
};
