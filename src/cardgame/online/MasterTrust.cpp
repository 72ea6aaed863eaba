/*
 * Measures a remote seat's claims against a ledger the master keeps for it. Bought, Sold,
 * ShopListed and Settled move the ledger's allowance, and the checks of gold, buffers and
 * experience purchases compare claims with it. CheckExp and CheckLevel share Step, which queues
 * the values a known change must bring next. Accepting a claim can charge the allowance or advance
 * that queue, so each claim must be checked exactly once and in the order it arrived.
 */
#include "cardgame/online/MasterTrust.h"

#include <algorithm>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/PlayerInfo.h"

using KB = KanjiBoardGameManager;

namespace {

int PoolPrice(std::string_view kanji) {
    const int* rarity = KB::RarityMap.Find(std::string(kanji));
    return rarity ? *rarity : 0;
}

int LevelExp(int level) {
    // The clamp keeps the index inside the table, which must have an entry for MAX_LEVEL itself.
    return KB::LEVEL_EXP[static_cast<std::size_t>(std::clamp(level, 0, KB::MAX_LEVEL))];
}

}  // namespace

MasterTrust::Ledger& MasterTrust::Of(const PlayerInfo& seat) {
    // try_emplace leaves an existing ledger alone, so the record's gold and boost bonus seed it
    // only on the first contact with the seat.
    auto [it, fresh] = ledgers_.try_emplace(seat.ID);
    if (fresh) {
        it->second.allowance = seat.Gold();
        it->second.boostTaken = seat.BoostBonus();
    }
    return it->second;
}

int MasterTrust::Allowance(const PlayerInfo& seat) {
    return Of(seat).allowance;
}

// Lowers the record's gold to the allowance but never raises it: with allowance 10 and price 4, a
// record of 9 drops to 6 while a record of 5 stays.
void MasterTrust::Charge(PlayerInfo& seat, int price) {
    Ledger& l = Of(seat);
    l.allowance -= price;
    if (seat.Gold() > l.allowance)
        seat.SetGold(l.allowance);
}

MasterTrust::Why MasterTrust::CheckGold(PlayerInfo& seat, int claim) {
    const int allowance = Of(seat).allowance;
    if (claim > allowance)
        return "gold " + std::to_string(claim) + " above the " + std::to_string(allowance) +
               " its announced actions allow";
    return std::nullopt;
}

// Tries a claim in a fixed order: the next queued step, an echo of the record's value, the round's
// free point, then a purchase. Level claims end after the first two, because a level changes only
// as a later step of an experience change.
MasterTrust::Why MasterTrust::Step(PlayerInfo& seat, Stat stat, int claim, int round) {
    Ledger& l = Of(seat);
    if (!l.expected.empty() && l.expected.front() == std::make_pair(stat, claim)) {
        l.expected.pop_front();
        return std::nullopt;
    }
    // A claim that is not the next queued step abandons the rest of the queue and is judged
    // afresh.
    l.expected.clear();
    const int held = stat == Stat::Exp ? seat.Exp() : seat.Level();
    if (claim == held)
        return std::nullopt;
    if (stat == Stat::Level)
        return "level " + std::to_string(claim) + " is no step of a known change";
    const int level = seat.Level();
    // freeExpRound remembers the round whose point was taken, so a second exp + 1 in that round is
    // refused. CheckLevel's round of -1 never gets this far.
    if (level < KB::MAX_LEVEL && claim == held + 1 && l.freeExpRound != round) {
        // The round's free point, as the seat's new round gives it.
        l.freeExpRound = round;
        if (claim == LevelExp(level)) {
            // Here the level comes before the reset to 0, whereas a purchase reports the remaining
            // experience first; the queue compares in order, so the two sequences must not be
            // swapped.
            l.expected.emplace_back(Stat::Level, std::min(KB::MAX_LEVEL, level + 1));
            l.expected.emplace_back(Stat::Exp, 0);
        }
        return std::nullopt;
    }
    if (level < KB::MAX_LEVEL && claim == held + KB::EXP_AMOUNT && l.allowance >= KB::EXP_PRICE) {
        // A purchase: the level-ups follow as the shop makes them.
        int e = claim, lv = level;
        // If the level needs 6 and the claim is 9, the queue gets exp 3 and then the next level;
        // the loop goes on while the remainder also fills that level.
        while (e >= LevelExp(lv)) {
            e -= LevelExp(lv);
            l.expected.emplace_back(Stat::Exp, e);
            ++lv;
            l.expected.emplace_back(Stat::Level, std::min(lv, KB::MAX_LEVEL));
            // Reaching the cap ends the loop with two closing steps: MAX_LEVEL once more, then
            // that level's full experience in place of the remainder.
            if (lv >= KB::MAX_LEVEL) {
                l.expected.emplace_back(Stat::Level, KB::MAX_LEVEL);
                l.expected.emplace_back(Stat::Exp, LevelExp(KB::MAX_LEVEL));
                break;
            }
        }
        // The whole price is charged with the first claim; the queued steps that follow are free.
        Charge(seat, KB::EXP_PRICE);
        return std::nullopt;
    }
    return "exp " + std::to_string(claim) + " from " + std::to_string(held) + " is no announced change";
}

MasterTrust::Why MasterTrust::CheckExp(PlayerInfo& seat, int claim, int round) {
    return Step(seat, Stat::Exp, claim, round);
}

