/*
 * Runs one matching game: a word's reading is asked, the player taps a kanji of that word, then
 * picks its written form and then its meaning. Start prepares the entries through InitGame,
 * StartGame counts down, and NewTurn draws each question until no entry is left and ShowVictory
 * stores the score. curCombo tells which step is open: 0 for the kanji, 1 for the written form, 2
 * for the meaning. KanjiMatch_Vocabulary and its counter list are parallel and must change
 * together, while the clone list keeps the words for the result page.
 */
#include "screens/games/KanjiMatchingController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cardgame/rules/KanjiCard.h"
#include "content/DataBaseManager.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "localization/LanguageManager.h"
#include "shell/AudioController.h"
#include "shell/InGameTopPanelController.h"
#include "shell/LoadingAnimationController.h"
#include "shell/anim/SparkBurst.h"
#include "userdata/DailyTasks.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace {

constexpr float WORD_FONT_SIZE = 36;
constexpr float MEANING_FONT_SIZE = 26;
constexpr float SKIPPED_ALPHA = 0.4f;

void Show(engine::Object* o, bool shown) {
    if (o)
        o->SetActive(shown);
}

// Strips ASCII blanks only; a string of nothing but blanks becomes empty, which NextCombo uses to
// reject words without a text.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Keeps empty parts: "a,b" gives two strings, and an empty input gives one empty string rather
// than an empty list.
std::vector<std::string> SplitComma(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return out;
        start = comma + 1;
    }
}

bool Holds(const std::string& kanji) {
    return DataBaseManager::UserData_KanjiList.Find(kanji) != nullptr;
}

// A stored score read as an integer; text that is not one counts as 0.
int ScoreOf(const std::string* text) {
    // from_chars leaves the value alone when it finds no digits or the number overflows, so this 0
    // is the fallback, as it is for a null pointer. It reads a leading number, so "120x" gives
    // 120.
    int value = 0;
    if (text)
        std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

// A Text on the object itself wins; otherwise the first one below it is taken, inactive children
// included. Null when there is neither.
engine::Text* LabelOf(engine::Object* o) {
    if (!o)
        return nullptr;
    if (auto* t = o->GetComponent<engine::Text>())
        return t;
    return o->GetComponentInChildren<engine::Text>(true);
}

// Takes the sound as a member function pointer, so the check for an existing audio controller is
// made in one place.
void Play(void (AudioController::*sound)()) {
    if (AudioController* audio = AudioController::Instance())
        (audio->*sound)();
}

}  // namespace

void KanjiMatchingController::Start() {
    DataBaseManager::CleanAllWordsHighlight();
    // Read before the bar is first scaled: Update and NewTurn both compute the bar's width from
    // this full width.
    if (panelTime)
        panelTimeWidth = panelTime->rect.sizeDelta.x;
    GameManager::IsPausingGame = false;
    if (buttonMeaning && panelMeanings) {
        meaningButtons.clear();
        // The scene's own button serves as choice 0 and the copies as 1 upwards. A missing Button
        // component is kept as a null entry, so that list index and choice position stay equal.
        meaningButtons.push_back(buttonMeaning->GetComponent<engine::Button>());
        for (int i = 1; i < CHOICES; ++i) {
            engine::Object* copy = engine::Instantiate(*buttonMeaning, panelMeanings);
            copy->SetName(buttonMeaning->Name() + std::to_string(i));
            copy->rect.localScale = {1, 1, 1};
            meaningButtons.push_back(copy->GetComponent<engine::Button>());
        }
        for (int i = 0; i < CHOICES; ++i)
            if (meaningButtons[static_cast<std::size_t>(i)]) {
                // Clearing first leaves each button with one listener, which carries its own
                // position by value.
                meaningButtons[static_cast<std::size_t>(i)]->onClick.Clear();
                meaningButtons[static_cast<std::size_t>(i)]->onClick.Add([this, i] { SelectMeaning(i); });
            }
    }
    // A flat copy of the dictionary from which NextCombo draws the wrong choices.
    vocabulary.clear();
    for (const auto& [id, word] : DataBaseManager::VocabDict)
        vocabulary.push_back(word);
    // Has to come before StartGame, because the first NewTurn after the countdown reads the
    // entries built here.
    InitGame();
    if (GameManager::IsOpenKMGFirstTime && topPanel) {
        // On the first game the countdown waits for the help to close. The listener is added
        // before the help opens, and the early return keeps StartGame from running twice. Without
        // a top panel the game starts at once and the flag stays set.
        helpHandler_ = topPanel->OnCloseHelp.Add([this] { HandleCloseHelp(); });
        helpHandlerAdded_ = true;
        topPanel->ShowHelp();
        GameManager::IsOpenKMGFirstTime = false;
        GameStatus::SaveStatus();
        return;
    }
    StartGame();
}

