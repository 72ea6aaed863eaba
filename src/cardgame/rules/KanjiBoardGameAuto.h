#pragma once
// The auto-arrange planner of the local seat: it makes every worthwhile star merge among the seat's
// cards (for each card that can still gain stars, the cheapest chain of partners, each absorbing
// the next, that brings it to full stars) and then chooses the board: cards completing idioms
// first, then cards forming tango words, then the strongest, ordered for the fight. It keeps no
// state between calls and shows nothing; the seat relocates and recomputes afterwards.
//
// Orders the rules leave open are fixed here: every sort is stable, so routes of equal Cost keep
// the order in which they were generated, route lists equal in rank and in every CompareCore key
// keep the order of their roots in AllCards, and cards equal in CompareOnBoard keep AllCards order.
//
// The chain search is bounded without changing the chosen merges' best routes: a chain never
// holds more cards than the stars its root lacks (5 − root stars), since every card adds at least
// one star and so a prefix of a longer chain already fills the root at a lower cost. Of the other
// routes a root keeps (tried in later passes when its best route shares a card with an earlier
// merge) only the MAX_ROUTES_KEPT cheapest in sorted order are kept. Where this could still differ
// from listing every chain: a longer chain is dropped as soon as it is reached (its prefix was
// dropped before it), and each such drop takes one visit of a pass; without those visits a root may
// reach its next route a pass earlier, ahead of a later root competing for the same card. The
// unbounded search stays available (ChainSearch::Unbounded) to compare against.

#include <cstddef>
#include <vector>

#include "cardgame/rules/KanjiCard.h"

class KanjiBoardGameShopManager;

struct AutoRoute {
    KanjiCard* root = nullptr;               // absorbs the chain and gains its stars
    std::vector<KanjiCard*> CandidateCards;  // c0..ck: the root absorbs c0, each ci absorbs c(i+1)
    int Cost = 0;                            // sum of the chain cards' Price
    int StarCanGet = 0;                      // stars c0 holds after absorbing the rest (<= MAX_STAR)
};

enum class ChainSearch { Bounded, Unbounded };

class KanjiBoardGameAuto {
public:
    static constexpr std::size_t MAX_ROUTES_KEPT = 64;  // other routes per root besides the best

    // Removes absorbed cards from the seat (a sale at price 0); none: nothing can be merged.
    KanjiBoardGameShopManager* shop = nullptr;
    ChainSearch search = ChainSearch::Bounded;

    // Merges and arranges the cards of seat MyIndex; leaves AllCards, CardsOnBoard and CardsOnWait
    // in their new order. The caller relocates the card objects and recomputes the bonuses.
    void Auto(int MyIndex);

    // ---- Planning ------------------------------------------------------------------------------
    // Whether `q`, a star partner of `c`, may be absorbed into `c`.
    static bool CanAbsorb(const KanjiCard& c, const KanjiCard& q);
    static bool IsRoot(const KanjiCard& card);
    // Every chain starting with `card` (the one-card chain first, then depth first in BonusStarList
    // order), never holding a card of `ignoreList` or one card twice; at most maxLength cards.
    static std::vector<AutoRoute> GetRouteAndCost(const std::vector<KanjiCard*>& ignoreList, KanjiCard& card,
                                                  std::size_t maxLength = static_cast<std::size_t>(-1));
    // The route list of each root, ordered by ComparePotentialPoints; each list starts with the
    // root's best route.
    std::vector<std::vector<AutoRoute>> GetUpgradeRoutes(const std::vector<KanjiCardRef>& AllCards) const;
    // Sorts `routes` by Cost (stable) and moves the best one to the front: the first that fills the
    // root's stars, else the most expensive.
    static void GetBestRoute(const KanjiCard& rootCard, std::vector<AutoRoute>& routes);
    // True when route1's list goes before route2's: idiom-hint roots, then roots with an active
    // tango bonus, then the rest; within a rank CompareCore.
    static bool ComparePotentialPoints(const AutoRoute& route1, const AutoRoute& route2);
    // Higher root Rarity, then lower Cost, then higher StarCanGet.
    static bool CompareCore(const AutoRoute& route1, const AutoRoute& route2);

    // ---- Merging and arranging -------------------------------------------------------------------
    void UpgradeCards(int MyIndex, const AutoRoute& route);
    // `target` merges into `source`.
    void UpgradeCard(int MyIndex, KanjiCard& source, KanjiCard& target);
    void ArrangeCards(int MyIndex);
    // Higher Rarity x Star, then higher HP x ATK, then higher ARM.
    static bool CompareOnBoard(const KanjiCard& card1, const KanjiCard& card2);

private:
    std::vector<AutoRoute> RoutesOf(KanjiCard& root) const;
};