MasterTrust::Why MasterTrust::CheckLevel(PlayerInfo& seat, int claim) {
    return Step(seat, Stat::Level, claim, -1);
}

MasterTrust::Why MasterTrust::CheckBuffers(PlayerInfo& seat, const std::vector<int>& claim) {
    if (claim.size() != 3 || std::any_of(claim.begin(), claim.end(), [](int x) { return x < 0; }))
        return std::string("buffers are not three counts >= 0");
    int raised = 0, other = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const int d = claim[i] - seat.Buffers[i];
        // Counts the slots raised by exactly one and, separately, every other change, lowering
        // included. From 1,0,2 the claim 1,1,2 passes as one purchase, while 1,1,3 is refused
        // because two slots rose.
        raised += d == 1;
        other += d != 0 && d != 1;
    }
    if (other == 0 && raised == 0)
        return std::nullopt;
    if (other != 0 || raised != 1)
        return std::string("buffers change by more than one bought level");
    if (Of(seat).allowance < KB::BUFFER_PRICE)
        return std::string("a buffer level the allowance does not pay for");
    Charge(seat, KB::BUFFER_PRICE);
    return std::nullopt;
}

MasterTrust::Why MasterTrust::CheckBoostBonus(PlayerInfo& seat, int claim, int round, bool boostRound) {
    Ledger& l = Of(seat);
    if (!boostRound) {
        if (claim == l.boostTaken)
            return std::nullopt;
        return "boost bonus " + std::to_string(claim) + " outside a boost round";
    }
    // The first claim of a boost round fixes the base for that whole round. With a base of 4,
    // every later claim must lie from 4 to 4 + MAX_BOOST_AMOUNT, whatever was taken in between, so
    // repeated claims cannot add up beyond one round's amount.
    if (l.boostRound != round) {
        l.boostRound = round;
        l.boostBase = l.boostTaken;
    }
    if (claim < l.boostBase || claim > l.boostBase + KB::MAX_BOOST_AMOUNT)
        return "boost bonus " + std::to_string(claim) + " outside " + std::to_string(l.boostBase) + ".." +
               std::to_string(l.boostBase + KB::MAX_BOOST_AMOUNT) + " of this boost round";
    l.boostTaken = claim;
    return std::nullopt;
}

MasterTrust::Why MasterTrust::CheckBoostedACard(const PlayerInfo& seat, std::string_view kanji) const {
    // The first owned card with this kanji decides.
    for (const KanjiCardRef& c : seat.AllCards)
        if (c && c->Kanji() == kanji) {
            if (c->HasBonusBoost)
                return "card " + std::string(kanji) + " is marked already";
            return std::nullopt;
        }
    return "card " + std::string(kanji) + " is not owned";
}

MasterTrust::Why MasterTrust::CheckBoostedAWord(const PlayerInfo& seat, std::string_view wordID) const {
    if (std::find(seat.BoostedWords.begin(), seat.BoostedWords.end(), wordID) != seat.BoostedWords.end())
        return "word " + std::string(wordID) + " is boosted already";
    // Only cards on the board count, not all owned ones. Board slots may be null and either spell
    // list may be absent, hence the tests before each use.
    for (const KanjiCardRef& c : seat.CardsOnBoard) {
        if (!c)
            continue;
        if (c->BonusSpell2List)
            for (const auto& entry : *c->BonusSpell2List)
                for (const WordRef& w : entry.second)
                    if (w && w->ID == wordID)
                        return std::nullopt;
        if (c->BonusSpell4List)
            for (const WordRef& w : *c->BonusSpell4List)
                if (w && w->ID == wordID)
                    return std::nullopt;
    }
    return "word " + std::string(wordID) + " is not active on the seat's board";
}

MasterTrust::Why MasterTrust::CheckSettled(int held, int claim) {
    if (claim == held)
        return std::nullopt;
    return "the master settles this stat (" + std::to_string(held) + "), not " + std::to_string(claim);
}

void MasterTrust::Bought(PlayerInfo& seat, std::string_view kanji) {
    // The mirror's purchase lowers the record's gold by the same price; a card merged into one at
    // the top star costs nothing.
    for (const KanjiCardRef& c : seat.AllCards)
        if (c && c->Kanji() == kanji && c->Star >= KanjiCard::MAX_STAR)
            return;
    Of(seat).allowance -= PoolPrice(kanji);
}

void MasterTrust::Sold(PlayerInfo& seat, std::string_view kanji) {
    for (const KanjiCardRef& c : seat.AllCards)
        if (c && c->Kanji() == kanji) {
            // Reads the price from the card itself, so it must still be among AllCards when the
            // sale is reported. A kanji the seat does not own adds nothing.
            Of(seat).allowance += c->Price;
            return;
        }
}

void MasterTrust::ShopListed(PlayerInfo& seat, int round) {
    Ledger& l = Of(seat);
    // The first list of a round only marks the round; every further one in the same round is
    // charged as a refresh.
    if (l.shopRound != round) {
        l.shopRound = round;
        return;
    }
    Charge(seat, KB::REFRESH_PRICE);
}

void MasterTrust::Settled(PlayerInfo& seat) {
    Ledger& l = Of(seat);
    // Replaces the allowance instead of adding to it, so earlier purchases and sales no longer
    // count. The round marks and queued steps stay.
    l.allowance = seat.Gold();
}
