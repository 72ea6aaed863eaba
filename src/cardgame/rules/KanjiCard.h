#pragma once
// One card of the card game. For now only its rule constants, which the stat formulas and the
// help texts of the text table share, so a changed value changes both.

#include <array>

class KanjiCard {
public:
    // Card stats are single precision on every peer; these are float on purpose.
    static constexpr float BASE_HP = 10;              // hit points per unit of strength
    static constexpr float BASE_ATK = 5;              // attack per unit of strength
    static constexpr float BASE_ARM = 0;              // armour of a new card
    static constexpr float BONUS_HP = 0.5f;           // strength per same-radical partner (hit points only)
    static constexpr float BONUS_ATK = 0.5f;          // strength per component partner (attack only)
    static constexpr float BONUS_ARM = 2;             // armour per on-reading partner
    static constexpr float BONUS_INIT = 0.2f;         // strength for a right reading answer when bought
    static constexpr float MAX_BONUS_ARM = 6;         // highest armour
    static constexpr float BONUS_STAR = 0.5f;         // stat factor added per star above the first
    static constexpr float BONUS_BOOST = 0.1f;        // strength per point of the seat's boost bonus
    static constexpr float BONUS_BOOST_CARD = 0.2f;   // strength for a right meaning answer
    static constexpr float BONUS_BOOST_WORD = 0.3f;   // spell-power bonus of a boosted word
    static constexpr float BONUS_WEEKLY_WORD = 0.2f;  // strength while the weekly word is formed
    static constexpr float BONUS_WEEKLY_WORD_APPEAR_RATE = 3;  // extra shop copies of its kanji
    static constexpr int MAX_STAR = 5;
    static constexpr std::array<float, 5> BONUS_RARITY{0, 0.5f, 1, 2, 4};  // by rarity 1 to 5
};