void KanjiMatchingController::OnDestroy() {
    // Reached with the flag still set when the screen goes away while the help is open; the
    // listener holds `this` and must not outlive it.
    if (helpHandlerAdded_ && topPanel)
        topPanel->OnCloseHelp.Remove(helpHandler_);
    helpHandlerAdded_ = false;
}

void KanjiMatchingController::HandleCloseHelp() {
    // Unsubscribes before starting, so that closing the help again later in the game does not
    // begin another countdown.
    if (helpHandlerAdded_ && topPanel)
        topPanel->OnCloseHelp.Remove(helpHandler_);
    helpHandlerAdded_ = false;
    StartGame();
}

void KanjiMatchingController::SetKanjiInfo(const std::string& kanji) {
    if (!textKanjiInfo)
        return;
    const auto* record = DataBaseManager::KanjiDict.Find(kanji);
    // A kanji without a record clears the text, so the details of the previous one do not stay on
    // screen.
    if (!record || !*record) {
        textKanjiInfo->text.clear();
        return;
    }
    const std::string open = "<color=" + ColorManager::Hex_Info + "><size=20>";
    const std::string close = "</size></color>";
    textKanjiInfo->text = open + LanguageManager::GetText("kanjilist.detail.pronounce") + close + " " +
                          (*record)->Reading() + "\n" + open +
                          LanguageManager::GetText("kanjilist.detail.meaning") + close + " " +
                          (*record)->Meaning();
}

void KanjiMatchingController::InitGame() {
    score = 0;
    comboCounter = 1;
    // Only the part from the slash onwards matters here: NewTurn writes the number in front of it
    // and keeps the rest.
    if (currentWords)
        currentWords->text = " / ";
    if (textScore)
        textScore->text = "0";
    Show(resultPanel, false);
    skipAllUsed_ = false;
    if (buttonSkipAll) {
        if (auto* b = buttonSkipAll->GetComponent<engine::Button>())
            b->interactable = true;
        if (auto* image = buttonSkipAll->GetComponent<engine::Image>())
            image->color.a = 1;
        if (engine::Text* label = LabelOf(buttonSkipAll))
            label->color = ColorManager::Primary;
    }
    const auto& set = GameManager::Game_KanjiList;
    if (!set.empty() && set.front()) {
        if (textKanjiValue)
            textKanjiValue->text = set.front()->Kanji();
        SetKanjiInfo(set.front()->Kanji());
    }
    Play(&AudioController::PlayIngame1);
    if (buttonPerl && panelButtonsWrapper) {
        for (std::size_t i = 0; i < set.size(); ++i) {
            // The scene's button takes the first kanji and is the model for the others, so a set
            // of five makes four copies.
            engine::Object* button =
                i == 0 ? buttonPerl : engine::Instantiate(*buttonPerl, panelButtonsWrapper);
            if (i > 0) {
                button->SetName(buttonPerl->Name() + std::to_string(i));
                button->SetLocalPosition({0, 0, 0});
                button->rect.localScale = {1, 1, 1};
            }
            // A null entry still gets a button with an empty text, and SelectKanjiPerl counts an
            // empty kanji as a wrong answer.
            const std::string kanji = set[i] ? set[i]->Kanji() : std::string();
            if (engine::Text* label = LabelOf(button))
                label->text = kanji;
            if (auto* b = button->GetComponent<engine::Button>()) {
                b->onClick.Clear();
                // Looked up on this very button, so a tap plays the burst of the button that was
                // tapped.
                auto* burst = button->GetComponent<anim::SparkBurst>();
                b->onClick.Add([this, kanji, burst] {
                    if (burst)
                        burst->Play();
                    SelectKanjiPerl(kanji);
                });
            }
        }
    }
    MinimizeVocabulary();
    totalWords = static_cast<int>(KanjiMatch_Vocabulary.size());
    if (currentWords)
        currentWords->text = " / " + std::to_string(totalWords);
}

