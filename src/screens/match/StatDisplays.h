#pragma once
// One seat's stat displays on its panel: the level and the shop odds (textLevel, textRatio: the
// odds of each rarity at the seat's level in the rarity's colour, then, below the top level, the
// next level's odds after "kanjiboard.nextlevel"), the experience ("3/8"), the gold ("$12") and
// the three buffer levels. They are redrawn when the seat's values change (checked every frame,
// which costs a few integer compares) and whenever Update* is called.

#include <array>
#include <string>

namespace engine {
class Object;
class Text;
}  // namespace engine

class MatchEffects;

class StatDisplays {
public:
    StatDisplays(MatchEffects& effects, int seat);

    void UpdateRatio();
    void UpdateExp();
    void UpdateGold();
    void UpdateBuffer();
    // Redraws what changed since the last look.
    void Refresh();

    // textRatio for a level (the odds rows of ROLL_RATIO), as UpdateRatio writes it.
    static std::string RatioText(int level);

private:
    engine::Text* Label(const char* path) const;
    MatchEffects& effects_;
    int seat_;
    struct Seen {
        int level = -1, exp = -1, gold = -1;
        std::array<int, 3> buffers{-1, -1, -1};
    } seen_;
};
