#pragma once
// Opens and closes a screen's help panel: the text, a cover behind it and the close button show,
// and the listed objects of the screen hide while it is open (they all show again on closing,
// whatever they were before).

#include <vector>

#include "engine/Component.h"

class HelpController : public engine::Component {
public:
    engine::Object* panelText = nullptr;
    engine::Object* panelCover = nullptr;
    engine::Object* buttonCloseHelp = nullptr;
    std::vector<engine::Object*> needToHideObjects;

    void ShowHelp();
    void HideHelp();
};
