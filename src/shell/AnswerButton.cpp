/*
 * Shows one of two mark images over a button by hiding both and then activating the wanted one.
 */
#include "shell/AnswerButton.h"

#include "engine/Object.h"

namespace {
// An image left unset is skipped, so a button may carry one mark or none.
void Show(engine::Object* o, bool shown) {
    if (o)
        o->SetActive(shown);
}
}  // namespace

void AnswerButton::ShowCorrect() {
    ResetTime();
    Show(imageCorrect, true);
}

void AnswerButton::ShowWrong() {
    ResetTime();
    Show(imageWrong, true);
}

void AnswerButton::ResetTime() {
    Show(imageWrong, false);
    Show(imageCorrect, false);
}

void AnswerButton::RemapReferences(const engine::CloneMap& map) {
    imageCorrect = map(imageCorrect);
    imageWrong = map(imageWrong);
}
