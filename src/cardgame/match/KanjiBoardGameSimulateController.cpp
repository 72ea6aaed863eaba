#include "cardgame/match/KanjiBoardGameSimulateController.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "cardgame/match/KanjiBoardGameTutorialController.h"
#include "cardgame/match/SeatComputerTurn.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/RuleRandom.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using KB = KanjiBoardGameManager;

namespace {

int Size(std::size_t n) {
    return static_cast<int>(n);
}

// Draws up to `count` entries without replacement, each uniformly among those left.
template <class T>
void DrawInto(std::vector<T>& out, std::vector<T> candidates, std::size_t count) {
    while (out.size() < count && !candidates.empty()) {
        const int at = RuleRandom::Range(0, Size(candidates.size()));
        out.push_back(candidates[static_cast<std::size_t>(at)]);
        candidates.erase(candidates.begin() + at);
    }
}

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The wrong answers of a question: the strict candidates first, and when they are too few the rest
// from the relaxed ones (not already drawn), so a small pool still gets full questions.
template <class T>
std::vector<T> WrongAnswers(const std::vector<T>& strict, const std::vector<T>& relaxed, std::size_t count) {
    std::vector<T> drawn;
    DrawInto(drawn, strict, count);
    if (drawn.size() < count) {
        std::vector<T> rest;
        for (const T& x : relaxed)
            if (!Contains(drawn, x) && !Contains(rest, x))
                rest.push_back(x);
        DrawInto(drawn, rest, count);
    }
    return drawn;
}

// Lays out the buttons: the right text at a uniform position, the drawn wrong texts elsewhere (the
// one drawn for the right position is not shown). Fewer wrong answers than buttons make fewer
// buttons; with none there is the right one alone.
void LayOut(MatchQuestion& q, const std::string& right, const std::vector<std::string>& wrong) {
    const int buttons = std::max(1, Size(wrong.size()));
    q.rightIndex = RuleRandom::Range(0, buttons);
    q.options.assign(static_cast<std::size_t>(buttons), QuestionOption{});
    for (int i = 0; i < buttons; ++i)
        q.options[static_cast<std::size_t>(i)].text =
            i == q.rightIndex ? right : wrong[static_cast<std::size_t>(i)];
    q.interactable = true;
}

std::string WordButtonText(const WordInstant& w) {
    return "<color=" + ColorManager::Hex_Primary + ">[" + w.Pronounce + "]</color>\n" + w.Meaning();
}

bool InList(const std::vector<WordRef>& list, const WordRef& word) {
    return std::any_of(list.begin(), list.end(), [&](const WordRef& w) { return w && w->ID == word->ID; });
}

}  // namespace

std::string MatchQuestion::Prompt() const {
    std::string text = KB::TextOf ? KB::TextOf(promptKey) : promptKey;
    for (std::size_t i = 0; i < promptArgs.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + promptArgs[i].size()))
            text.replace(at, mark.size(), promptArgs[i]);
    }
    return text;
}

PlayerInfo& KanjiBoardGameSimulateController::Player() const {
    return *KB::AllPlayerInfo.at(static_cast<std::size_t>(MyIndex));
}

MatchSeatView& KanjiBoardGameSimulateController::View() {
    return view ? *view : nullView_;
}

bool KanjiBoardGameSimulateController::InTutorial() const {
    return !KB::IsMultiplayMode && (GameManager::IsOpenKBGFirstTime || GameManager::IsOpenKBGSecondTime ||
                                    GameManager::IsOpenKBGThirdTime);
}

void KanjiBoardGameSimulateController::InitSeat() {
    rows.MyIndex = MyIndex;
    rows.IsMainPlayer = IsMainPlayer;
    rows.ShopManager = shop;
    rows.view = &rowsView_;
    rows.evaluation.MyIndex = MyIndex;
    rows.evaluation.IsMainPlayer = IsMainPlayer;
    rows.evaluation.SelectCard = [this](KanjiCard& card) {
        if (rowsView)
            rowsView->SelectCard(card, false, false);
    };
    rows.evaluation.EmptySelectedCardInfo = [this] {
        if (rowsView)
            rowsView->EmptySelectedCardInfo();
    };
    rows.evaluation.FinishedShopStepTutorial = [this] {
        if (!tutorialController)
            return;
        tutorialController->StopTutorial();
        tutorialController->OnFinishedShopStepTutorial.Raise();
    };
    settlement_.MyIndex = MyIndex;
    settlement_.IsLocalSeat = IsMainPlayer;
    settlement_.IsOnline = KB::IsMultiplayMode;
    settlement_.OnFinishedRound = [this](int, RoundResult code) { settledCode_ = code; };
    settlement_.OnMainPlayerDead = [this] { OnMainPlayerDead.Raise(); };
    settlement_.OnUpdateGold = [this](int seat) { OnUpdateGold.Raise(seat); };
}

