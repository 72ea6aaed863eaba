#include "localization/LanguageTranslator.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "localization/LocaleTextTag.h"

void LanguageTranslator::Start() {
    engine::Engine* engine = GetEngine();
    if (!engine)
        return;
    // Labels hidden at this moment are not found; they belong under a HiddenTranslator.
    for (engine::Object* object : engine->Scenes().FindObjectsWithTag(LOCALE_TEXT_TAG)) {
        auto* label = object->GetComponent<engine::Text>();
        if (!label)
            continue;
        label->text = LanguageManager::GetText(TrimKey(label->text));
    }
}
