/*
 * Shows one word and its meaning, and skips the relabelling when the same record is opened twice
 * in a row.
 */
#include "screens/kanjilist/PopupExampleController.h"

#include "content/WordInstant.h"
#include "engine/Object.h"
#include "engine/UI.h"

void PopupExampleController::Fill(const std::shared_ptr<WordInstant>& detail) {
    if (!detail)
        return;
    wordInstant = detail;
    // Compared by pointer, so an equal word in another record still refills the labels.
    if (wordInstant == prevWordInstant)
        return;
    prevWordInstant = wordInstant;
    if (exampleWord != nullptr)
        exampleWord->text = wordInstant->Word;
    if (exampleMeaning != nullptr)
        exampleMeaning->text = wordInstant->Meaning();
    if (textExample != nullptr)
        if (auto* text = textExample->GetComponentInChildren<engine::Text>(engine::Visibility::IncludeHidden))
            text->text.clear();
}