// ---- Round flow ---------------------------------------------------------------------------------

void KanjiBoardGameSimulateController::InitNewRound(int _opponentIndex, bool fromReconnect) {
    PlayerInfo& player = Player();
    replayCommands.clear();
    if (player.HP() <= 0)
        return;
    opponentIndex = _opponentIndex;
    HideWaveResult();
    UnSettleAllCards();
    panels.autoPanel = IsMainPlayer;
    if (fromReconnect) {
        rows.UpdateRatio();
    } else {
        if (player.Level() < KB::MAX_LEVEL)
            player.SetExp(player.Exp() + 1);
        if (player.Exp() == KB::LEVEL_EXP[static_cast<std::size_t>(player.Level())]) {
            player.SetLevel(std::min(KB::MAX_LEVEL, player.Level() + 1));
            player.SetExp(0);
            OnUpdateLevel.Raise(MyIndex);
            rows.UpdateRatio();
        }
    }
    rows.UpdateExp();
    if (!shop)
        return;
    if (KB::IsMultiplayMode && Role == SeatRole::RemoteHuman)
        return;  // a remote human's shop arrives by event
    shop->ShowNewShoppingPanel("");
    if (Role == SeatRole::Computer && computerTurn)
        computerTurn->StartTurn();
    if (IsMainPlayer && GameManager::IsOpenKBGThirdTime && !KB::IsMultiplayMode && tutorialController) {
        // The closing step: the sell area and the buffer panel on the overlay, the finish button.
        tutorialController->Show();
        tutorialController->panelWrapperTango = false;
        tutorialController->cursorShown = false;
        tutorialController->cursorDragShown = false;
        tutorialController->panelBackdrop = true;
        tutorialController->panelWrapperComplete = true;
        tutorialController->ClearStep();
        tutorialController->textKey = "kanjiboard.intro.finishup";
        tutorialController->textArgs.clear();
    }
    StartBoostCards();
}

