/*
 * Plays a computer seat's shopping turn as a coroutine that does one step per frame, so the cost
 * of re-evaluating the seat is spread out. The steps share no plan: each reads the seat's record
 * and the live offer again. ArrangeTeam is the link between them, since it refreshes
 * yojiInTeamCounter and the board and waiting lists that the buy, sell, score and refresh
 * decisions consult. The word memo is filled at the start of a turn and reused by the steps that
 * re-evaluate the seat. RefreshShop closes the cycle by reporting the end or starting another
 * turn.
 */
#include "cardgame/rules/KanjiBoardGameAI.h"

#include <algorithm>
#include <cassert>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameSeat.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PairWords.h"
#include "cardgame/rules/PlayerInfo.h"
#include "content/TableText.h"

using KB = KanjiBoardGameManager;

namespace {

// Compares addresses, so another card with the same kanji does not count as held. The pointer is
// not dereferenced, which allows asking about a card that may have left the list.
template <class List>
bool Holds(const List& list, const KanjiCard* card) {
    return std::any_of(list.begin(), list.end(), [&](const KanjiCardRef& c) { return c.get() == card; });
}

bool HasIdiomHint(const KanjiCard& card) {
    return !card.HintSpell4List->empty();
}

bool HasTangoHint(const KanjiCard& card) {
    return !card.HintSpell2List->empty();
}

}  // namespace

// MyIndex starts at -1 and must be set before any step or decision runs; the assertion checks this
// in debug builds alone.
PlayerInfo& KanjiBoardGameAI::Player() const {
    assert(MyIndex >= 0 && MyIndex < static_cast<int>(KB::AllPlayerInfo.size()));
    return *KB::AllPlayerInfo[static_cast<std::size_t>(MyIndex)];
}

const std::vector<KanjiCardRef>& KanjiBoardGameAI::Offer() const {
    // Static because a reference is returned: it has to outlive the call when neither an offer nor
    // a shop is set.
    static const std::vector<KanjiCardRef> none;
    if (ShopList)
        return *ShopList;
    return shop ? shop->shoppingList : none;
}

PairWordsMemo& KanjiBoardGameAI::Words() {
    // The size is checked just when the memo is asked for, so a single step can take it past the
    // limit before the next request empties it.
    if (words_.Size() > MAX_REMEMBERED_WORD_LOOKUPS)
        words_.Clear();
    return words_;
}

// ---- Turn -----------------------------------------------------------------------------------------

engine::Task KanjiBoardGameAI::CalCulateTeam() {
    if (Player().IsPlaying)
        co_return;
    if (KB::IsMultiplayMode && IsMasterClient && !IsMasterClient())
        co_return;
    if (!shop || !seat)
        co_return;
    // A pointer to the shop's own list, not a copy, so cards that leave or enter the offer during
    // the turn are seen by later steps.
    ShopList = &shop->shoppingList;
    RememberOfferWords();
    // Arranging here brings yojiInTeamCounter up to date with the bought idiom before SellCards
    // and BuyCards consult it.
    if (GetYojiPack())
        ArrangeTeam();
    co_await engine::NextFrame();
    SellCards();
    co_await engine::NextFrame();
    BuyCards();
    co_await engine::NextFrame();
    BuyBuffers();
    co_await engine::NextFrame();
    LevelUp();
    co_await engine::NextFrame();
    // Has to precede RefreshShop, which compares the number of cards on the board with the level
    // after all sales, purchases and merges.
    ArrangeTeam();
    co_await engine::NextFrame();
    RefreshShop();
    co_await engine::NextFrame();
}

engine::TaskHandle KanjiBoardGameAI::StartCalculating() {
    // When RefreshShop calls this from inside a running turn, the handle moves on to the new turn,
    // so IsCalculating stays true after the old one ends.
    turn_ = StartTask(CalCulateTeam());
    return turn_;
}

bool KanjiBoardGameAI::IsCalculating() const {
    return turn_.Valid() && IsTaskRunning(turn_);
}

// The offer is new at every turn: its cards' words with the owned and offered cards are looked up
// once here, so that the steps that re-evaluate the seat after every sale or purchase find them.
void KanjiBoardGameAI::RememberOfferWords() {
    PairWordsMemo& memo = Words();
    const PlayerInfo& player = Player();
    for (const KanjiCardRef& s : Offer())
        for (const auto* list : {&player.AllCards, &Offer()})
            for (const KanjiCardRef& c : *list)
                if (c->Kanji() != s->Kanji()) {
                    // The results are dropped on purpose; the calls just fill the memo. With 5
                    // offered and 8 owned cards, all of different kanji, each offered card meets
                    // 12 others, which makes 60 pairs and 120 lookups.
                    memo.Get(KB::TangoDictByKanji, *s->KanjiInstant, *c->KanjiInstant);
                    memo.Get(KB::YojiDictByKanji, *s->KanjiInstant, *c->KanjiInstant);
                }
}