// Builds the entries: each kanji of the set adds up to n of its words, n being the size of the
// set, so five kanji give at most 25. A word drawn under two kanji makes two entries, and
// Vocabulary_Kanji joins their names with a comma.
void KanjiMatchingController::MinimizeVocabulary() {
    KanjiMatch_Vocabulary.clear();
    KanjiMatch_Vocabulary_Counter.clear();
    KanjiMatching_Vocabulary_Clone.clear();
    Vocabulary_Kanji = {};
    std::vector<WordRef> learnedList = DataBaseManager::GetLearnedWords();
    std::vector<std::string> learned;
    for (const auto& w : learnedList)
        if (w)
            learned.push_back(w->ID);
    // binary_search in isLearned needs the ids in order.
    std::sort(learned.begin(), learned.end());
    const auto isLearned = [&](const WordInstant& w) {
        return std::binary_search(learned.begin(), learned.end(), w.ID);
    };

    const auto& set = GameManager::Game_KanjiList;
    const int n = static_cast<int>(set.size());
    // Without an engine the pick below falls back to index 0, the first candidate left.
    engine::Random* random = GetEngine() ? &GetEngine()->GetRandom() : nullptr;
    for (const auto& kanji : set) {
        if (!kanji)
            continue;
        // Word ids without a word are left out rather than shown as empty questions.
        std::vector<WordRef> candidates;
        for (const std::string& id : kanji->PairWords())
            if (const auto* word = DataBaseManager::VocabDict.Find(id); word && *word)
                candidates.push_back(*word);
        const int grade = kanji->SValues().Grade;
        // The size of the pool drawn from grows as the grade number falls. With five kanji, grade
        // 1 gives 5 * ceil(3.5) = 20 and grade 5 gives 5 * ceil(1.5) = 10; from grade 6 on the
        // lower bound of 5 applies.
        const int a = std::max(n, n * static_cast<int>(std::ceil((8 - grade) * 0.5)));
        if (static_cast<int>(candidates.size()) > a) {
            // Words not yet learned come first, then the lower PopularRank. The cut that follows
            // therefore drops learned and high-ranked words first; a pool that is small enough is
            // left unsorted.
            std::stable_sort(candidates.begin(), candidates.end(), [&](const WordRef& x, const WordRef& y) {
                const bool lx = isLearned(*x), ly = isLearned(*y);
                if (lx != ly)
                    return !lx;
                return x->PopularRank < y->PopularRank;
            });
            candidates.resize(static_cast<std::size_t>(a));
        }
        for (int i = 0; i < n && !candidates.empty(); ++i) {
            const int pick = random ? random->Range(0, static_cast<int>(candidates.size())) : 0;
            WordRef word = candidates[static_cast<std::size_t>(pick)];
            // Erasing the pick makes this a draw without replacement; a kanji with fewer than n
            // candidates simply adds fewer entries.
            candidates.erase(candidates.begin() + pick);
            KanjiMatch_Vocabulary.push_back(word);
            // The counter is pushed along with its entry, so both lists share one index. It counts
            // correct kanji taps.
            KanjiMatch_Vocabulary_Counter.push_back(0);
            KanjiMatching_Vocabulary_Clone.push_back(word);
            if (std::string* named = Vocabulary_Kanji.Find(word->ID))
                *named += "," + kanji->Kanji();
            else
                Vocabulary_Kanji.Insert(word->ID, kanji->Kanji());
        }
    }
}

void KanjiMatchingController::StartGame() {
    if (LoadingAnimationController* overlay = LoadingAnimationController::Instance())
        overlay->EndAnimation();
    Play(&AudioController::PlayNewRound);
    countDownReady = COUNTDOWNREADY_TIME;
    Show(panelCombo, false);
    Show(panelReady, true);
    StartTask(CountDownReady());
}

// Lowers the time once per frame and shows it rounded, never below 0: 2.6 reads "3" and 2.4 reads
// "2". The first question is drawn only after the loop has ended.
engine::Task KanjiMatchingController::CountDownReady() {
    while (countDownReady > 0) {
        countDownReady -= GetEngine()->GetTime().deltaTime;
        if (textCountDown)
            textCountDown->text =
                std::to_string(static_cast<int>(std::lround(std::max(0.0f, countDownReady))));
        co_await engine::NextFrame();
    }
    Show(panelReady, false);
    NewTurn();
}

