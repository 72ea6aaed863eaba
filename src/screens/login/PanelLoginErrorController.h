#pragma once
// The Login screen's error panel: the provider sign-ins show it with their message; its one control
// closes it.

#include "engine/Component.h"

class PanelLoginErrorController : public engine::Component {
public:
    void ClosePanelError();
    std::string_view Kind() const override { return "PanelLoginErrorController"; }
};
