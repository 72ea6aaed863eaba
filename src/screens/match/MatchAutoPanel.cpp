/*
 * Runs the auto-arrange planner for the local seat and decides when its button and question are on
 * screen. A press enters through ShowAutoConfirmation, which either asks or goes straight to
 * SetAuto; ConfirmAuto reaches the same SetAuto. The seat's autoPanel flag drives the button: the
 * other methods change the flag, and Update copies it to the panel.
 */
#include "screens/match/MatchAutoPanel.h"

#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/rules/KanjiBoardGameAuto.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "userdata/FireBaseManager.h"

namespace {

void SetShown(engine::Object* o, bool shown) {
    if (o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}

bool ConfirmationHidden() {
    // A missing option counts as "not hidden", so the question is asked until exactly "1" is
    // stored.
    const std::string* value =
        FireBaseManager::UserOptions().Find(Options::HideAutomaticConfirmationKanjiBoard);
    return value && *value == "1";
}

}  // namespace

void MatchAutoPanel::Update(float) {
    const bool shown = seat && seat->panels.autoPanel;
    SetShown(panelAuto, shown);
    // The question goes with its button when the shopping countdown ends.
    if (!shown)
        SetShown(panelAutoConfirmation, false);
}

// Read at every press: the choice may have been stored on another device meanwhile.
void MatchAutoPanel::ShowAutoConfirmation() {
    if (!seat || !seat->panels.autoPanel)
        return;
    if (ConfirmationHidden()) {
        SetAuto();
        return;
    }
    SetShown(panelAutoConfirmation, true);
}

void MatchAutoPanel::ConfirmAuto() {
    // Checked again because the flag may have been cleared while the question was open.
    if (!seat || !seat->panels.autoPanel)
        return;
    if (toggleHideAutoConfirmation && toggleHideAutoConfirmation->IsOn())
        FireBaseManager::UpdateOption(Options::HideAutomaticConfirmationKanjiBoard, "1", true);
    SetAuto();
}

void MatchAutoPanel::HideAutoConfirmation() {
    SetShown(panelAutoConfirmation, false);
}

void MatchAutoPanel::HideAutoPanel() {
    // The flag must go too, or the next Update would show the panel again.
    if (seat)
        seat->panels.autoPanel = false;
    SetShown(panelAuto, false);
}

void MatchAutoPanel::SetAuto() {
    if (!seat)
        return;
    {
        KanjiBoardGameSimulateController::ModifyingTeamScope modifying(*seat);
        KanjiBoardGameAuto planner;
        planner.shop = shop;
        planner.Auto(seat->MyIndex);
        seat->rows.ReLocateAllCards(true);
        seat->rows.CalculateTeamAttributes(NeedUpdate::No);
        seat->rows.CalculateOnWaitTeamAttributes(NeedUpdate::No);
    }
    SetShown(panelAutoConfirmation, false);
    HideAutoPanel();
    // A new run restarts the wait: runs at 0 s and 2 s bring the button back at 5 s, not at 3 s.
    StopTask(wait_);
    wait_ = StartTask(WaitForAutoAndShow());
}

engine::Task MatchAutoPanel::WaitForAutoAndShow() {
    co_await engine::Seconds(SHOW_AGAIN_SECONDS);
    // Not during the seat's fight, nor once the shopping countdown is over: the next new round
    // shows it then.
    if (seat && !seat->Player().IsPlaying && KanjiBoardGameManager::CountDownTimer >= 0)
        seat->panels.autoPanel = true;
}
