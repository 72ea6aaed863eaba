/*
 * Fills the loading overlay, found by name under the host's root, and times it. Show prepares the
 * panel and starts Run as a task on the effects component; Run moves the bar, and both ways out of
 * its loop end in Hide. The panel's active flag is the state they share: a Hide from elsewhere,
 * such as MatchEffects' round-started handler, makes Run stop at its next check. A child missing
 * from the scene only drops its part of the display.
 */
#include "screens/match/LoadingPanel.h"

#include <cstdio>

#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "screens/match/MatchEffects.h"
#include "shell/FormatText.h"

namespace {
using KB = KanjiBoardGameManager;
}

LoadingPanel::LoadingPanel(MatchEffects& effects) : effects_(effects) {}

engine::Object* LoadingPanel::Panel() const {
    engine::Object* root = effects_.Host().Root();
    return root ? root->Find("panelLoading") : nullptr;
}

bool LoadingPanel::Shown() const {
    engine::Object* panel = Panel();
    return panel && panel->ActiveSelf();
}

void LoadingPanel::Show() {
    engine::Object* panel = Panel();
    if (!panel)
        return;
    panel->SetActive(true);
    if (engine::Object* hints = panel->Find("panelLoadingHints"); hints && hints->ChildCount() > 0) {
        const int chosen = effects_.GetEngine()->GetRandom("loading").Range(0, hints->ChildCount());
        for (int i = 0; i < hints->ChildCount(); ++i)
            hints->GetChild(i)->SetActive(i == chosen);
    }
    if (engine::Object* hint = panel->Find("textLoadingHint"))
        hint->SetActive(KB::IsMultiplayMode);
    if (engine::Object* skip = panel->Find("buttonLoadingSkip")) {
        skip->SetActive(!KB::IsMultiplayMode);
        if (auto* button = skip->GetComponent<engine::Button>()) {
            // Replaces the listener of an earlier Show, so that one press calls SkipHint once.
            button->onClick.Clear();
            KanjiBoardGameController* match = &effects_.Match();
            button->onClick.Add([match] { match->SkipHint(); });
        }
    }
    engine::Object* players = panel->Find("panelLoadingPlayers");
    engine::Object* entry = players ? players->Find("panelLoadingAvatar") : nullptr;
    if (entry) {
        for (std::size_t seat = 0; seat < KB::AllPlayerInfo.size(); ++seat) {
            const PlayerInfo& p = *KB::AllPlayerInfo[seat];
            // The entry in the scene is inactive and serves as the pattern; its copies are
            // switched on below.
            engine::Object* copy = engine::Instantiate(*entry, players);
            copy->SetName("Player" + std::to_string(seat));
            copy->rect.localScale = {1, 1, 1};
            copy->SetActive(true);
            if (engine::Object* avatar = copy->Find("Avatar"))
                if (auto* image = avatar->GetComponent<engine::Image>()) {
                    char name[32];
                    // Avatar 7 gives "Avatar/Avatar-07". The longest int still fits: 14 + 11
                    // characters and the terminator take 26 of the 32 bytes.
                    std::snprintf(name, sizeof name, "Avatar/Avatar-%02d", p.Avatar);
                    image->sprite = engine::Resources::Default().LoadSprite(name);
                }
            if (engine::Object* label = copy->Find("Name"))
                if (auto* text = label->GetComponent<engine::Text>())
                    text->text = shelltext::EscapeMarkup(p.Name);
        }
    }
    step_ = 0;
    effects_.StartTask(Run());
}

void LoadingPanel::Hide() {
    if (engine::Object* panel = Panel())
        panel->SetActive(false);
}

engine::Task LoadingPanel::Run() {
    engine::Object* panel = Panel();
    engine::Object* barObject = panel ? panel->Find("sliderLoading") : nullptr;
    engine::Slider* bar = barObject ? barObject->GetComponent<engine::Slider>() : nullptr;
    KanjiBoardGameController& match = effects_.Match();
    // Steps 0 to 99 set the bar from 0.05 to 5.0, and 5 is the maximum BuildMatchEffects gives the
    // slider. The step count, the divisor and that maximum must change together.
    for (step_ = 0; step_ < STEPS && Shown(); ++step_) {
        if (bar)
            bar->SetValueWithoutNotify(static_cast<float>(step_ + 1) / 20.0f);
        if (match.isSkipHint)
            break;
        co_await engine::Seconds(STEP_SECONDS);
    }
    Hide();
}
