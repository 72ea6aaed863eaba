#pragma once
// A two-answer reading question of the shop as data: the prompt (a language key and its
// arguments), the answer labels in button order and the right one. The player (view, script or
// test) answers by index; the buttons take one answer each, until the next question.

#include <string>
#include <vector>

#include "cardgame/rules/AnswerMarks.h"
#include "content/DataBaseManager.h"

enum class AnswerMark { None, Right, Wrong };

class QuestionOption : public AnswerMarks {
public:
    std::string text;
    AnswerMark mark = AnswerMark::None;
    void ResetTime() override { mark = AnswerMark::None; }
    void ShowCorrect() override { mark = AnswerMark::Right; }
    void ShowWrong() override { mark = AnswerMark::Wrong; }
};

struct ShopQuestion {
    std::string promptKey;                // "kanjiboard.intro.initboost" / "kanjiboard.intro.buffer"
    std::vector<std::string> promptArgs;  // {0} the kind word ("Onyomi"/"Kunyomi"), {1} the kanji
    std::vector<QuestionOption> options;  // one or two; one only when no kanji has another reading
    int rightIndex = -1;                  // -1 while no question was asked
    bool interactable = false;            // cleared by an answer
    KanjiRef kanji;

    bool Asked() const { return rightIndex >= 0; }
    // The prompt in the current language ({n} replaced by argument n).
    std::string Prompt() const;
};
