/*
 * Builds the match's visual and sound parts once and connects them to the match and the screen.
 * AttachMatchEffects puts the component on the root; Attach then stores the host and sounds,
 * creates the parts and registers the views. The parts hold a reference to the component and reach
 * the match, scene and sounds through it, so host and sounds must be set before the first part is
 * built. Afterwards the component refreshes the stat displays each frame and clears leftovers when
 * a round starts.
 */
#include "screens/match/MatchEffects.h"

#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "engine/AudioSource.h"
#include "screens/match/BadgeStrip.h"
#include "screens/match/FightPlayback.h"
#include "screens/match/KanjiBoardGameScreen.h"
#include "screens/match/LoadingPanel.h"
#include "screens/match/ResultPanel.h"
#include "screens/match/SeatBoardView.h"
#include "screens/match/StatDisplays.h"
#include "shell/AudioController.h"
#include "shell/WordSpeaker.h"

namespace {

using KB = KanjiBoardGameManager;

// The app's sound player (none installed: silence) and the screen's idiom speaker.
class ShellMatchSounds final : public MatchSounds {
public:
    explicit ShellMatchSounds(WordSpeaker* speaker) : speaker_(speaker) {}
    void PlayStartGame() override {
        if (AudioController* a = AudioController::Instance())
            a->PlayStartGame();
    }
    void PlayAttack() override {
        if (AudioController* a = AudioController::Instance())
            a->PlayAttack();
    }
    void PlayNewTurn() override {
        if (AudioController* a = AudioController::Instance())
            a->PlayNewTurn();
    }
    void PlayWin() override {
        if (AudioController* a = AudioController::Instance())
            a->PlayWin();
    }
    void PlayLose() override {
        if (AudioController* a = AudioController::Instance())
            a->PlayLose();
    }
    void PlayYoji(const std::string& kana) override {
        if (WordSpeaker* s = speaker_.Get())
            s->PlayYoji(kana);
    }

private:
    engine::Ref<WordSpeaker> speaker_;
};

// The match screen as the effects' host.
class ScreenHost final : public MatchEffectsHost {
public:
    explicit ScreenHost(KanjiBoardGameScreen& screen) : screen_(screen) {}
    KanjiBoardGameController& Match() override { return screen_.Match(); }
    engine::Object* Root() override { return screen_.Root(); }
    engine::Object* SeatPanel(int seat) override { return screen_.SeatPanel(seat); }
    SeatBoardView& Board(int seat) override { return screen_.Board(seat); }
    void AddView(MatchView& view) override { screen_.AddView(view); }
    void AddSeatView(int seat, MatchSeatView& view) override { screen_.AddSeatView(seat, view); }

private:
    KanjiBoardGameScreen& screen_;
};

}  // namespace

MatchEffects::MatchEffects() = default;
// Defined here, where the part types are complete, because the header only forward-declares them
// and unique_ptr needs the full type to delete. Members go in reverse order of declaration, so the
// parts are destroyed before the owned sounds and host they may refer to.
MatchEffects::~MatchEffects() = default;

// Needs an attached host, unlike Templates, which returns null without one.
KanjiBoardGameController& MatchEffects::Match() const {
    return host_->Match();
}

engine::Object* MatchEffects::Templates() const {
    engine::Object* root = host_ ? host_->Root() : nullptr;
    return root ? root->Find("Templates") : nullptr;
}

void MatchEffects::Attach(MatchEffectsHost& host, MatchSounds* sounds) {
    host_ = &host;
    // Sounds passed in are not owned and must outlive the component; the default ones are kept in
    // ownSounds_.
    if (sounds) {
        sounds_ = sounds;
    } else {
        engine::Object* speakerObject = GetObject()->CreateChild("wordSpeaker");
        auto* source = speakerObject->AddComponent<engine::AudioSource>();
        auto* speaker = speakerObject->AddComponent<WordSpeaker>();
        speaker->audioSource = engine::Ref<engine::AudioSource>(source);
        ownSounds_ = std::make_unique<ShellMatchSounds>(speaker);
        sounds_ = ownSounds_.get();
    }
    KanjiBoardGameController& match = host.Match();
    badges_ = std::make_unique<BadgeStrip>(*this);
    // Builds the smaller of SEATS and the match's seat count: 3 seats fill entries 0 to 2 and
    // leave 3 and 4 null. Playback and Stats dereference without a check, so they may be asked
    // only for seats built here.
    for (int seat = 0; seat < SEATS && seat < static_cast<int>(match.seats.size()); ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        playbacks_[s] = std::make_unique<FightPlayback>(*this, seat);
        // The seat gets a plain pointer; the playback stays owned by this component.
        match.seats[s]->fightView = playbacks_[s].get();
        stats_[s] = std::make_unique<StatDisplays>(*this, seat);
        stats_[s]->Refresh();
        if (s < KB::AllPlayerInfo.size())
            badges_->InitPlayerBadges(KB::AllPlayerInfo[s]->Name, KB::AllPlayerInfo[s]->Avatar, seat);
    }
    host.AddView(*badges_);
    // Attached after the round loop already showed a board (a reconnect, a test): show it here too.
    if (match.showingIndex >= 0)
        badges_->SwitchPlayer(match.showingIndex, true);
    result_ = std::make_unique<ResultPanel>(*this, KB::MainPlayerIndex);
    host.AddSeatView(KB::MainPlayerIndex, *result_);
    loading_ = std::make_unique<LoadingPanel>(*this);
    loading_->Show();
    Listen(match.OnRoundStarted, [this](int) {
        loading_->Hide();
        // The opponents' copies stay on the panels after a fight until the next round.
        for (int seat = 0; seat < SEATS && seat < static_cast<int>(Match().seats.size()); ++seat)
            if (host_->SeatPanel(seat))
                host_->Board(seat).UnSettleHisCards();
    });
}

void MatchEffects::LateUpdate(float /*dt*/) {
    for (const auto& stats : stats_)
        if (stats)
            stats->Refresh();
}

void MatchEffects::Attach(std::unique_ptr<MatchEffectsHost> host, MatchSounds* sounds) {
    // Stored before use, so that the plain host_ pointer set by the other Attach stays valid as
    // long as the component.
    ownHost_ = std::move(host);
    Attach(*ownHost_, sounds);
}

MatchEffects& AttachMatchEffects(KanjiBoardGameScreen& screen, MatchSounds* sounds) {
    auto* effects = screen.Root()->AddComponent<MatchEffects>();
    effects->Attach(std::make_unique<ScreenHost>(screen), sounds);
    return *effects;
}

MatchEffects& AttachMatchEffects(MatchEffectsHost& host, MatchSounds* sounds) {
    // The host is kept by pointer: the caller must keep it alive, and its Root must not be null
    // here.
    auto* effects = host.Root()->AddComponent<MatchEffects>();
    effects->Attach(host, sounds);
    return *effects;
}