// ---- Steps ----------------------------------------------------------------------------------------

bool KanjiBoardGameAI::GetYojiPack() {
    const PairWordsScope words(Words());  // the seat is re-evaluated after every change
    if (shop->yojiPack.empty())
        return false;
    const int bonus = Player().BoostBonus();
    // The bonus is rounded down to a full step: with a step of 5, a bonus of 13 is passed as 10.
    return shop->BuyAYojiPack(shop->yojiPack, bonus - bonus % KB::BOOST_BONUS_YOJI_STEP);
}

void KanjiBoardGameAI::SellCards() {
    const PairWordsScope words(Words());  // the seat is re-evaluated after every change
    PlayerInfo& player = Player();
    // A sale closes the gap, so the card moving into the sold card's position waits for a later turn.
    for (std::size_t i = 0; i < player.AllCards.size(); ++i) {
        // A handle of its own, not a reference into AllCards, because the sale removes that entry
        // while the card is still in use.
        const KanjiCardRef card = player.AllCards[i];
        if (DecideToSellACard(*card))
            shop->SellCard(card, NeedUpdate::No);
    }
}

// Orders the offer by insertion. A card below SCORE_DUPLICATE goes before the first card it equals
// or beats, so on ties the later one leads. A card at or above that score goes straight to the
// front, even past a higher one. Scores 2, 7, 5, 2 in offer order therefore come out as 5, 7, 2,
// 2, with the last offered 2 ahead of the first.
std::vector<KanjiCardRef> KanjiBoardGameAI::RankShopCards() const {
    struct Ranked {
        KanjiCardRef card;
        float score;
    };
    std::vector<Ranked> ranking;
    for (const KanjiCardRef& card : Offer()) {
        const float score = GetCardScore(*card);
        if (ranking.empty()) {
            ranking.push_back({card, score});
            continue;
        }
        if (score >= SCORE_DUPLICATE) {
            ranking.insert(ranking.begin(), {card, score});
            continue;
        }
        const auto at =
            std::find_if(ranking.begin(), ranking.end(), [&](const Ranked& r) { return score >= r.score; });
        ranking.insert(at, {card, score});
    }
    std::vector<KanjiCardRef> out;
    out.reserve(ranking.size());
    for (Ranked& r : ranking)
        out.push_back(std::move(r.card));
    return out;
}

void KanjiBoardGameAI::BuyCards() {
    const PairWordsScope words(Words());  // the seat is re-evaluated after every change
    PlayerInfo& player = Player();
    // The loop runs over the ranked copy, so purchases that change the offer do not disturb it.
    for (const KanjiCardRef& card : RankShopCards()) {
        // The first card not worth buying ends the step, even if a cheaper one follows. A purchase
        // the shop refuses merely moves on to the next card.
        if (!DecideToBuyACard(*card))
            return;
        if (!shop->ChooseACardToBuy(card))
            continue;
        if (Holds(player.AllCards, card.get()))
            UpgradeCards(card);
    }
}

// Each pass looks at the card and its owned star partners and picks one to keep and one to absorb.
// Idiom partners and rarer ones below full stars become the keeper; a less rare partner without an
// idiom hint becomes the absorbed one. A rarity 3 card with partners of rarity 5 and 1, none with
// hints, merges the 1 into the 5, and the next pass starts from the 5. The result is that stars
// gather on the most valuable card.
void KanjiBoardGameAI::UpgradeCards(KanjiCardRef card) {
    PlayerInfo& player = Player();
    while (card && Holds(player.AllCards, card.get()) && !card->BonusStarList->empty()) {
        KanjiCard* keeper = card.get();
        KanjiCard* absorbed = card.get();
        for (KanjiCard* partner : *card->BonusStarList) {
            // Partners are raw pointers and may name cards outside the seat, so ownership is
            // tested before any of their fields are read.
            if (!Holds(player.AllCards, partner))
                continue;
            if (partner->Star < KanjiCard::MAX_STAR &&
                (HasIdiomHint(*partner) || partner->Rarity > keeper->Rarity))
                keeper = partner;
            if (!HasIdiomHint(*partner) && partner->Rarity < absorbed->Rarity)
                absorbed = partner;
        }
        // The two stay equal when no partner is strictly better or worse, for instance when all
        // are rarity 3 without hints; then no merge is made.
        if (HasIdiomHint(*absorbed) || keeper == absorbed)
            return;
        // Shared handles are fetched before the merge. They keep both cards alive, so the
        // ownership test afterwards compares a pointer that cannot have been reused for another
        // card.
        KanjiCardRef keeperRef, absorbedRef;
        for (const KanjiCardRef& c : player.AllCards) {
            if (c.get() == keeper)
                keeperRef = c;
            if (c.get() == absorbed)
                absorbedRef = c;
        }
        // The keeper reaches UpgradeCard through the selection, as its argument names just the
        // card to absorb; the selection must therefore be set first.
        seat->selectedCard = keeper;
        seat->UpgradeCard(absorbedRef);
        if (Holds(player.AllCards, absorbed))
            return;  // the merge was refused; asking again would give the same answer
        card = keeperRef;
    }
}

