#pragma once
// One seat's fight on screen, on the events of its playback: the opponent's copies laid out on
// the seat's panel with card objects (and the seat's own copies drawn on its card objects), so the
// hit points on screen follow the fight; a trail from attacker to target for every launch (three
// casting cards: three trails, the damage once), the attacker's flash and the defender's shield, a
// floating "-8" for a hit of 7.5 and "+3" for a heal, the spell words with their readings, the turn
// number, the versus display and the sounds. Shown seats only: a seat not on screen plays the same
// fight without any of it, and ends in the same frame.
//
// Trails and floating texts come from the match's pools and go back to them when done (0.5 s after
// a trail's arrival; a text after its 2 s), whatever happens to the seat's panel meanwhile.

#include <string>
#include <vector>

#include "cardgame/match/FightPlaybackView.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"

class MatchEffects;
class KanjiBoardGameSimulateController;
class ObjectPool;

class FightPlayback final : public FightPlaybackView {
public:
    // Seconds of a trail's flight (the curve parameter runs at 2 / PLAY_BASE_SPEED a second).
    static constexpr float TRAIL_SPEED = 2.0f;
    static constexpr float TRAIL_Z = -60;
    static constexpr float TRAIL_KEEP = 0.5f;  // seconds a trail stays after its arrival
    static constexpr float FLOAT_RISE = 50;    // canvas units a floating text rises
    static constexpr float FLOAT_LANE = 56;    // side step between texts running on one card at once
    static constexpr float VERSUS_SECONDS = 2;

    FightPlayback(MatchEffects& effects, int seat);

    // The trail types of the launches (0 spell, 1 attack, other the boost trail).
    void AnimateAttackTrail(engine::Vec3 from, engine::Vec3 target, int type);
    // A text rising from the card's object (the damage or the heal style), side by side with
    // texts already rising from it.
    void AnimateTextFloat(const KanjiCard& card, const std::string& text, bool extraImage, bool heal);

    // ---- The playback's events ----------------------------------------------------------------
    void BeginFight(int opponent, std::vector<KanjiCardRef>& mine, std::vector<KanjiCardRef>& his,
                    SeatShown shown) override;
    void EndFight(PlaybackEnd end) override;
    void OnSpell(int section, const WordInstant& word) override;
    void OnLaunch(const KanjiCard& attacker, const KanjiCard& defender, int type, bool isDefended) override;
    void OnHit(const KanjiCard& defender, float damage, bool isCrit) override;
    void OnHeal(const KanjiCard& card, int amount) override;
    void OnTurn(int turn) override;
    void OnAttackStep() override;

    // What is on screen now (tests and the benchmark look).
    std::vector<engine::Object*> ActiveTrails() const;
    std::vector<engine::Object*> ActiveTexts() const;
    int Launched() const { return launched_; }

    // The damage text of a hit: the damage rounded up and negated ("-8" for 7.5).
    static std::string DamageText(float damage);

private:
    KanjiBoardGameSimulateController& Seat() const;
    bool Shown() const;
    engine::Object* Panel() const;
    engine::Object* Find(const char* path) const;
    engine::Object* ObjectOf(const KanjiCard& card) const;
    void HideSpells();
    void Flash(engine::Object* card, int imageIndex, float seconds);

    MatchEffects& effects_;
    int seat_;
    int launched_ = 0;
    int fight_ = 0;  // counts fights, so a late versus hide never hides the next fight's
    std::vector<engine::Ref<engine::Object>> trails_;
    std::vector<engine::Ref<engine::Object>> texts_;
};
