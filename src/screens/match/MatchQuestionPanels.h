#pragma once
// The local seat's question panels drawn from the match's question data: the boost round's panel
// (four answers), the quiz panel over the shop (a card's meaning, three answers, or a word's
// reading and meaning, three answers), the shop's purchase question (two answers) and buffer quiz
// (two answers, progress, the bought kind), and the status-icon info. Every frame each panel
// follows its seat's or shop's flags and question; a tap answers by button index, and the data
// decides what a button still takes (an answered question keeps its buttons disabled).

#include <array>
#include <string_view>

#include "engine/Component.h"

class KanjiBoardGameShopManager;
class KanjiBoardGameSimulateController;
struct MatchQuestion;
struct ShopQuestion;
class QuestionOption;
namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

class MatchQuestionPanels : public engine::Component {
public:
    // An answer button: its button, caption and the right and wrong marks.
    struct Answer {
        engine::Button* button = nullptr;
        engine::Text* caption = nullptr;
        engine::Object* imageCorrect = nullptr;
        engine::Object* imageWrong = nullptr;
    };
    static constexpr int BOOST_ANSWERS = 4;
    static constexpr int QUIZ_ANSWERS = 3;
    // Seconds the bought buffer's kind stays on the panel.
    static constexpr float BUFFER_RESULT_SECONDS = 2.0f;

    // The local seat and its shop; none: every panel stays hidden.
    KanjiBoardGameSimulateController* seat = nullptr;
    KanjiBoardGameShopManager* shop = nullptr;

    // ---- Layout ------------------------------------------------------------------------------------
    engine::Object* panelBoost = nullptr;
    engine::Text* textBoost = nullptr;
    std::array<Answer, BOOST_ANSWERS> boostButtons{};
    engine::Object* panelBoostCards = nullptr;
    engine::Text* textBoostCards = nullptr;
    engine::Object* panelBoostCardsButtons = nullptr;
    engine::Object* panelBoostWordsButtons = nullptr;
    std::array<Answer, QUIZ_ANSWERS> cardButtons{};
    std::array<Answer, QUIZ_ANSWERS> wordButtons{};
    engine::Object* panelInitQuestion = nullptr;
    std::array<engine::Text*, 3> initTexts{};  // the question, then the two answer labels
    std::array<Answer, 2> initButtons{};
    engine::Object* panelBuffering = nullptr;
    engine::Text* textBufferingInfo = nullptr;
    engine::Text* textBufferingStatus = nullptr;
    std::array<Answer, 2> buttonBufferingQuestions{};
    std::array<engine::Object*, 3> imageBufferResult{};  // by buffer kind
    engine::Object* panelTopIconInfo = nullptr;
    engine::Text* textTopInfo = nullptr;
    engine::Object* imageTopInfoBoost = nullptr;
    engine::Object* imageTopInfoWinStreak = nullptr;
    engine::Object* imageTopInfoLoseStreak = nullptr;
    engine::Object* imageTopInfoGold = nullptr;

    // ---- Controls ----------------------------------------------------------------------------------
    void AnswerBoost(int button);
    void AnswerQuiz(int button);
    void AnswerInit(int button);
    void AnswerBuffer(int button);
    void CloseBoostCards();
    void HideBufferQuestion();
    void RefreshBufferQuestions();
    // The four status icons of the seat: 0 boost, 1 winning streak, 2 losing streak, 3 gold with
    // the forecast's interest and streak bonuses. Another type only restarts the panel.
    void ShowBoostIconInfo(int type);
    void HideBoostIconInfo();

    // Brings every panel in line with the data (also run each frame).
    void Refresh();
    void Update(float dt) override;
    std::string_view Kind() const override { return "MatchQuestionPanels"; }

private:
    static void Draw(Answer& answer, const QuestionOption& option, bool interactable);
    void DrawMatchQuestion(const MatchQuestion& q, engine::Text* prompt, Answer* buttons, int count);
    void DrawShopQuestion(const ShopQuestion& q, engine::Text* prompt, Answer* buttons,
                          std::array<engine::Text*, 2> labels);
    void DrawBufferResult(float dt);
    int boughtBuffers_ = -1;  // the local seat's buffers as last seen
    int shownKind_ = -1;
    float resultLeft_ = 0;
};
