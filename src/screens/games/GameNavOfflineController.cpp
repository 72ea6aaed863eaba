/*
 * Runs a hub screen that gathers the kanji for a matching game and shows vocabulary progress.
 * Start resets the shared selection, builds the summary lists and then UnlockedKanjiList, which
 * the quick draw and the selector both read. Clicks edit GameManager::Game_KanjiList, and
 * RedrawSlots repaints the slots from it, so that list is the single source of the current choice.
 * The summary flows from CheckSummary's lists into a card grid, and from a card into word rows;
 * grid and rows are each filled by a coroutine over several frames. Each coroutine's handle is
 * stopped before a new one starts, and cards and rows are recycled through object pools.
 */
#include "screens/games/GameNavOfflineController.h"

#include <algorithm>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "content/WordInstant.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/games/FlashCardGameController.h"
#include "shell/kit/Kit.h"
#include "userdata/FireBaseManager.h"

namespace {

using KanjiRef = GameNavOfflineController::KanjiRef;

// Gives null for a null parent, a missing child or a child without a Text, so callers can treat
// every label of the layout as optional.
engine::Text* LabelOf(engine::Object* parent, std::string_view path) {
    engine::Object* o = parent ? parent->Find(path) : nullptr;
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void SetShown(engine::Object* o, bool shown) {
    if (o != nullptr)
        o->SetActive(shown);
}

void SetLabel(engine::Object* parent, std::string_view path, const std::string& text) {
    if (engine::Text* label = LabelOf(parent, path))
        label->text = text;
}

void Tint(engine::Button* button, engine::Color color) {
    if (button != nullptr)
        if (auto* image = button->GetObject()->GetComponent<engine::Image>())
            image->color = color;
}

// The kanji a kanji button shows: its label "Kanji", else its first label.
std::string KanjiOf(engine::Button* button) {
    if (button == nullptr)
        return {};
    if (engine::Text* label = LabelOf(button->GetObject(), "Kanji"))
        return label->text;
    if (auto* label = button->GetObject()->GetComponentInChildren<engine::Text>(true))
        return label->text;
    return {};
}

const std::vector<std::shared_ptr<WordInstant>>* WordsOf(const KanjiInstant& kanji) {
    return DataBaseManager::VocabDictByKanji.Find(kanji.Kanji());
}

// Learnt words of a kanji, kept in its scratch value for the cards.
int CountLearntWords(KanjiInstant& kanji) {
    // A check value of 1 means learnt. Words with no entry or with another value are not counted.
    int learnt = 0;
    if (const auto* words = WordsOf(kanji))
        for (const auto& w : *words)
            if (const int* check = DataBaseManager::UserData_VocabCheck.Find(w->ID); check && *check == 1)
                ++learnt;
    // GenerateCards prints this value as the first number of a card's count, so a kanji has to
    // pass through here before its card is made.
    kanji.SetTemp(learnt);
    return learnt;
}

int WordCount(const KanjiInstant& kanji) {
    const auto* words = WordsOf(kanji);
    return words ? static_cast<int>(words->size()) : 0;
}

// Three learnt words of four give 0.75. A kanji without words gives 0 instead of dividing by zero,
// and its scratch count is still refreshed because the counting runs before the test.
float LearntRatio(KanjiInstant& kanji) {
    const int total = WordCount(kanji);
    const int learnt = CountLearntWords(kanji);
    return total == 0 ? 0.0f : static_cast<float>(learnt) / static_cast<float>(total);
}

bool IsBookmarked(const std::string& id) {
    const auto& marks = DataBaseManager::UserData_Bookmarks;
    return std::find(marks.begin(), marks.end(), id) != marks.end();
}

}  // namespace

// ---- The hub ---------------------------------------------------------------------------------------

void GameNavOfflineController::Start() {
    SetShown(startGameButton, false);
    // Puts a new, empty map in place, dropping button references kept from an earlier visit. It is
    // cleared together with the kanji list because the click handlers keep the two in step.
    GameManager::Game_SelectedKanjiButtons.emplace();
    GameManager::Game_KanjiList = {};
    GameManager::GameLoadScreen = ScreenName::GameNavOffline;
    if (kanjiListSelectCard != nullptr)
        Listen(*kanjiListSelectCard, [this](engine::Button* button) { OnButtonClick(button); });
    DeletedKanjiSummaryCardPool.Clear();
    DeletedWordPanelPool.Clear();
    // Needs nothing from UnlockedKanjiList, which is filled by the next call. RedrawSlots comes
    // after the shared list has been emptied, so the slots start out as "?".
    CheckSummary();
    ShowQuickStartGameButtons();
    CheckButtons();
    RedrawSlots();
}

void GameNavOfflineController::ShowQuickStartGameButtons() {
    UnlockedKanjiList.clear();
    for (const KanjiRef& k : DataBaseManager::KanjiList)
        if (k && k->GetUnlock() == 1)
            UnlockedKanjiList.push_back(k);
    // Highest level first, and fewer strokes first within a level. Levels and strokes 3/8, 3/4 and
    // 5/12 come out as 5/12, 3/4, 3/8. ShowSelector relies on this order for its ties.
    std::stable_sort(UnlockedKanjiList.begin(), UnlockedKanjiList.end(),
                     [](const KanjiRef& a, const KanjiRef& b) {
                         if (a->Level() != b->Level())
                             return a->Level() > b->Level();
                         return a->SValues().Stroke < b->SValues().Stroke;
                     });
    SetShown(quickStartGameButton_KM,
             static_cast<int>(UnlockedKanjiList.size()) > GameManager::KMG_MAX_QUICK_KANJI - 1);
}

void GameNavOfflineController::CheckButtons() {
    // One unlocked kanji below its maximum level is enough. With an empty list, or with every
    // unlocked kanji at its maximum, the disabled panel is shown instead; the two panels are never
    // both visible.
    const bool playable =
        std::any_of(DataBaseManager::KanjiList.begin(), DataBaseManager::KanjiList.end(),
                    [](const KanjiRef& k) { return k && k->GetUnlock() == 1 && k->Level() < k->MaxLevel(); });
    SetShown(panelStartKanjiMatchingGame, playable);
    SetShown(panelDisableStartKanjiMatchingGame, !playable);
}

void GameNavOfflineController::SwitchTo(ScreenName screen) {
    StartTask(ScreenManager::SwitchToScreen(screen, false));
}

void GameNavOfflineController::NavigateToFlashCardGame(int level) {
    // Set before the switch begins, so that the level is in place when the flash card screen comes
    // up.
    FlashCardGameController::Level = level;
    SwitchTo(ScreenName::FlashCardGame);
}

void GameNavOfflineController::NavigateToQKMG() {
    // The control is hidden below five kanji; the draw below needs five distinct ones.
    if (static_cast<int>(UnlockedKanjiList.size()) < GameManager::KMG_MAX_QUICK_KANJI)
        return;
    GameManager::Game_KanjiList = {};
    engine::Random& random = GetEngine()->GetRandom("games");
    std::vector<bool> drawn(UnlockedKanjiList.size(), false);
    // Draws positions at random and skips those already taken. The size check above guarantees
    // enough distinct positions for the loop to end; when exactly the needed number is unlocked,
    // all of them are picked and only their order varies.
    while (static_cast<int>(GameManager::Game_KanjiList.size()) < GameManager::KMG_MAX_QUICK_KANJI) {
        const int at = random.Range(0, static_cast<int>(UnlockedKanjiList.size()));
        if (drawn[static_cast<std::size_t>(at)])
            continue;
        drawn[static_cast<std::size_t>(at)] = true;
        GameManager::Game_KanjiList.push_back(UnlockedKanjiList[static_cast<std::size_t>(at)]);
    }
    SwitchTo(ScreenName::KanjiMatchingGame);
}

void GameNavOfflineController::ShowSelectorKM() {
    SetShown(buttonStartRecent, true);
    ShowSelector();
}

void GameNavOfflineController::ShowSelector() {
    // Works on a copy, since the list is cut down below while the quick draw still needs every
    // unlocked kanji. "Recent" here means highest level: the stable sort keeps the
    // fewer-strokes-first order among equal levels.
    recentList = UnlockedKanjiList;
    std::stable_sort(recentList.begin(), recentList.end(),
                     [](const KanjiRef& a, const KanjiRef& b) { return a->Level() > b->Level(); });
    if (recentList.size() > SLOTS)
        recentList.resize(SLOTS);
    if (scrollViewRecent != nullptr && kanjiButtonTemplate != nullptr) {
        for (std::size_t i = 0; i < recentList.size(); ++i) {
            // Buttons made by an earlier showing are matched by position and only relabelled.
            // Their click listener stays valid because OnButtonClick reads the kanji from the
            // label.
            if (static_cast<int>(i) < scrollViewRecent->ChildCount()) {
                SetLabel(scrollViewRecent->GetChild(static_cast<int>(i)), "Kanji", recentList[i]->Kanji());
                continue;
            }
            engine::Object* o = engine::Instantiate(*kanjiButtonTemplate, scrollViewRecent);
            o->SetName("ButtonRecent" + std::to_string(i));
            // The template is kept hidden, so the copy has to be activated explicitly.
            o->SetActive(true);
            SetLabel(o, "Kanji", recentList[i]->Kanji());
            SetLabel(o, "Grade", "");
            SetLabel(o, "Count", "");
            // The template must carry a Button component, because the listener is added through
            // this pointer directly.
            auto* button = o->GetComponent<engine::Button>();
            button->onClick.Add([this, button] { OnButtonClick(button); });
        }
    }
    // The embedded list reads its kanji once, when it first shows; later showings keep them (the
    // unlocked kanji do not change within a visit), and nothing is left behind for other screens.
    if (!pickerFilled_) {
        GameManager::KanjiToShowList = {};
        // Leaves out the kanji that already have a top button, so none is offered twice in the
        // selector: with 12 unlocked, 5 go to the buttons and 7 to the list. The comparison is by
        // shared pointer, not by character.
        for (const KanjiRef& k : UnlockedKanjiList)
            if (std::find(recentList.begin(), recentList.end(), k) == recentList.end())
                GameManager::KanjiToShowList.push_back(k);
        pickerFilled_ = true;
    }
    // Comes last because the embedded list reads KanjiToShowList when it first shows; shown
    // earlier, it would miss the kanji filled in above.
    SetShown(panelSelector, true);
}

void GameNavOfflineController::HideSelector() {
    SetShown(panelSelector, false);
}

// Toggles a kanji in the selection, for the top buttons as well as the embedded list. The button
// is identified by its label text, and a text unknown to KanjiDict is ignored.
void GameNavOfflineController::OnButtonClick(engine::Button* button) {
    const KanjiRef* found = DataBaseManager::KanjiDict.Find(KanjiOf(button));
    if (found == nullptr || !*found)
        return;
    // Refers to the dictionary's entry rather than to the selection's, so it is still usable after
    // the erase below.
    const KanjiRef& kanji = *found;
    auto& set = GameManager::Game_KanjiList;
    if (!GameManager::Game_SelectedKanjiButtons)
        GameManager::Game_SelectedKanjiButtons.emplace();
    auto& buttons = *GameManager::Game_SelectedKanjiButtons;
    const auto at = std::find_if(set.begin(), set.end(),
                                 [&](const KanjiRef& k) { return k && k->Kanji() == kanji->Kanji(); });
    if (at != set.end()) {
        // Taking one out leaves fewer than five, so the start button has to go as well.
        set.erase(at);
        SetShown(startGameButton, false);
        Tint(button, ColorManager::CellButtonNormal);
        buttons.erase(kanji->Kanji());
    } else if (static_cast<int>(set.size()) < SLOTS) {
        // Reached only while a slot is free. A click on a sixth kanji matches neither branch and
        // changes nothing.
        set.push_back(kanji);
        Tint(button, ColorManager::CellButtonSelect);
        // Remembered under the character so that OnTopButtonClick can restore this button's colour
        // when the kanji is removed through its slot.
        buttons[kanji->Kanji()] = engine::Ref<engine::Button>(button);
        if (static_cast<int>(set.size()) == SLOTS)
            SetShown(startGameButton, true);
    }
    RedrawSlots();
}

void GameNavOfflineController::OnTopButtonClick(int slot) {
    // The range test has to come first, as the same condition then indexes the array with the
    // slot.
    if (slot < 0 || slot >= SLOTS || textSelectedKanjisInTeam[static_cast<std::size_t>(slot)] == nullptr)
        return;
    const std::string kanji = textSelectedKanjisInTeam[static_cast<std::size_t>(slot)]->text;
    auto& set = GameManager::Game_KanjiList;
    const auto at =
        std::find_if(set.begin(), set.end(), [&](const KanjiRef& k) { return k && k->Kanji() == kanji; });
    // "?" is what RedrawSlots writes into an empty slot, so tapping one does nothing.
    if (kanji == "?" || at == set.end())
        return;
    // Later kanji move up: with A B C D E, tapping slot 1 leaves A C D E and "?" in the last slot.
    set.erase(at);
    SetShown(startGameButton, false);
    if (GameManager::Game_SelectedKanjiButtons) {
        auto& buttons = *GameManager::Game_SelectedKanjiButtons;
        if (auto it = buttons.find(kanji); it != buttons.end()) {
            // The colour is reset before the entry is erased, since the erase invalidates the
            // iterator.
            Tint(it->second.Get(), ColorManager::CellButtonNormal);
            buttons.erase(it);
        }
    }
    RedrawSlots();
}

void GameNavOfflineController::RedrawSlots() {
    const auto& set = GameManager::Game_KanjiList;
    for (std::size_t i = 0; i < textSelectedKanjisInTeam.size(); ++i) {
        engine::Text* label = textSelectedKanjisInTeam[i];
        if (label == nullptr)
            continue;
        // The selection has no gaps, so the filled slots come first and the rest show "?". A null
        // entry is also drawn as empty.
        const bool filled = i < set.size() && set[i];
        label->text = filled ? set[i]->Kanji() : "?";
        label->color = filled ? ColorManager::Primary : ColorManager::White;
    }
}

void GameNavOfflineController::StartKMGame() {
    // Tests the count itself rather than relying on the start button being hidden; exactly five
    // kanji are required.
    if (static_cast<int>(GameManager::Game_KanjiList.size()) != SLOTS)
        return;
    SwitchTo(ScreenName::KanjiMatchingGame);
}

void GameNavOfflineController::NavigateToRecentQKMG() {
    // recentList is filled by ShowSelector, so nothing happens before the selector has been opened
    // or when fewer than five kanji are unlocked.
    if (static_cast<int>(recentList.size()) < SLOTS)
        return;
    // Replaces whatever was picked in the slots. ShowSelector has cut the list to five at most, so
    // exactly five are handed over.
    GameManager::Game_KanjiList = recentList;
    SwitchTo(ScreenName::KanjiMatchingGame);
}

// ---- The summary -----------------------------------------------------------------------------------

void GameNavOfflineController::CheckSummary() {
    KanjiListAll[0].clear();
    for (const std::string& character : DataBaseManager::GetUnlockedKanjiList())
        if (const KanjiRef* k = DataBaseManager::KanjiDict.Find(character); k && *k) {
            // Called for its side effect: the cards of list 0 show the scratch count. The grade
            // lists get theirs through LearntRatio below.
            CountLearntWords(**k);
            KanjiListAll[0].push_back(*k);
        }
    for (int g = 1; g < SUMMARY_LISTS; ++g) {
        auto& list = KanjiListAll[static_cast<std::size_t>(g)];
        list = DataBaseManager::GetKanjiListByGrade(g);
        // Each ratio is computed once and stored beside its kanji, because LearntRatio walks all
        // the words and writes the scratch count, which does not belong in a sort comparison.
        std::vector<std::pair<float, KanjiRef>> keyed;
        keyed.reserve(list.size());
        for (const KanjiRef& k : list)
            keyed.emplace_back(LearntRatio(*k), k);
        // Best-known kanji first, with ties in their incoming order: A 0.5, B 1.0, C 0.5 becomes
        // B, A, C.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            list[i] = keyed[i].second;
    }
    for (auto& learned : LearnedKanjiListAll)
        learned.clear();
    for (const std::string& character : DataBaseManager::UserData_LeantKanjiCheck) {
        const KanjiRef* k = DataBaseManager::KanjiDict.Find(character);
        if (k == nullptr || !*k)
            continue;
        // List 0 takes only unlocked kanji, while the grade lists below take every learnt one. A
        // learnt kanji that is locked therefore counts in its grade's line but not in the first.
        if ((*k)->GetUnlock() == 1)
            LearnedKanjiListAll[0].push_back(*k);
        const int grade = (*k)->SValues().Grade;
        // Grades outside 1 to 5 have no list; such a kanji can still be in list 0.
        if (grade >= 1 && grade < SUMMARY_LISTS)
            LearnedKanjiListAll[static_cast<std::size_t>(grade)].push_back(*k);
    }
    // Placed after the lists are built, because the detail panel needs them even when the layout
    // has no summary label.
    if (textSummary == nullptr)
        return;
    std::string unlocked = LanguageManager::GetText("share.unlocked");
    std::replace(unlocked.begin(), unlocked.end(), ' ', '-');
    std::string text = unlocked + " ";
    // Each round opens a colour tag before the slash and leaves it open; the next round, or the
    // line after the loop, closes it. With 3 of 10 in list 0 and 2 of 80 in list 1, the visible
    // text is "3/10", a line break, then "N1 2/80".
    for (int g = 0; g < SUMMARY_LISTS; ++g) {
        if (g > 0)
            text += "</color>\nN" + std::to_string(g) + " ";
        text += std::to_string(LearnedKanjiListAll[static_cast<std::size_t>(g)].size()) +
                "<color=" + ColorManager::Hex_Info + ">/" +
                std::to_string(KanjiListAll[static_cast<std::size_t>(g)].size());
    }
    textSummary->text = text + "</color>";
}

void GameNavOfflineController::OpenSummaryDetail() {
    SetShown(panelSummaryDetail, true);
    SwitchSummaryDetail(0);
}

void GameNavOfflineController::CloseSummaryDetail() {
    // Stops a grid still being built, so no further cards are added to the closed panel. Opening
    // it again starts afresh from list 0.
    StopTask(generateTask_);
    SetShown(panelSummaryDetail, false);
}

void GameNavOfflineController::SwitchSummaryDetail(int grade) {
    if (grade < 0 || grade >= SUMMARY_LISTS)
        return;
    // The load-more button can be a child of the card grid. It is moved out before the grid is
    // cleared, so that it is not handled as a card and put in the card pool.
    if (buttonSummaryLoadMore != nullptr) {
        buttonSummaryLoadMore->SetParent(holder);
        buttonSummaryLoadMore->SetActive(false);
    }
    if (scrollViewSummary != nullptr)
        KanjiBoardGameManager::ClearButtonList(*scrollViewSummary, DeletedKanjiSummaryCardPool);
    // Both values must be set before GenerateSummaryButtons, as GenerateCards reads them to choose
    // its list and its first card.
    filteredSummary = grade;
    curLoadedSummary = 0;
    if (textSummaryCount != nullptr)
        textSummaryCount->text = std::to_string(LearnedKanjiListAll[static_cast<std::size_t>(grade)].size()) +
                                 "/" + std::to_string(KanjiListAll[static_cast<std::size_t>(grade)].size());
    GenerateSummaryButtons();
    for (int i = 0; i < SUMMARY_LISTS; ++i)
        if (engine::Button* b = filterButtonList[static_cast<std::size_t>(i)])
            if (engine::Text* label = LabelOf(b->GetObject(), "Text"))
                label->color = i == grade ? ColorManager::Primary : ColorManager::White;
}

void GameNavOfflineController::GenerateSummaryButtons() {
    // Prevents two coroutines from filling the same grid. As curLoadedSummary is not reset here,
    // another call appends the next page after the cards already loaded.
    StopTask(generateTask_);
    generateTask_ = StartTask(GenerateCards());
}

engine::Task GameNavOfflineController::GenerateCards() {
    if (buttonSummaryLoadMore != nullptr) {
        buttonSummaryLoadMore->SetParent(holder);
        buttonSummaryLoadMore->SetActive(false);
    }
    if (scrollViewSummary == nullptr || kanjiButtonTemplate == nullptr)
        co_return;
    const std::vector<KanjiRef>& list = KanjiListAll[static_cast<std::size_t>(filteredSummary)];
    const int start = curLoadedSummary;
    // The first page holds 139 cards, 0 to 138, and with the load-more button that makes 140
    // tiles. Later pages add one more card to fill the place the button gave up: from 139 the end
    // is 139 + 139 + 1 = 279, so again 279 cards and the button make 280.
    const int pageEnd = start + MAX_INIT_BUTTONS + (start > 0 ? 1 : 0);
    int i = start;
    for (; i < pageEnd && i < static_cast<int>(list.size()); ++i) {
        // Held by value because the click listener below captures it and outlives this loop round.
        const KanjiRef kanji = list[static_cast<std::size_t>(i)];
        engine::Object* card = KanjiBoardGameManager::CollectCardObjectFromPool(DeletedKanjiSummaryCardPool,
                                                                                *kanjiButtonTemplate, true);
        card->SetParent(scrollViewSummary);
        card->rect.localScale = {1, 1, 1};
        SetLabel(card, "Kanji", kanji->Kanji());
        SetLabel(card, "Grade", "N" + std::to_string(kanji->SValues().Grade));
        SetLabel(card, "Count", std::to_string(kanji->Temp()) + "/" + std::to_string(WordCount(*kanji)));
        if (auto* button = card->GetComponent<engine::Button>()) {
            // A card from the pool may still have the listener of its previous kanji; without
            // this, one click would open both.
            button->onClick.Clear();
            button->onClick.Add([this, kanji] { OpenSummaryPairDetail(kanji); });
            Tint(button, ColorManager::CellButtonNormal);
        }
        // Recorded before the possible pause, so if the task is stopped there the count still
        // matches the cards in the grid.
        curLoadedSummary = i + 1;
        // Counts positions in the whole list, not in the page: the first page pauses after cards
        // 6, 13 and so on, and a page starting at 139 pauses right after its first card, since 140
        // divides by 7.
        if ((i + 1) % CARDS_PER_FRAME == 0)
            co_await engine::NextFrame();
    }
    curLoadedSummary = i;
    // Offered only if cards remain. A list of exactly 139 ends with i at 139 and gets no button.
    if (i < static_cast<int>(list.size()) && buttonSummaryLoadMore != nullptr) {
        buttonSummaryLoadMore->SetParent(scrollViewSummary);
        buttonSummaryLoadMore->rect.localScale = {1, 1, 1};
        buttonSummaryLoadMore->SetActive(true);
    }
}

void GameNavOfflineController::OpenSummaryPairDetail(const KanjiRef& kanji) {
    if (!kanji)
        return;
    SetShown(panelSummaryPairDetail, true);
    if (textSummaryPairKanji != nullptr)
        textSummaryPairKanji->text = kanji->Kanji();
    // Stays as "-" when the kanji has no words, since LoadRows then returns before writing the
    // counts.
    if (textSummaryPairCount != nullptr)
        textSummaryPairCount->text = "-";
    if (scrollViewSummaryPair != nullptr)
        KanjiBoardGameManager::ClearButtonList(*scrollViewSummaryPair, DeletedWordPanelPool);
    StopTask(rowTask_);
    // LoadRows takes its kanji by value, because the coroutine goes on after this call has
    // returned and a reference could be left dangling.
    rowTask_ = StartTask(LoadRows(kanji));
}

engine::Task GameNavOfflineController::LoadRows(KanjiRef kanji) {
    // Used only before the first wait. The rows gathered below hold their own shared pointers, so
    // the loop over frames does not depend on this vector.
    const auto* words = WordsOf(*kanji);
    if (words == nullptr || words->empty() || scrollViewSummaryPair == nullptr || wordRowTemplate == nullptr)
        co_return;
    struct Pending {
        std::shared_ptr<WordInstant> word;
        WordStatus status;
    };
    std::vector<Pending> learnt, undecided, hidden;
    // No entry means undecided, 1 learnt and 0 hidden. A word with any other value gets no row but
    // still counts in the total.
    for (const auto& w : *words) {
        const int* check = DataBaseManager::UserData_VocabCheck.Find(w->ID);
        if (check == nullptr)
            undecided.push_back({w, WordStatus::Undecided});
        else if (*check == 1)
            learnt.push_back({w, WordStatus::Learnt});
        else if (*check == 0)
            hidden.push_back({w, WordStatus::Hidden});
    }
    // Moves bookmarked words to the front of the undecided group, keeping the order within both
    // halves.
    std::stable_partition(undecided.begin(), undecided.end(),
                          [](const Pending& p) { return IsBookmarked(p.word->ID); });
    // Learnt, hidden and total: 4 learnt, 1 hidden and 5 undecided words read "4-1/10". This must
    // precede the move below, which takes the contents of the learnt list.
    if (textSummaryPairCount != nullptr)
        textSummaryPairCount->text = std::to_string(learnt.size()) + "-" + std::to_string(hidden.size()) +
                                     "/" + std::to_string(words->size());
    std::vector<Pending> rows = std::move(learnt);
    rows.insert(rows.end(), undecided.begin(), undecided.end());
    rows.insert(rows.end(), hidden.begin(), hidden.end());
    for (const Pending& p : rows) {
        // Spreads the work at one row a frame. The wait comes before the row, so even the first
        // appears a frame later.
        co_await engine::NextFrame();
        engine::Object* row =
            KanjiBoardGameManager::CollectCardObjectFromPool(DeletedWordPanelPool, *wordRowTemplate, true);
        row->SetParent(scrollViewSummaryPair);
        row->SetLocalPosition({0, 0, 0});
        row->rect.localScale = {1, 1, 1};
        FillRow(row, *p.word, p.status);
    }
}

// Rows are reused from the pool, so both status branches set the visibility of the bookmark button
// and of the status label; otherwise a former word's state would show through.
void GameNavOfflineController::FillRow(engine::Object* row, const WordInstant& word, WordStatus status) {
    const std::string& colour = status == WordStatus::Learnt      ? ColorManager::Hex_Primary
                                : status == WordStatus::Undecided ? ColorManager::Hex_White
                                                                  : ColorManager::Hex_Info;
    SetLabel(row, "TextWord/Text", "<color=" + colour + ">" + word.Word + "</color>");
    SetLabel(row, "TextPronounce/Text", word.Pronounce);
    SetLabel(row, "TextMeaning/Text", word.Meaning());
    // Bookmark reads the word's ID back from this label, which ties a click to the word the row
    // shows at that moment.
    SetLabel(row, "TextID", word.ID);
    SetShown(row->Find("MarkIdiom"), DataBaseManager::YojiDict.Find(word.ID) != nullptr);
    engine::Object* statusLabel = row->Find("TextStatus");
    engine::Object* bookmark = row->Find("ButtonBookmark");
    if (status == WordStatus::Undecided) {
        SetShown(statusLabel, false);
        SetShown(bookmark, true);
        if (auto* button = bookmark ? bookmark->GetComponent<engine::Button>() : nullptr) {
            // Drops the listener of an earlier use; with two of them, one click would toggle the
            // bookmark twice.
            button->onClick.Clear();
            button->onClick.Add([this, row] { Bookmark(row); });
        }
        if (engine::Text* icon = LabelOf(row, "ButtonBookmark/Icon"))
            icon->color = IsBookmarked(word.ID) ? ColorManager::Primary : ColorManager::Information;
        return;
    }
    SetShown(bookmark, false);
    SetShown(statusLabel, true);
    SetLabel(row, "TextStatus",
             "<color=" + ColorManager::Hex_Primary + ">" +
                 LanguageManager::GetText(status == WordStatus::Learnt ? "kanjilist.detail.learnt"
                                                                       : "share.hidden") +
                 "</color>");
}

void GameNavOfflineController::Bookmark(engine::Object* row) {
    engine::Text* id = LabelOf(row, "TextID");
    // Ignores a row without an ID label or with an ID that VocabDict does not know.
    if (id == nullptr || DataBaseManager::VocabDict.Find(id->text) == nullptr)
        return;
    engine::Text* icon = LabelOf(row, "ButtonBookmark/Icon");
    // The direction of the toggle comes from the stored bookmarks, not from the icon's colour. The
    // row keeps its place; bookmarked words move to the front only when LoadRows runs again.
    if (IsBookmarked(id->text)) {
        if (icon != nullptr)
            icon->color = ColorManager::Information;
        FireBaseManager::RemoveBookmarks({id->text});
    } else {
        if (icon != nullptr)
            icon->color = ColorManager::Primary;
        FireBaseManager::AddBookmarks({id->text});
    }
}

void GameNavOfflineController::CloseSummaryPairDetail() {
    // Without this the coroutine would go on adding rows to the hidden panel.
    StopTask(rowTask_);
    SetShown(panelSummaryPairDetail, false);
}

void GameNavOfflineController::GototopScrollSummary() {
    if (engine::ScrollRect* scroll = kit::ScrollOf(scrollViewSummary))
        scroll->SetNormalizedPosition({0, 1});
}

void GameNavOfflineController::GototopScrollSummaryDetail() {
    if (engine::ScrollRect* scroll = kit::ScrollOf(scrollViewSummaryPair))
        scroll->SetNormalizedPosition({0, 1});
}
