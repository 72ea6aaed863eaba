#pragma once
// What the master client believes of a remote human seat's claims. The master settles every fight,
// so hit points and streaks are its own; gold, experience, level, buffers and boosts it takes from
// the seat's own messages only where they are results of actions the seat announced. One ledger per
// seat ID, made from the master's record of the seat the first time the seat is checked (so a new
// master after a hand-over starts from its own copy).
//
// Rules (each Check returns why a claim is refused, nothing when it is taken):
//   gold         at most the allowance: the gold of the master's last settlement of the seat, plus
//                the price of every announced sale, minus the price of every announced purchase
//                (a card or pack card at its pool rarity, a shop refresh — a second shop list in a
//                round — REFRESH_PRICE, an experience purchase EXP_PRICE, a buffer BUFFER_PRICE).
//                Whenever the allowance falls below the record's gold, the record's gold is lowered
//                to it, so a seat that never reports its spending is charged all the same.
//   exp, level   the value the record holds; or the start of a known change, whose later steps are
//                then expected in order, exactly as the seat's own code sends them: one free point
//                per round (exp + 1, with its level-up), or a purchase (exp + EXP_AMOUNT while the
//                allowance covers EXP_PRICE and the level is below MAX_LEVEL, with its level-ups).
//   buffers      three counts >= 0 equal to the record's, or one count raised by 1 while the
//                allowance covers BUFFER_PRICE.
//   boost bonus  only in a boost round, between the bonus the master last took before that round
//                and that plus MAX_BOOST_AMOUNT; outside a boost round only the value last taken.
//   boosted card a card the seat owns and that has no meaning mark yet.
//   boosted word a word active on the seat's board (a spell of one of its board cards, as the
//                master's evaluation of that board found it) and not boosted yet.
//   hp, streaks  only the value the master's record holds (echoes of its own settlement).
// Residual trust: which answer a seat gave (whether a bought card got its reading bonus, whether a
// buffer quiz was passed), which offered card it took, and a refresh made in a round whose first
// list the shop lock kept are the seat's word; each is bounded by the allowance above.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PlayerInfo;

class MasterTrust {
public:
    using Why = std::optional<std::string>;

    Why CheckGold(PlayerInfo& seat, int claim);
    Why CheckExp(PlayerInfo& seat, int claim, int round);
    Why CheckLevel(PlayerInfo& seat, int claim);
    Why CheckBuffers(PlayerInfo& seat, const std::vector<int>& claim);
    Why CheckBoostBonus(PlayerInfo& seat, int claim, int round, bool boostRound);
    Why CheckBoostedACard(const PlayerInfo& seat, std::string_view kanji) const;
    Why CheckBoostedAWord(const PlayerInfo& seat, std::string_view wordID) const;
    // HP, WinningStreak or LosingStreak: `held` is the record's value.
    static Why CheckSettled(int held, int claim);

    // Announced actions, before the mirror applies them.
    void Bought(PlayerInfo& seat, std::string_view kanji);
    void Sold(PlayerInfo& seat, std::string_view kanji);
    void ShopListed(PlayerInfo& seat, int round);
    // The master settled the seat: its record's gold is the new base.
    void Settled(PlayerInfo& seat);

    int Allowance(const PlayerInfo& seat);

private:
    enum class Stat { Exp, Level };
    struct Ledger {
        int allowance = 0;
        int freeExpRound = -1;
        int shopRound = -1;
        int boostRound = -1;
        int boostBase = 0;
        int boostTaken = 0;
        std::deque<std::pair<Stat, int>> expected;  // later steps of the exp change under way
    };
    Ledger& Of(const PlayerInfo& seat);
    void Charge(PlayerInfo& seat, int price);
    Why Step(PlayerInfo& seat, Stat stat, int claim, int round);

    std::map<int, Ledger> ledgers_;
};
