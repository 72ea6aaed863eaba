/*
 * Reads each label's text as a key and writes the found text back over it, so a second pass would
 * take finished text for a key; the flag prevents that.
 */
#include "localization/HiddenTranslator.h"

#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "localization/LocaleTextTag.h"

void HiddenTranslator::Start() {
    if (isTraslated)
        return;
    // Set first, so the early return below also counts as done.
    isTraslated = true;
    engine::Object* object = GetObject();
    if (!object)
        return;
    if (auto* own = object->GetComponent<engine::Text>()) {
        own->text = LanguageManager::GetText(TrimKey(own->text));
        return;
    }
    for (engine::Text* label :
         object->GetComponentsInChildren<engine::Text>(engine::Visibility::ActiveOnly)) {
        if (!label->GetObject()->CompareTag(LOCALE_TEXT_TAG))
            continue;
        label->text = LanguageManager::GetText(TrimKey(label->text));
    }
}
