#pragma once
// The base of a popup's content component: each time its panel becomes visible it takes the
// object from the panel's carrier and, when that object is exactly of type T, fills itself from it
// with Fill. An object of any other type, or none, leaves the content as it was.

#include "engine/Component.h"
#include "shell/PopupController.h"

template <typename T>
class PopupContent : public engine::Component {
public:
    void OnEnable() override {
        const PopupController* carrier = GetComponent<PopupController>();
        if (carrier == nullptr)
            return;
        if (const T* detail = carrier->DetailAs<T>())
            Fill(*detail);
    }

protected:
    virtual void Fill(const T& detail) = 0;
};
