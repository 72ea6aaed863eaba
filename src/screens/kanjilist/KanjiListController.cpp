/*
 * Drives the kanji list screen, which switches between an overview of groups and a view of single
 * kanji: one group, a plan day, a handed-over list or a search result. sortAttribute decides the
 * grouping, filterValues keeps the opened group's key in brackets, and two render methods turn
 * that state into pages of pooled buttons. Start restores the saved sort and takes over what
 * GameManager holds for this screen; later clicks, searches and popup events change the state
 * first and then render. A tapped kanji opens its detail popup in browse mode and is raised as a
 * selection otherwise.
 */
#include "screens/kanjilist/KanjiListController.h"

#include <algorithm>
#include <charconv>

#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "content/KanjiProgressInstant.h"
#include "content/RadicalInstant.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/kanjilist/PopupKanjiBreakDownController.h"
#include "screens/kanjilist/PopupKanjiMassActionsController.h"
#include "shell/AudioController.h"
#include "shell/LoadingAnimationController.h"
#include "shell/NotificationController.h"
#include "shell/PopupController.h"
#include "shell/kit/Kit.h"
#include "shell/kit/PagedList.h"
#include "userdata/FireBaseManager.h"

using kanjilist::KanjiRef;

namespace {

// The whole text must be a number: "12" gives 12, while "12a", an empty option or a value too
// large for int gives 0. Callers therefore can't tell a stored 0 from a bad one.
int ToInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Null when the button, the named child or its Text is absent, which lets SetLabel skip labels a
// layout doesn't have.
engine::Text* LabelOf(engine::Button* button, std::string_view name) {
    engine::Object* o = button ? button->GetObject()->Find(name) : nullptr;
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void SetLabel(engine::Button* button, std::string_view name, const std::string& text) {
    if (engine::Text* label = LabelOf(button, name))
        label->text = text;
}

void SetShown(engine::Object* o, bool shown) {
    if (o != nullptr)
        o->SetActive(shown);
}

// Unlike the label helpers above, this one needs a non-null button; only the Image may be absent.
void Tint(engine::Button* button, engine::Color color) {
    if (auto* image = button->GetObject()->GetComponent<engine::Image>())
        image->color = color;
}

// Read anew at each group render, so the order changes as soon as the tutorial flag does.
kanjilist::LockFirst Order() {
    return GameManager::IsFinishTutorial ? kanjilist::LockFirst::Unlocked : kanjilist::LockFirst::Locked;
}

// Group keys are stored as "[3]" but captions need the bare "3".
std::string StripBrackets(std::string text) {
    std::erase(text, '[');
    std::erase(text, ']');
    return text;
}

// Runs one page build under the loading overlay: the page is built within this frame.
template <typename Fn>
void UnderOverlay(Fn fn) {
    // The overlay is optional: without one the build still runs. The build has to finish inside
    // fn, because the overlay ends right after it returns.
    LoadingAnimationController* overlay = LoadingAnimationController::Instance();
    if (overlay != nullptr)
        overlay->StartAnimation(true);
    fn();
    if (overlay != nullptr)
        overlay->EndAnimation();
}

}  // namespace

// TotalType itself stands for the study plan sort, one past the last attribute taken from the
// kanji. The groups are then plan days, and captions and sources change with it.
bool KanjiListController::IsProgressSort() const {
    return sortAttribute >= KanjiInstant::TotalType;
}

// Null when the layout has no container or the container has no PagedList; the render methods then
// stop after updating state and captions.
kit::PagedList* KanjiListController::KanjiPages() const {
    return scrollViewContentKanji ? scrollViewContentKanji->GetComponent<kit::PagedList>() : nullptr;
}

kit::PagedList* KanjiListController::GrandPages() const {
    return scrollViewContentGrand ? scrollViewContentGrand->GetComponent<kit::PagedList>() : nullptr;
}

std::string KanjiListController::ProgressCaption() const {
    return LanguageManager::GetText("share.progress." +
                                    FireBaseManager::GetOption(Options::CurrentProgress)) +
           " N" + FireBaseManager::GetOption(Options::CurrentProgressGrade);
}

void KanjiListController::Start() {
    if (GameManager::IsFinishTutorial) {
        SetShown(panelTutorialStep3, false);
        SetShown(panelTutorialStep4, false);
    } else {
        SetShown(panelTutorialStep3, true);
        Listen(GameManager::OnFinishedTutorialStep6(), [this] { FinishTutorialStep6(); });
    }
    DataBaseManager::CleanAllWordsHighlight();
    sortAttribute = ToInt(FireBaseManager::GetOption(Options::SortKanji));
    // A stored sort outside the range, or the plan sort when no plan is set any more, falls back
    // to radicals. Without this the overview would group by plan days that don't exist.
    if (sortAttribute < 0 || sortAttribute > KanjiInstant::TotalType ||
        (sortAttribute == KanjiInstant::TotalType && !DataBaseManager::IsSetProgress))
        sortAttribute = KanjiInstant::RadicalType;
    KanjiProgressInstantList.clear();
    if (DataBaseManager::IsSetProgress && DataBaseManager::KanjiProgressList) {
        // Only rows of the current grade are kept. The day lookup further down compares the day
        // number alone, so rows of another grade with the same day would be mixed in.
        const int grade = ToInt(FireBaseManager::GetOption(Options::CurrentProgressGrade));
        for (const auto& row : *DataBaseManager::KanjiProgressList)
            if (row && row->Grade == grade)
                KanjiProgressInstantList.push_back(row);
    }
    if (IsBrowseMode()) {
        AudioController::Play(true);
        KanjiInstantList = DataBaseManager::KanjiList;
        if (auto* breakdown = popupKanjiBreakDown
                                  ? popupKanjiBreakDown->GetComponent<PopupKanjiBreakDownController>()
                                  : nullptr) {
            // Listening goes through Listen on the popup's own events, so a radical or kanji
            // picked in the breakdown changes the list behind it.
            Listen(breakdown->OnFilterRadical,
                   [this](const std::shared_ptr<RadicalInstant>& radical) { FilterRadical(radical); });
            Listen(breakdown->OnFilterKanji, [this](const KanjiRef& kanji) { FilterKanji(kanji); });
        }
    } else {
        // The kanji to choose from are the ones handed over by GameManager, and they must be taken
        // here because the end of Start empties that list. The saved sort is ignored in this mode,
        // so the list opens by radical.
        KanjiInstantList = GameManager::KanjiToShowList;
        sortAttribute = KanjiInstant::RadicalType;
    }
    FilteredKanjiList = KanjiInstantList;
    SetShown(textCurProgress ? textCurProgress->GetObject() : nullptr, false);

    // With no kanji, day or list requested, the screen opens on the overview and nothing has to be
    // reset.
    if (!GameManager::KanjiToShow && GameManager::ProgressDayToShow == 0 &&
        GameManager::KanjiToShowList.empty()) {
        RenderGrandButtons();
        AddFilterButtons();
        return;
    }
    isOnOverview = false;
    std::vector<KanjiRef> list;
    // A requested plan day wins over a handed-over list. For day 3 the list is made of the kanji
    // of all rows kept above whose Day is 3.
    if (GameManager::ProgressDayToShow > 0 && DataBaseManager::IsSetProgress) {
        for (const auto& row : KanjiProgressInstantList)
            if (row->Day == GameManager::ProgressDayToShow)
                list.push_back(row->KanjiInstant);
        if (textCurProgress != nullptr) {
            textCurProgress->text = ProgressCaption() + " - " + LanguageManager::GetText("share.day") + " " +
                                    std::to_string(GameManager::ProgressDayToShow);
            SetShown(textCurProgress->GetObject(), true);
        }
    } else {
        list = GameManager::KanjiToShowList;
    }
    RenderKanjiButtons(&list);
    // The request counts for one visit: left in place, the next entry would open the same kanji
    // again instead of the overview. `list` is a separate vector, so clearing here doesn't touch
    // what was rendered.
    GameManager::KanjiToShowList = {};
    GameManager::ProgressDayToShow = 0;
    AddFilterButtons();
}

void KanjiListController::AddFilterButtons() {
    if (panelFilter == nullptr || !makeFilterButton)
        return;
    // The plan filter is offered only when a plan is set. If TotalType were 6, the buttons would
    // run from 0 to 6 with a plan and from 0 to 5 without.
    const int last = DataBaseManager::IsSetProgress ? KanjiInstant::TotalType : KanjiInstant::TotalType - 1;
    for (int i = 0; i <= last; ++i) {
        engine::Button* button = makeFilterButton(panelFilter);
        button->GetObject()->SetName("ButtonFilter" + std::to_string(i));
        if (engine::Text* label = LabelOf(button, "Text")) {
            label->text = LanguageManager::GetText("kanjilist.filter." + std::to_string(i));
            label->color = i == sortAttribute ? ColorManager::Primary : ColorManager::White;
        }
        button->onClick.Add([this, i] { FilterOverviewKanji(i); });
        // Buttons are kept in creation order, so a button's index equals its sort attribute;
        // RecolourFilterLabels depends on that.
        filterButtons_.emplace_back(button);
    }
}

// From the overview a redraw is enough, but from a kanji view the open group's key belongs to the
// old attribute and must be dropped first. The choice is saved so that Start can restore it on the
// next visit.
void KanjiListController::FilterOverviewKanji(int type) {
    sortAttribute = type;
    if (isOnOverview)
        RenderGrandButtons();
    else
        ClearAndInitGrandButtons();
    ScrollToTop();
    RecolourFilterLabels();
    FireBaseManager::UpdateOption(Options::SortKanji, std::to_string(type), true);
}

void KanjiListController::RecolourFilterLabels() {
    for (std::size_t i = 0; i < filterButtons_.size(); ++i)
        if (engine::Text* label = LabelOf(filterButtons_[i].Get(), "Text"))
            label->color = static_cast<int>(i) == sortAttribute ? ColorManager::Primary : ColorManager::White;
}

// The mass actions button follows the count only in browse mode; in selection mode this method
// leaves it as it is.
void KanjiListController::ShowCount(bool shown) {
    SetShown(textCurLoadedKanji ? textCurLoadedKanji->GetObject() : nullptr, shown);
    if (IsBrowseMode())
        SetShown(buttonMassActions, shown);
}

// The parents are switched, not the contents, so the whole view around each list appears or
// disappears. The two views exclude each other, and the quick game button belongs to the kanji
// view.
void KanjiListController::ShowContainer(bool overview) {
    SetShown(scrollViewContentGrand ? scrollViewContentGrand->Parent() : nullptr, overview);
    SetShown(scrollViewContentKanji ? scrollViewContentKanji->Parent() : nullptr, !overview);
    SetShown(buttonQKMG, !overview);
}

void KanjiListController::ScrollToTop() {
    // Both lists are reset whichever is showing, so neither reopens at an old scroll position. A
    // vertical value of 1 is the top.
    for (engine::Object* content : {scrollViewContentGrand, scrollViewContentKanji})
        if (engine::ScrollRect* scroll = kit::ScrollOf(content))
            scroll->SetNormalizedPosition({0, 1});
}

void KanjiListController::RenderGrandButtons() {
    ShowContainer(true);
    if (IsProgressSort()) {
        if (textCurProgress != nullptr) {
            textCurProgress->text = ProgressCaption();
            SetShown(textCurProgress->GetObject(), true);
        }
    } else if (textCurProgress != nullptr) {
        SetShown(textCurProgress->GetObject(), false);
    }
    isOnOverview = true;
    // The page callback reads groupKeys_ by index, so the keys must be complete before Show and
    // must not change while those pages are in use.
    groupKeys_ = kanjilist::GroupKeys(KanjiInstantList, KanjiProgressInstantList, sortAttribute);
    ScrollToTop();
    kit::PagedList* pages = GrandPages();
    if (pages == nullptr || !makeGrandButton)
        return;
    UnderOverlay([&] {
        pages->Show(static_cast<int>(groupKeys_.size()), [this, pages](engine::Object* parent, int i) {
            // A button already pooled for this index is refilled; a new one is made only when
            // there is none.
            engine::Object* pooled = pages->Pooled(i);
            engine::Button* button =
                pooled ? pooled->GetComponent<engine::Button>() : makeGrandButton(parent, i);
            ParseGrandButton(button, groupKeys_[static_cast<std::size_t>(i)]);
        });
    });
}

// Members are gathered again for each button from the current sort attribute, so title, count and
// member line all describe the same group.
void KanjiListController::ParseGrandButton(engine::Button* button, const std::string& key) {
    const auto members =
        kanjilist::GroupMembers(KanjiInstantList, KanjiProgressInstantList, sortAttribute, key);
    SetLabel(button, "Key", kanjilist::GroupTitle(sortAttribute, key));
    SetLabel(button, "Count", kanjilist::GroupCounts(members));
    SetLabel(button, "Members", kanjilist::GroupMemberLine(members));
    // A pooled button shows another group each time: its click follows the key.
    button->onClick.Clear();
    button->onClick.Add([this, key] { ClearAndInitKanjiButtons(key); });
}

// An empty key means "the group already open": filterValues stays and its kanji are rendered
// again, which is how closing the search restores the group. Any other key replaces it, for
// example "5" becomes "[5]".
void KanjiListController::ClearAndInitKanjiButtons(const std::string& key) {
    if (!GameManager::IsFinishTutorial) {
        SetShown(panelTutorialStep3, false);
        SetShown(panelTutorialStep4, true);
    }
    if (!key.empty())
        filterValues = "[" + key + "]";
    RenderKanjiButtons(nullptr);
    ShowCount(true);
    // The caption value depends on the sort: "[3]" reads as the word for day and 3 under the plan
    // sort, as "N3" under the grade sort, and as plain "3" otherwise.
    std::string value = StripBrackets(filterValues);
    if (IsProgressSort())
        value = LanguageManager::GetText("share.day") + " " + value;
    else if (sortAttribute == KanjiInstant::GradeType)
        value = "N" + value;
    if (textFilterChild != nullptr)
        textFilterChild->text =
            LanguageManager::GetText("kanjilist.filter." + std::to_string(sortAttribute)) + " - " + value;
    SetShown(panelFilterChild, true);
}

// The key is cleared before rendering because an empty filterValues is what the search panel takes
// as "no group open".
void KanjiListController::ClearAndInitGrandButtons() {
    filterValues.clear();
    RenderGrandButtons();
    ShowCount(false);
}

void KanjiListController::CloseFilterChildPanel() {
    ClearAndInitGrandButtons();
    SetShown(panelFilterChild, false);
}

// A given list is shown as it is, in its own order, and leaves filterValues and the plan caption
// alone; null means the group named by filterValues. The list is copied into shownKanji_, so the
// caller's vector may be a local.
void KanjiListController::RenderKanjiButtons(const std::vector<KanjiRef>* list) {
    ShowContainer(false);
    if (list != nullptr) {
        shownKanji_ = *list;
    } else {
        // The tutorial's view picks by sort values, which no kanji has for a plan day: a plan
        // group then lists that day's rows, locked first, like any other group.
        shownKanji_ = kanjilist::GroupKanji(KanjiInstantList, KanjiProgressInstantList, sortAttribute,
                                            filterValues, Order());
        if (textCurProgress != nullptr) {
            if (IsProgressSort()) {
                textCurProgress->text = ProgressCaption() + " - " + LanguageManager::GetText("share.day") +
                                        " " + StripBrackets(filterValues);
                SetShown(textCurProgress->GetObject(), true);
            } else {
                SetShown(textCurProgress->GetObject(), false);
            }
        }
    }
    if (textCurLoadedKanji != nullptr)
        textCurLoadedKanji->text = std::to_string(shownKanji_.size());
    isOnOverview = false;
    // The quick game and the mass actions work on FilteredKanjiList, so they act on exactly the
    // kanji shown here, search results included.
    FilteredKanjiList = shownKanji_;
    ScrollToTop();
    kit::PagedList* pages = KanjiPages();
    if (pages == nullptr || !makeKanjiButton)
        return;
    UnderOverlay([&] {
        pages->Show(static_cast<int>(shownKanji_.size()), [this, pages](engine::Object* parent, int i) {
            // The callback looks up shownKanji_ by index and dereferences the entry without a
            // check, so lists passed to this method must not contain null.
            const KanjiRef& kanji = shownKanji_[static_cast<std::size_t>(i)];
            engine::Object* pooled = pages->Pooled(i);
            engine::Button* button = pooled ? pooled->GetComponent<engine::Button>() : nullptr;
            // A pooled button keeps the click it got when it was made; it reads its kanji from its label.
            if (button == nullptr) {
                // The click is attached once, at creation. Adding it on each refill would pile up
                // handlers and open the popup several times for one tap.
                button = makeKanjiButton(parent, i);
                if (IsBrowseMode())
                    button->onClick.Add([this, button] { ShowCardDetail(button); });
                else
                    button->onClick.Add([this, button] { SelectCard(button); });
            }
            ParseKanjiButton(button, *kanji);
            if (GameManager::KanjiToShow && GameManager::KanjiToShow->Kanji() == kanji->Kanji()) {
                // The request is cleared before the popup opens so that it is served once; later
                // page builds containing the same kanji then don't open it again. It fires only
                // when the kanji's own button is built.
                GameManager::KanjiToShow = nullptr;
                ShowCardDetail(button);
            }
        });
    });
}

void KanjiListController::ParseKanjiButton(engine::Button* button, const KanjiInstant& kanji) {
    SetLabel(button, "Kanji", kanji.Kanji());
    SetLabel(button, "Level", std::to_string(kanji.Level()) + "/" + std::to_string(kanji.MaxLevel()));
    SetLabel(button, "Grade", "N" + std::to_string(kanji.SValues().Grade));
    if (IsBrowseMode()) {
        Tint(button,
             kanji.GetUnlock() == 1 ? ColorManager::CellButtonUnlock : ColorManager::CellButtonNormal);
        return;
    }
    // The match is by character, not by pointer, so a kanji chosen through another record still
    // shows as selected.
    const bool chosen = std::any_of(GameManager::Game_KanjiList.begin(), GameManager::Game_KanjiList.end(),
                                    [&](const KanjiRef& k) { return k && k->Kanji() == kanji.Kanji(); });
    if (chosen) {
        // The map is created on first need. Storing the button under its kanji again at each build
        // keeps the entry pointing at the button that shows it now, since pooled buttons change
        // their kanji.
        if (!GameManager::Game_SelectedKanjiButtons)
            GameManager::Game_SelectedKanjiButtons.emplace();
        (*GameManager::Game_SelectedKanjiButtons)[kanji.Kanji()] = engine::Ref<engine::Button>(button);
    }
    Tint(button, chosen ? ColorManager::CellButtonSelect : ColorManager::CellButtonNormal);
}

// The popup receives the button rather than the kanji. selectedButton is set even when there is no
// popup to show.
void KanjiListController::ShowCardDetail(engine::Button* button) {
    if (!GameManager::IsFinishTutorial)
        SetShown(panelTutorialStep4, false);
    selectedButton = button;
    if (popupDetail == nullptr)
        return;
    if (auto* carrier = popupDetail->GetComponent<PopupController>())
        carrier->ShowPopup(engine::Ref<engine::Button>(button));
}

// Nothing is marked or stored in the game's list here; that is left to whoever listens to
// OnSelectCard.
void KanjiListController::SelectCard(engine::Button* button) {
    selectedButton = button;
    OnSelectCard.Raise(button);
}

void KanjiListController::FinishTutorialStep6() {
    SetShown(panelTutorialCover, true);
}

// The quick game draws only from unlocked kanji among those shown. The game list is emptied first,
// so it stays empty when there are too few and the toast is shown instead.
void KanjiListController::NavigateToQKMG() {
    GameManager::Game_KanjiList = {};
    std::vector<KanjiRef> candidates;
    for (const auto& k : FilteredKanjiList)
        if (k && k->GetUnlock() == 1)
            candidates.push_back(k);
    if (static_cast<int>(candidates.size()) < GameManager::KMG_MAX_QUICK_KANJI) {
        if (NotificationController* toast = NotificationController::Instance())
            toast->ShowNotification(LanguageManager::GetText("kanjilist.notification.notenoughkanjiforqkmg"));
        return;
    }
    engine::Random& random = GetEngine()->GetRandom("kanjilist");
    // Erasing each pick prevents repeats, and the size check above guarantees that the candidates
    // don't run out. With 12 candidates the ranges are 12, 11, 10 and so on.
    for (int i = 0; i < GameManager::KMG_MAX_QUICK_KANJI; ++i) {
        const int at = random.Range(0, static_cast<int>(candidates.size()));
        GameManager::Game_KanjiList.push_back(candidates[static_cast<std::size_t>(at)]);
        candidates.erase(candidates.begin() + at);
    }
    GameManager::GameLoadScreen = ScreenName::KanjiList;
    // Handing the shown kanji back through KanjiToShowList lets Start reopen this same selection,
    // as long as the list is still set on return.
    GameManager::KanjiToShowList = FilteredKanjiList;
    StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiMatchingGame, false));
}