void KanjiBoardGameAI::BuyBuffers() {
    const int gold = Player().Gold();
    // Buys from the gold above the last full interest step, so the payment does not drop the seat
    // below that step. With a step of 10 and a price of 4, 27 gold qualifies and 22 does not.
    if (gold % KB::INTEREST_GOLD_STEP < KB::BUFFER_PRICE || BufferMarks.contains(KB::CurRound))
        return;
    // Marked before the purchase starts, so a turn restarted by a refresh in the same round does
    // not buy a second one. The test above looks for the key, not its value.
    BufferMarks[KB::CurRound] = true;
    shop->StartBuyingBuffer();
}

void KanjiBoardGameAI::LevelUp() {
    while (DecideToLevelUp()) {
        const int before = Player().Gold();
        shop->BuyExp();
        // Gold that did not fall means the purchase did not go through; without this exit the loop
        // would repeat forever on the same state.
        if (Player().Gold() >= before)
            return;
    }
}

// Rebuilds the board and waiting lists from AllCards, which is itself left sorted by falling HP.
// Cards of completed idioms take board places first, then the remaining cards by HP until the
// level is reached. At level 3 with four idiom cards, the three with the most HP go on the board
// and the fourth waits.
void KanjiBoardGameAI::ArrangeTeam() {
    const PairWordsScope words(Words());  // the seat is re-evaluated after every change
    PlayerInfo& player = Player();
    player.CardsOnBoard.clear();
    player.CardsOnWait.clear();
    std::stable_sort(player.AllCards.begin(), player.AllCards.end(),
                     [](const KanjiCardRef& a, const KanjiCardRef& b) { return a->HP > b->HP; });
    std::vector<KanjiCardRef> rest = player.AllCards;
    std::vector<KanjiCardRef> idiomGroup;
    for (const KanjiCardRef& c : player.AllCards)
        if (HasIdiomHint(*c))
            idiomGroup.push_back(c);
    yojiInTeamCounter = KanjiCard::GetSpell4Bonus(idiomGroup);
    // Clamped before the cast, because a negative level would turn into a huge unsigned limit and
    // put every card on the board.
    const auto level = static_cast<std::size_t>(std::max(0, player.Level()));
    for (const KanjiCardRef& c : idiomGroup) {
        if (player.CardsOnBoard.size() >= level)
            break;
        if (c->BonusSpell4List->empty())
            continue;
        player.CardsOnBoard.push_back(c);
        // A fresh list is assigned instead of clearing the old one, so another holder of the
        // shared list keeps its contents.
        c->BonusSpell4List = std::make_shared<KanjiCard::WordList>();
        rest.erase(std::find(rest.begin(), rest.end(), c));
    }
    for (const KanjiCardRef& c : rest) {
        if (player.CardsOnBoard.size() < level)
            player.CardsOnBoard.push_back(c);
        else
            player.CardsOnWait.push_back(c);
    }
    // Positions count from 0 in each list separately and must be written before the seat relocates
    // the cards.
    for (std::size_t k = 0; k < player.CardsOnBoard.size(); ++k)
        player.CardsOnBoard[k]->LocationIndex = static_cast<int>(k);
    for (std::size_t k = 0; k < player.CardsOnWait.size(); ++k)
        player.CardsOnWait[k]->LocationIndex = static_cast<int>(k);
    seat->ReLocateAllCards(false);
    seat->CalculateTeamAttributes(NeedUpdate::No);
    seat->CalculateOnWaitTeamAttributes(NeedUpdate::No);
}