void KanjiMatchingController::SkipCountDownReady() {
    // Only ends the loop's condition: the running task leaves on its next frame and calls NewTurn
    // itself, so the first turn is drawn once.
    countDownReady = -1;
}

// The time runs only while the bar is shown and the game is not paused. Running out closes no
// question; it resets the combo and lowers the points in SetScore.
void KanjiMatchingController::Update(float dt) {
    if (!GameManager::IsPausingGame && panelTime && panelTime->ActiveSelf() && thinkingTime > 0) {
        thinkingTime -= dt;
        // The width follows the share of time left, so half of THINKING_TIME gives half of
        // panelTimeWidth; max stops a last long frame from making it negative.
        panelTime->rect.sizeDelta.x = std::max(0.0f, thinkingTime * panelTimeWidth / THINKING_TIME);
    }
    if (thinkingTime <= 0)
        ResetCombo();
}

// True only during the kanji step. NextCombo hides the question panel, which makes this false
// while the choices are open, and the range check covers an answerID whose entry has gone.
bool KanjiMatchingController::IsAsking() const {
    return panelQuestion && panelQuestion->ActiveSelf() && answer && answerID >= 0 &&
           answerID < static_cast<int>(KanjiMatch_Vocabulary.size()) &&
           !(resultPanel && resultPanel->ActiveSelf());
}

void KanjiMatchingController::NewTurn() {
    Show(panelQuestion, true);
    Show(panelTime, true);
    thinkingTime = THINKING_TIME;
    if (panelTime)
        panelTime->rect.sizeDelta.x = panelTimeWidth;
    if (currentWords) {
        const std::string& label = currentWords->text;
        // The number in front is the count of retired entries: with 12 in total and 9 left, " /
        // 12" becomes "3 / 12".
        const std::size_t from = label.find(" /");
        currentWords->text = std::to_string(totalWords - static_cast<int>(KanjiMatch_Vocabulary.size())) +
                             (from == std::string::npos ? std::string() : label.substr(from));
    }
    // Also the way out for a set that yields no entries: the game goes from the countdown straight
    // to the result.
    if (KanjiMatch_Vocabulary.empty()) {
        answerID = -1;
        ShowVictory();
        return;
    }
    const int size = static_cast<int>(KanjiMatch_Vocabulary.size());
    // Draw among the entries of another word than the last one asked (when there are more than two
    // entries and any such entry): the same as drawing again until one comes up, without the loop.
    std::vector<int> others;
    // `answer` still holds the previous word at this point, so it must not be replaced before the
    // list is built. With one or two entries left the same word may come up again.
    if (size > 2)
        for (int i = 0; i < size; ++i)
            if (KanjiMatch_Vocabulary[static_cast<std::size_t>(i)] != answer)
                others.push_back(i);
    engine::Random& random = GetEngine()->GetRandom();
    int index = 0;
    if (!others.empty())
        index = others[static_cast<std::size_t>(random.Range(0, static_cast<int>(others.size())))];
    else
        index = random.Range(0, size);
    answerID = index;
    answer = KanjiMatch_Vocabulary[static_cast<std::size_t>(index)];
    // Back to the kanji step; SelectMeaning ignores taps while this is 0.
    curCombo = 0;
    if (question)
        question->text = answer->Pronounce;
}

// Needs a valid index. Later entries move down by one, so answerID no longer points at the asked
// word afterwards; `answer` keeps its own reference and stays usable in the later steps.
void KanjiMatchingController::RemoveEntry(int index) {
    KanjiMatch_Vocabulary.erase(KanjiMatch_Vocabulary.begin() + index);
    KanjiMatch_Vocabulary_Counter.erase(KanjiMatch_Vocabulary_Counter.begin() + index);
}

