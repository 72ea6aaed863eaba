#include "screens/startup/ShowTranslated.h"

#include "engine/Object.h"
#include "localization/HiddenTranslator.h"

void ShowTranslated(engine::Object* panel, bool show) {
    if (!panel)
        return;
    panel->SetActive(show);
    if (!show || !panel->ActiveInHierarchy())
        return;
    // Translates once in its life; the engine's own call later finds it done.
    if (auto* translator = panel->GetComponent<HiddenTranslator>())
        translator->Start();
}
