#pragma once
// One card of the card game: a kanji with a rarity, stars, three float32 combat stats and the
// bonus lists that say where those stats come from. Cards belong to one seat and move between the
// shop, the bench and the board; fight computations work on Clone()s.
//
// Sections: rule constants · fields · stats and damage · view.
//
// Stats are single precision on every peer and computed in one fixed order of operations (see
// RecalculateAttributes); the build forbids contraction and fast math so every peer agrees.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/DataBaseManager.h"
#include "content/OrderedMap.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class CardView;
class KanjiCard;
class PairWordsMemo;
using KanjiCardRef = std::shared_ptr<KanjiCard>;

enum class ShowEffect { No, Yes };

class KanjiCard {
public:
    // ---- Rule constants ------------------------------------------------------------------------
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

    // One per star in the star text of a card (also the learning screens' star rows).
    static constexpr std::string_view StarChar = "★";

    // ---- Collections -------------------------------------------------------------------------
    // Partner cards are named by pointer: they are cards of the same seat, and every list naming
    // them is replaced at the seat's next evaluation, before a sold card goes away.
    using CardList = std::vector<KanjiCard*>;
    using KanjiRefList = std::vector<KanjiRef>;
    using KanjiByText = OrderedMap<std::string, std::vector<KanjiRef>>;
    using WordsByCard = OrderedMap<const KanjiCard*, std::vector<WordRef>>;
    using WordList = std::vector<WordRef>;

    // ---- Fields --------------------------------------------------------------------------------
    engine::Ref<engine::Object> effectLevelUp;    // the merge-available effect while shown
    engine::Ref<engine::Object> ParentTransform;  // where that effect goes back to
    KanjiRef KanjiInstant;                        // shared with every card of the same kanji
    std::shared_ptr<CardView> CardObject;         // none for cards that are not shown
    engine::Ref<engine::Object> PriceTextObject;
    engine::Ref<engine::Object> BonusHintTextObject;
    float HP = BASE_HP;
    float ATK = BASE_ATK;
    float ARM = BASE_ARM;
    int Star = 1;
    int Rarity = 1;
    int LocationIndex = -1;  // slot on the board or bench, -1 without one
    // The eight collections are replaced, never emptied in place; a Clone shares them.
    std::shared_ptr<CardList> BonusStarList;       // owned cards that can be merged into this one
    std::shared_ptr<KanjiRefList> BonusHPList;     // board partners of the same radical
    std::shared_ptr<KanjiByText> BonusATKList;     // component → board partners sharing it
    std::shared_ptr<KanjiByText> BonusARMList;     // on-reading → board partners sharing it
    std::shared_ptr<WordsByCard> BonusSpell2List;  // board partner → tango words formed with it
    std::shared_ptr<WordsByCard> HintSpell2List;   // owned card → tango words it could form
    std::shared_ptr<WordList> BonusSpell4List;     // idioms the board completes with this kanji
    std::shared_ptr<WordList> HintSpell4List;      // idioms with this and another owned kanji
    bool HasBonusInit = false;                     // right reading answer when bought
    bool HasBonusBoost = false;                    // right meaning answer in a round
    int Price = 1;  // sell price: the rarity, plus the price of every card merged in

    explicit KanjiCard(KanjiRef kanji);

    // A copy for the fight computation: same kanji, stats, stars, rarity, price, slot, flags and
    // the very same eight collections; no screen objects.
    KanjiCardRef Clone() const;

    const std::string& Kanji() const;

    // ---- Stats and damage ----------------------------------------------------------------------
    // New empty collections, then RecalculateAttributes(seat).
    void ResetCardBonus(int seat);
    // HP, ATK and ARM from this card and the seat's record AllPlayerInfo[seat] (a seat that does
    // not exist contributes nothing).
    void RecalculateAttributes(int seat);
    // Whether a tango word (idiom for 4) of this card's spell list is among the seat's boosted words.
    bool CheckBoostedWord2(int seat) const;
    bool CheckBoostedWord4(int seat) const;
    // A hit through armour (armour is a share out of 10); returns the damage dealt. HP stays >= 0.
    float SimulateRecieveDamage(float damage);
    // A hit without armour, as the fight playback shows it. Inline: the playback lands hundreds
    // of hits per fight, almost all on copies without a card object.
    void RecieveRawDamage(float damage, ShowEffect showEffect) {
        HP = std::max(0.0f, HP - damage);
        if (CardObject)
            ShowRawDamage(showEffect);
    }
    // Hit points this surviving card takes from the losing seat.
    int GetDamageToPlayer() const;
    // Star = min(MAX_STAR, Star + amount); the whole extra price is added even past the cap.
    void IncreaseStar(ShowEffect showEffect, int amount, int extraPrice);

    // ---- Bonuses among teammates ---------------------------------------------------------------
    // Each does nothing when both cards have the same kanji.
    void GetHPBonus(const KanjiCard& other);   // same radical text
    void GetATKBonus(const KanjiCard& other);  // a shared qualifying component at an even position
    void GetARMBonus(const KanjiCard& other);  // a shared on-reading
    // The first on-reading of a that b shares (trimmed), or "".
    static std::string CheckARMBonus(const KanjiRef& a, const KanjiRef& b);
    void GetStarBonus(KanjiCard& other);  // a merge partner, while this card has stars to gain
    bool CheckIfHasBonusStar(const KanjiCard& other) const;
    // What links two kanji for a merge (a shared radical record, one a component of the other, a
    // shared component), or "".
    static std::string CheckIfHasBonusStar(const KanjiRef& a, const KanjiRef& b);
    // Stores the tango words this card forms with `other` (first time only); true when they
    // include the weekly bonus word.
    // A memo, when given, shares the word lookups of one team evaluation.
    bool GetSpell2Bonus(const KanjiCard& other, PairWordsMemo* memo = nullptr);
    void GetSpell2Hint(const KanjiCard& other, PairWordsMemo* memo = nullptr);
    // Records the idioms the cards complete (pairs, triples, quadruples in list order) on the
    // cards of each combination; returns how many distinct idioms were found.
    static int GetSpell4Bonus(const std::vector<KanjiCardRef>& cards);
    // The first word of each distinct kanji text, in order.
    static WordList DistinctBonusSpell4List(WordList words);
    // Idioms holding a target's kanji and another owned kanji, as hints on the targets.
    static void GetSpell4Hint(const std::vector<KanjiCardRef>& allKanjiCards,
                              const std::vector<KanjiCardRef>& targetCards, PairWordsMemo* memo = nullptr);

    // ---- View ----------------------------------------------------------------------------------
    // Draws the card for the seat; nothing without a card object.
    void RenderCard(int seat);

private:
    // The card object's side of RecieveRawDamage: the new stats, and the death once HP is 0.
    void ShowRawDamage(ShowEffect showEffect);
};