void KanjiMatchingController::SelectKanjiPerl(const std::string& kanji) {
    // Only in a question's kanji step: later steps may already have retired the entry asked.
    if (!IsAsking())
        return;
    if (textKanjiValue)
        textKanjiValue->text = kanji;
    if (textWordInfo)
        textWordInfo->text.clear();
    SetKanjiInfo(kanji);
    // Any kanji contained in the word is accepted, not just the one it was drawn under.
    if (!kanji.empty() && answer->Word.find(kanji) != std::string::npos) {
        int& counter = KanjiMatch_Vocabulary_Counter[static_cast<std::size_t>(answerID)];
        counter += 1;
        // The entry retires at the kanji step, so a wrong choice later does not bring it back. The
        // list may be empty from here on, and the victory comes with the next NewTurn. The counter
        // reference is dead after the removal.
        if (counter >= REPEAT_WORD)
            RemoveEntry(answerID);
        // The order matters: SetScore reads the combo and the remaining time, ShowCombo then
        // raises the combo, and the time is refilled last.
        SetScore();
        ShowQuickResult(true);
        ShowCombo();
        curCombo = 1;
        thinkingTime = THINKING_TIME;
        NextCombo(1);
        Play(&AudioController::PlayCorrect);
    } else {
        ShowQuickResult(false);
        ResetCombo();
        // A wrong tap leaves the entry and its counter as they are, so the word can be asked
        // again.
        NewTurn();
        Play(&AudioController::PlayIncorrect);
    }
}

// Opens the choices for one step: written forms for combo 1, meanings for combo 2. Hiding the
// question panel also blocks the kanji buttons through IsAsking.
void KanjiMatchingController::NextCombo(int combo) {
    Show(panelQuestion, false);
    engine::Random& random = GetEngine()->GetRandom();
    answerPosition = random.Range(0, CHOICES);
    const auto usable = [&](const WordRef& w) {
        if (!w || w == answer)
            return false;
        return !Trim(combo == 1 ? w->Word : w->Meaning()).empty();
    };
    // The wrong choices: distinct usable words, drawn without replacement; a small vocabulary
    // shows the ones it has.
    std::vector<WordRef> pool;
    for (const auto& w : vocabulary)
        if (usable(w) && std::find(pool.begin(), pool.end(), w) == pool.end())
            pool.push_back(w);
    // Null marks a position without a choice. The answer is placed first and the loop fills the
    // positions around it.
    MeaningList.assign(CHOICES, nullptr);
    MeaningList[static_cast<std::size_t>(answerPosition)] = answer;
    int taken = 0;
    for (int pos = 0; pos < CHOICES; ++pos) {
        if (pos == answerPosition)
            continue;
        if (taken >= static_cast<int>(pool.size()))
            break;
        // The first `taken` places of the pool are used up, and swapping the drawn word there
        // keeps it from being drawn twice. With two usable words the loop stops after two, and the
        // other positions stay null.
        const int j = random.Range(taken, static_cast<int>(pool.size()));
        std::swap(pool[static_cast<std::size_t>(taken)], pool[static_cast<std::size_t>(j)]);
        MeaningList[static_cast<std::size_t>(pos)] = pool[static_cast<std::size_t>(taken)];
        ++taken;
    }
    for (int pos = 0; pos < CHOICES && pos < static_cast<int>(meaningButtons.size()); ++pos) {
        engine::Button* button = meaningButtons[static_cast<std::size_t>(pos)];
        if (!button)
            continue;
        const WordRef& choice = MeaningList[static_cast<std::size_t>(pos)];
        // Set for each button on each call, so one hidden for lack of words comes back when a
        // choice is available again.
        button->GetObject()->SetActive(choice != nullptr);
        if (engine::Text* label = LabelOf(button->GetObject())) {
            label->text = choice ? (combo == 1 ? choice->Word : choice->Meaning()) : std::string();
            label->fontSize = combo == 1 ? WORD_FONT_SIZE : MEANING_FONT_SIZE;
        }
    }
    Show(panelMeanings, true);
    Show(panelMeaningsCover, true);
}

// Switching off and on restarts whatever the object runs on activation. It ends up active even if
// it was hidden before.
void KanjiMatchingController::Replay(engine::Object* object) {
    if (!object)
        return;
    object->SetActive(false);
    object->SetActive(true);
}