// ---- Search --------------------------------------------------------------------------------------

bool KanjiListController::SearchTagShown() const {
    return buttonSearchTag != nullptr && buttonSearchTag->ActiveSelf();
}

void KanjiListController::ShowSearchPanel() {
    SetShown(panelSearchInput, true);
    SetShown(buttonSearchKanji, false);
    if (inputFieldSearch != nullptr)
        inputFieldSearch->ActivateInputField();
    SetShown(textCurLoadedKanji ? textCurLoadedKanji->GetObject() : nullptr, false);
    SetShown(buttonMassActions, false);
    // The tag stands for "search within this group", so it is offered only when a group's kanji
    // are on screen. On the overview it is hidden and the search covers the whole list.
    const bool tag = !isOnOverview && !filterValues.empty();
    if (tag && buttonSearchTag != nullptr)
        if (engine::Object* label = buttonSearchTag->Find("Text"))
            label->GetComponent<engine::Text>()->text =
                LanguageManager::GetText("kanjilist.filter." + std::to_string(sortAttribute)) +
                " <color=" + ColorManager::Hex_Primary + ">" + StripBrackets(filterValues) + "</color>";
    SetShown(buttonSearchTag, tag);
}

// Visibility is the only record of the search scope: once the tag is hidden, SearchKanji looks
// through the whole list although filterValues still names the group.
void KanjiListController::RemoveSearchTag() {
    SetShown(buttonSearchTag, false);
}

