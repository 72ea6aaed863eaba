/*
 * Drives the round widgets by looking each one up by path under the root on every call, so no
 * widget pointer is kept and a part that is not found is passed over. An announce is shown and
 * hidden, then a countdown is shown and hidden; the two hide calls also flip the static
 * UICardDragger::IsDraggingOutSideEnabled, on after the announce and off after the countdown.
 * Skipping either hide call would leave that shared switch in the wrong phase.
 */
#include "screens/match/MatchRoundView.h"

#include <string>
#include <utility>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/match/UICardDragger.h"
#include "shell/AudioController.h"
#include "shell/UIDraggableObject.h"

namespace {

void SetText(engine::Object* object, const std::string& value) {
    if (auto* text = object ? object->GetComponent<engine::Text>() : nullptr)
        text->text = value;
}

void SetShown(engine::Object* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void Tint(engine::Object* object, engine::Color color) {
    if (object)
        if (auto* graphic = object->GetComponent<engine::Graphic>())
            graphic->color = color;
}

}  // namespace

// Either callback may be empty: SwitchPlayer tests both before calling, since calling an empty
// std::function throws.
MatchRoundView::MatchRoundView(engine::Object* root, std::function<engine::Object*(int)> seatPanel,
                               std::function<void(int, bool)> setShowing)
    : root_(root), seatPanel_(std::move(seatPanel)), setShowing_(std::move(setShowing)) {}

engine::Object* MatchRoundView::Part(const char* path) const {
    return root_ ? root_->Find(path) : nullptr;
}

void MatchRoundView::ShowRound(int round) {
    SetText(Part("textCurRound"), LanguageManager::GetText("kanjiboard.round") + " " + std::to_string(round));
}

void MatchRoundView::ShowAnnounce(std::string_view key, int round) {
    std::string text = LanguageManager::GetText(key);
    // A round of 0 or less leaves the translated text alone; round 3 appends " 3".
    if (round > 0)
        text += " " + std::to_string(round);
    SetText(Part("panelRoundAnnounce/textRoundAnnounce"), text);
    SetShown(Part("panelRoundAnnounce"), true);
}

void MatchRoundView::HideAnnounce() {
    SetShown(Part("panelRoundAnnounce"), false);
    // The countdown of either round kind starts here: cards may move between rows again.
    UICardDragger::IsDraggingOutSideEnabled = true;
}

// Every call sets the whole look again, so a countdown without warning undoes the white trail and
// the emphasis image left by one with it.
void MatchRoundView::ShowCountDown(int seconds, CountDownWarning warning) {
    engine::Object* label = Part("textCountDown");
    SetText(label, std::to_string(seconds));
    Tint(label, ColorManager::White);
    SetShown(label, true);
    engine::Object* trail = Part("imageCountDownTrail");
    Tint(trail, warning == CountDownWarning::Yes ? ColorManager::White : ColorManager::Primary);
    SetShown(trail, true);
    SetShown(Part("imageCountDownEmp"), warning == CountDownWarning::Yes);
}

void MatchRoundView::HideCountDown() {
    SetShown(Part("imageCountDownEmp"), false);
    SetShown(Part("textCountDown"), false);
    SetShown(Part("imageCountDownTrail"), false);
    // Switched off before the forced end of the drag, so whatever that end triggers already sees
    // moves across rows disabled.
    UICardDragger::IsDraggingOutSideEnabled = false;
    // A card still held is let go; the local seat puts every card back on its slot right after.
    if (engine::Object* held = UIDraggableObject::DraggingObject())
        if (auto* drag = held->GetComponent<UIDraggableObject>())
            drag->ForgeEndDrag();
}

void MatchRoundView::SetSkipShown(bool shown) {
    SetShown(Part("buttonSkipCountDown"), shown);
}

// Visits every seat, so showing one hides the others; a seat outside 0..MAX_PLAYER - 1 hides them
// all. A seat without a panel is skipped whole, and setShowing_ is not told about it.
void MatchRoundView::SwitchPlayer(int seat) {
    for (int i = 0; i < KanjiBoardGameManager::MAX_PLAYER; ++i) {
        engine::Object* panel = seatPanel_ ? seatPanel_(i) : nullptr;
        if (!panel)
            continue;
        const bool shown = i == seat;
        panel->SetActive(shown);
        // Moved behind its siblings in child order, so the shown seat comes last among them.
        if (shown)
            panel->SetAsLastSibling();
        // Called after the panel has changed, so the callback finds it in its new state.
        if (setShowing_)
            setShowing_(i, shown);
    }
}

void MatchRoundView::PlayNewRound() {
    if (AudioController* audio = AudioController::Instance())
        audio->PlayNewRound();
}

void MatchRoundView::PlayCountDown() {
    if (AudioController* audio = AudioController::Instance())
        audio->PlayCountDown();
}

void MatchRoundView::PlayVictory() {
    if (AudioController* audio = AudioController::Instance())
        audio->PlayVictory();
}
