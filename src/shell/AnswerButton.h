#pragma once
// The right/wrong marks laid over a quiz's answer button. Each call hides both marks first, so the
// mark it shows is shown afresh and any behaviour that starts on showing (an animation on the
// image) runs from its beginning; at most one mark is ever visible.
#include "cardgame/rules/AnswerMarks.h"
#include "engine/Component.h"

class AnswerButton : public engine::Cloneable<AnswerButton>, public AnswerMarks {
public:
    engine::Object* imageCorrect = nullptr;
    engine::Object* imageWrong = nullptr;

    void ShowCorrect() override;
    void ShowWrong() override;
    // Hides both marks (it involves no timer, whatever the name says).
    void ResetTime() override;
    void RemapReferences(const engine::CloneMap& map) override;
};