void KanjiListController::SearchKanji() {
    const std::string key = kanjilist::SearchKey(inputFieldSearch ? inputFieldSearch->GetText() : "");
    // An empty key leaves the current view untouched instead of showing an empty result.
    if (key.empty())
        return;
    // The base is built from the sources, not from the kanji on screen, so a second search isn't
    // limited to the first one's results.
    const std::vector<KanjiRef> base =
        SearchTagShown() ? kanjilist::GroupSource(KanjiInstantList, KanjiProgressInstantList, sortAttribute,
                                                  "[" + StripBrackets(filterValues) + "]")
                         : KanjiInstantList;
    const std::vector<KanjiRef> result = kanjilist::SearchReadings(base, key);
    // The view keeps its group, its caption and the attribute; only the kanji shown change.
    RenderKanjiButtons(&result);
    ShowCount(true);
}

// Because a search leaves filterValues alone, it still tells where to go back to: the open group,
// or the overview when it is empty.
void KanjiListController::HideSearchPanel() {
    SetShown(panelSearchInput, false);
    SetShown(buttonSearchKanji, true);
    if (filterValues.empty())
        ClearAndInitGrandButtons();
    else
        ClearAndInitKanjiButtons("");
}

// ---- Mass actions and the breakdown's ways back -----------------------------------------------------

