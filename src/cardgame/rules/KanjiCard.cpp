/*
 * Turns a card's rarity, stars, flags, bonus lists and seat record into HP, ATK and ARM, then
 * applies hits and merges to the result. ResetCardBonus starts from empty lists; once they are
 * filled again, RecalculateAttributes has to run for the stats to follow, since nothing here
 * watches the lists. Hits lower HP in place, so a later recalculation also wipes out damage taken.
 * Drawing goes through CardObject, which fight copies lack.
 */
#include "cardgame/rules/KanjiCard.h"

#include <algorithm>
#include <cmath>

#include "cardgame/rules/CardGameSounds.h"
#include "cardgame/rules/CardView.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"

namespace {

// Borrowed pointer, owned by AllPlayerInfo; null for an index out of range or an empty slot, so
// callers test it.
const PlayerInfo* Seat(int seat) {
    const auto& seats = KanjiBoardGameManager::AllPlayerInfo;
    if (seat < 0 || seat >= static_cast<int>(seats.size()))
        return nullptr;
    return seats[static_cast<std::size_t>(seat)].get();
}

// Matches words by ID. The player must not be null, which both callers check first.
template <class Words>
bool AnyBoosted(const PlayerInfo* player, const Words& words) {
    for (const auto& word : words)
        if (std::find(player->BoostedWords.begin(), player->BoostedWords.end(), word->ID) !=
            player->BoostedWords.end())
            return true;
    return false;
}

}  // namespace

// All eight collections exist from the start, because the stat and spell code dereferences them
// without a null test.
KanjiCard::KanjiCard(KanjiRef kanji)
    : KanjiInstant(std::move(kanji)),
      BonusStarList(std::make_shared<CardList>()),
      BonusHPList(std::make_shared<KanjiRefList>()),
      BonusATKList(std::make_shared<KanjiByText>()),
      BonusARMList(std::make_shared<KanjiByText>()),
      BonusSpell2List(std::make_shared<WordsByCard>()),
      HintSpell2List(std::make_shared<WordsByCard>()),
      BonusSpell4List(std::make_shared<WordList>()),
      HintSpell4List(std::make_shared<WordList>()) {}

// The member-wise copy shares the collection pointers. Calling ResetCardBonus on either card
// afterwards gives that card new lists and leaves the other's intact.
KanjiCardRef KanjiCard::Clone() const {
    auto copy = std::make_shared<KanjiCard>(*this);
    copy->effectLevelUp = {};
    copy->ParentTransform = {};
    copy->CardObject = nullptr;
    copy->PriceTextObject = {};
    copy->BonusHintTextObject = {};
    return copy;
}

const std::string& KanjiCard::Kanji() const {
    return KanjiInstant->Kanji();
}

void KanjiCard::ResetCardBonus(int seat) {
    // Fresh objects instead of clear(), which would also empty the lists of every Clone sharing
    // them.
    BonusStarList = std::make_shared<CardList>();
    BonusHPList = std::make_shared<KanjiRefList>();
    BonusATKList = std::make_shared<KanjiByText>();
    BonusARMList = std::make_shared<KanjiByText>();
    BonusSpell2List = std::make_shared<WordsByCard>();
    HintSpell2List = std::make_shared<WordsByCard>();
    BonusSpell4List = std::make_shared<WordList>();
    HintSpell4List = std::make_shared<WordList>();
    RecalculateAttributes(seat);
}

