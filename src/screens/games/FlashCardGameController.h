#pragma once
// The flash-card game: a shuffled deck of kanji cards, front (the kanji) and back (readings and
// meaning), and per card a word panel where each word is marked learnt, not to learn, or left
// undecided. The decisions are the user's check list; a kanji whose words are all decided is on
// the learnt-kanji list. The result panel lists the words ticked during the game.
//
// Lasting effects: the two check lists (written at a result panel, or when the screen closes
// without one), bookmarks and the hide-learnt option (written at once), the help flag and the
// flash cards' daily task.
#include <memory>
#include <string>
#include <vector>

#include "cardgame/rules/ObjectPool.h"
#include "content/KanjiInstant.h"
#include "content/WordInstant.h"
#include "engine/Component.h"
#include "engine/UI.h"

class InGameTopPanelController;
namespace anim {
class SlideInObject;
}

// The controls of a word row (found by name on a row made from the template).
struct FlashCardWordRow {
    engine::Text* word = nullptr;
    engine::Text* id = nullptr;
    engine::Text* meaning = nullptr;
    engine::Object* idiomMark = nullptr;
    engine::Toggle* check = nullptr;
    engine::Button* bookmarkButton = nullptr;
    engine::Image* bookmarkIcon = nullptr;
    engine::Button* secondButton = nullptr;
    engine::Object* notLearnIcon = nullptr;
    engine::Object* learnAgainIcon = nullptr;

    static FlashCardWordRow Of(engine::Object* row);
};

class FlashCardGameController : public engine::Component {
public:
    using WordRef = std::shared_ptr<WordInstant>;
    enum class WordStatus { Undecided = 0, Learnt = 1, NotLearn = 2 };

    // Inputs, set by the caller before the switch: 0 every kanji, -1 ReferKanjiList, 1..5 a grade.
    static inline constinit int Level = 0;
    static inline constinit std::vector<std::shared_ptr<KanjiInstant>> ReferKanjiList;

    // Screen elements (from the scene builder).
    engine::Object* panelWrapper = nullptr;
    engine::Object* panelQuestion = nullptr;
    anim::SlideInObject* panelQuestionSlide = nullptr;
    engine::Text* question = nullptr;
    anim::SlideInObject* questionSlide = nullptr;
    engine::Text* detail = nullptr;
    engine::Text* currentWords = nullptr;
    engine::Text* textTitle = nullptr;
    engine::Text* textWordsCount = nullptr;
    engine::Object* panelWord = nullptr;
    engine::Object* panelWordContainer = nullptr;
    engine::ScrollRect* panelWordScroll = nullptr;
    engine::Object* wordRowTemplate = nullptr;
    engine::Object* buttonExpand = nullptr;
    engine::Object* buttonCollapse = nullptr;
    engine::Text* buttonCollapseLabel = nullptr;
    engine::Toggle* toggleHideLeant = nullptr;
    engine::Object* resultPanel = nullptr;
    engine::Text* textResult = nullptr;
    InGameTopPanelController* topPanel = nullptr;

    // State.
    int curInstantIndex = -1;
    int totalWords = 0;
    bool isShowingDetail = false;
    bool isFinishedInit = false;
    bool isHandleSavingData = false;
    std::vector<WordRef> leftWordList;
    std::vector<WordRef> checkedWordList;
    std::vector<WordRef> notLearnWordList;
    int curLeftWord = 0;
    std::vector<std::string> resultWordList;
    ObjectPool DeletedWordPanelPool;

    void Start() override;
    void OnDestroy() override;

    void AdjustPanelWrapperPosition();
    void StartGame();
    void HandleCloseHelp();
    void InitGame();
    void MinimizeVocabulary(int level);
    void NewTurn(bool isForwarding);

    void Confirm();
    void SetLater();
    void BackCard();
    void SwitchCardDetail();
    void ExpandVocab();
    void CollapseCurrentVocab();
    void ChangeHideLearnt();
    void PlayAgain();

    void CheckChange(engine::Toggle* toggle, engine::Object* panelWord, const std::string& wordID);
    void CheckLearnt(engine::Object* panelWord, const std::string& wordID);
    void CheckUnlearnt(engine::Object* panelWord, const std::string& wordID);
    void SetNotLearn(engine::Object* panelWord, const std::string& wordID);
    void SetWillLearn(engine::Object* panelWord, const std::string& wordID);
    void Bookmark(engine::Image* image, const std::string& selectedWordID);
    void ParseWordButton(engine::Object* panelWord, const WordInstant& word, WordStatus status);

    bool HasCurrentCard() const;
    const std::shared_ptr<KanjiInstant>* CurrentKanji() const;
    bool IsRenderingRows() const { return IsTaskRunning(renderTask_); }

private:
    engine::Task RenderPanelWords();
    void CleanPanelWords();
    void CollapseVocab();
    void HideCardDetail();
    void SplitWords(bool bookmarkedFirst);
    void CheckFinishedKanji();
    void ShowVictory();
    void SaveLists();
    void BindUndecided(engine::Object* panelWord, const std::string& wordID);
    void RefreshWordsCount();
    void SetCounter(int value);

    engine::TaskHandle renderTask_;
    engine::Event<>::Id helpHandler_{};
    bool helpHandlerAdded_ = false;
    bool unsavedDecisions_ = false;  // a decision since the lists were last written
};
