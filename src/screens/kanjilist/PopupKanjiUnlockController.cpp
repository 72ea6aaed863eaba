/*
 * Fill turns the pressed list button into a kanji by looking up the text of its first label,
 * hidden ones included. It keeps both, empties the answer and runs the check that shows or hides
 * the confirm button. Without a kanji the check cannot show it.
 */
#include "screens/kanjilist/PopupKanjiUnlockController.h"

#include <string>

#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "engine/Object.h"
#include "engine/UI.h"

bool PopupKanjiUnlockController::IsRightAnswer(std::string_view answer, int strokes) {
    constexpr std::string_view BLANKS = " \t\r\n\v\f";
    const std::size_t first = answer.find_first_not_of(BLANKS);
    // An empty or all-blank answer stops here. For 12 strokes " 12 " is cut to "12" and passes,
    // while "012" and "+12" fail the text comparison.
    if (first == std::string_view::npos)
        return false;
    const std::size_t last = answer.find_last_not_of(BLANKS);
    return answer.substr(first, last - first + 1) == std::to_string(strokes);
}

void PopupKanjiUnlockController::Fill(const engine::Ref<engine::Button>& detail) {
    engine::Button* button = detail.Get();
    if (button == nullptr)
        return;
    auto* first =
        button->GetObject()->GetComponentInChildren<engine::Text>(engine::Visibility::IncludeHidden);
    const auto* found = first ? DataBaseManager::KanjiDict.Find(first->text) : nullptr;
    if (found == nullptr || !*found)
        return;
    kanjiButton = detail;
    kanjiInstant = *found;
    if (unlockingKanji != nullptr)
        unlockingKanji->text = kanjiInstant->Kanji();
    if (textInputAnswer != nullptr)
        textInputAnswer->SetText("");
    CheckUnlockAnswer();
}

void PopupKanjiUnlockController::CheckUnlockAnswer() {
    const bool right = kanjiInstant && textInputAnswer != nullptr &&
                       IsRightAnswer(textInputAnswer->GetText(), kanjiInstant->SValues().Stroke);
    if (buttonConfirmUnlock != nullptr)
        buttonConfirmUnlock->SetActive(right);
}
