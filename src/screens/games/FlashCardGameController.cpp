#include "screens/games/FlashCardGameController.h"

#include <algorithm>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "content/DataBaseManager.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "screens/games/FlashCardDeck.h"
#include "shell/InGameTopPanelController.h"
#include "shell/LoadingAnimationController.h"
#include "shell/anim/SlideInObject.h"
#include "userdata/DailyTasks.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace {

constexpr float FRONT_FONT_SIZE = 82;
constexpr const char* TITLE = "Kanji Flash Card";

void Show(engine::Object* o, bool shown) {
    if (o)
        o->SetActive(shown);
}

template <typename T>
T* Under(engine::Object* row, const char* path) {
    engine::Object* o = row ? row->Find(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

const int* Decision(const std::string& id) {
    return DataBaseManager::UserData_VocabCheck.Find(id);
}

bool IsBookmarked(const std::string& id) {
    const auto& list = DataBaseManager::UserData_Bookmarks;
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The words of a kanji; a kanji missing from the table has none.
std::vector<std::shared_ptr<WordInstant>> WordsOf(const std::string& kanji) {
    const auto* words = DataBaseManager::VocabDictByKanji.Find(kanji);
    return words ? *words : std::vector<std::shared_ptr<WordInstant>>{};
}

}  // namespace

FlashCardWordRow FlashCardWordRow::Of(engine::Object* row) {
    FlashCardWordRow r;
    r.word = Under<engine::Text>(row, "TextWord");
    r.id = Under<engine::Text>(row, "TextID");
    r.meaning = Under<engine::Text>(row, "TextMeaning");
    r.idiomMark = row ? row->Find("MarkIdiom") : nullptr;
    r.check = Under<engine::Toggle>(row, "Controls/Toggle");
    r.bookmarkButton = Under<engine::Button>(row, "Controls/ButtonBookmark");
    r.bookmarkIcon = Under<engine::Image>(row, "Controls/ButtonBookmark/Icon");
    r.secondButton = Under<engine::Button>(row, "Controls/ButtonSecond");
    r.notLearnIcon = row ? row->Find("Controls/ButtonSecond/IconNotLearn") : nullptr;
    r.learnAgainIcon = row ? row->Find("Controls/ButtonSecond/IconLearnAgain") : nullptr;
    return r;
}

void FlashCardGameController::Start() {
    AdjustPanelWrapperPosition();
    StartGame();
}

void FlashCardGameController::OnDestroy() {
    if (helpHandlerAdded_ && topPanel)
        topPanel->OnCloseHelp.Remove(helpHandler_);
    // Decisions made after a result panel wrote the lists would otherwise be lost.
    if (!isHandleSavingData || unsavedDecisions_)
        SaveLists();
}

void FlashCardGameController::SaveLists() {
    unsavedDecisions_ = false;
    GameStatus::SaveVocabCheckList();
    GameStatus::SaveLeantKanjiCheckList();
}

void FlashCardGameController::AdjustPanelWrapperPosition() {
    engine::Engine* engine = GetEngine();
    if (!engine || !panelWrapper)
        return;
    const engine::Vec2 screen = engine->ScreenSize();
    const int width = static_cast<int>(screen.x);
    const int height = static_cast<int>(screen.y);
    if (width / 3 == height / 4)
        panelWrapper->rect.SetOffsetMax({0, -60});
}

void FlashCardGameController::StartGame() {
    if (LoadingAnimationController* overlay = LoadingAnimationController::Instance())
        overlay->EndAnimation();
    DataBaseManager::CleanAllWordsHighlight();
    if (GameManager::IsOpenFCGFirstTime && topPanel) {
        helpHandler_ = topPanel->OnCloseHelp.Add([this] { HandleCloseHelp(); });
        helpHandlerAdded_ = true;
        topPanel->ShowHelp();
        GameManager::IsOpenFCGFirstTime = false;
        GameStatus::SaveStatus();
        return;
    }
    InitGame();
}

void FlashCardGameController::HandleCloseHelp() {
    if (helpHandlerAdded_ && topPanel)
        topPanel->OnCloseHelp.Remove(helpHandler_);
    helpHandlerAdded_ = false;
    InitGame();
}

void FlashCardGameController::InitGame() {
    // Other areas cannot name this screen: they leave their choice in GameManager's hand-over fields.
    if (GameManager::FlashCardLevel != 0 || !GameManager::FlashCard_KanjiList.empty()) {
        Level = GameManager::FlashCardLevel;
        ReferKanjiList = std::move(GameManager::FlashCard_KanjiList);
        GameManager::FlashCardLevel = 0;
        GameManager::FlashCard_KanjiList.clear();
    }
    isFinishedInit = false;
    DeletedWordPanelPool = ObjectPool();
    resultWordList.clear();
    if (currentWords)
        currentWords->text = " / ";
    const std::string suffix = flashcard::TitleSuffix(Level);
    if (toggleHideLeant) {
        const std::string* hide = FireBaseManager::UserOptions().Find(Options::HideLearntFlashCard);
        // Setting the box stores the same value again but does not restart (not finished yet).
        toggleHideLeant->SetIsOn(hide && *hide == "1");
    }
    MinimizeVocabulary(Level);
    totalWords = static_cast<int>(GameManager::Game_KanjiList.size());
    if (currentWords)
        currentWords->text = " / " + std::to_string(totalWords);
    if (question)
        question->fontSize = FRONT_FONT_SIZE;
    if (textTitle)
        textTitle->text = TITLE + suffix;
    curInstantIndex = -1;
    NewTurn(true);
    isFinishedInit = true;
}

void FlashCardGameController::MinimizeVocabulary(int level) {
    GameManager::Game_KanjiList = {};
    const bool hide = toggleHideLeant && toggleHideLeant->IsOn();
    // The caller's list is copied: the game never changes it.
    const std::vector<std::shared_ptr<KanjiInstant>> refer = ReferKanjiList;
    flashcard::Deck deck =
        flashcard::DealLevel(level, refer, hide, DataBaseManager::UserData_LeantKanjiCheck);
    if (GetEngine())
        flashcard::Shuffle(deck, GetEngine()->GetRandom());
    GameManager::Game_KanjiList = std::move(deck);
}

bool FlashCardGameController::HasCurrentCard() const {
    return curInstantIndex >= 0 && curInstantIndex < static_cast<int>(GameManager::Game_KanjiList.size());
}

const std::shared_ptr<KanjiInstant>* FlashCardGameController::CurrentKanji() const {
    return HasCurrentCard() ? &GameManager::Game_KanjiList[static_cast<std::size_t>(curInstantIndex)]
                            : nullptr;
}

void FlashCardGameController::SetCounter(int value) {
    if (!currentWords)
        return;
    const std::string& label = currentWords->text;
    const std::size_t from = label.find(" /");
    currentWords->text =
        std::to_string(value) + (from == std::string::npos ? std::string() : label.substr(from));
}

void FlashCardGameController::NewTurn(bool isForwarding) {
    curInstantIndex += 1;
    CollapseCurrentVocab();
    HideCardDetail();
    if (panelQuestion && panelQuestion->ActiveInHierarchy() && panelQuestionSlide) {
        panelQuestionSlide->Direction = isForwarding ? "r2l" : "l2r";
        panelQuestionSlide->TriggerManual();
    }
    if (curInstantIndex == static_cast<int>(GameManager::Game_KanjiList.size())) {
        ShowVictory();
        return;
    }
    SetCounter(curInstantIndex);
    const KanjiInstant& kanji = **CurrentKanji();
    if (question)
        question->text = kanji.Kanji();
    if (detail)
        detail->text = kanji.Reading() + "\n" + kanji.Meaning();
    SplitWords(true);
    if (buttonCollapseLabel)
        buttonCollapseLabel->text = kanji.Kanji();
    RefreshWordsCount();
    curLeftWord = static_cast<int>(leftWordList.size());
}

void FlashCardGameController::SplitWords(bool bookmarkedFirst) {
    leftWordList.clear();
    checkedWordList.clear();
    notLearnWordList.clear();
    const auto* kanji = CurrentKanji();
    if (!kanji)
        return;
    std::vector<WordRef> bookmarked;
    std::vector<WordRef> rest;
    for (const WordRef& word : WordsOf((*kanji)->Kanji())) {
        const int* decision = Decision(word->ID);
        if (decision && *decision == 1)
            checkedWordList.push_back(word);
        else if (decision && *decision == 0)
            notLearnWordList.push_back(word);
        else if (bookmarkedFirst && IsBookmarked(word->ID))
            bookmarked.push_back(word);
        else
            rest.push_back(word);
    }
    leftWordList = std::move(bookmarked);
    leftWordList.insert(leftWordList.end(), rest.begin(), rest.end());
}

void FlashCardGameController::RefreshWordsCount() {
    if (!textWordsCount)
        return;
    const auto* kanji = CurrentKanji();
    const std::size_t all = kanji ? WordsOf((*kanji)->Kanji()).size() : 0;
    textWordsCount->text = std::to_string(checkedWordList.size()) + "/" + std::to_string(all);
}

void FlashCardGameController::HideCardDetail() {
    isShowingDetail = false;
    Show(question ? question->GetObject() : nullptr, true);
    Show(detail ? detail->GetObject() : nullptr, false);
}

void FlashCardGameController::Confirm() {
    if (!HasCurrentCard())
        return;
    NewTurn(true);
}

void FlashCardGameController::BackCard() {
    if (!HasCurrentCard() || curInstantIndex <= 0)
        return;
    curInstantIndex -= 2;
    NewTurn(false);
}

void FlashCardGameController::SetLater() {
    if (!HasCurrentCard())
        return;
    flashcard::Postpone(GameManager::Game_KanjiList, curInstantIndex);
    curInstantIndex -= 1;
    NewTurn(true);
}

void FlashCardGameController::SwitchCardDetail() {
    if (!HasCurrentCard())
        return;
    if (isShowingDetail) {
        Show(question ? question->GetObject() : nullptr, true);
        Show(detail ? detail->GetObject() : nullptr, false);
        if (questionSlide)
            questionSlide->TriggerManual();
    } else {
        Show(question ? question->GetObject() : nullptr, false);
        Show(detail ? detail->GetObject() : nullptr, true);
    }
    isShowingDetail = !isShowingDetail;
}

void FlashCardGameController::ExpandVocab() {
    if (!HasCurrentCard())
        return;
    Show(panelQuestion, false);
    Show(panelWord, true);
    Show(buttonCollapse, true);
    Show(buttonExpand, false);
    if (panelWordScroll)
        panelWordScroll->SetVerticalNormalizedPosition(1);
    // One rendering at a time: a second would interleave its rows with the first's.
    StopTask(renderTask_);
    renderTask_ = StartTask(RenderPanelWords());
}

void FlashCardGameController::CleanPanelWords() {
    if (!panelWordContainer)
        return;
    while (panelWordContainer->ChildCount() > 0) {
        engine::Object* row = panelWordContainer->GetChild(0);
        row->SetActive(false);
        if (!DeletedWordPanelPool.Contains(row))
            DeletedWordPanelPool.Push(row);
        // Kept in the tree (the pool's handles are weak), outside the container.
        row->SetParent(panelWord ? panelWord : panelWordContainer->Parent());
    }
}

engine::Task FlashCardGameController::RenderPanelWords() {
    CleanPanelWords();
    struct Pending {
        WordRef word;
        WordStatus status;
    };
    std::vector<Pending> rows;
    for (const auto& w : leftWordList)
        rows.push_back({w, WordStatus::Undecided});
    for (const auto& w : checkedWordList)
        rows.push_back({w, WordStatus::Learnt});
    for (const auto& w : notLearnWordList)
        rows.push_back({w, WordStatus::NotLearn});
    for (const Pending& p : rows) {
        co_await engine::NextFrame();
        if (!wordRowTemplate || !panelWordContainer)
            co_return;
        engine::Object* row =
            KanjiBoardGameManager::CollectCardObjectFromPool(DeletedWordPanelPool, *wordRowTemplate, true);
        row->SetParent(panelWordContainer);
        row->SetLocalPosition({0, 0, 0});
        row->rect.localScale = {1, 1, 1};
        ParseWordButton(row, *p.word, p.status);
    }
}

void FlashCardGameController::ParseWordButton(engine::Object* panelWord, const WordInstant& word,
                                              WordStatus status) {
    FlashCardWordRow r = FlashCardWordRow::Of(panelWord);
    if (r.bookmarkButton)
        r.bookmarkButton->onClick.Clear();
    if (r.secondButton)
        r.secondButton->onClick.Clear();
    if (r.check)
        r.check->onValueChanged.Clear();
    if (r.word)
        r.word->text =
            "<color=" + ColorManager::Hex_Primary + ">" + word.Word + "</color> - " + word.Pronounce;
    if (r.id)
        r.id->text = word.ID;
    if (r.meaning)
        r.meaning->text = word.Meaning();
    Show(r.idiomMark, DataBaseManager::YojiDict.Find(word.ID) != nullptr);
    const std::string id = word.ID;
    switch (status) {
        case WordStatus::Undecided:
            if (r.check) {
                r.check->GetObject()->SetActive(true);
                r.check->SetIsOnWithoutNotify(false);
            }
            BindUndecided(panelWord, id);
            break;
        case WordStatus::Learnt:
            if (r.check) {
                r.check->GetObject()->SetActive(true);
                r.check->SetIsOnWithoutNotify(true);
            }
            Show(r.bookmarkIcon ? r.bookmarkIcon->GetObject() : nullptr, false);
            Show(r.notLearnIcon, false);
            Show(r.learnAgainIcon, false);
            break;
        case WordStatus::NotLearn:
            Show(r.check ? r.check->GetObject() : nullptr, false);
            Show(r.bookmarkIcon ? r.bookmarkIcon->GetObject() : nullptr, false);
            Show(r.notLearnIcon, false);
            Show(r.learnAgainIcon, true);
            if (r.secondButton)
                r.secondButton->onClick.Add([this, panelWord, id] { SetWillLearn(panelWord, id); });
            break;
    }
    if (r.check) {
        engine::Toggle* toggle = r.check;
        r.check->onValueChanged.Add(
            [this, toggle, panelWord, id](bool) { CheckChange(toggle, panelWord, id); });
    }
}

// The undecided look: bookmark icon in its colour, the not-learn icon, both buttons bound.
void FlashCardGameController::BindUndecided(engine::Object* panelWord, const std::string& wordID) {
    FlashCardWordRow r = FlashCardWordRow::Of(panelWord);
    if (r.bookmarkIcon) {
        r.bookmarkIcon->GetObject()->SetActive(true);
        r.bookmarkIcon->color = IsBookmarked(wordID) ? ColorManager::Primary : ColorManager::Information;
    }
    Show(r.notLearnIcon, true);
    Show(r.learnAgainIcon, false);
    engine::Image* icon = r.bookmarkIcon;
    if (r.bookmarkButton) {
        r.bookmarkButton->onClick.Clear();
        r.bookmarkButton->onClick.Add([this, icon, wordID] { Bookmark(icon, wordID); });
    }
    if (r.secondButton) {
        r.secondButton->onClick.Clear();
        r.secondButton->onClick.Add([this, panelWord, wordID] { SetNotLearn(panelWord, wordID); });
    }
}

void FlashCardGameController::CollapseVocab() {
    if (curInstantIndex < 0)
        return;
    Show(panelQuestion, true);
    Show(buttonExpand, true);
    Show(panelWord, false);
    Show(buttonCollapse, false);
}

void FlashCardGameController::CollapseCurrentVocab() {
    CollapseVocab();
    if (!HasCurrentCard())
        return;
    SplitWords(false);
    RefreshWordsCount();
}

void FlashCardGameController::CheckChange(engine::Toggle* toggle, engine::Object* panelWord,
                                          const std::string& wordID) {
    if (toggle && toggle->IsOn())
        CheckLearnt(panelWord, wordID);
    else
        CheckUnlearnt(panelWord, wordID);
}

void FlashCardGameController::CheckLearnt(engine::Object* panelWord, const std::string& wordID) {
    DataBaseManager::UserData_VocabCheck[wordID] = 1;
    FlashCardWordRow r = FlashCardWordRow::Of(panelWord);
    Show(r.bookmarkIcon ? r.bookmarkIcon->GetObject() : nullptr, false);
    Show(r.notLearnIcon, false);
    Show(r.learnAgainIcon, false);
    if (r.bookmarkButton)
        r.bookmarkButton->onClick.Clear();
    if (r.secondButton)
        r.secondButton->onClick.Clear();
    if (std::find(resultWordList.begin(), resultWordList.end(), wordID) == resultWordList.end())
        resultWordList.push_back(wordID);
    curLeftWord -= 1;
    CheckFinishedKanji();
}

void FlashCardGameController::CheckUnlearnt(engine::Object* panelWord, const std::string& wordID) {
    DataBaseManager::UserData_VocabCheck.Erase(wordID);
    unsavedDecisions_ = true;
    BindUndecided(panelWord, wordID);
    resultWordList.erase(std::remove(resultWordList.begin(), resultWordList.end(), wordID),
                         resultWordList.end());
    curLeftWord += 1;
}

void FlashCardGameController::SetNotLearn(engine::Object* panelWord, const std::string& wordID) {
    FlashCardWordRow r = FlashCardWordRow::Of(panelWord);
    Show(r.check ? r.check->GetObject() : nullptr, false);
    if (panelWord)
        panelWord->SetAsLastSibling();
    DataBaseManager::UserData_VocabCheck[wordID] = 0;
    Show(r.bookmarkIcon ? r.bookmarkIcon->GetObject() : nullptr, false);
    Show(r.notLearnIcon, false);
    Show(r.learnAgainIcon, true);
    if (r.bookmarkButton)
        r.bookmarkButton->onClick.Clear();
    if (r.secondButton) {
        r.secondButton->onClick.Clear();
        r.secondButton->onClick.Add([this, panelWord, wordID] { SetWillLearn(panelWord, wordID); });
    }
    curLeftWord -= 1;
    CheckFinishedKanji();
}

void FlashCardGameController::SetWillLearn(engine::Object* panelWord, const std::string& wordID) {
    FlashCardWordRow r = FlashCardWordRow::Of(panelWord);
    if (r.check) {
        r.check->onValueChanged.Clear();
        r.check->GetObject()->SetActive(true);
        r.check->SetIsOnWithoutNotify(false);
        engine::Toggle* toggle = r.check;
        r.check->onValueChanged.Add(
            [this, toggle, panelWord, wordID](bool) { CheckChange(toggle, panelWord, wordID); });
    }
    DataBaseManager::UserData_VocabCheck.Erase(wordID);
    unsavedDecisions_ = true;
    BindUndecided(panelWord, wordID);
    curLeftWord += 1;
}

void FlashCardGameController::CheckFinishedKanji() {
    unsavedDecisions_ = true;
    const auto* kanji = CurrentKanji();
    if (!kanji)
        return;
    auto& learnt = DataBaseManager::UserData_LeantKanjiCheck;
    const std::string& k = (*kanji)->Kanji();
    const auto it = std::find(learnt.begin(), learnt.end(), k);
    if (curLeftWord <= 0) {
        if (it == learnt.end())
            learnt.push_back(k);
    } else if (it != learnt.end()) {
        learnt.erase(it);
    }
}

void FlashCardGameController::Bookmark(engine::Image* image, const std::string& selectedWordID) {
    if (!DataBaseManager::VocabDict.Find(selectedWordID))
        return;
    if (IsBookmarked(selectedWordID)) {
        if (image)
            image->color = ColorManager::Information;
        FireBaseManager::RemoveBookmarks({selectedWordID});
    } else {
        if (image)
            image->color = ColorManager::Primary;
        FireBaseManager::AddBookmarks({selectedWordID});
    }
}

void FlashCardGameController::ChangeHideLearnt() {
    const bool on = toggleHideLeant && toggleHideLeant->IsOn();
    FireBaseManager::UpdateOption(Options::HideLearntFlashCard, on ? "1" : "0", true);
    if (isFinishedInit)
        PlayAgain();
}

void FlashCardGameController::ShowVictory() {
    std::string result;
    for (const std::string& id : resultWordList) {
        const auto* word = DataBaseManager::VocabDict.Find(id);
        if (!word || !*word)
            continue;
        result += "<color=" + ColorManager::Hex_Primary + ">" + (*word)->Word +
                  "</color> - <color=" + ColorManager::Hex_Info + ">" + (*word)->Pronounce + "</color>\n" +
                  (*word)->Meaning() + "\n\n";
    }
    if (textResult)
        textResult->text = result;
    Show(resultPanel, true);
    isHandleSavingData = true;
    SaveLists();
    DailyTasks::UpdateDailyStep(4, "playfcg");
}

void FlashCardGameController::PlayAgain() {
    InitGame();
    Show(resultPanel, false);
}