void KanjiBoardGameAI::RefreshShop() {
    const PairWordsScope words(Words());  // the seat is re-evaluated after every change
    const PlayerInfo& player = Player();
    const int gold = player.Gold();
    // The first three cases leave at least 7, 55 or 45 gold after paying. The last, for a losing
    // seat close to elimination, tests no gold here; a refresh the shop refuses falls through to
    // the finish event.
    const bool refresh =
        (static_cast<int>(player.CardsOnBoard.size()) < player.Level() && gold >= KB::REFRESH_PRICE + 7) ||
        gold >= KB::REFRESH_PRICE + 55 || (gold >= KB::REFRESH_PRICE + 45 && player.Level() > 5) ||
        (player.LosingStreak() >= 2 && IsAlmostDie());
    if (refresh && shop->RefreshShop()) {
        StartCalculating();
        return;
    }
    OnFinishCalculating.Raise(MyIndex);
}

// ---- Decisions ------------------------------------------------------------------------------------

float KanjiBoardGameAI::GetCardScore(const KanjiCard& card) const {
    const PlayerInfo& player = Player();
    const auto& offer = Offer();
    float score = 0;
    // The card is itself part of the offer, so the search leaves out its own pointer. Duplicate
    // and star partners share one bonus however many apply: a duplicate with a tango hint and
    // potential at rarity 4 scores 5 + 2 + 2 + 4 = 13.
    const bool duplicate = std::any_of(offer.begin(), offer.end(), [&](const KanjiCardRef& c) {
        return c.get() != &card && c->Kanji() == card.Kanji();
    });
    const bool ownedPartner =
        std::any_of(player.AllCards.begin(), player.AllCards.end(),
                    [&](const KanjiCardRef& c) { return c->CheckIfHasBonusStar(card); });
    const bool offerPartner = std::any_of(offer.begin(), offer.end(), [&](const KanjiCardRef& c) {
        return c.get() != &card && c->CheckIfHasBonusStar(card);
    });
    if (duplicate || ownedPartner || offerPartner)
        score = SCORE_DUPLICATE;
    if (yojiInTeamCounter < MAX_YOJI_IN_TEAM && HasIdiomHint(card))
        score += SCORE_YOJI;
    if (HasTangoHint(card))
        score += SCORE_TANGO;
    if (CheckPotential(card))
        score += SCORE_TANGO + static_cast<float>(card.Rarity);
    return score;
}

// True when a rare card shares some tango word with another kanji that is at most one rarity below
// the strict limit. If that limit is 4, a rarity 4 card qualifies through a rarity 3 companion but
// not through a rarity 2 one. The card's own kanji is skipped, since it would otherwise satisfy
// the test alone, and kanji without a rarity do not count.
bool KanjiBoardGameAI::CheckPotential(const KanjiCard& card) const {
    if (card.Rarity < KB::RARITY_TO_STRICT_UPGRADE)
        return false;
    const auto* words = KB::TangoDictByKanji.Find(card.Kanji());
    if (!words)
        return false;
    const std::string& kanji = card.Kanji();
    for (const WordRef& word : *words) {
        if (!word)
            continue;
        std::size_t pos = 0;
        const std::string& pairs = word->KanjiPairs;
        while (pos < pairs.size()) {
            const std::string_view c = TableText::NextCodePoint(pairs, pos);
            if (c == kanji)
                continue;
            const int* rarity = KB::RarityMap.Find(c);
            if (rarity && *rarity >= KB::RARITY_TO_STRICT_UPGRADE - 1)
                return true;
        }
    }
    return false;
}

// Affordability is tested first, with the rarity as the price; after that any single reason is
// enough. The hints and partners come before the rarity average, so a common card that completes
// something is bought regardless of it.
bool KanjiBoardGameAI::DecideToBuyACard(const KanjiCard& card) const {
    const PlayerInfo& player = Player();
    const auto& offer = Offer();
    if (player.Gold() < card.Rarity)
        return false;
    if (static_cast<int>(player.CardsOnBoard.size()) < player.Level())
        return true;
    if (player.AllCards.empty())
        return true;
    if (yojiInTeamCounter < MAX_YOJI_IN_TEAM && HasIdiomHint(card))
        return true;
    if (HasTangoHint(card))
        return true;
    if (std::any_of(offer.begin(), offer.end(),
                    [&](const KanjiCardRef& c) { return c.get() != &card && c->Kanji() == card.Kanji(); }))
        return true;
    if (std::any_of(player.AllCards.begin(), player.AllCards.end(), [&](const KanjiCardRef& c) {
            return c->Star < KanjiCard::MAX_STAR && c->CheckIfHasBonusStar(card);
        }))
        return true;
    int raritySum = 0;
    for (const KanjiCardRef& c : player.AllCards)
        raritySum += c->Rarity;
    for (const KanjiCardRef& c : offer)
        raritySum += c->Rarity;
    // The seat owns at least one card here, so the divisor is not 0. With rarities 1, 2, 3 and 4
    // the mean is 2.5: a rarity 3 card is bought, a rarity 2 card just if the seat has fewer cards
    // than its level.
    const float mean =
        static_cast<float>(raritySum) / static_cast<float>(player.AllCards.size() + offer.size());
    if (mean <= static_cast<float>(card.Rarity))
        return true;
    return static_cast<int>(player.AllCards.size()) < player.Level();
}

