#pragma once
// One quiz question of a match as data: the boost round's kun-reading question (four answers),
// the normal round's card meaning question and word question (three answers each). The player
// (view, script or test) answers by button index; the buttons take one answer, until the next
// question.

#include <string>
#include <vector>

#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/ShopQuestion.h"
#include "content/DataBaseManager.h"

enum class QuestionKind { Boost, Card, Word };

struct MatchQuestion {
    QuestionKind kind = QuestionKind::Boost;
    std::string promptKey;                // "kanjiboard.intro.boost", ".boostcard", ".boostword"
    std::vector<std::string> promptArgs;  // {0}, {1} of the prompt
    std::vector<QuestionOption> options;  // button order
    int rightIndex = -1;                  // -1 while no question is asked
    bool interactable = false;            // cleared by an answer
    KanjiRef kanji;                       // boost: the asked kanji
    KanjiCardRef card;                    // card question
    WordRef word;                         // word question

    bool Asked() const { return rightIndex >= 0; }
    // The prompt in the current language ({n} replaced by argument n).
    std::string Prompt() const;
};
