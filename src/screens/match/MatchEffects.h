#pragma once
// The match screen's effects and displays, attached once per opened match: every seat's fight
// playback (trails from attacker to target, floating damage and heal texts, flashes, spell and turn
// displays, sounds), the seat badges with the switching of the shown board, each seat's stat
// displays, the local seat's result panel and the loading panel with the players' avatars. The
// parts live in a MatchEffects component on the screen's root, which also runs their short timed
// effects (so a seat switched off mid-flight still returns its trails and texts to their pools).
//
// Sections: the host (what the effects need of the screen) · sounds · the component.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"

class BadgeStrip;
class FightPlayback;
class KanjiBoardGameController;
class KanjiBoardGameScreen;
class LoadingPanel;
class MatchSeatView;
class MatchView;
class ResultPanel;
class SeatBoardView;
class StatDisplays;
class WordSpeaker;

// ---- The host -------------------------------------------------------------------------------------
// The screen controller as the effects see it: the match, the scene root, each seat's panel copy
// and board view, and the fan-outs its views are added to.
class MatchEffectsHost {
public:
    virtual ~MatchEffectsHost() = default;
    virtual KanjiBoardGameController& Match() = 0;
    virtual engine::Object* Root() = 0;
    virtual engine::Object* SeatPanel(int seat) = 0;
    virtual SeatBoardView& Board(int seat) = 0;
    virtual void AddView(MatchView& view) = 0;
    virtual void AddSeatView(int seat, MatchSeatView& view) = 0;
};

// ---- Sounds ---------------------------------------------------------------------------------------
// The one-shot sounds of a fight and its result. The default plays them on the app's sound player
// and the idioms' clips on the screen's word speaker; tests record them.
class MatchSounds {
public:
    virtual ~MatchSounds() = default;
    virtual void PlayStartGame() = 0;
    virtual void PlayAttack() = 0;
    virtual void PlayNewTurn() = 0;
    virtual void PlayWin() = 0;
    virtual void PlayLose() = 0;
    virtual void PlayYoji(const std::string& kana) = 0;
};

// ---- The component --------------------------------------------------------------------------------
class MatchEffects : public engine::Component {
public:
    static constexpr int SEATS = 5;

    MatchEffects();
    ~MatchEffects() override;

    // Builds every part on the host's scene and adds the views; `sounds` none: the app's player.
    void Attach(MatchEffectsHost& host, MatchSounds* sounds = nullptr);
    // The same with a host the component keeps.
    void Attach(std::unique_ptr<MatchEffectsHost> host, MatchSounds* sounds = nullptr);

    MatchEffectsHost& Host() const { return *host_; }
    MatchSounds& Sounds() const { return *sounds_; }
    KanjiBoardGameController& Match() const;
    engine::Object* Templates() const;
    FightPlayback& Playback(int seat) const { return *playbacks_[static_cast<std::size_t>(seat)]; }
    StatDisplays& Stats(int seat) const { return *stats_[static_cast<std::size_t>(seat)]; }
    BadgeStrip& Badges() const { return *badges_; }
    ResultPanel& Result() const { return *result_; }
    LoadingPanel& Loading() const { return *loading_; }

    void LateUpdate(float dt) override;

private:
    MatchEffectsHost* host_ = nullptr;
    std::unique_ptr<MatchEffectsHost> ownHost_;
    MatchSounds* sounds_ = nullptr;
    std::unique_ptr<MatchSounds> ownSounds_;
    std::array<std::unique_ptr<FightPlayback>, SEATS> playbacks_;
    std::array<std::unique_ptr<StatDisplays>, SEATS> stats_;
    std::unique_ptr<BadgeStrip> badges_;
    std::unique_ptr<ResultPanel> result_;
    std::unique_ptr<LoadingPanel> loading_;
};

// Adds a MatchEffects component to the host's root and attaches it.
MatchEffects& AttachMatchEffects(MatchEffectsHost& host, MatchSounds* sounds = nullptr);
// The match screen's part: called once from its AttachParts.
MatchEffects& AttachMatchEffects(KanjiBoardGameScreen& screen, MatchSounds* sounds = nullptr);
