/*
 * Redraws the local seat's question panels from the seat's and shop's data and passes taps back to
 * them. Update runs Refresh and then the timer for the bought buffer's picture. Refresh reads the
 * panel flags and questions but writes nothing to them, so a change made anywhere in that data
 * appears at the next frame. The answer handlers change the data through the seat or shop, then
 * call Refresh so the outcome appears without waiting for that frame. The status-icon info stands
 * apart: it is drawn when asked for, and Refresh leaves it alone.
 */
#include "screens/match/MatchQuestionPanels.h"

#include <string>

#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/match/MatchQuestion.h"
#include "cardgame/rules/FightSettlement.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "shell/FormatText.h"

namespace {

// Takes a null object as nothing to do, so a layout may lack parts. Comparing first matters
// because Refresh runs each frame: SetActive is called on a real change only.
void SetShown(engine::Object* o, bool shown) {
    if (o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}

// Writes only when the text differs, so an unchanged caption isn't assigned again each frame.
void SetText(engine::Text* label, const std::string& text) {
    if (label && label->text != text)
        label->text = text;
}

int BufferTotal(const PlayerInfo& p) {
    return p.Buffers[0] + p.Buffers[1] + p.Buffers[2];
}

}  // namespace

void MatchQuestionPanels::Update(float dt) {
    Refresh();
    DrawBufferResult(dt);
}

void MatchQuestionPanels::Draw(Answer& answer, const QuestionOption& option, bool interactable) {
    SetText(answer.caption, option.text);
    if (answer.button)
        answer.button->interactable = interactable;
    // An option marked neither Right nor Wrong hides both pictures, which also clears marks left
    // from the question before.
    SetShown(answer.imageCorrect, option.mark == AnswerMark::Right);
    SetShown(answer.imageWrong, option.mark == AnswerMark::Wrong);
}

void MatchQuestionPanels::DrawMatchQuestion(const MatchQuestion& q, engine::Text* prompt, Answer* buttons,
                                            int count) {
    SetText(prompt, q.Asked() ? q.Prompt() : std::string());
    for (int i = 0; i < count; ++i) {
        // Buttons past the last option are hidden: with 3 options and a count of 4, button 3 goes.
        // Options past count are not drawn.
        const bool has = i < static_cast<int>(q.options.size());
        SetShown(buttons[i].button ? buttons[i].button->GetObject() : nullptr, has);
        if (has)
            Draw(buttons[i], q.options[static_cast<std::size_t>(i)], q.interactable);
    }
}

void MatchQuestionPanels::DrawShopQuestion(const ShopQuestion& q, engine::Text* prompt, Answer* buttons,
                                           std::array<engine::Text*, 2> labels) {
    SetText(prompt, q.Asked() ? q.Prompt() : std::string());
    for (std::size_t i = 0; i < 2; ++i) {
        // A kanji with no other reading in the pool leaves one answer.
        const bool has = i < q.options.size();
        SetShown(buttons[i].button ? buttons[i].button->GetObject() : nullptr, has);
        if (!has)
            continue;
        Draw(buttons[i], q.options[i], q.interactable);
        // The labels may be the captions themselves, as for the buffer quiz; SetText then finds
        // the text already there and does nothing.
        SetText(labels[i], q.options[i].text);
    }
}

void MatchQuestionPanels::Refresh() {
    const bool local = seat != nullptr;
    SetShown(panelBoost, local && seat->panels.boost);
    if (local && seat->panels.boost)
        DrawMatchQuestion(seat->boostQuestion, textBoost, boostButtons.data(), BOOST_ANSWERS);

    // The flag alone isn't enough: the panel also waits for a question to be asked. The boost
    // panel above follows its flag only and shows an empty prompt until then.
    const bool quiz = local && seat->panels.boostCards && seat->quizQuestion.Asked();
    SetShown(panelBoostCards, quiz);
    if (quiz) {
        // Both kinds share one prompt but have their own button sets. Only the set in use is
        // drawn; the hidden one keeps its old captions until its kind comes up.
        const bool word = seat->quizQuestion.kind == QuestionKind::Word;
        SetShown(panelBoostCardsButtons, !word);
        SetShown(panelBoostWordsButtons, word);
        DrawMatchQuestion(seat->quizQuestion, textBoostCards, (word ? wordButtons : cardButtons).data(),
                          QUIZ_ANSWERS);
    }

    const bool init = shop != nullptr && shop->panels.initQuestion;
    SetShown(panelInitQuestion, init);
    if (init)
        DrawShopQuestion(shop->initQuestion, initTexts[0], initButtons.data(), {initTexts[1], initTexts[2]});

    const bool buffering = shop != nullptr && shop->panels.buffering;
    SetShown(panelBuffering, buffering);
    if (buffering) {
        DrawShopQuestion(shop->bufferQuestion, textBufferingInfo, buttonBufferingQuestions.data(),
                         {buttonBufferingQuestions[0].caption, buttonBufferingQuestions[1].caption});
        SetText(textBufferingStatus, shop->textBufferingStatus);
    }
}

// The kind bought shows for a while after each purchase (also two of the same kind in a row).
void MatchQuestionPanels::DrawBufferResult(float dt) {
    if (!shop || !seat)
        return;
    const int total = BufferTotal(seat->Player());
    // A purchase is noticed by the total rising, which is why a repeat of the same kind counts.
    // The starting -1 makes the first pass only record the total. For example, going from 2 to 3
    // with bufferResultShown at 1 shows picture 1 for two seconds; a falling total just lowers the
    // baseline.
    if (boughtBuffers_ >= 0 && total > boughtBuffers_ && shop->bufferResultShown >= 0) {
        shownKind_ = shop->bufferResultShown;
        resultLeft_ = BUFFER_RESULT_SECONDS;
    }
    boughtBuffers_ = total;
    if (shownKind_ >= 0) {
        resultLeft_ -= dt;
        if (resultLeft_ <= 0)
            shownKind_ = -1;
    }
    // A shownKind_ of -1 matches no index, so all the pictures are hidden.
    for (std::size_t k = 0; k < imageBufferResult.size(); ++k)
        SetShown(imageBufferResult[k], static_cast<int>(k) == shownKind_);
}

void MatchQuestionPanels::AnswerBoost(int button) {
    if (seat)
        seat->AnswerBoostQuestion(button);
    Refresh();
}

void MatchQuestionPanels::AnswerQuiz(int button) {
    if (seat)
        seat->AnswerQuizQuestion(button);
    Refresh();
}

void MatchQuestionPanels::AnswerInit(int button) {
    if (shop)
        shop->AnswerInitQuestion(button);
    Refresh();
}

void MatchQuestionPanels::AnswerBuffer(int button) {
    if (shop)
        shop->ChoseBufferQuestion(button);
    Refresh();
}

// Only the panel closes; the word stage shows it again when it starts with a word.
void MatchQuestionPanels::CloseBoostCards() {
    // The flag has to be cleared, not just the panel hidden, because Refresh would show the panel
    // again from it.
    if (seat)
        seat->panels.boostCards = false;
    Refresh();
}

void MatchQuestionPanels::HideBufferQuestion() {
    if (shop)
        shop->HideBufferQuestion();
    Refresh();
}

void MatchQuestionPanels::RefreshBufferQuestions() {
    if (shop)
        shop->RefreshBufferQuestions();
    Refresh();
}

void MatchQuestionPanels::ShowBoostIconInfo(int type) {
    engine::Object* const icons[] = {imageTopInfoBoost, imageTopInfoWinStreak, imageTopInfoLoseStreak,
                                     imageTopInfoGold};
    if (type >= 0 && type < 4) {
        for (int i = 0; i < 4; ++i)
            SetShown(icons[i], i == type);
        static constexpr const char* KEYS[] = {"kanjiboard.intro.boosticon", "kanjiboard.intro.winicon",
                                               "kanjiboard.intro.loseicon", "kanjiboard.intro.goldicon"};
        std::string text = LanguageManager::GetText(KEYS[type]);
        if (type == 3 && seat) {
            // A forecast changes nothing of the seat: the same bonuses the next win or loss pays.
            FightSettlement settlement;
            settlement.MyIndex = seat->MyIndex;
            // The second argument picks the outcome forecast: 1 for a win, -1 for a loss. The text
            // takes two values from the win and one from the loss, in that order.
            const auto win = settlement.CalculateGoldEarn(seat->Player(), 1, GoldForecast::Yes);
            const auto loss = settlement.CalculateGoldEarn(seat->Player(), -1, GoldForecast::Yes);
            text = shelltext::Format(
                text, {std::to_string(win[1]), std::to_string(win[2]), std::to_string(loss[3])});
        }
        SetText(textTopInfo, text);
    }
    // Hidden and shown again: its opening effect starts over.
    if (panelTopIconInfo) {
        panelTopIconInfo->SetActive(false);
        panelTopIconInfo->SetActive(true);
    }
}

void MatchQuestionPanels::HideBoostIconInfo() {
    SetShown(panelTopIconInfo, false);
}
