#pragma once
// Sits on the Login screen's root. Leaving the screen ends linking mode, so a later visit (after a
// sign-out, say) signs in instead of linking; its back control leads home in linking mode and to
// the first screen otherwise.

#include "engine/Component.h"

class LinkingModeScope : public engine::Component {
public:
    void Back();
    void OnDestroy() override;
    std::string_view Kind() const override { return "LinkingModeScope"; }
};
