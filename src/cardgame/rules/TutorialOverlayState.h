#pragma once
// The tutorial overlay as the shop drives it: the step of the lesson, its text, the highlighted
// copies of shop elements with what a tap on each does, and the step events. The overlay's own
// screen shows this state; headless it is plain data that a test or script taps through.

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"

enum class TutorialCopyKind {
    PriceLabel,
    CardView,
    QuestionText,
    RightAnswer,
    WrongAnswer,
    BenchCard,
    UpgradeButton
};

struct TutorialCopy {
    TutorialCopyKind kind;
    int index = 0;                 // offer position, entry of the later steps, or bench index
    std::function<void()> action;  // none for labels and texts
};

class TutorialOverlayState {
public:
    int step = 0;
    bool shown = false;
    bool cursorShown = false;
    bool cursorDragShown = false;
    std::string textKey;
    std::vector<std::string> textArgs;
    std::vector<TutorialCopy> copies;

    engine::Event<> OnFinishedBuyStepTutorial;
    engine::Event<> OnFinishedShowShopStepTutorial;
    engine::Event<> OnFinishedLevelUpStepTutorial;
    engine::Event<> OnFinishedUpgradeStepTutorial;
    engine::Event<> OnFinishedTangoStepTutorial;

    void Show() { shown = true; }
    // Removes the previous copies.
    void ClearStep() { copies.clear(); }
    // A tap on the first copy of this kind; false when there is none or it has no action. The
    // action runs from a copy of itself, since it may replace the copies (the next step's).
    bool Tap(TutorialCopyKind kind) {
        for (const TutorialCopy& c : copies)
            if (c.kind == kind && c.action) {
                const std::function<void()> action = c.action;
                action();
                return true;
            }
        return false;
    }
};