bool KanjiBoardGameAI::DecideToSellACard(const KanjiCard& card) const {
    const PlayerInfo& player = Player();
    // Stops selling as soon as the seat holds no more cards than its level, so a series of sales
    // cannot leave the board short.
    if (static_cast<int>(player.AllCards.size()) <= player.Level())
        return false;
    if (yojiInTeamCounter <= MAX_YOJI_IN_TEAM && !card.BonusSpell4List->empty())
        return false;
    if (CheckPotential(card))
        return false;
    // The offer is read in order and the first match decides: the same kanji keeps the card for a
    // possible merge, a rarer offered card sells it. Above 3 stars the offered card must be two
    // rarities higher, so a rarity 2 card with 4 stars gives way to a 4 but not to a 3.
    for (const KanjiCardRef& s : Offer()) {
        if (s->Kanji() == card.Kanji())
            return false;
        if (card.Star > 3 ? s->Rarity > card.Rarity + 1 : s->Rarity > card.Rarity)
            return true;
    }
    if (KB::CurRound >= 10 && card.Rarity <= 2 && card.Star < 5)
        return true;
    int raritySum = 0;
    for (const KanjiCardRef& c : player.AllCards)
        raritySum += c->Rarity;
    const float mean = static_cast<float>(raritySum) / static_cast<float>(player.AllCards.size());
    // Sells cards far below the seat's average: rarities 5, 5, 4, 1 have a mean of 3.75, half of
    // which is 1.875, so the 1 goes while a 2 would stay by this rule.
    if (mean / 2.0f > static_cast<float>(card.Rarity))
        return true;
    // The rules above can also sell a card on the board; those below concern waiting cards alone.
    if (!Holds(player.CardsOnWait, &card))
        return false;
    const int gold = player.Gold();
    if (gold % KB::INTEREST_GOLD_STEP >= (card.Rarity + gold + card.Star) % KB::INTEREST_GOLD_STEP)
        return false;
    if (!card.BonusStarList->empty())
        return false;
    return card.Rarity < 4;
}

bool KanjiBoardGameAI::DecideToLevelUp() const {
    const PlayerInfo& player = Player();
    const int gold = player.Gold();
    if (player.Level() >= KB::MAX_LEVEL)
        return false;
    if (gold < KB::EXP_PRICE)
        return false;
    // At this amount the price comes out of gold above the highest interest threshold, so
    // levelling costs no interest: with a last threshold of 50 and a price of 4, 54 gold leaves
    // 50.
    if (gold >= KB::INTEREST_GOLD.back() + KB::EXP_PRICE)
        return true;
    // The MAX_LEVEL test has to come first, as it bounds this index.
    const int next = KB::LEVEL_EXP[static_cast<std::size_t>(std::max(0, player.Level()) + 1)];
    // Gold must cover the whole way to the next level, so nothing is spent on a partial step.
    // Missing 12 experience at 4 per purchase means 3 purchases; at 4 gold each, 12 gold are
    // needed.
    if (gold < KB::EXP_PRICE * ((next - player.Exp()) / KB::EXP_AMOUNT))
        return false;
    if (player.Exp() % KB::EXP_AMOUNT != 0)
        return false;
    return true;
}

// Compares the seat with half the average HP of the living seats, its own included, in whole
// numbers. With 100, 60 and 20 HP the mean is 60 and half is 30, so the seat at 20 is in danger
// and the one at 60 is not.
bool KanjiBoardGameAI::IsAlmostDie() const {
    int sum = 0;
    int count = 0;
    for (const auto& p : KB::AllPlayerInfo)
        if (p && p->HP() > 0) {
            sum += p->HP();
            ++count;
        }
    if (count == 0)
        return false;
    const int mean = sum / count;
    return mean / 2 >= Player().HP();
}
