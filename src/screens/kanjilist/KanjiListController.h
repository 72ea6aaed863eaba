#pragma once
// The kanji list screen's behaviour: the overview of groups by radical, stroke count, grade or
// study-plan day, the kanji view of one group (or of a handed-over list) in pages, the lock
// colours, the kanji detail popup on a tap (browse mode) or OnSelectCard (select mode, the games
// hub's picker), the quick matching game, the search by reading, the mass actions and the
// breakdown popup's two ways back here. Layout comes from KanjiListScenes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "screens/kanjilist/KanjiListRules.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine
class RadicalInstant;
namespace kit {
class PagedList;
}

class KanjiListController : public engine::Component {
public:
    // ---- Layout -----------------------------------------------------------------------------------
    engine::Object* popupDetail = nullptr;          // carries a PopupController
    engine::Object* popupMassActions = nullptr;     // carries a PopupKanjiMassActionsController
    engine::Object* popupKanjiBreakDown = nullptr;  // carries a PopupKanjiBreakDownController
    engine::Object* panelFilter = nullptr;          // filter buttons are made here when the screen shows
    engine::Object* panelFilterChild = nullptr;
    engine::Text* textFilterChild = nullptr;
    engine::Object* panelTutorialStep3 = nullptr;
    engine::Object* panelTutorialStep4 = nullptr;
    engine::Object* panelTutorialCover = nullptr;
    engine::Object* scrollViewContentGrand = nullptr;  // scroll contents with a PagedList each
    engine::Object* scrollViewContentKanji = nullptr;
    engine::Object* buttonQKMG = nullptr;
    engine::Object* buttonMassActions = nullptr;
    engine::Object* panelSearchInput = nullptr;
    engine::Object* buttonSearchKanji = nullptr;
    engine::Object* buttonSearchTag = nullptr;  // a button with a label "Text"
    engine::InputField* inputFieldSearch = nullptr;
    engine::Text* textCurLoadedKanji = nullptr;
    engine::Text* textCurProgress = nullptr;
    // Button makers of the layout: a filter button (a "Text" label), a kanji button (an image and
    // labels "Kanji", "Grade", "Level"), a group button (labels "Key", "Count", "Members").
    std::function<engine::Button*(engine::Object* parent)> makeFilterButton;
    std::function<engine::Button*(engine::Object* parent, int index)> makeKanjiButton;
    std::function<engine::Button*(engine::Object* parent, int index)> makeGrandButton;

    // "List": browse mode; any other text: select mode.
    std::string DisplayMode = "List";
    engine::Event<engine::Button*> OnSelectCard;

    std::vector<kanjilist::KanjiRef> KanjiInstantList;
    std::vector<kanjilist::RowRef> KanjiProgressInstantList;
    engine::Ref<engine::Button> selectedButton;
    int sortAttribute = 0;
    std::string filterValues;  // "" or "[key]"
    bool isOnOverview = true;
    // The list the kanji view shows (the lesson popup reads it; the matching game returns to it).
    static inline std::vector<kanjilist::KanjiRef> FilteredKanjiList;

    // ---- Controls ---------------------------------------------------------------------------------
    void FilterOverviewKanji(int type);
    void CloseFilterChildPanel();
    void ScrollToTop();
    void NavigateToQKMG();
    void ShowCardDetail(engine::Button* button);
    void SelectCard(engine::Button* button);
    void FinishTutorialStep6();
    // Opens a group of the overview.
    void ClearAndInitKanjiButtons(const std::string& key);
    void ClearAndInitGrandButtons();

    // ---- Search -----------------------------------------------------------------------------------
    void ShowSearchPanel();
    void HideSearchPanel();
    void RemoveSearchTag();
    void SearchKanji();

    // ---- Mass actions and the breakdown's ways back -------------------------------------------------
    void ShowMassActions();
    // Recolours the kanji view by what is held now.
    void HandleFinishedMassAction(bool isUnlocking);
    void FilterRadical(const std::shared_ptr<RadicalInstant>& radical);
    void FilterKanji(const kanjilist::KanjiRef& kanji);

    bool IsBrowseMode() const { return DisplayMode == "List"; }
    bool IsProgressSort() const;
    kit::PagedList* KanjiPages() const;
    kit::PagedList* GrandPages() const;
    const std::vector<kanjilist::KanjiRef>& ShownKanji() const { return shownKanji_; }

    void Start() override;
    std::string_view Kind() const override { return "KanjiListController"; }

private:
    void AddFilterButtons();
    void RenderGrandButtons();
    void RenderKanjiButtons(const std::vector<kanjilist::KanjiRef>* list);
    void ParseGrandButton(engine::Button* button, const std::string& key);
    void ParseKanjiButton(engine::Button* button, const KanjiInstant& kanji);
    void ShowContainer(bool overview);
    std::string ProgressCaption() const;
    void RecolourFilterLabels();
    void ShowCount(bool shown);
    bool SearchTagShown() const;

    std::vector<kanjilist::KanjiRef> shownKanji_;
    std::vector<std::string> groupKeys_;
    std::vector<engine::Ref<engine::Button>> filterButtons_;
    bool massActionsHeard_ = false;
};
