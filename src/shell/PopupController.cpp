/*
 * Stores the popup's object before activating the panel, because PopupContent reads it in
 * OnEnable.
 */
#include "shell/PopupController.h"

#include "engine/Object.h"

void PopupController::ShowPopup(std::any detailObject) {
    DetailObject = std::move(detailObject);
    GetObject()->SetActive(true);
}

void PopupController::ClosePopup() {
    GetObject()->SetActive(false);
}