void KanjiListController::ShowMassActions() {
    if (popupMassActions == nullptr)
        return;
    auto* carrier = popupMassActions->GetComponent<PopupController>();
    auto* actions = popupMassActions->GetComponent<PopupKanjiMassActionsController>();
    if (carrier == nullptr)
        return;
    // One subscription for the screen's life, however often the popup opens.
    if (actions != nullptr && !massActionsHeard_) {
        massActionsHeard_ = true;
        Listen(actions->OnFinishedAction,
               [this](bool isUnlocking) { HandleFinishedMassAction(isUnlocking); });
    }
    // The popup gets the sort, the bracketed key, the count as displayed and the kanji list, all
    // as they stand at this moment.
    carrier->ShowPopup(KanjiMassActionsDetail{sortAttribute, filterValues,
                                              textCurLoadedKanji ? textCurLoadedKanji->text : std::string(),
                                              FilteredKanjiList});
}

void KanjiListController::HandleFinishedMassAction(bool /*isUnlocking*/) {
    if (scrollViewContentKanji == nullptr)
        return;
    // Existing buttons are recoloured in place instead of rendering again, so the scroll position
    // and order stay. A kanji just unlocked moves to its new place only at the next group render.
    for (int i = 0; i < scrollViewContentKanji->ChildCount(); ++i) {
        engine::Object* child = scrollViewContentKanji->GetChild(i);
        auto* button = child->GetComponent<engine::Button>();
        engine::Text* label = LabelOf(button, "Kanji");
        if (button == nullptr || label == nullptr)
            continue;
        // The button carries no kanji of its own, so its label is the lookup key. A label not in
        // the dictionary gets the normal colour.
        const KanjiRef* kanji = DataBaseManager::KanjiDict.Find(label->text);
        const bool unlocked = kanji != nullptr && *kanji && (*kanji)->GetUnlock() == 1;
        Tint(button, unlocked ? ColorManager::CellButtonUnlock : ColorManager::CellButtonNormal);
    }
}

void KanjiListController::FilterRadical(const std::shared_ptr<RadicalInstant>& radical) {
    if (!radical)
        return;
    for (engine::Object* popup : {popupKanjiBreakDown, popupDetail})
        if (auto* carrier = popup ? popup->GetComponent<PopupController>() : nullptr)
            carrier->ClosePopup();
    // The attribute has to change before the group opens, since both the lookup and the caption
    // read it. Unlike a tap on a filter button, this change isn't saved as the user's option.
    sortAttribute = KanjiInstant::RadicalType;
    RecolourFilterLabels();
    ClearAndInitKanjiButtons(radical->Radical);
}

void KanjiListController::FilterKanji(const KanjiRef& kanji) {
    if (!kanji)
        return;
    for (engine::Object* popup : {popupKanjiBreakDown, popupDetail})
        if (auto* carrier = popup ? popup->GetComponent<PopupController>() : nullptr)
            carrier->ClosePopup();
    // The sort and the open group's key stay as they were; only the list shown, and with it
    // FilteredKanjiList, shrinks to this one kanji.
    const std::vector<KanjiRef> one{kanji};
    RenderKanjiButtons(&one);
}
