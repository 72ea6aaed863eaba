#pragma once
// Translates the labels of a panel that is hidden when its screen opens, the first time the panel
// is shown: its own label if it has one (tagged or not), else the shown labels below it that are
// tagged "LocaleText". Once in its life; later showings change nothing.

#include <string_view>

#include "engine/Component.h"

class HiddenTranslator : public engine::Cloneable<HiddenTranslator> {
public:
    // The panel's labels have been translated. Copied with the component, so a copy of a
    // translated panel does not look its texts up again as keys.
    bool isTraslated = false;

    void Start() override;
    std::string_view Kind() const override { return "HiddenTranslator"; }
};
