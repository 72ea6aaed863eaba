/*
 * Closes the error panel by deactivating the object this component sits on.
 */
#include "screens/login/PanelLoginErrorController.h"

#include "engine/Object.h"

void PanelLoginErrorController::ClosePanelError() {
    GetObject()->SetActive(false);
}