void KanjiCard::RecalculateAttributes(int seat) {
    const PlayerInfo* player = Seat(seat);
    int armCount = 0;
    // Counts entries under every key, so a partner listed under two readings counts twice; the
    // component count below works likewise.
    for (const auto& [reading, kanji] : *BonusARMList)
        armCount += static_cast<int>(kanji.size());
    int atkCount = 0;
    for (const auto& [component, kanji] : *BonusATKList)
        atkCount += static_cast<int>(kanji.size());
    const float armSum = static_cast<float>(armCount);
    const float atkSum = static_cast<float>(atkCount);

    // Every peer must get the same bits: one operation per statement, in this order.
    const float b = HasBonusInit ? 1.0f + BONUS_INIT : 1.0f;
    const float c = HasBonusBoost ? BONUS_BOOST_CARD : 0.0f;
    const float w = player && player->HasWeeklyBonusWord ? BONUS_WEEKLY_WORD : 0.0f;
    const float boost = player ? static_cast<float>(player->BoostBonus()) : 0.0f;
    const float yojis = player ? static_cast<float>(player->ActiveYojis) : 0.0f;
    const float tangos = player ? static_cast<float>(player->ActiveTangos) : 0.0f;
    // Clamping keeps the index inside BONUS_RARITY for a rarity outside 1 to 5.
    const std::size_t rarityIndex = static_cast<std::size_t>(std::clamp(Rarity, 1, 5) - 1);

    // base feeds both HP and ATK, while extra raises HP only.
    float base = b + c;
    base = base + BONUS_RARITY[rarityIndex];
    base = base + BONUS_BOOST * boost;
    base = base + w;
    const float starMul = 1.0f + BONUS_STAR * static_cast<float>(Star - 1);
    float extra = KanjiBoardGameManager::BONUS_HP_YOJI * yojis;
    extra = extra + BONUS_HP * static_cast<float>(BonusHPList->size());
    extra = extra + KanjiBoardGameManager::BONUS_HP_TANGO * tangos;

    // Rarity 3, 2 stars, one radical partner and no other bonus: base 2, extra 0.5, starMul 1.5,
    // so HP = ceil(37.5) = 38 and ATK = 15. Rounding up can turn a last-bit difference into a
    // whole point, hence the fixed order above.
    HP = std::ceil(starMul * ((base + extra) * BASE_HP));
    ATK = std::ceil(starMul * ((base + atkSum * BONUS_ATK) * BASE_ATK));
    // Two partners give 4; four would give 8 and are capped at 6, so at least 40% of an armoured
    // hit gets through.
    ARM = std::min(armSum * BONUS_ARM, MAX_BONUS_ARM);
}

bool KanjiCard::CheckBoostedWord2(int seat) const {
    const PlayerInfo* player = Seat(seat);
    if (!player || player->BoostedWords.empty() || BonusSpell2List->empty())
        return false;
    for (const auto& [partner, words] : *BonusSpell2List)
        if (AnyBoosted(player, words))
            return true;
    return false;
}

bool KanjiCard::CheckBoostedWord4(int seat) const {
    const PlayerInfo* player = Seat(seat);
    if (!player || player->BoostedWords.empty() || BonusSpell4List->empty())
        return false;
    return AnyBoosted(player, *BonusSpell4List);
}

float KanjiCard::SimulateRecieveDamage(float damage) {
    // ARM 4 and damage 20 deal 12. The return value is not limited to the HP left: a card with 5
    // HP drops to 0 and still reports 12.
    const float dealt = (10.0f - ARM) / 10.0f * damage;
    HP = std::max(0.0f, HP - dealt);
    return dealt;
}

// Needs a CardObject and the already reduced HP; RecieveRawDamage ensures both.
void KanjiCard::ShowRawDamage(ShowEffect showEffect) {
    CardObject->RenderAttributes(*this);
    if (HP <= 0)
        CardObject->AnimateDead(*this, showEffect == ShowEffect::Yes);
}

// Scales with stars and rarity: at MAX_STAR it is the ratio times the rarity, rounded down, and
// never below 1.
int KanjiCard::GetDamageToPlayer() const {
    const float share = KanjiBoardGameManager::DAMAGE_TO_PLAYER_RATIO * static_cast<float>(Star);
    const float damage = share / static_cast<float>(MAX_STAR) * static_cast<float>(Rarity);
    return std::max(1, static_cast<int>(std::floor(damage)));
}

void KanjiCard::IncreaseStar(ShowEffect showEffect, int amount, int extraPrice) {
    // 4 stars plus 3 stops at 5. HP and ATK keep their old values until RecalculateAttributes
    // runs.
    Star = std::min(MAX_STAR, Star + amount);
    Price += extraPrice;
    // The effect and its sound belong to the card on screen; cards without one stay quiet.
    if (showEffect == ShowEffect::No || !CardObject)
        return;
    CardObject->AnimateLevelUp(*this);
    if (KanjiBoardGameManager::Sounds)
        KanjiBoardGameManager::Sounds->PlayLevelUp();
}

void KanjiCard::RenderCard(int seat) {
    if (CardObject)
        CardObject->RenderCard(*this, seat);
}
