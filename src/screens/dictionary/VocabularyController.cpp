/*
 * Fills the word list and reacts to the screen's controls. The tabs and the learnt toggle copy a
 * list into curWordList, set curLoadedIndex to -1 and call RenderWordButtons, which keeps the list
 * in rendered_ and starts Render for one page. Loading more makes the same call but leaves the
 * index, so Render goes on after the last row. A search renders its hits without changing
 * curWordList, so closing it brings the tab's list back. From Start on, learningWords holds the
 * learnt words plus those of bookmarkedWords, and Bookmark keeps it so.
 */
#include "screens/dictionary/VocabularyController.h"

#include <algorithm>

#include "content/DataBaseManager.h"
#include "content/TableText.h"
#include "content/WordInstant.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "shell/LoadingAnimationController.h"
#include "shell/kit/Kit.h"
#include "userdata/FireBaseManager.h"

namespace {

engine::Text* LabelOf(engine::Object* parent, std::string_view name) {
    engine::Object* o = parent ? parent->Find(name) : nullptr;
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void SetShown(engine::Object* o, bool shown) {
    if (o != nullptr)
        o->SetActive(shown);
}

void SetCaption(engine::Button* button, const std::string& text) {
    if (engine::Text* label = button ? LabelOf(button->GetObject(), "Text") : nullptr)
        label->text = text;
}

}  // namespace

bool VocabularyController::Holds(const std::vector<WordRef>& list, const WordRef& word) {
    // Compares pointers, not IDs: two objects with the same ID count as different words.
    return std::find(list.begin(), list.end(), word) != list.end();
}

bool VocabularyController::IsBookmarked(const std::string& id) {
    const auto& marks = DataBaseManager::UserData_Bookmarks;
    return std::find(marks.begin(), marks.end(), id) != marks.end();
}

bool VocabularyController::IsLearned(const WordInstant& word) const {
    return learnedSet_.contains(&word);
}

void VocabularyController::Start() {
    DataBaseManager::CleanAllWordsHighlight();
    learningWords = DataBaseManager::GetLearnedWords();
    learnedWords = learningWords;
    bookmarkedWords.clear();
    learnedSet_.clear();
    // The set holds plain pointers and learnedWords keeps their words alive, so the two must be
    // refilled together.
    for (const WordRef& w : learnedWords)
        learnedSet_.insert(w.get());
    // Adds only bookmarks that are known, not learnt and not yet added. With A and B learnt and
    // the bookmarks B, C, C, learningWords becomes A, B, C and bookmarkedWords just C.
    for (const std::string& id : DataBaseManager::UserData_Bookmarks) {
        const WordRef* word = DataBaseManager::VocabDict.Find(id);
        if (word == nullptr || !*word || IsLearned(**word) || Holds(bookmarkedWords, *word))
            continue;
        learningWords.push_back(*word);
        bookmarkedWords.push_back(*word);
    }
    if (inputFieldSearch != nullptr)
        Listen(inputFieldSearch->onValueChanged, [this](const std::string&) { SearchWord(); });
    SwitchMyWordsPanel();
}

void VocabularyController::SetTabColours(int selected) {
    for (int i = 0; i < 2; ++i)
        if (engine::Text* label =
                panelNavButton[i] ? LabelOf(panelNavButton[i]->GetObject(), "Text") : nullptr)
            label->color = i == selected ? ColorManager::Primary : ColorManager::White;
}

void VocabularyController::SwitchMyWordsPanel() {
    SetTabColours(0);
    curLoadedIndex = -1;
    // A copy, so a bookmark changed in a row does not move the rows on show; the change appears
    // when the list is chosen again.
    curWordList = learningWords;
    showing_ = Shown::Learning;
    if (buttonHideLearnt != nullptr) {
        SetShown(buttonHideLearnt->GetObject(), true);
        SetCaption(buttonHideLearnt, LanguageManager::GetText("dictionary.filter.hidelearned"));
    }
    RenderWordButtons(curWordList);
}

void VocabularyController::SwitchDictionaryPanel() {
    SetTabColours(1);
    std::unordered_set<std::string> marks(DataBaseManager::UserData_Bookmarks.begin(),
                                          DataBaseManager::UserData_Bookmarks.end());
    // Partitions a copy, so VocabList keeps its own order. The partition is stable, which keeps
    // the vocabulary order within the bookmarked words and within the rest.
    curWordList = DataBaseManager::VocabList;
    std::stable_partition(curWordList.begin(), curWordList.end(),
                          [&](const WordRef& w) { return w && marks.contains(w->ID); });
    showing_ = Shown::All;
    curLoadedIndex = -1;
    SetShown(buttonHideLearnt ? buttonHideLearnt->GetObject() : nullptr, false);
    RenderWordButtons(curWordList);
}

void VocabularyController::SwitchLearnt() {
    // The caption names what the next press does, not what is shown now, so it changes together
    // with showing_.
    if (showing_ == Shown::Learning) {
        curWordList = bookmarkedWords;
        showing_ = Shown::Bookmarked;
        SetCaption(buttonHideLearnt, LanguageManager::GetText("dictionary.filter.showlearned"));
    } else {
        curWordList = learningWords;
        showing_ = Shown::Learning;
        SetCaption(buttonHideLearnt, LanguageManager::GetText("dictionary.filter.hidelearned"));
    }
    curLoadedIndex = -1;
    RenderWordButtons(curWordList);
}

void VocabularyController::RenderWordButtons(std::vector<WordRef> list) {
    rendered_ = std::move(list);
    // The size of the whole list, not the number of rows loaded so far.
    if (textCurLoadedWord != nullptr)
        textCurLoadedWord->text = std::to_string(rendered_.size());
    if (LoadingAnimationController* overlay = LoadingAnimationController::Instance())
        overlay->StartAnimation(true);
    StopTask(renderTask_);
    renderTask_ = StartTask(Render());
}

// Builds one page. curLoadedIndex goes in as the last row shown and comes out as the last row of
// the new page: with 250 words it runs from -1 to 99, 200 and 249. Only a first page scrolls to
// the top, so loading more keeps the user's place.
engine::Task VocabularyController::Render() {
    // The whole page is built in this first step, which runs as the task starts.
    if (curLoadedIndex < 0)
        if (engine::ScrollRect* scroll = kit::ScrollOf(scrollViewContent))
            scroll->SetNormalizedPosition({0, 1});
    // Taken out of the content before children are looked up by index; otherwise it could be
    // mistaken for the row at its position.
    if (buttonLoadMore != nullptr)
        buttonLoadMore->GetObject()->SetParent(loadMoreHolder);
    const int last = curLoadedIndex;
    const int count = static_cast<int>(rendered_.size());
    const int end = dictionary::PageEnd(last, count, MAX_INIT_BUTTONS);
    curLoadedIndex = end - 1;
    if (scrollViewContent != nullptr && wordRowTemplate != nullptr) {
        for (int p = std::max(last + 1, 0); p < end; ++p) {
            engine::Object* row =
                p < scrollViewContent->ChildCount() ? scrollViewContent->GetChild(p) : nullptr;
            // A row is cloned only when its position has none yet, and its handlers are added just
            // this once. They stay right when the row is reused because they look up the word from
            // the row at each click.
            if (row == nullptr) {
                row = engine::Instantiate(*wordRowTemplate, scrollViewContent);
                row->SetName("WordRow" + std::to_string(p));
                if (auto* mark = row->Find("ButtonBookmark"))
                    mark->GetComponent<engine::Button>()->onClick.Add([this, row] { Bookmark(row); });
                if (auto* details = row->Find("ButtonDetails"))
                    details->GetComponent<engine::Button>()->onClick.Add([this, row] { ShowDetails(row); });
            }
            FillRow(row, *rendered_[static_cast<std::size_t>(p)]);
            row->SetActive(true);
        }
        // Hides rows left over from a longer list; they stay as children for later reuse.
        for (int p = end; p < scrollViewContent->ChildCount(); ++p)
            scrollViewContent->GetChild(p)->SetActive(false);
        if (end < count && buttonLoadMore != nullptr) {
            engine::Object* more = buttonLoadMore->GetObject();
            more->SetParent(scrollViewContent);
            more->rect.localScale = {1, 1, 1};
            more->SetActive(true);
            // Cleared first, or the handlers would pile up with each page and one click would load
            // several.
            buttonLoadMore->onClick.Clear();
            buttonLoadMore->onClick.Add([this] { RenderWordButtons(rendered_); });
        }
    }
    if (LoadingAnimationController* overlay = LoadingAnimationController::Instance())
        overlay->EndAnimation();
    // The page is complete by now. This co_await is also what makes the function a coroutine, so
    // it needs no return statement.
    co_await engine::NextFrame();
}

void VocabularyController::FillRow(engine::Object* row, const WordInstant& word) {
    // A reused row still shows its previous word, so each label, the marker and the icon colour
    // are set anew. The learnt colour goes in as a tag around the written form only; the reading
    // keeps the label's colour.
    const std::string& colour = IsLearned(word) ? ColorManager::Hex_Primary : ColorManager::Hex_White;
    if (engine::Text* t = LabelOf(row, "TextWord/Text"))
        t->text = "<color=" + colour + ">" + word.Word + "</color> - " + word.Pronounce;
    if (engine::Text* t = LabelOf(row, "TextID"))
        t->text = word.ID;
    if (engine::Text* t = LabelOf(row, "TextKanji"))
        t->text = word.KanjiPairs;
    if (engine::Text* t = LabelOf(row, "TextMeaning/Text"))
        t->text = word.Meaning();
    SetShown(row->Find("MarkIdiom"), DataBaseManager::YojiDict.Find(word.ID) != nullptr);
    if (engine::Text* icon = LabelOf(row, "ButtonBookmark/Icon"))
        icon->color = IsBookmarked(word.ID) ? ColorManager::Primary : ColorManager::Information;
}

VocabularyController::WordRef VocabularyController::WordOfRow(engine::Object* row) const {
    engine::Text* id = LabelOf(row, "TextID");
    if (id == nullptr)
        return nullptr;
    // The ID label is the only link from a row to its word; an ID that is not in the vocabulary
    // gives null, and the callers then do nothing.
    const WordRef* word = DataBaseManager::VocabDict.Find(id->text);
    return word ? *word : nullptr;
}

void VocabularyController::Bookmark(engine::Object* row) {
    // Holds its own reference, so the word outlives its removal from the lists below.
    const WordRef word = WordOfRow(row);
    if (!word)
        return;
    engine::Text* icon = LabelOf(row, "ButtonBookmark/Icon");
    if (IsBookmarked(word->ID)) {
        if (icon != nullptr)
            icon->color = ColorManager::Information;
        FireBaseManager::RemoveBookmarks({word->ID});
        // A learnt word stays in learningWords without its bookmark; only words that were there
        // for the bookmark leave.
        if (Holds(learningWords, word) && !IsLearned(*word)) {
            std::erase(learningWords, word);
            std::erase(bookmarkedWords, word);
        }
        return;
    }
    if (icon != nullptr)
        icon->color = ColorManager::Primary;
    FireBaseManager::AddBookmarks({word->ID});
    if (!Holds(learningWords, word))
        learningWords.push_back(word);
    // A learnt word gets the bookmark but does not enter bookmarkedWords, which is the list
    // without learnt words.
    if (!IsLearned(*word) && !Holds(bookmarkedWords, word))
        bookmarkedWords.push_back(word);
}

void VocabularyController::ShowDetails(engine::Object* row) {
    const WordRef word = WordOfRow(row);
    if (!word)
        return;
    GameManager::KanjiToShowList = {};
    const std::string& pairs = word->KanjiPairs;
    // NextCodePoint moves pos on, so the loop has no step of its own. Characters without a kanji
    // entry are skipped, and one that occurs twice is listed twice. The list is filled before the
    // switch to the screen that shows it.
    for (std::size_t pos = 0; pos < pairs.size();) {
        const std::string_view kanji = TableText::NextCodePoint(pairs, pos);
        if (const auto* k = DataBaseManager::KanjiDict.Find(std::string(kanji)))
            GameManager::KanjiToShowList.push_back(*k);
    }
    StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiList, true));
}

