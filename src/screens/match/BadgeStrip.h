#pragma once
// The seat badges (one per seat in panelPlayerBadges: avatar, name, level, gold, hit points with
// their bar, the attack icon while the seat fights and the result mark after) and the switching of
// the board on screen. A badge finds its parts by their order among the template's children (see
// BadgeTemplate in MatchEffectsScenes.cpp). A tap switches to the seat's board unless the switch
// guard (0.5 s after any switch) runs or the seat is the one shown; a tap on the shown seat does
// not restart the guard. The round loop's own switch back to the local seat does nothing when
// that board is already shown. Names from other players are shown with every "<" escaped.

#include <array>
#include <string>
#include <vector>

#include "cardgame/match/MatchViews.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class MatchEffects;

class BadgeStrip final : public MatchView {
public:
    static constexpr float SWITCH_GUARD = 0.5f;

    struct Badge {
        engine::Ref<engine::Object> object;
        engine::Button* tap = nullptr;
        engine::Text* name = nullptr;
        engine::Text* level = nullptr;
        engine::Text* gold = nullptr;
        engine::Text* hp = nullptr;
        engine::Image* avatar = nullptr;
        std::array<engine::Image*, 3> results{};  // win, draw, loss
        engine::Image* attackIcon = nullptr;
        engine::Image* levelBackground = nullptr;
        engine::Slider* hpBar = nullptr;
        engine::Image* indicator = nullptr;
    };

    explicit BadgeStrip(MatchEffects& effects);

    // Creates the seat's badge from the template (seats in order 0..4).
    void InitPlayerBadges(const std::string& userName, int avatar, int playerIndex);
    // A badge tap (isReset false) or the round loop's switch back to the local seat (true).
    void SwitchPlayer(int playerIndex, bool isReset);
    int ShowingIndex() const { return showing_; }
    const Badge& At(int seat) const { return badges_[static_cast<std::size_t>(seat)]; }
    int Count() const { return static_cast<int>(badges_.size()); }

    void UpdateGoldBadge(int seat);
    void UpdateHPBadge(int seat);
    void UpdateLevelBadge(int seat);

    // ---- MatchView ----------------------------------------------------------------------------
    void SwitchPlayer(int seat) override { SwitchPlayer(seat, true); }
    void UpdateBadge(int seat) override;
    void SetAttackIcon(int seat, bool shown, bool againstLocal) override;
    void SetResultMark(int seat, int result) override;

private:
    void Show(int seat);
    MatchEffects& effects_;
    std::vector<Badge> badges_;
    int showing_ = -1;
};
