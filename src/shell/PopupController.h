#pragma once
// The carrier of one popup panel: the opener hands it the one object the popup is about and shows
// the panel; the popup's content component on the same panel reads that object each time the
// panel becomes visible (see PopupContent). The carrier refers to the object, it does not own it:
// openers pass a Ref, a shared_ptr or a small value.

#include <any>
#include <string_view>

#include "engine/Component.h"

class PopupController : public engine::Cloneable<PopupController> {
public:
    PopupController() = default;
    // A copy of a popup starts without an object of its own.
    PopupController(const PopupController& other) : Cloneable(other) {}

    // The object the popup was last opened for (none at first); kept after closing.
    std::any DetailObject;

    // Stores the object, then shows the panel. On a panel that is already visible the content
    // keeps showing what it showed: it reads the object only when the panel becomes visible.
    void ShowPopup(std::any detailObject);
    // Hides the panel; the object stays.
    void ClosePopup();

    // The object when its exact type is T, else null.
    template <typename T>
    const T* DetailAs() const {
        return std::any_cast<T>(&DetailObject);
    }

    std::string_view Kind() const override { return "PopupController"; }
};
