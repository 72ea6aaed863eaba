#pragma once
// The kanji detail popup of the list: readings, meaning, radical, strokes, grade, the user's level
// on a ten-segment bar, similar kanji, the kanji's words (built one per frame, with learnt marks
// and bookmarks), and the roads that unlock (free slot, gold, a watched video) or reset the kanji.
// Opened through its carrier with the kanji's list button; it recolours that button.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Task.h"
#include "shell/PopupContent.h"
#include "userdata/FireBaseManager.h"

class KanjiInstant;
class WordInstant;
namespace engine {
class Button;
class Text;
}  // namespace engine

class PopupKanjiDetailController : public PopupContent<engine::Ref<engine::Button>> {
public:
    using KanjiRef = std::shared_ptr<KanjiInstant>;
    using WordRef = std::shared_ptr<WordInstant>;

    // ---- Layout -----------------------------------------------------------------------------------
    engine::Text* kanjiMain = nullptr;
    engine::Text* pronounce = nullptr;
    engine::Text* radical = nullptr;
    engine::Text* meaning = nullptr;
    engine::Text* stroke = nullptr;
    engine::Text* grade = nullptr;
    engine::Text* level = nullptr;
    engine::Text* similarList = nullptr;
    engine::Object* panelLevelBar = nullptr;      // its first ten children are the segments
    engine::Object* pairListContainer = nullptr;  // a scroll view's content
    // A word row: a button with labels "Word", "Reading", "Meaning", "Learnt", an image "Idiom"
    // and a button "Bookmark" whose first image is its icon.
    std::function<engine::Button*(engine::Object* parent)> makeWordRow;
    engine::Object* panelTutorialStep5 = nullptr;
    engine::Object* popupUnlock = nullptr;  // carriers
    engine::Object* popupExample = nullptr;
    engine::Object* popupBreakDown = nullptr;
    engine::Object* popupLearn = nullptr;
    engine::Object* openSimilarListButton = nullptr;
    engine::Object* unlockButton = nullptr;
    engine::Object* resetButton = nullptr;
    engine::Object* openKBDSButton = nullptr;
    engine::Object* buttonHideLearnt = nullptr;
    engine::Object* buttonShowLearnt = nullptr;

    // ---- State ------------------------------------------------------------------------------------
    engine::Ref<engine::Button> kanjiButton;
    KanjiRef kanjiInstant;
    KanjiRef prevKanjiInstant;
    std::vector<KanjiRef> KanjiList_Similar;
    std::vector<engine::Ref<engine::Object>> LearntPairWord;

    // ---- Controls ---------------------------------------------------------------------------------
    void UnlockSelectedKanji();
    void ShowUnlockPanel();
    void ResetKanji();
    void OpenSimilarList();
    void HideLearnt();
    void ShowLearnt();
    void GototopScroll();
    void NavigateToKanjiBreakDownScreen();
    void NavigateToKanjiLearnScreen();
    void ShowExample(const WordRef& wordInstant);
    void Bookmark(engine::Button* wordButton, const WordRef& wordInstant);
    void ClosePopup();

    // Segments lit for a level of a maximum (single precision, truncated).
    static int LitSegments(int level, int maxLevel);
    // The similar line and the list handed to the kanji list (the kanji first, each kanji once).
    struct Similar {
        std::string line;  // empty: none
        std::vector<KanjiRef> list;
    };
    static Similar SimilarOf(const KanjiRef& kanji);

    int BuiltRows() const { return builtRows_; }

    void OnDisable() override;
    std::string_view Kind() const override { return "PopupKanjiDetailController"; }

protected:
    void Fill(const engine::Ref<engine::Button>& detail) override;

private:
    void PaintLevelBar();
    void FillSimilar();
    engine::Task BuildWordRows(std::vector<WordRef> words);
    void BuildWordRow(const WordRef& word);
    void UnlockKanji(bool fromWatchAds);
    void AskPrice(bool tutorialGrant);
    void AfterUnlock(KanjiUpdateOutcome outcome);
    void Recolour();

    bool shownOnce_ = false;
    int builtRows_ = 0;
    engine::TaskHandle rowTask_{};
};