void KanjiMatchingController::SelectMeaning(int position) {
    // Drops taps that arrive when no choice is open, for example a second tap after the turn has
    // moved on.
    if (curCombo != 1 && curCombo != 2)
        return;
    if (position < 0 || position >= CHOICES || !panelMeanings || !panelMeanings->ActiveSelf())
        return;
    if (position == answerPosition) {
        SetScore();
        ShowQuickResult(true);
        ShowCombo();
        Play(&AudioController::PlayCorrect);
        // The first correct choice leads to the meaning step and returns early; falling through
        // would hide the panels and draw a new word.
        if (curCombo == 1) {
            curCombo = 2;
            thinkingTime = THINKING_TIME;
            NextCombo(2);
            Replay(panelMeanings);
            Replay(panelMeaningsCover);
            return;
        }
        curCombo = 0;
        if (textKanjiValue)
            textKanjiValue->text.clear();
        if (textKanjiInfo)
            textKanjiInfo->text.clear();
        if (textWordInfo)
            textWordInfo->text = "<size=40><color=" + ColorManager::Hex_Primary + ">" + answer->Word +
                                 "</color></size> - " + answer->Pronounce + " - " + answer->Meaning();
    } else {
        curCombo = 0;
        ShowQuickResult(false);
        ResetCombo();
        Play(&AudioController::PlayIncorrect);
    }
    Show(panelMeanings, false);
    Show(panelMeaningsCover, false);
    NewTurn();
}

// In time, a step gives 10 + 5 * combo. A word solved without a mistake from combo 1 gives 15 + 20
// + 25 = 60; once the time is up, a step gives a flat 5.
void KanjiMatchingController::SetScore() {
    if (thinkingTime > 0)
        score += 10 + 5 * comboCounter;
    else
        score += 5;
    if (textScore)
        textScore->text = std::to_string(score);
}

void KanjiMatchingController::ShowCombo() {
    if (!(thinkingTime > 0))
        return;
    const std::string text = std::to_string(comboCounter) + " <size=26>Combo</size>";
    if (textCombo)
        textCombo->text = text;
    // Raised after the text is made, so the first success shows 1 and the next one is scored with
    // 2.
    comboCounter += 1;
    Show(panelCombo, true);
    for (engine::Text* emphasis : {textEmphasize1, textEmphasize2})
        if (emphasis) {
            emphasis->text = text;
            Replay(emphasis->GetObject());
        }
}

void KanjiMatchingController::ResetCombo() {
    // The lowest combo is 1, not 0, so the next step in time is worth 15. Update calls this on
    // each frame while the time is up, so it has to stay cheap and repeatable.
    comboCounter = 1;
    Show(panelCombo, false);
}

void KanjiMatchingController::ShowQuickResult(bool result) {
    // Both are hidden first, so the same result twice in a row activates its panel anew.
    Show(panelCorrect, false);
    Show(panelIncorrect, false);
    Show(result ? panelCorrect : panelIncorrect, true);
}

void KanjiMatchingController::ResetComboTime() {
    thinkingTime = THINKING_TIME;
}

void KanjiMatchingController::SkipThisWord() {
    if (!IsAsking())
        return;
    // Removes one matching element from the clone list too, so this entry adds nothing to the
    // result page. A second entry of the same word remains.
    const auto it =
        std::find(KanjiMatching_Vocabulary_Clone.begin(), KanjiMatching_Vocabulary_Clone.end(), answer);
    if (it != KanjiMatching_Vocabulary_Clone.end())
        KanjiMatching_Vocabulary_Clone.erase(it);
    RemoveEntry(answerID);
    NewTurn();
}

// Mastered: every named kanji that the user holds records the word at the top level (and at least
// one is held), so a word still being learnt under one of its kanji stays in the game.
bool KanjiMatchingController::IsMastered(const WordInstant& word) const {
    const std::string* named = Vocabulary_Kanji.Find(word.ID);
    // Vocabulary_Kanji names only kanji of the current set. For a word listed as "a,b", with a at
    // the top level, the answer is true if b is not held and false if b is held at a lower level.
    if (!named)
        return false;
    bool anyHeld = false;
    for (const std::string& kanji : SplitComma(*named)) {
        const auto* words = DataBaseManager::UserData_KanjiList.Find(kanji);
        if (!words)
            continue;
        anyHeld = true;
        const auto* entry = words->Find(word.ID);
        // A held kanji with no record of the word, or a record without a level, counts as not
        // mastered.
        const int* level = entry ? entry->Find("l") : nullptr;
        if (!level || *level != GameManager::MAX_WORD_LEVEL)
            return false;
    }
    return anyHeld;
}