void KanjiBoardGameSimulateController::StartNewRound() {
    // The quiz of the round is over: its remaining questions are not asked this round.
    panels.boostCards = false;
    StopTask(quizWait_);
    quizQuestion.interactable = false;
    boostCardsList.clear();
    boostWordsList.clear();
    PlayerInfo& player = Player();
    if (player.HP() <= 0) {
        player.IsPlaying = false;
        OnFinishedRound.Raise(MyIndex, static_cast<int>(RoundResult::NoFight));
        return;
    }
    if (rows.IsModifyingTeam) {
        if (!IsTaskRunning(modifyingWait_))
            modifyingWait_ = StartTask(WaitForModifyingTeamFinished());
        return;
    }
    player.IsPlaying = true;
    player.OpponentIndex = opponentIndex;
    if (opponentIndex < 0) {
        // No opponent (no other seat lived at the pairing): no fight, but the round must still end.
        player.IsPlaying = false;
        OnFinishedRound.Raise(MyIndex, static_cast<int>(RoundResult::NoFight));
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    fight_ = KanjiBoardGameFight::PreCalculateRound(MyIndex, opponentIndex,
                                                    IsMainPlayer ? LocalSeat::Yes : LocalSeat::No);
    if (FightSeconds)
        *FightSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    PlayNewRound(fight_.commands, opponentIndex);
}

engine::Task KanjiBoardGameSimulateController::WaitForModifyingTeamFinished() {
    const double start = GetEngine()->GetTime().time;
    while (rows.IsModifyingTeam) {
        if (GetEngine()->GetTime().time - start >= MODIFYING_TEAM_TIMEOUT) {
            // A change that never ends must not hold the whole match: fight as the cards stand.
            engine::Log("seat " + std::to_string(MyIndex) +
                        ": team change still running after 5 s, fight starts");
            rows.IsModifyingTeam = false;
            break;
        }
        co_await engine::NextFrame();
    }
    StartNewRound();
}

void KanjiBoardGameSimulateController::UnSettleAllCards() {
    rows.CalculateTeamAttributes(NeedUpdate::No);
    rows.CalculateOnWaitTeamAttributes(NeedUpdate::No);
    for (const KanjiCardRef& card : Player().AllCards)
        card->RenderCard(MyIndex);
}

void KanjiBoardGameSimulateController::HideWaveResult() {
    panels.waveResult = false;
    View().HideWaveResult();
}

// ---- Fight --------------------------------------------------------------------------------------

void KanjiBoardGameSimulateController::PlayNewRound(std::vector<std::string> commands, int opponent) {
    PlayerInfo& player = Player();
    player.IsPlaying = true;
    replayCommands = commands;
    // Nothing is sold during a fight, and the fight is shown where the shop lies.
    rows.HidePanelSell();
    if (shop)
        shop->HideShop();
    // The playback works on copies: a fight computed later this round (after a team change) reads
    // the real cards, which a playback must not have lowered.
    std::vector<KanjiCardRef> his;
    if (opponent >= 0 && opponent < Size(KB::AllPlayerInfo.size()))
        his = KanjiBoardGameFight::CloneCardList(
            KB::AllPlayerInfo[static_cast<std::size_t>(opponent)]->CardsOnBoard);
    StopTask(playback_);
    std::vector<KanjiCardRef> mine = KanjiBoardGameFight::CloneCardList(player.CardsOnBoard);
    const SeatShown shown = rows.isShowing ? SeatShown::Yes : SeatShown::No;
    if (fightView)
        fightView->BeginFight(opponent, mine, his, shown);
    reader_ = std::make_unique<FightReplayReader>(std::move(commands), std::move(mine), std::move(his), shown,
                                                  fightView);
    playback_ = StartTask(FightReplayReader::PlayOnClock(reader_.get(), [this](PlaybackEnd end) {
        if (fightView)
            fightView->EndFight(end);
        settledCode_.reset();
        lastWaveResult = ZeroPlayerDamage ? settlement_.ShowWaveResult(Player(), 0, 0)
                                          : settlement_.EndPlayback(Player(), *reader_, &fight_);
        if (IsMainPlayer) {
            panels.waveResult = true;
            View().ShowWaveResult(lastWaveResult);
        }
        // Raised once the seat's elimination is booked, so the round loop that may end the match
        // in this report already sees the seat out.
        if (settledCode_)
            OnFinishedRound.Raise(MyIndex, static_cast<int>(*settledCode_));
    }));
}

// ---- Boost round --------------------------------------------------------------------------------

void KanjiBoardGameSimulateController::StartBoostRound(const std::vector<KanjiRef>& list) {
    PlayerInfo& player = Player();
    replayCommands.clear();
    opponentIndex = -1;
    boostQuestion = MatchQuestion{};
    UnSettleAllCards();
    player.IsPlaying = true;
    afterBoostRaised_ = false;
    if (IsMainPlayer && player.HP() > 0) {
        isBoostedRound = false;
        panels.boost = true;
        panels.board = false;
        View().SetBoostPanelShown(true);
        View().SetBoardShown(false);
        if (shop)
            shop->HideShop();
        boostQuestionList = list;
        curBoostQuestionIndex = 0;
        if (boostQuestionList.empty())
            EndBoostRound();
        else
            ShowABoostQuestion(boostQuestionList[0]);
        return;
    }
    if (!IsMainPlayer) {
        player.SetBoostBonus(player.BoostBonus() + KB::MAX_BOOST_AMOUNT);
        View().ShowBoostBonus(player.BoostBonus());
    }
    EndBoostRound();
}

void KanjiBoardGameSimulateController::ShowABoostQuestion(const KanjiRef& kanji) {
    MatchQuestion& q = boostQuestion;
    q = MatchQuestion{};
    q.kind = QuestionKind::Boost;
    q.promptKey = "kanjiboard.intro.boost";
    q.promptArgs = {"Kunyomi", kanji->Kanji()};
    q.kanji = kanji;
    const std::string right = kanji->GetKunYomi();
    const auto qualifies = [&](const KanjiRef& x) {
        if (!x || x->Kanji() == kanji->Kanji())
            return false;
        const std::string kun = x->GetKunYomi();
        return !kun.empty() && kun != right;
    };
    std::vector<KanjiRef> strict, relaxed;
    for (const KanjiRef& x : KB::KanjiList)
        if (qualifies(x))
            strict.push_back(x);
    if (strict.size() < static_cast<std::size_t>(KB::MAX_BOOST_ANSWER))
        for (const KanjiRef& x : DataBaseManager::KanjiList)
            if (qualifies(x))
                relaxed.push_back(x);
    std::vector<std::string> wrong;
    for (const KanjiRef& x : WrongAnswers(strict, relaxed, static_cast<std::size_t>(KB::MAX_BOOST_ANSWER)))
        wrong.push_back(x->GetKunYomi());
    LayOut(q, right, wrong);
    View().ShowQuestion(q);
    if (GameManager::IsOpenKBGFirstTime && !KB::IsMultiplayMode && IsMainPlayer && tutorialController) {
        tutorialController->ClearStep();
        tutorialController->textKey = "kanjiboard.intro.boostbottom";
        tutorialController->textArgs.clear();
        tutorialController->copies.push_back({TutorialCopyKind::QuestionText, 0, nullptr});
        tutorialController->copies.push_back(
            {TutorialCopyKind::RightAnswer, q.rightIndex, [this] { FinishBoostStepTutorial(); }});
        tutorialController->cursorShown = true;
    }
}

bool KanjiBoardGameSimulateController::AnswerBoostQuestion(int button) {
    MatchQuestion& q = boostQuestion;
    if (!q.interactable || !panels.boost || button < 0 || button >= Size(q.options.size()))
        return false;
    q.interactable = false;
    const bool right = button == q.rightIndex;
    if (right) {
        isBoostedRound = true;
        Player().SetBoostBonus(Player().BoostBonus() + 1);
        View().ShowBoostBonus(Player().BoostBonus());
    }
    KB::AnimateAnswer(q.options[static_cast<std::size_t>(button)],
                      right ? AnswerResult::Right : AnswerResult::Wrong);
    boostWait_ = StartTask(BoostAnswerWait());
    return true;
}

engine::Task KanjiBoardGameSimulateController::BoostAnswerWait() {
    co_await engine::Seconds(ANSWER_WAIT);
    ++curBoostQuestionIndex;
    if (curBoostQuestionIndex < Size(boostQuestionList.size()))
        ShowABoostQuestion(boostQuestionList[static_cast<std::size_t>(curBoostQuestionIndex)]);
    else
        EndBoostRound();
}

void KanjiBoardGameSimulateController::FinishBoostStepTutorial() {
    AnswerBoostQuestion(boostQuestion.rightIndex);
    if (!tutorialController)
        return;
    tutorialController->OnFinishedBoostStepTutorial.Raise();
    tutorialController->StopTutorial();
}

void KanjiBoardGameSimulateController::EndBoostRound() {
    HideBoostPanel(BoostClose::SeatEnd);
    afterBoost_ = StartTask(AnimateAttributeAfterBoost());
}

void KanjiBoardGameSimulateController::HideBoostPanel(BoostClose close) {
    panels.boost = false;
    panels.board = true;
    View().SetBoostPanelShown(false);
    View().SetBoardShown(true);
    StopTask(boostWait_);
    boostQuestion.interactable = false;
    // The countdown closed the round for this seat: a closing step that has not reported yet
    // stays silent, or its report would count in the next round.
    if (close == BoostClose::CountDown && !afterBoostRaised_ && IsTaskRunning(afterBoost_))
        StopTask(afterBoost_);
}

engine::Task KanjiBoardGameSimulateController::AnimateAttributeAfterBoost() {
    if (IsMainPlayer && !Player().AllCards.empty() && isBoostedRound) {
        View().PlayBoostedUp();
        panels.boostAnimation = true;
        co_await engine::Seconds(1.0);
    } else {
        panels.boostAnimation = false;
    }
    rows.CalculateTeamAttributes(NeedUpdate::No);
    rows.CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
    afterBoostRaised_ = true;
    OnFinishedRound.Raise(MyIndex, static_cast<int>(RoundResult::NoFight));
    co_await engine::Seconds(2.0);
    panels.boostAnimation = false;
    co_await engine::NextFrame();
}

// ---- Card and word quizzes ----------------------------------------------------------------------

void KanjiBoardGameSimulateController::StartBoostCards() {
    if (InTutorial() || !RunsHere())
        return;
    PlayerInfo& player = Player();
    if (player.HP() <= 0)
        return;
    if (IsMainPlayer) {
        boostCardsList.clear();
        for (const KanjiCardRef& c : player.AllCards)
            if (!c->HasBonusBoost)
                boostCardsList.push_back(c);
        if (boostCardsList.empty()) {
            panels.boostCards = false;
            View().SetQuizPanelShown(false);
            StartBoostWords();
            return;
        }
        if (shop)
            shop->HideShop();
        panels.boostCards = true;
        View().SetQuizPanelShown(true);
        ShowABoostCardQuestion(boostCardsList.front());
        return;
    }
    for (const KanjiCardRef& c : player.AllCards)
        if (!c->HasBonusBoost) {
            c->HasBonusBoost = true;
            c->RenderCard(MyIndex);
        }
    StartBoostWords();
}

void KanjiBoardGameSimulateController::CollectBoardWords(std::vector<WordRef>& words,
                                                         std::vector<KanjiCard*>* contributors) const {
    const PlayerInfo& player = Player();
    for (const KanjiCardRef& card : player.CardsOnBoard) {
        bool added = false;
        const auto take = [&](const WordRef& w) {
            if (!w || InList(words, w) || Contains(player.BoostedWords, w->ID))
                return;
            words.push_back(w);
            added = true;
        };
        if (card->BonusSpell2List)
            for (const auto& entry : *card->BonusSpell2List)
                for (const WordRef& w : entry.second)
                    take(w);
        if (card->BonusSpell4List)
            for (const WordRef& w : *card->BonusSpell4List)
                take(w);
        if (added && contributors)
            contributors->push_back(card.get());
    }
}

void KanjiBoardGameSimulateController::StartBoostWords() {
    PlayerInfo& player = Player();
    if (player.HP() <= 0)
        return;
    if (IsMainPlayer) {
        boostWordsList.clear();
        CollectBoardWords(boostWordsList, nullptr);
        if (boostWordsList.empty()) {
            if (shop)
                shop->ShowShop();
            panels.boostCards = false;
            View().SetQuizPanelShown(false);
            return;
        }
        if (shop)
            shop->HideShop();
        panels.boostCards = true;
        View().SetQuizPanelShown(true);
        ShowABoostWordQuestion(boostWordsList.front());
        return;
    }
    std::vector<WordRef> words;
    std::vector<KanjiCard*> contributors;
    CollectBoardWords(words, &contributors);
    for (const WordRef& w : words)
        player.BoostedWords.push_back(w->ID);
    for (KanjiCard* c : contributors)
        c->RenderCard(MyIndex);
}

void KanjiBoardGameSimulateController::ShowABoostCardQuestion(const KanjiCardRef& card) {
    MatchQuestion& q = quizQuestion;
    q = MatchQuestion{};
    q.kind = QuestionKind::Card;
    q.promptKey = "kanjiboard.intro.boostcard";
    q.promptArgs = {card->Kanji()};
    q.card = card;
    const std::string right = card->KanjiInstant->Meaning();
    const auto qualifies = [&](const KanjiRef& x) {
        return x && x->Kanji() != card->Kanji() && !x->Meaning().empty() && x->Meaning() != right;
    };
    std::vector<KanjiRef> strict, relaxed;
    for (const KanjiRef& x : KB::KanjiList)
        if (qualifies(x))
            strict.push_back(x);
    if (strict.size() < static_cast<std::size_t>(KB::MAX_BOOST_CARD_ANSWER))
        for (const KanjiRef& x : DataBaseManager::KanjiList)
            if (qualifies(x))
                relaxed.push_back(x);
    std::vector<std::string> wrong;
    for (const KanjiRef& x :
         WrongAnswers(strict, relaxed, static_cast<std::size_t>(KB::MAX_BOOST_CARD_ANSWER)))
        wrong.push_back(x->Meaning());
    LayOut(q, right, wrong);
    View().ShowQuestion(q);
}

void KanjiBoardGameSimulateController::ShowABoostWordQuestion(const WordRef& word) {
    MatchQuestion& q = quizQuestion;
    q = MatchQuestion{};
    q.kind = QuestionKind::Word;
    q.promptKey = "kanjiboard.intro.boostword";
    q.promptArgs = {KB::ReplaceHighlight(word->Word)};
    q.word = word;
    const bool tango = InList(KB::TangoList, word);
    const std::string right = word->Meaning();
    const auto qualifies = [&](const WordRef& w) {
        return w && w->ID != word->ID && !w->Meaning().empty() && w->Meaning() != right;
    };
    std::vector<WordRef> strict, relaxed;
    for (const WordRef& w : tango ? DataBaseManager::TangoList : DataBaseManager::YojiList)
        if (qualifies(w))
            strict.push_back(w);
    if (strict.size() < static_cast<std::size_t>(KB::MAX_BOOST_WORD_ANSWER))
        for (const WordRef& w : DataBaseManager::VocabList)
            if (qualifies(w))
                relaxed.push_back(w);
    std::vector<std::string> wrong;
    for (const WordRef& w :
         WrongAnswers(strict, relaxed, static_cast<std::size_t>(KB::MAX_BOOST_WORD_ANSWER)))
        wrong.push_back(WordButtonText(*w));
    LayOut(q, WordButtonText(*word), wrong);
    View().ShowQuestion(q);
}

bool KanjiBoardGameSimulateController::AnswerQuizQuestion(int button) {
    return quizQuestion.kind == QuestionKind::Card ? AnswerBoostCardQuestion(button)
                                                   : AnswerBoostWordQuestion(button);
}

bool KanjiBoardGameSimulateController::AnswerBoostCardQuestion(int button) {
    MatchQuestion& q = quizQuestion;
    if (q.kind != QuestionKind::Card || !q.interactable || !panels.boostCards || button < 0 ||
        button >= Size(q.options.size()))
        return false;
    q.interactable = false;
    const bool right = button == q.rightIndex;
    if (right && q.card) {
        q.card->HasBonusBoost = true;
        q.card->RenderCard(MyIndex);
    }
    KB::AnimateAnswer(q.options[static_cast<std::size_t>(button)],
                      right ? AnswerResult::Right : AnswerResult::Wrong);
    quizWait_ = StartTask(CardAnswerWait());
    return true;
}

bool KanjiBoardGameSimulateController::AnswerBoostWordQuestion(int button) {
    MatchQuestion& q = quizQuestion;
    if (q.kind != QuestionKind::Word || !q.interactable || !panels.boostCards || button < 0 ||
        button >= Size(q.options.size()))
        return false;
    q.interactable = false;
    const bool right = button == q.rightIndex;
    if (right && q.word && !Contains(Player().BoostedWords, q.word->ID))
        Player().BoostedWords.push_back(q.word->ID);
    KB::AnimateAnswer(q.options[static_cast<std::size_t>(button)],
                      right ? AnswerResult::Right : AnswerResult::Wrong);
    quizWait_ = StartTask(WordAnswerWait());
    return true;
}

engine::Task KanjiBoardGameSimulateController::CardAnswerWait() {
    if (boostCardsList.empty())
        co_return;
    co_await engine::Seconds(ANSWER_WAIT);
    boostCardsList.erase(boostCardsList.begin());
    if (boostCardsList.empty())
        StartBoostWords();
    else
        ShowABoostCardQuestion(boostCardsList.front());
}

engine::Task KanjiBoardGameSimulateController::WordAnswerWait() {
    if (boostWordsList.empty())
        co_return;
    co_await engine::Seconds(ANSWER_WAIT);
    boostWordsList.erase(boostWordsList.begin());
    if (boostWordsList.empty()) {
        if (shop)
            shop->ShowShop();
        panels.boostCards = false;
        View().SetQuizPanelShown(false);
        rows.CalculateTeamAttributes(NeedUpdate::No);
    } else {
        ShowABoostWordQuestion(boostWordsList.front());
    }
}

// ---- The rows' view ----------------------------------------------------------------------------

void KanjiBoardGameSimulateController::RowsView::PlaceCard(KanjiCard& c, SeatRow r, int s, CardMotion m) {
    if (Screen())
        Screen()->PlaceCard(c, r, s, m);
}
void KanjiBoardGameSimulateController::RowsView::ReturnCard(KanjiCard& c, SeatRow r) {
    if (Screen())
        Screen()->ReturnCard(c, r);
}
void KanjiBoardGameSimulateController::RowsView::SetCardDragging(KanjiCard& c, bool e) {
    if (Screen())
        Screen()->SetCardDragging(c, e);
}
void KanjiBoardGameSimulateController::RowsView::SetDraggingEnabled(bool e) {
    seat_.draggingEnabled = e;
    if (Screen())
        Screen()->SetDraggingEnabled(e);
}
void KanjiBoardGameSimulateController::RowsView::DisableCollision() {
    if (Screen())
        Screen()->DisableCollision();
}
void KanjiBoardGameSimulateController::RowsView::ShowNotification(std::string_view key) {
    if (Screen())
        Screen()->ShowNotification(key);
}
void KanjiBoardGameSimulateController::RowsView::ShowPanelSell() {
    if (Screen())
        Screen()->ShowPanelSell();
}
void KanjiBoardGameSimulateController::RowsView::HidePanelSell() {
    if (Screen())
        Screen()->HidePanelSell();
}
void KanjiBoardGameSimulateController::RowsView::SetSellHighlight(SellHighlight colour) {
    if (Screen())
        Screen()->SetSellHighlight(colour);
}
void KanjiBoardGameSimulateController::RowsView::ShowUpgradeButtonList(
    KanjiCard& card, const std::vector<KanjiCard*>& candidates) {
    if (Screen())
        Screen()->ShowUpgradeButtonList(card, candidates);
}
void KanjiBoardGameSimulateController::RowsView::HideUpgradeButtonList() {
    if (Screen())
        Screen()->HideUpgradeButtonList();
}
void KanjiBoardGameSimulateController::RowsView::SelectCard(KanjiCard& card, bool manual, bool showUpgrade) {
    if (Screen())
        Screen()->SelectCard(card, manual, showUpgrade);
}
void KanjiBoardGameSimulateController::RowsView::EmptySelectedCardInfo() {
    if (Screen())
        Screen()->EmptySelectedCardInfo();
}
void KanjiBoardGameSimulateController::RowsView::UpdateRatio() {
    if (Screen())
        Screen()->UpdateRatio();
}
void KanjiBoardGameSimulateController::RowsView::UpdateExp() {
    if (Screen())
        Screen()->UpdateExp();
}
void KanjiBoardGameSimulateController::RowsView::UpdateBuffer() {
    if (Screen())
        Screen()->UpdateBuffer();
}

void KanjiBoardGameSimulateController::RowsView::FinishFirstTutorialStage() {
    KanjiBoardGameTutorialController* overlay = seat_.tutorialController;
    GameManager::IsOpenKBGFirstTime = false;
    GameManager::IsOpenKBGSecondTime = true;
    if (overlay) {
        overlay->panelBackdrop = true;
        overlay->panelWrapperTango = false;
        overlay->StopTutorial();
        overlay->OnFinishedShopStepTutorial.Raise();
    }
    if (Screen())
        Screen()->FinishFirstTutorialStage();
}

void KanjiBoardGameSimulateController::RowsView::TutorialDragToBoardStep() {
    if (KanjiBoardGameTutorialController* overlay = seat_.tutorialController) {
        overlay->Show();
        overlay->ClearStep();
        overlay->textKey = "kanjiboard.intro.teamup";
        overlay->textArgs.clear();
        overlay->cursorShown = false;
        overlay->cursorDragShown = true;
        overlay->panelBackdrop = false;
        overlay->panelWrapperTango = true;
    }
    if (Screen())
        Screen()->TutorialDragToBoardStep();
}

void KanjiBoardGameSimulateController::RowsView::TutorialUpgradeStep() {
    if (KanjiBoardGameTutorialController* overlay = seat_.tutorialController) {
        overlay->Show();
        overlay->ClearStep();
        overlay->cursorShown = false;
        // The copy's first button merges the selected card's first partner into it.
        KanjiBoardGameSimulateController* seat = &seat_;
        overlay->copies.push_back({TutorialCopyKind::UpgradeButton, 0, [seat] {
                                       KanjiCard* selected = seat->rows.selectedCard;
                                       if (!selected || !selected->BonusStarList ||
                                           selected->BonusStarList->empty())
                                           return;
                                       const KanjiCard* partner = selected->BonusStarList->front();
                                       for (const KanjiCardRef& c : seat->Player().AllCards)
                                           if (c.get() == partner) {
                                               seat->rows.UpgradeCard(c);
                                               return;
                                           }
                                   }});
    }
    if (Screen())
        Screen()->TutorialUpgradeStep();
}
