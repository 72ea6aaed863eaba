/*
 * Sorts presses into single and double taps with one named timer and one flag; either outcome
 * clears the flag, so the next press counts as a first one.
 */
#include "shell/UITappableObject.h"

#include "engine/Engine.h"

namespace {
constexpr const char* SINGLE_TAP = "SingleTap";
}

void UITappableObject::OnPointerDown(const engine::PointerEvent& /*e*/) {
    Press();
}

void UITappableObject::Press() {
    Invoke(SINGLE_TAP, timeBetweenTaps, [this] { SingleTap(); });
    const double now = GetEngine() ? GetEngine()->GetTime().time : 0;
    if (doubleTapInitialized) {
        // With the default 0.5, presses at 10.0 and 10.3 raise one double tap at 10.3 and no
        // single tap.
        if (now - firstTapTime < timeBetweenTaps) {
            // Also the single tap scheduled by this very press.
            CancelInvoke(SINGLE_TAP);
            doubleTapInitialized = false;
            OnDoubleTap.Raise();
        }
        return;
    }
    doubleTapInitialized = true;
    firstTapTime = now;
}

void UITappableObject::SingleTap() {
    doubleTapInitialized = false;
    OnSingleTap.Raise();
}

void UITappableObject::DoubleTap() {
    doubleTapInitialized = false;
    OnDoubleTap.Raise();
}