void KanjiMatchingController::SkipAll() {
    if (skipAllUsed_ || (resultPanel && resultPanel->ActiveSelf()))
        return;
    // Runs from the back because RemoveEntry moves later entries down; going forwards would skip
    // the neighbour of each removed one. The clone list is untouched, so the words dropped here
    // can still appear in the results.
    for (int i = static_cast<int>(KanjiMatch_Vocabulary.size()) - 1; i >= 0; --i)
        if (IsMastered(*KanjiMatch_Vocabulary[static_cast<std::size_t>(i)]))
            RemoveEntry(i);
    // Allowed once per game; InitGame clears the flag and restores the button's look.
    skipAllUsed_ = true;
    if (buttonSkipAll) {
        if (auto* b = buttonSkipAll->GetComponent<engine::Button>())
            b->interactable = false;
        if (auto* image = buttonSkipAll->GetComponent<engine::Image>())
            image->color.a = SKIPPED_ALPHA;
        if (engine::Text* label = LabelOf(buttonSkipAll))
            label->color = ColorManager::Information;
    }
    // The button may be pressed while choices are open. Closing them and drawing a new turn
    // abandons that step without points.
    Show(panelMeanings, false);
    Show(panelMeaningsCover, false);
    NewTurn();
}

void KanjiMatchingController::PlayAgain() {
    // Loads the same screen again, so a fresh Start builds the next round from Game_KanjiList.
    StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiMatchingGame, false));
}

void KanjiMatchingController::ShowVictory() {
    Play(&AudioController::PlayVictory);
    // NewTurn has just shown both panels, so they are hidden again here; with the bar inactive
    // Update also stops the clock.
    Show(panelTime, false);
    Show(panelQuestion, false);
    Show(resultPanel, true);
    if (resultWordsScrollContent) {
        for (int i = resultWordsScrollContent->ChildCount() - 1; i >= 0; --i) {
            engine::Object* row = resultWordsScrollContent->GetChild(i);
            // The template row may be a child of the list itself and has to survive, since the
            // rows below are copied from it. Going backwards keeps the remaining indices valid.
            if (row != resultTextPanel)
                engine::Destroy(row);
        }
    }
    // Rows grouped by kanji, in the order of the set.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> groups;
    for (const auto& kanji : GameManager::Game_KanjiList)
        if (kanji)
            groups.push_back({kanji->Kanji(), {}});
    const std::string star(KanjiCard::StarChar);
    for (const WordRef& word : KanjiMatching_Vocabulary_Clone) {
        const std::string* named = Vocabulary_Kanji.Find(word->ID);
        if (!named)
            continue;
        // A word named by two kanji gets a row under each, but only for kanji the user holds.
        for (const std::string& k : SplitComma(*named)) {
            if (!Holds(k))
                continue;
            const std::string first = "<color=" + ColorManager::Hex_Info + ">" + k + " : </color>" +
                                      word->Word + "<color=" + ColorManager::Hex_Info + "> - " +
                                      word->Pronounce + "</color>";
            for (auto& group : groups)
                if (group.first == k) {
                    group.second.push_back({first, star});
                    break;
                }
        }
    }
    if (resultWordsScrollContent && resultTextPanel) {
        for (const auto& group : groups)
            for (const auto& [first, second] : group.second) {
                engine::Object* row = engine::Instantiate(*resultTextPanel, resultWordsScrollContent);
                row->SetName("ResultRow");
                const auto texts = row->GetComponentsInChildren<engine::Text>(true);
                // The row needs two texts, the word line first and the star second; a template
                // with fewer yields rows left as copied.
                if (texts.size() >= 2) {
                    texts[0]->text = first;
                    texts[1]->text = second;
                }
                row->SetActive(true);
            }
    }
    Show(textResultEmpty, false);
    Show(resultWordsScrollContent, true);
    const std::string value = std::to_string(score);
    FireBaseManager::UpdateOption(Options::KanjiMatchingLastScores, value, true);
    // The best score is written only when beaten. A missing one reads as 0, so a game ending with
    // 0 points updates the last score alone.
    if (ScoreOf(FireBaseManager::UserOptions().Find(Options::KanjiMatchingBestScores)) < score)
        FireBaseManager::UpdateOption(Options::KanjiMatchingBestScores, value, true);
    Replay(winEffect);
    DailyTasks::UpdateDailyStep(3, "playkmg");
}
