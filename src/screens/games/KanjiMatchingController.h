#pragma once
// The matching game ("5 Kanji Group"): words of a small kanji set are drawn into a pool; each
// question shows a word's reading and asks, against a 6-second thinking time per step, for the kanji
// of the set it holds, then its written form among four, then its meaning among four. Quick right
// answers build a combo; a word leaves the pool after three right kanji picks. At the end the words
// practised are listed and the last and best scores and the daily task are stored.
#include <memory>
#include <string>
#include <vector>

#include "content/KanjiInstant.h"
#include "content/OrderedMap.h"
#include "content/WordInstant.h"
#include "engine/Component.h"
#include "engine/UI.h"

class InGameTopPanelController;

class KanjiMatchingController : public engine::Component {
public:
    using WordRef = std::shared_ptr<WordInstant>;
    static constexpr float THINKING_TIME = 6;
    static constexpr float COUNTDOWNREADY_TIME = 6;
    static constexpr int REPEAT_WORD = 3;
    static constexpr int CHOICES = 4;

    // Screen elements (from the scene builder).
    engine::Text* question = nullptr;
    engine::Text* currentWords = nullptr;
    engine::Text* textScore = nullptr;
    engine::Text* textKanjiValue = nullptr;
    engine::Text* textKanjiInfo = nullptr;
    engine::Text* textWordInfo = nullptr;
    engine::Object* panelReady = nullptr;
    engine::Text* textCountDown = nullptr;
    engine::Object* panelTime = nullptr;
    engine::Object* panelCombo = nullptr;
    engine::Text* textCombo = nullptr;
    engine::Text* textEmphasize1 = nullptr;
    engine::Text* textEmphasize2 = nullptr;
    engine::Object* panelCorrect = nullptr;
    engine::Object* panelIncorrect = nullptr;
    engine::Object* buttonPerl = nullptr;
    engine::Object* panelButtonsWrapper = nullptr;
    engine::Object* panelMeanings = nullptr;
    engine::Object* buttonMeaning = nullptr;
    engine::Object* panelMeaningsCover = nullptr;
    engine::Object* panelQuestion = nullptr;
    engine::Object* buttonSkip = nullptr;
    engine::Object* buttonSkipAll = nullptr;
    engine::Object* resultPanel = nullptr;
    engine::Object* resultWordsScrollContent = nullptr;
    engine::Object* resultTextPanel = nullptr;
    engine::Object* textResultEmpty = nullptr;
    engine::Object* winEffect = nullptr;
    InGameTopPanelController* topPanel = nullptr;

    // Pool.
    std::vector<WordRef> KanjiMatch_Vocabulary;
    std::vector<int> KanjiMatch_Vocabulary_Counter;
    std::vector<WordRef> KanjiMatching_Vocabulary_Clone;
    OrderedMap<std::string, std::string> Vocabulary_Kanji;
    std::vector<WordRef> vocabulary;
    int totalWords = 0;

    // Question.
    WordRef answer;
    int answerID = -1;
    int answerPosition = 0;
    std::vector<WordRef> MeaningList;
    int curCombo = 0;
    std::vector<engine::Button*> meaningButtons;

    // Score.
    int score = 0;
    int comboCounter = 1;
    float thinkingTime = 0;
    float countDownReady = 0;
    float panelTimeWidth = 0;

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void InitGame();
    void MinimizeVocabulary();
    void StartGame();
    void SkipCountDownReady();
    void HandleCloseHelp();
    void NewTurn();
    void SelectKanjiPerl(const std::string& kanji);
    void SelectMeaning(int position);
    void NextCombo(int combo);
    void SetScore();
    void ShowCombo();
    void ResetCombo();
    void ShowQuickResult(bool result);
    void ResetComboTime();
    void SkipThisWord();
    void SkipAll();
    void PlayAgain();
    void ShowVictory();

    bool IsSkipAllUsed() const { return skipAllUsed_; }
    bool IsAsking() const;  // a question is in its kanji step

private:
    engine::Task CountDownReady();
    void SetKanjiInfo(const std::string& kanji);
    void RemoveEntry(int index);
    void Replay(engine::Object* object);
    bool IsMastered(const WordInstant& word) const;

    bool skipAllUsed_ = false;
    engine::Event<>::Id helpHandler_{};
    bool helpHandlerAdded_ = false;
};
