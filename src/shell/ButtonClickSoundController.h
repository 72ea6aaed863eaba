#pragma once
// Plays the click sound whenever the button on the same object is pressed, over whatever plays.

#include <string_view>

#include "engine/Component.h"

class ButtonClickSoundController : public engine::Cloneable<ButtonClickSoundController> {
public:
    void Start() override;
    std::string_view Kind() const override { return "ButtonClickSoundController"; }
};
