#pragma once
// Translates every shown label of the loaded screens that is tagged "LocaleText", once, when its
// own object is first shown: a layout puts one on each screen that holds keys in its labels.

#include <string_view>

#include "engine/Component.h"

class LanguageTranslator : public engine::Cloneable<LanguageTranslator> {
public:
    void Start() override;
    std::string_view Kind() const override { return "LanguageTranslator"; }
};
