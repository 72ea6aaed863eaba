/*
 * Builds a searchable word list page by page, and the result's word rows with their bookmark
 * toggles. InitWordList and StartSearchWord choose the words, set curIndexSearchWord to 0 and
 * start InitWordButtons as the task kept in render_; AddSearchWords starts it again without the
 * reset, so it carries on with the next page. One render runs at a time, because a start either
 * stops the old task first or is refused while it runs. SearchWord arms a delay that Update counts
 * down to StartSearchWord. RenderButtons fills the lists of learnt and bookmarked words that
 * Bookmark then keeps up to date.
 */
#include "screens/match/MatchWordList.h"

#include <algorithm>
#include <array>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "content/WordInstant.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "shell/FormatText.h"
#include "userdata/FireBaseManager.h"

namespace {

using KB = KanjiBoardGameManager;

// Accepts null, so callers can pass optional parts unchecked, and calls SetActive only when the
// state differs.
void SetShown(engine::Object* o, bool shown) {
    if (o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}

// A missing child, or one without a Text, is passed over; the row itself must not be null.
void SetText(engine::Object* row, const char* child, const std::string& text) {
    if (engine::Object* o = row->Find(child))
        if (auto* label = o->GetComponent<engine::Text>())
            label->text = text;
}

}  // namespace

void MatchWordList::SetWordListShown(bool shown) {
    SetShown(panelWordList, shown);
}

void MatchWordList::InitWordList() {
    SetShown(panelWordList, false);
    if (textTotalTango)
        textTotalTango->text = std::to_string(KB::TangoList.size());
    if (textTotalYoji)
        textTotalYoji->text = std::to_string(KB::YojiList.size());
    if (textThisWeekWord) {
        // The lookup can give null and the entry itself can be empty, so both are tested; the
        // label is then formatted with an empty word.
        const WordRef* weekly = DataBaseManager::VocabDict.Find(GameManager::WeeklyBonusWord);
        const std::string word = weekly && *weekly
                                     ? KB::HighlightKanjiInWord(**weekly, localSeat, HighlightOwned::Yes)
                                     : std::string();
        textThisWeekWord->text =
            shelltext::Format(LanguageManager::GetText("kanjiboard.worldlist.thisweekword"), {word});
    }
    std::vector<WordRef> all(KB::YojiList.begin(), KB::YojiList.end());
    all.insert(all.end(), KB::TangoList.begin(), KB::TangoList.end());
    search_ = WordListSearch(std::move(all));
    DeletedWordButtonsPool.Clear();
    prevSearchKey.clear();
    // A negative value disarms Update, so a search armed before this call cannot run against the
    // new list.
    waitingSearchTime = -1;
    curIndexSearchWord = 0;
    filteredWordInstants = search_.All();
    // A render still running would go on advancing the index just set to 0 and add its rows to the
    // same container.
    StopTask(render_);
    render_ = StartTask(InitWordButtons());
    if (textKanjiListDetail)
        textKanjiListDetail->text = ParseKanjiListDetailString();
}

// Adds one page from curIndexSearchWord on, one row a frame. The index outlives the task and so
// marks where the next page begins: with 45 words the runs add rows 0 to 19, 20 to 39 and 40 to
// 44, and the last one leaves the load button hidden.
engine::Task MatchWordList::InitWordButtons() {
    // The list being shown; a search replaces it only after stopping this task.
    const std::vector<WordRef> words = filteredWordInstants;
    if (!panelWordListButtonsContainer || !wordRowTemplate)
        co_return;
    // Only a first page empties the container; later pages append to the rows already there.
    if (curIndexSearchWord == 0) {
        SetShown(buttonLoadMore, false);
        // The load button sits among the rows, so it moves out before the container is cleared
        // into the row pool.
        if (buttonLoadMore)
            buttonLoadMore->SetParent(GetObject());
        KB::ClearButtonList(*panelWordListButtonsContainer, DeletedWordButtonsPool);
        SetShown(textResultEmpty ? textResultEmpty->GetObject() : nullptr, words.empty());
    }
    // Taken once before the loop, since the loop advances curIndexSearchWord and a limit computed
    // from it each time would never be reached.
    const int limit = curIndexSearchWord + MAX_SEARCH_WORD;
    for (int i = curIndexSearchWord; i < static_cast<int>(words.size()) && i < limit; ++i) {
        engine::Object* row = KB::CollectCardObjectFromPool(DeletedWordButtonsPool, *wordRowTemplate, true);
        row->SetParent(panelWordListButtonsContainer);
        row->SetAsLastSibling();
        row->rect.localScale = {1, 1, 1};
        FillRow(row, i, *words[static_cast<std::size_t>(i)]);
        // Counted before the wait, so the index equals the number of rows added whenever the task
        // is suspended.
        ++curIndexSearchWord;
        co_await engine::NextFrame();
    }
    const bool more = curIndexSearchWord < static_cast<int>(words.size());
    if (buttonLoadMore) {
        buttonLoadMore->SetParent(more ? panelWordListButtonsContainer : GetObject());
        if (more)
            buttonLoadMore->SetAsLastSibling();
        SetShown(buttonLoadMore, more);
    }
}

// The index runs over the whole list from 0, so the first row of the second page (index 20) reads
// "21 - ".
void MatchWordList::FillRow(engine::Object* row, int index, const WordInstant& word) const {
    SetText(
        row, "Text0",
        std::to_string(index + 1) + " - " + KB::HighlightKanjiInWord(word, localSeat, HighlightOwned::Yes));
    SetText(row, "Text1", word.Pronounce);
    SetText(row, "Text2", word.Meaning());
    // Set either way, as a row from the pool may still show the mark of its last word.
    SetShown(row->Find("MarkIdiom"), DataBaseManager::YojiDict.Find(word.ID) != nullptr);
}

// Ignored while a page is being added, because a second task would share curIndexSearchWord with
// the first.
void MatchWordList::AddSearchWords() {
    if (Rendering())
        return;
    render_ = StartTask(InitWordButtons());
}

// Each call starts the full delay again: edits at 0 and 0.6 seconds lead to one search at about
// 1.6 seconds.
void MatchWordList::SearchWord() {
    waitingSearchTime = SEARCH_DELAY_SECONDS;
}

void MatchWordList::Update(float dt) {
    if (waitingSearchTime < 0)
        return;
    waitingSearchTime -= dt;
    if (waitingSearchTime <= 0) {
        // Disarmed first, so the search runs once and not again on the next frame.
        waitingSearchTime = -1;
        StartSearchWord();
    }
}

// Compares normalized keys, so an edit that ends on the same key keeps the rows and the pages
// already loaded.
void MatchWordList::StartSearchWord() {
    const std::string key = WordListSearch::Normalize(inputFieldSearch ? inputFieldSearch->GetText() : "");
    if (key == prevSearchKey)
        return;
    prevSearchKey = key;
    filteredWordInstants = search_.Find(key);
    // Stopped before the index is reset, or the old task could still move it.
    StopTask(render_);
    curIndexSearchWord = 0;
    render_ = StartTask(InitWordButtons());
}

// Kanji without a rarity from 1 to 5 are left out, which also keeps the array index within 0 to 4.
std::string MatchWordList::ParseKanjiListDetailString() {
    std::array<std::string, 5> byRarity;
    for (const KanjiRef& k : KB::KanjiList) {
        if (!k)
            continue;
        const int* rarity = KB::RarityMap.Find(k->Kanji());
        if (!rarity || *rarity < 1 || *rarity > 5)
            continue;
        // The list can hold a kanji more than once; its line names it once.
        std::string& line = byRarity[static_cast<std::size_t>(*rarity - 1)];
        if (line.find(k->Kanji()) == std::string::npos)
            line += k->Kanji();
    }
    std::string text;
    // A rarity without kanji still gets its empty line, so the text has five lines every time.
    for (int rarity = 5; rarity >= 1; --rarity)
        text += "<color=" + ColorManager::Hex_KanjiCardRarityColors[static_cast<std::size_t>(rarity - 1)] +
                ">" + byRarity[static_cast<std::size_t>(rarity - 1)] + "</color>\n";
    return text;
}

void MatchWordList::ShowWordList() {
    SetShown(panelWordListDetail, true);
}

void MatchWordList::HideWordList() {
    SetShown(panelWordListDetail, false);
}

void MatchWordList::ShowKanjiList() {
    SetShown(panelKanjiListDetail, true);
}

void MatchWordList::HideKanjiList() {
    SetShown(panelKanjiListDetail, false);
}

namespace {

bool Holds(const std::vector<WordRef>& list, const WordRef& w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// Asks the user's data rather than bookmarked_, which leaves out words that are already learnt.
bool Bookmarked(const std::string& id) {
    const auto& marks = DataBaseManager::UserData_Bookmarks;
    return std::find(marks.begin(), marks.end(), id) != marks.end();
}

void TintIcon(engine::Object* row, bool bookmarked) {
    if (engine::Object* button = row->Find("ButtonBookmark"))
        if (auto* image = button->GetComponent<engine::Image>())
            image->color = bookmarked ? ColorManager::Primary : ColorManager::Information;
}

}  // namespace

void MatchWordList::RenderButtons(const std::vector<WordRef>& words) {
    if (!resultDetailsScrollViewContent || !resultRowTemplate)
        return;
    learned_ = DataBaseManager::GetLearnedWords();
    // learning_ is the learnt words plus the bookmarked ones not yet learnt; bookmarked_ is that
    // second part alone. With A and B learnt and B and C bookmarked, learning_ is A, B, C and
    // bookmarked_ is C.
    learning_ = learned_;
    bookmarked_.clear();
    for (const std::string& id : DataBaseManager::UserData_Bookmarks) {
        const WordRef* w = DataBaseManager::VocabDict.Find(id);
        if (w && *w && !Holds(learned_, *w)) {
            learning_.push_back(*w);
            bookmarked_.push_back(*w);
        }
    }
    // Backwards, so the remaining indices hold even if a child leaves the list at once.
    for (int i = resultDetailsScrollViewContent->ChildCount() - 1; i >= 0; --i)
        engine::Destroy(resultDetailsScrollViewContent->GetChild(i));
    for (const WordRef& w : words) {
        if (!w)
            continue;
        engine::Object* row = engine::Instantiate(*resultRowTemplate, resultDetailsScrollViewContent);
        row->SetActive(true);
        const std::string colour = Holds(learned_, w) ? ColorManager::Hex_Primary : ColorManager::Hex_White;
        SetText(row, "TextWord",
                "<color=" + colour + ">" + KB::ReplaceHighlight(w->Word) + "</color> - " + w->Pronounce);
        SetText(row, "TextID", w->ID);
        SetText(row, "TextPairs", w->KanjiPairs);
        SetText(row, "TextMeaning", w->Meaning());
        SetShown(row->Find("MarkIdiom"), DataBaseManager::YojiDict.Find(w->ID) != nullptr);
        TintIcon(row, Bookmarked(w->ID));
        if (engine::Object* button = row->Find("ButtonBookmark"))
            if (auto* b = button->GetComponent<engine::Button>()) {
                b->onClick.Clear();
                b->onClick.Add([this, row] { Bookmark(row); });
            }
    }
}

// Finds the word through the ID in the row's own label, so the toggle does not depend on the row's
// position.
void MatchWordList::Bookmark(engine::Object* row) {
    engine::Object* idLabel = row ? row->Find("TextID") : nullptr;
    if (!idLabel)
        return;
    const std::string id = idLabel->GetComponent<engine::Text>()->text;
    const WordRef* found = DataBaseManager::VocabDict.Find(id);
    if (!found || !*found)
        return;
    const WordRef word = *found;
    if (Bookmarked(id)) {
        TintIcon(row, false);
        FireBaseManager::RemoveBookmarks({id});
        // A learnt word stays in learning_ without its bookmark, since being learnt is what put it
        // there.
        if (Holds(learning_, word) && !Holds(learned_, word)) {
            learning_.erase(std::remove(learning_.begin(), learning_.end(), word), learning_.end());
            bookmarked_.erase(std::remove(bookmarked_.begin(), bookmarked_.end(), word), bookmarked_.end());
        }
        return;
    }
    TintIcon(row, true);
    FireBaseManager::AddBookmarks({id});
    // The checks keep a word from entering twice when it is bookmarked again after a removal.
    if (!Holds(learning_, word))
        learning_.push_back(word);
    if (!Holds(learned_, word) && !Holds(bookmarked_, word))
        bookmarked_.push_back(word);
}
