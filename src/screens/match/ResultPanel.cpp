/*
 * Shows and hides one seat's wave result on the panel its host gives for that seat. The panel and
 * its parts are looked up by name on each call and not kept, and missing parts are passed over.
 */
#include "screens/match/ResultPanel.h"

#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/match/MatchEffects.h"

// Keeps a reference, so the effects object must outlive this view.
ResultPanel::ResultPanel(MatchEffects& effects, int seat) : effects_(effects), seat_(seat) {}

void ResultPanel::ShowWaveResult(const WaveResult& result) {
    engine::Object* panel = effects_.Host().SeatPanel(seat_);
    engine::Object* wrapper = panel ? panel->Find("panelWaveInfoWrapper") : nullptr;
    engine::Object* shown = wrapper ? wrapper->Find("panelWaveResult") : nullptr;
    // Leaves before anything is switched, so a panel without the result part stays as it was.
    if (!shown)
        return;
    wrapper->SetActive(true);
    // The versus part shares the wrapper, and activating the wrapper could bring it back beside
    // the result.
    if (engine::Object* versus = wrapper->Find("panelWaveVersus"))
        versus->SetActive(false);
    shown->SetActive(true);
    const char* background = result.result == RoundResult::Win    ? "panelWaveResultBGWin"
                             : result.result == RoundResult::Loss ? "panelWaveResultBGLose"
                                                                  : "panelWaveResultBGDraw";
    // All three are set each time, so the background of an earlier result goes off; the
    // string_view compares the text, not the pointers.
    for (const char* name : {"panelWaveResultBGWin", "panelWaveResultBGDraw", "panelWaveResultBGLose"})
        if (engine::Object* bg = shown->Find(name))
            bg->SetActive(name == std::string_view(background));
    if (engine::Object* title = shown->Find("textWaveResult"))
        if (auto* text = title->GetComponent<engine::Text>())
            text->text = result.titleKey.empty() ? std::string() : LanguageManager::GetText(result.titleKey);
    if (engine::Object* sums = shown->Find("textWaveCalculateResult"))
        if (auto* text = sums->GetComponent<engine::Text>())
            text->text = result.calculateText;
    // Only the seat on show is heard; a draw takes the lose sound.
    if (effects_.Match().seats[static_cast<std::size_t>(seat_)]->rows.isShowing) {
        if (result.result == RoundResult::Win)
            effects_.Sounds().PlayWin();
        else
            effects_.Sounds().PlayLose();
    }
}

// The parts go off along with the wrapper, so showing the wrapper later does not bring back an old
// result.
void ResultPanel::HideWaveResult() {
    engine::Object* panel = effects_.Host().SeatPanel(seat_);
    if (engine::Object* wrapper = panel ? panel->Find("panelWaveInfoWrapper") : nullptr) {
        wrapper->SetActive(false);
        for (const char* name : {"panelWaveResult", "panelWaveVersus"})
            if (engine::Object* part = wrapper->Find(name))
                part->SetActive(false);
    }
}
