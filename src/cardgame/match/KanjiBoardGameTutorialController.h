#pragma once
// The tutorial overlay of the match as data: the shop's part of it (the step, text and copies of
// TutorialOverlayState) plus the match's own step events and panels. Headless it is what a test
// or script taps through; the overlay's screen shows the same state.

#include "cardgame/rules/TutorialOverlayState.h"
#include "engine/Event.h"

class KanjiBoardGameTutorialController : public TutorialOverlayState {
public:
    engine::Event<> OnFinishedBoostStepTutorial;
    engine::Event<> OnFinishedShopStepTutorial;
    bool panelBackdrop = true;
    bool panelWrapperTango = false;
    bool panelWrapperComplete = false;
    // The countdown copy above the overlay shows this while a gate holds the round; -1 none.
    int countDownCopy = -1;

    void StopTutorial() {
        shown = false;
        countDownCopy = -1;
    }
};