void VocabularyController::ShowSearchPanel() {
    SetShown(panelSearchInput, true);
    SetShown(buttonSearchWord, false);
    SetShown(buttonSearchTag, false);
    if (inputFieldSearch != nullptr)
        inputFieldSearch->ActivateInputField();
}

void VocabularyController::HideSearchPanel() {
    SetShown(panelSearchInput, false);
    SetShown(buttonSearchWord, true);
    curLoadedIndex = -1;
    RenderWordButtons(curWordList);
}

void VocabularyController::SearchWord() {
    // A wait is already running. The text typed meanwhile is not lost, as Search reads the field
    // when the wait ends: changes at 0, 0.4 and 0.9 seconds give one search shortly after 1
    // second.
    if (searchWaitTime > 0)
        return;
    // Set before the task starts, because its first step runs at once and would search without
    // waiting if it found 0 here.
    searchWaitTime = searchThreshold;
    searchTask_ = StartTask(SearchWait());
}

engine::Task VocabularyController::SearchWait() {
    while (searchWaitTime > 0) {
        co_await engine::NextFrame();
        searchWaitTime -= GetEngine()->GetTime().deltaTime;
    }
    Search();
}

void VocabularyController::Search() {
    if (inputFieldSearch == nullptr)
        return;
    const std::string key = dictionary::SearchKey(inputFieldSearch->GetText());
    // A key of blanks alone leaves the rows as they are.
    if (key.empty())
        return;
    // Stops an unfinished search, so its older result cannot replace the newer one.
    StopTask(searchRunTask_);
    // The search gets a copy of the list and lives in the task itself, so it can pause between
    // frames while curWordList changes. A list of 10000 words takes three steps: 4096, 4096 and
    // 1808.
    searchRunTask_ = StartTask(RunSearch(dictionary::WordSearch(curWordList, key)));
}

engine::Task VocabularyController::RunSearch(dictionary::WordSearch search) {
    // A slice a frame; a short list is searched within the first, which runs at once.
    while (!search.Step(dictionary::SEARCH_SLICE))
        co_await engine::NextFrame();
    // Results start at their first page. With no hits PageEnd gives 0, so Render hides all the
    // rows and the count shows 0.
    curLoadedIndex = -1;
    RenderWordButtons(search.Result());
}

void VocabularyController::RemoveSearchTag() {
    SetShown(buttonSearchTag, false);
}

void VocabularyController::ShowNavigator() {
    SetShown(panelNavigator, true);
    SetShown(closeNavigatorButton, true);
}

void VocabularyController::CloseNavigator() {
    SetShown(panelNavigator, false);
    SetShown(closeNavigatorButton, false);
}
