/*
 * Switches two groups of objects in opposite directions, so that the help parts and the listed
 * screen objects trade places.
 */
#include "shell/HelpController.h"

#include "engine/Object.h"

namespace {
void Show(engine::Object* object, bool shown) {
    // Parts left unset are skipped, so a screen may lack some of them.
    if (object)
        object->SetActive(shown);
}
}  // namespace

void HelpController::ShowHelp() {
    Show(panelText, true);
    Show(panelCover, true);
    Show(buttonCloseHelp, true);
    for (engine::Object* object : needToHideObjects)
        Show(object, false);
}

void HelpController::HideHelp() {
    Show(panelText, false);
    Show(panelCover, false);
    Show(buttonCloseHelp, false);
    for (engine::Object* object : needToHideObjects)
        Show(object, true);
}
