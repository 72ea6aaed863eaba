#pragma once
// The offline games hub: flash cards by level, the matching game on a quick five, the user's top
// five or five kanji picked in the selector (top-five buttons, five slots, and the kanji list
// embedded in select mode), and the progress summary (learnt kanji per line, a paged card grid
// built seven cards a frame, and a kanji's words in three groups with bookmarks). The hub hands
// its choices to the games through GameManager and the flash cards' level field only. Layout
// comes from GamesHubScene.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/ObjectPool.h"
#include "core/ScreenName.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Task.h"

class KanjiInstant;
class WordInstant;
namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

class GameNavOfflineController : public engine::Component {
public:
    using KanjiRef = std::shared_ptr<KanjiInstant>;
    static constexpr int SLOTS = 5;          // kanji of a matching game started here
    static constexpr int SUMMARY_LISTS = 6;  // 0 the unlocked kanji, 1..5 the grades N1..N5
    static constexpr int CARDS_PER_FRAME = 7;

    // ---- Layout: the hub -------------------------------------------------------------------------
    engine::Object* panelSelector = nullptr;
    engine::Object* scrollViewRecent = nullptr;                   // the top-five buttons, by position
    engine::Object* panelKanjiList = nullptr;                     // holds the embedded kanji list
    std::array<engine::Text*, SLOTS> textSelectedKanjisInTeam{};  // each on a button
    engine::Object* startGameButton = nullptr;
    engine::Object* quickStartGameButton_KM = nullptr;
    engine::Object* buttonStartRecent = nullptr;
    engine::Object* panelStartKanjiMatchingGame = nullptr;
    engine::Object* panelDisableStartKanjiMatchingGame = nullptr;
    // A kanji card: a button with the labels "Kanji", "Grade" and "Count". Hidden; the top-five
    // buttons and the summary's cards are made from it.
    engine::Object* kanjiButtonTemplate = nullptr;
    // The embedded list's selection event (its OnSelectCard); null when no list is embedded.
    engine::Event<engine::Button*>* kanjiListSelectCard = nullptr;

    // ---- Layout: the summary ---------------------------------------------------------------------
    engine::Text* textSummary = nullptr;
    engine::Object* panelSummaryDetail = nullptr;
    engine::Text* textSummaryCount = nullptr;  // the detail panel's count label
    std::array<engine::Button*, SUMMARY_LISTS> filterButtonList{};
    engine::Object* scrollViewSummary = nullptr;  // the card grid
    engine::Object* buttonSummaryLoadMore = nullptr;
    engine::Object* panelSummaryPairDetail = nullptr;
    engine::Text* textSummaryPairKanji = nullptr;
    engine::Text* textSummaryPairCount = nullptr;
    engine::Object* scrollViewSummaryPair = nullptr;  // the word rows
    // A word row: labels "TextWord/Text", "TextStatus", "TextPronounce/Text", "TextMeaning/Text"
    // (clipped), the hidden label "TextID", the marker "MarkIdiom" and the button "ButtonBookmark" with its
    // label "Icon".
    engine::Object* wordRowTemplate = nullptr;
    engine::Object* holder = nullptr;  // a hidden place for the templates and the load-more button

    // ---- State: the hub --------------------------------------------------------------------------
    std::vector<KanjiRef> UnlockedKanjiList;
    std::vector<KanjiRef> recentList;

    // ---- State: the summary ----------------------------------------------------------------------
    std::array<std::vector<KanjiRef>, SUMMARY_LISTS> KanjiListAll;
    std::array<std::vector<KanjiRef>, SUMMARY_LISTS> LearnedKanjiListAll;
    int filteredSummary = 0;
    int curLoadedSummary = 0;
    int MAX_INIT_BUTTONS = 139;
    ObjectPool DeletedKanjiSummaryCardPool;
    ObjectPool DeletedWordPanelPool;

    // ---- Controls: the hub -----------------------------------------------------------------------
    void ShowQuickStartGameButtons();
    void CheckButtons();
    void NavigateToFlashCardGame(int level);
    void NavigateToQKMG();
    void ShowSelectorKM();
    void ShowSelector();
    void HideSelector();
    void OnButtonClick(engine::Button* button);
    void OnTopButtonClick(int slot);
    void StartKMGame();
    void NavigateToRecentQKMG();

    // ---- Controls: the summary -------------------------------------------------------------------
    void CheckSummary();
    void OpenSummaryDetail();
    void CloseSummaryDetail();
    void SwitchSummaryDetail(int grade);
    void GenerateSummaryButtons();
    void OpenSummaryPairDetail(const KanjiRef& kanji);
    void CloseSummaryPairDetail();
    void Bookmark(engine::Object* row);
    void GototopScrollSummary();
    void GototopScrollSummaryDetail();

    bool IsGeneratingCards() const { return IsTaskRunning(generateTask_); }
    bool IsLoadingRows() const { return IsTaskRunning(rowTask_); }

    void Start() override;
    std::string_view Kind() const override { return "GameNavOfflineController"; }

private:
    enum class WordStatus { Learnt = 0, Undecided = 1, Hidden = 2 };

    void RedrawSlots();
    void SwitchTo(ScreenName screen);
    engine::Task GenerateCards();
    engine::Task LoadRows(KanjiRef kanji);
    void FillRow(engine::Object* row, const WordInstant& word, WordStatus status);

    bool pickerFilled_ = false;
    engine::TaskHandle generateTask_{};
    engine::TaskHandle rowTask_{};
};
