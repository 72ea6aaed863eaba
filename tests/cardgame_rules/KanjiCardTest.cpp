/*
 * Checks the numbers of a single card: its attributes, the damage it takes and deals, its stars
 * and price, and its boosted words. RecalculateAttributes combines the card's own fields and bonus
 * lists with values of the seat given by index, so a test prepares the seat first. Small recording
 * views and sounds show which effects a change sets off.
 */
#include <gtest/gtest.h>

#include "cardgame/rules/CardGameSounds.h"
#include "cardgame/rules/CardView.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/PlayerInfo.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

using namespace rules_test;
using KB = KanjiBoardGameManager;

namespace {

class CardTest : public RulesTest {};

// One row of inputs with the three attributes expected from them. The yojis, tangos, boostBonus
// and weekly values go to the seat, the other inputs to the card.
struct StatCase {
    const char* name;
    int rarity, star;
    bool init, boost;
    int hpPartners, atkPartners, armPartners;  // partner counts in the bonus lists
    int yojis, tangos, boostBonus;
    bool weekly;
    float hp, atk, arm;
};

// Fills a card's bonus lists with `n` partners, spread over two keys where it can.
void AddPartners(KanjiCard::KanjiByText& map, int n) {
    // Three partners become two under "a" and one under "b", so a rule that counted keys instead
    // of partners would give the wrong armour.
    for (int i = 0; i < n; ++i)
        map[i % 2 ? "b" : "a"].push_back(K("木"));
}

TEST_F(CardTest, StatsFollowTheFloat32FormulaExactly) {
    // Armour is 2 for each on-reading partner up to 6: two partners give 4, three give 6 and a
    // fourth adds nothing.
    const StatCase cases[] = {
        {"R1 1 star plain", 1, 1, false, false, 0, 0, 0, 0, 0, 0, false, 10, 5, 0},
        {"R1 reading bonus", 1, 1, true, false, 0, 0, 0, 0, 0, 0, false, 12, 6, 0},
        {"reading and meaning bonus round up past 14.000001 and 7.0000005", 1, 1, true, true, 0, 0, 0, 0, 0,
         0, false, 15, 8, 0},
        {"R5 1 star", 5, 1, false, false, 0, 0, 0, 0, 0, 0, false, 50, 25, 0},
        {"three active tangos", 1, 1, false, false, 0, 0, 0, 0, 3, 0, false, 13, 5, 0},
        {"R1 2 stars boost bonus 1", 1, 2, false, false, 0, 0, 0, 0, 0, 1, false, 17, 9, 0},
        {"R3 2 stars with every term", 3, 2, true, false, 1, 3, 2, 1, 2, 4, true, 60, 33, 4},
        {"three on-reading partners reach the cap", 1, 1, false, false, 0, 0, 3, 0, 0, 0, false, 10, 5, 6},
        {"four on-reading partners stay at the cap", 1, 1, false, false, 0, 0, 4, 0, 0, 0, false, 10, 5, 6},
    };
    SeatPlayers();
    for (const auto& c : cases) {
        PlayerInfo& seat = *KB::AllPlayerInfo[1];
        // The cases share this seat, so all four of its values are written each time; one left out
        // would carry over from the case before. The card is new in each case.
        seat.ActiveYojis = c.yojis;
        seat.ActiveTangos = c.tangos;
        seat.SetBoostBonus(c.boostBonus);
        seat.HasWeeklyBonusWord = c.weekly;
        KanjiCard card(K("会"));
        card.Rarity = c.rarity;
        card.Star = c.star;
        card.HasBonusInit = c.init;
        card.HasBonusBoost = c.boost;
        for (int i = 0; i < c.hpPartners; ++i)
            card.BonusHPList->push_back(K("体"));
        AddPartners(*card.BonusATKList, c.atkPartners);
        AddPartners(*card.BonusARMList, c.armPartners);
        card.RecalculateAttributes(1);
        EXPECT_EQ(card.HP, c.hp) << c.name;
        EXPECT_EQ(card.ATK, c.atk) << c.name;
        EXPECT_EQ(card.ARM, c.arm) << c.name;
    }
    // The raw values of the rounding case: one ulp above the integers.
    EXPECT_EQ((1.0f + KanjiCard::BONUS_INIT + KanjiCard::BONUS_BOOST_CARD) * KanjiCard::BASE_HP, 14.000001f);
    // Stats are rounded up, so this tiny excess makes 8 out of 7, as it makes 15 out of 14. A
    // change in the order or precision of the float arithmetic can therefore move a stat by a
    // whole point.
    EXPECT_EQ((1.0f + KanjiCard::BONUS_INIT + KanjiCard::BONUS_BOOST_CARD) * KanjiCard::BASE_ATK, 7.0000005f);
}

TEST_F(CardTest, ResetCardBonusReplacesTheCollectionsAClonedCardStillShares) {
    SeatPlayers();
    auto card = std::make_shared<KanjiCard>(K("会"));
    card->BonusHPList->push_back(K("体"));
    card->RecalculateAttributes(0);
    EXPECT_EQ(card->HP, 15);
    card->CardObject = std::make_shared<NullCardView>();
    const KanjiCardRef copy = card->Clone();
    EXPECT_EQ(copy->BonusHPList, card->BonusHPList) << "a fight copy shares the collections";
    EXPECT_EQ(copy->CardObject, nullptr) << "a fight copy has no card object";
    EXPECT_EQ(copy->HP, 15);
    // The reset gives the card new lists. Emptying the shared ones would take the bonus away from
    // a copy that is still fighting.
    card->ResetCardBonus(0);
    EXPECT_TRUE(card->BonusHPList->empty());
    EXPECT_EQ(card->HP, 10) << "reset ends with a recalculation";
    EXPECT_EQ(copy->BonusHPList->size(), 1u) << "the copy keeps the old lists, not emptied in place";
}

TEST_F(CardTest, DamageToTheLosingSeatByStarAndRarity) {
    // Rows are stars, columns rarity. The values equal 0.4 x stars x rarity, cut to a whole number
    // and at least 1: 3 stars at rarity 4 give 4.8, so 4; 1 star at rarity 1 gives 0.4, so 1.
    const int table[5][5] = {
        {1, 1, 1, 1, 2}, {1, 1, 2, 3, 4}, {1, 2, 3, 4, 6}, {1, 3, 4, 6, 8}, {2, 4, 6, 8, 10},
    };
    KanjiCard card(K("会"));
    for (int star = 1; star <= 5; ++star)
        for (int rarity = 1; rarity <= 5; ++rarity) {
            card.Star = star;
            card.Rarity = rarity;
            EXPECT_EQ(card.GetDamageToPlayer(), table[star - 1][rarity - 1])
                << star << " stars, rarity " << rarity;
        }
}

struct RecordingView : NullCardView {
    int attributes = 0, dead = 0, levelUps = 0;
    bool lastEffect = false;
    void RenderAttributes(const KanjiCard&) override { ++attributes; }
    void AnimateDead(const KanjiCard&, bool effect) override {
        ++dead;
        lastEffect = effect;
    }
    void AnimateLevelUp(const KanjiCard&) override { ++levelUps; }
};

struct CountingSounds : CardGameSounds {
    int correct = 0, incorrect = 0, levelUp = 0;
    void PlayCorrect() override { ++correct; }
    void PlayIncorrect() override { ++incorrect; }
    void PlayLevelUp() override { ++levelUp; }
};

TEST_F(CardTest, DamageThroughArmourAndRawDamageNeverGoBelowZero) {
    KanjiCard card(K("会"));
    card.ARM = 6;
    card.HP = 3;
    // The result is the damage let through, 10 x 0.4 = 4, not the 3 hit points actually lost.
    EXPECT_EQ(card.SimulateRecieveDamage(10), 4.0f) << "armour 6 lets 40 % through";
    EXPECT_EQ(card.HP, 0.0f);

    auto view = std::make_shared<RecordingView>();
    card.CardObject = view;
    card.HP = 5;
    card.RecieveRawDamage(2, ShowEffect::Yes);
    EXPECT_EQ(card.HP, 3.0f);
    EXPECT_EQ(view->dead, 0);
    // The first hit left 5 - 2 = 3 and only redrew the attributes. This one stops at 0 and also
    // plays the death, hence two redraws but one death.
    card.RecieveRawDamage(9, ShowEffect::Yes);
    EXPECT_EQ(card.HP, 0.0f);
    EXPECT_EQ(view->attributes, 2);
    EXPECT_EQ(view->dead, 1);
    EXPECT_TRUE(view->lastEffect);

    KanjiCard copy(K("会"));  // no card object: nothing is drawn, nothing breaks
    copy.RecieveRawDamage(100, ShowEffect::Yes);
    EXPECT_EQ(copy.HP, 0.0f);
}

TEST_F(CardTest, IncreaseStarCapsTheStarsButAddsTheWholePrice) {
    CountingSounds sounds;
    KB::Sounds = &sounds;
    auto view = std::make_shared<RecordingView>();
    KanjiCard card(K("会"));
    card.CardObject = view;
    card.Star = 4;
    card.Price = 5;
    // 4 + 3 stars stop at 5, while the price takes the full 7 and goes from 5 to 12.
    card.IncreaseStar(ShowEffect::Yes, 3, 7);
    EXPECT_EQ(card.Star, 5);
    EXPECT_EQ(card.Price, 12);
    EXPECT_EQ(view->levelUps, 1);
    EXPECT_EQ(sounds.levelUp, 1);
    card.IncreaseStar(ShowEffect::No, 1, 1);
    EXPECT_EQ(card.Star, 5);
    EXPECT_EQ(card.Price, 13);
    EXPECT_EQ(sounds.levelUp, 1) << "no effect, no sound";
    EXPECT_EQ(KanjiCard::StarChar, "★");
}

TEST_F(CardTest, BoostedWordChecksLookAtTheSeatsBoostedWords) {
    SeatPlayers();
    KanjiCard a(K("休")), b(K("日"));
    EXPECT_FALSE(a.CheckBoostedWord2(0)) << "no spells";
    (*a.BonusSpell2List)[&b] = {W("18618")};
    a.BonusSpell4List->push_back(W("202"));
    EXPECT_FALSE(a.CheckBoostedWord2(0)) << "nothing boosted";
    // 202 is only in the card's idiom list, so the check for two-character words must not find it.
    KB::AllPlayerInfo[0]->BoostedWords = {"202"};
    EXPECT_FALSE(a.CheckBoostedWord2(0));
    EXPECT_TRUE(a.CheckBoostedWord4(0));
    // The matching word is second in the list, so looking at the first boosted word alone would
    // miss it.
    KB::AllPlayerInfo[0]->BoostedWords = {"7", "18618"};
    EXPECT_TRUE(a.CheckBoostedWord2(0));
    EXPECT_FALSE(a.CheckBoostedWord4(0));
    EXPECT_FALSE(a.CheckBoostedWord2(9)) << "a seat that does not exist has nothing boosted";
}

}  // namespace
