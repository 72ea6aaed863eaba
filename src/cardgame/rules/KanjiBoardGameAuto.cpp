/*
 * Plans star merges for a seat, carries them out and places the cards on board and bench. For each
 * card that can gain stars, RoutesOf lists chains of partners to absorb with the preferred chain
 * first, found either by the pruned RouteSearch or by full enumeration. GetUpgradeRoutes orders
 * these lists by how much their root matters, and Auto works through them, dropping routes whose
 * cards are already used. Routes hold raw card pointers, so they are meant for the seat state they
 * were planned on. ArrangeCards comes last, because merging removes cards from the seat.
 */
#include "cardgame/rules/KanjiBoardGameAuto.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PairWords.h"
#include "cardgame/rules/PlayerInfo.h"

using KB = KanjiBoardGameManager;

namespace {

bool HasIdiomHint(const KanjiCard& card) {
    return !card.HintSpell4List->empty();
}

bool HasWordHint(const KanjiCard& card) {
    return !card.HintSpell4List->empty() || !card.HintSpell2List->empty();
}

template <class List, class T>
bool Contains(const List& list, const T* value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool Owns(const std::vector<KanjiCardRef>& cards, const KanjiCard* card) {
    return std::any_of(cards.begin(), cards.end(), [&](const KanjiCardRef& c) { return c.get() == card; });
}

// Returns null for an index outside the table as well as for an empty entry, and the callers treat
// both as nothing to do.
PlayerInfo* Seat(int seat) {
    auto& seats = KB::AllPlayerInfo;
    if (seat < 0 || seat >= static_cast<int>(seats.size()))
        return nullptr;
    return seats[static_cast<std::size_t>(seat)].get();
}

// Puts a card in front of a finished chain, adding its price and stars. A chain of cost 3 and 2
// stars with a card of price 2 and 1 star becomes cost 5 and 3 stars, with the stars capped at the
// maximum.
AutoRoute Prepend(KanjiCard& card, const AutoRoute& chain) {
    AutoRoute out;
    out.CandidateCards.reserve(chain.CandidateCards.size() + 1);
    out.CandidateCards.push_back(&card);
    out.CandidateCards.insert(out.CandidateCards.end(), chain.CandidateCards.begin(),
                              chain.CandidateCards.end());
    out.Cost = chain.Cost + card.Price;
    out.StarCanGet = std::min(chain.StarCanGet + card.Star, KanjiCard::MAX_STAR);
    return out;
}

// The bounded chain search of one root: a depth-first walk in the order the chains are generated,
// keeping the best route and the cheapest others. A chain's extensions cost at least as much and
// come later, so a branch is cut once it can neither be the best nor among the cheapest kept.
class RouteSearch {
public:
    // One more than requested is kept, so the best route does not take the place of one of the
    // alternatives. need_ is the number of stars the root lacks.
    RouteSearch(KanjiCard& root, std::size_t keep) : root_(root), keep_(keep + 1) {
        need_ = KanjiCard::MAX_STAR - root.Star;
    }

    std::vector<AutoRoute> Run() {
        std::vector<KanjiCard*> chain;
        std::vector<KanjiCard*> ignore{&root_};
        for (KanjiCard* p : *root_.BonusStarList)
            if (p && p != &root_ && KanjiBoardGameAuto::CanAbsorb(root_, *p))
                Visit(*p, chain, ignore, 0, 0);
        if (found_.empty())
            return {};
        std::sort(found_.begin(), found_.end(), Earlier);
        // The cheapest chain that fills the root wins; if none does, the most expensive one stands
        // in.
        const Found best = fill_ ? bestFill_ : mostExpensive_;
        std::vector<AutoRoute> routes;
        routes.reserve(found_.size());
        routes.push_back(MakeRoute(best));
        // The best route is held separately, as it may have been pushed out of found_ by cheaper
        // ones. Comparing sequence numbers keeps it from being listed twice when it is still
        // there.
        for (Found& f : found_)
            if (f.seq != best.seq && routes.size() < keep_)
                routes.push_back(MakeRoute(f));
        return routes;
    }

private:
    struct Found {
        std::vector<KanjiCard*> cards;
        int cost = 0;
        int stars = 0;
        std::uint64_t seq = 0;
    };
    // Equal costs are ordered by when the chain was generated, which gives the same order as a
    // stable sort by cost.
    static bool Earlier(const Found& a, const Found& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.seq < b.seq;
    }

    AutoRoute MakeRoute(const Found& f) const {
        AutoRoute r;
        r.root = &root_;
        r.CandidateCards = f.cards;
        r.Cost = f.cost;
        r.StarCanGet = f.stars;
        return r;
    }

    // True when no chain costing `cost` or more, generated from now on, can still be kept.
    bool Hopeless(int cost) const {
        // While no chain fills the root, nothing may be cut: a dearer extension could be the first
        // to fill it or become the fallback. On equal cost a later chain loses, hence the
        // comparison with "or more" at the end.
        if (!fill_ || cost < bestFill_.cost)
            return false;
        return found_.size() >= keep_ && cost >= found_.front().cost;
    }

    void Visit(KanjiCard& card, std::vector<KanjiCard*>& chain, std::vector<KanjiCard*>& ignore, int cost,
               int starSum) {
        cost += card.Price;
        starSum += card.Star;
        // Leaves before the card is pushed, so the two pops at the end match the pushes. Cost and
        // stars are passed by value and need no undoing.
        if (Hopeless(cost))
            return;
        chain.push_back(&card);
        ignore.push_back(&card);
        Record(chain, cost, std::min(starSum, KanjiCard::MAX_STAR));
        // The chain holds at most need_ cards, which bounds the depth of the recursion. The ignore
        // list contains the root and the current chain, so no card occurs twice in a route.
        if (static_cast<int>(chain.size()) < need_)
            for (KanjiCard* q : *card.BonusStarList)
                if (q && !Contains(ignore, q) && KanjiBoardGameAuto::CanAbsorb(card, *q))
                    Visit(*q, chain, ignore, cost, starSum);
        chain.pop_back();
        ignore.pop_back();
    }

    void Record(const std::vector<KanjiCard*>& chain, int cost, int stars) {
        Found f{chain, cost, stars, seq_++};
        // The strict comparison keeps the earliest of equally cheap filling chains.
        if (stars >= need_ && (!fill_ || cost < bestFill_.cost)) {
            fill_ = true;
            bestFill_ = f;
        }
        // Here "or equal" keeps the latest of equally expensive chains, the one a stable sort by
        // cost would place last. Once a filling chain exists the fallback is no longer updated.
        if (!fill_ && (mostExpensive_.cards.empty() || cost >= mostExpensive_.cost))
            mostExpensive_ = f;
        // found_ is a heap with its most expensive (latest on ties) route on top.
        const auto later = [](const Found& a, const Found& b) { return Earlier(a, b); };
        if (found_.size() < keep_) {
            found_.push_back(std::move(f));
            std::push_heap(found_.begin(), found_.end(), later);
        } else if (Earlier(f, found_.front())) {
            // pop_heap moves the most expensive kept route to the back, where the cheaper one
            // overwrites it, so the size stays at keep_.
            std::pop_heap(found_.begin(), found_.end(), later);
            found_.back() = std::move(f);
            std::push_heap(found_.begin(), found_.end(), later);
        }
    }

    KanjiCard& root_;
    std::size_t keep_;
    int need_ = 0;
    std::uint64_t seq_ = 0;
    bool fill_ = false;
    Found bestFill_;
    Found mostExpensive_;
    std::vector<Found> found_;
};

}  // namespace

// ---- Planning -------------------------------------------------------------------------------------

bool KanjiBoardGameAuto::CanAbsorb(const KanjiCard& c, const KanjiCard& q) {
    if (HasWordHint(q) || !q.HasBonusInit)
        return false;
    if (q.Rarity > c.Rarity && (q.Rarity >= KB::RARITY_TO_STRICT_UPGRADE || !HasWordHint(c)))
        return false;
    if (q.Rarity >= c.Rarity && q.Star >= KanjiCard::MAX_STAR)
        return false;
    return true;
}

// A root needs a partner and room for another star; without HasBonusInit it must also lie below
// the strict rarity limit.
bool KanjiBoardGameAuto::IsRoot(const KanjiCard& card) {
    return !card.BonusStarList->empty() && card.Star < KanjiCard::MAX_STAR &&
           (card.HasBonusInit || card.Rarity < KB::RARITY_TO_STRICT_UPGRADE);
}

// Lists every chain of up to maxLength cards that starts with this card, the single card first and
// then its extensions depth first. The count grows quickly with the number of partners, as each
// branch copies the ignore list and recurses.
std::vector<AutoRoute> KanjiBoardGameAuto::GetRouteAndCost(const std::vector<KanjiCard*>& ignoreList,
                                                           KanjiCard& card, std::size_t maxLength) {
    std::vector<AutoRoute> out;
    AutoRoute single;
    single.CandidateCards = {&card};
    single.Cost = card.Price;
    single.StarCanGet = std::min(card.Star, KanjiCard::MAX_STAR);
    out.push_back(std::move(single));
    if (maxLength <= 1)
        return out;
    for (KanjiCard* q : *card.BonusStarList) {
        if (!q || q == &card || Contains(ignoreList, q) || !CanAbsorb(card, *q))
            continue;
        std::vector<KanjiCard*> ignore = ignoreList;
        ignore.push_back(&card);
        ignore.push_back(q);
        // The chains from q start with [q] itself, which gives [card, q]: every chain once.
        for (const AutoRoute& chain : GetRouteAndCost(ignore, *q, maxLength - 1))
            out.push_back(Prepend(card, chain));
    }
    return out;
}

// Sorts by cost and moves the preferred route to the front, leaving the others in cost order. With
// 3 stars needed and routes of cost 2, 4, 6 giving 1, 3, 4 stars, the order becomes 4, 2, 6. If
// none gives enough, the most expensive one leads.
void KanjiBoardGameAuto::GetBestRoute(const KanjiCard& rootCard, std::vector<AutoRoute>& routes) {
    if (routes.empty())
        return;
    std::stable_sort(routes.begin(), routes.end(),
                     [](const AutoRoute& a, const AutoRoute& b) { return a.Cost < b.Cost; });
    const int need = KanjiCard::MAX_STAR - rootCard.Star;
    auto best =
        std::find_if(routes.begin(), routes.end(), [&](const AutoRoute& r) { return r.StarCanGet >= need; });
    if (best == routes.end())
        best = routes.end() - 1;
    std::rotate(routes.begin(), best, best + 1);
}

std::vector<AutoRoute> KanjiBoardGameAuto::RoutesOf(KanjiCard& root) const {
    if (search == ChainSearch::Bounded)
        return RouteSearch(root, MAX_ROUTES_KEPT).Run();
    std::vector<AutoRoute> routes;
    // The root is ignored from the start, so no chain can lead back to it and make it absorb
    // itself.
    const std::vector<KanjiCard*> ignore{&root};
    for (KanjiCard* p : *root.BonusStarList) {
        if (!p || p == &root || !CanAbsorb(root, *p))
            continue;
        std::vector<AutoRoute> chains = GetRouteAndCost(ignore, *p);
        routes.insert(routes.end(), std::make_move_iterator(chains.begin()),
                      std::make_move_iterator(chains.end()));
    }
    GetBestRoute(root, routes);
    for (AutoRoute& r : routes)
        r.root = &root;
    return routes;
}

std::vector<std::vector<AutoRoute>> KanjiBoardGameAuto::GetUpgradeRoutes(
    const std::vector<KanjiCardRef>& AllCards) const {
    std::vector<std::vector<AutoRoute>> lists;
    for (const KanjiCardRef& card : AllCards) {
        if (!IsRoot(*card))
            continue;
        std::vector<AutoRoute> routes = RoutesOf(*card);
        // Empty lists are left out, which the sort below relies on when it compares front routes.
        if (!routes.empty())
            lists.push_back(std::move(routes));
    }
    std::stable_sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) {
        return ComparePotentialPoints(a.front(), b.front());
    });
    return lists;
}

// Roots with an idiom hint come first, then those with a word bonus, then the rest; within a group
// CompareCore prefers the rarer root, the lower cost and finally more stars.
bool KanjiBoardGameAuto::ComparePotentialPoints(const AutoRoute& route1, const AutoRoute& route2) {
    const auto rank = [](const AutoRoute& r) {
        if (HasIdiomHint(*r.root))
            return 0;
        return r.root->BonusSpell2List->empty() ? 2 : 1;
    };
    const int a = rank(route1);
    const int b = rank(route2);
    if (a != b)
        return a < b;
    return CompareCore(route1, route2);
}

bool KanjiBoardGameAuto::CompareCore(const AutoRoute& route1, const AutoRoute& route2) {
    if (route1.root->Rarity != route2.root->Rarity)
        return route1.root->Rarity > route2.root->Rarity;
    if (route1.Cost != route2.Cost)
        return route1.Cost < route2.Cost;
    return route1.StarCanGet > route2.StarCanGet;
}

// ---- Merging and arranging --------------------------------------------------------------------------

void KanjiBoardGameAuto::Auto(int MyIndex) {
    const PairWordsScope words;  // the merges re-evaluate the seat, on the same word maps
    PlayerInfo* player = Seat(MyIndex);
    if (!player)
        return;
    // Planned once for the whole run. Merges change the seat without a new plan, so the cards they
    // used are collected in merged and later routes are checked against them.
    std::vector<std::vector<AutoRoute>> lists = GetUpgradeRoutes(player->AllCards);
    std::vector<const KanjiCard*> merged;
    const auto isMerged = [&](const KanjiCard* c) { return Contains(merged, c); };
    std::size_t pos = 0;
    while (!lists.empty()) {
        // Wraps around for another pass. Every other branch removes a route or a list, so the loop
        // ends.
        if (pos >= lists.size()) {
            pos = 0;
            continue;
        }
        std::vector<AutoRoute>& list = lists[pos];
        // A root that was merged, as root or as absorbed card, makes all its routes pointless, so
        // its whole list goes.
        if (isMerged(list.front().root)) {
            lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(pos));
            pos = 0;
            continue;
        }
        const AutoRoute& route = list.front();
        // Just the front route is dropped; the list's next choice waits for a later pass, giving
        // other roots a turn first.
        if (std::any_of(route.CandidateCards.begin(), route.CandidateCards.end(), isMerged)) {
            list.erase(list.begin());
            if (list.empty())
                lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(pos));
            ++pos;
            continue;
        }
        UpgradeCards(MyIndex, route);
        merged.push_back(route.root);
        merged.insert(merged.end(), route.CandidateCards.begin(), route.CandidateCards.end());
        // Erased after the route's cards were recorded, because route refers into this list. The
        // list that slides into its place waits for the next pass: with A, B and C of separate
        // cards, A is followed by C and then B.
        lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(pos));
        ++pos;
    }
    ArrangeCards(MyIndex);
}

// Merges from the end of the chain towards the root, so the stars are handed on. For the chain a,
// b, c, b absorbs c, a absorbs b and the root absorbs a. A chain of one card skips the loop.
void KanjiBoardGameAuto::UpgradeCards(int MyIndex, const AutoRoute& route) {
    const auto& chain = route.CandidateCards;
    if (chain.empty() || !route.root)
        return;
    for (std::size_t i = chain.size() - 1; i-- > 0;)
        UpgradeCard(MyIndex, *chain[i], *chain[i + 1]);
    UpgradeCard(MyIndex, *route.root, *chain[0]);
}

void KanjiBoardGameAuto::UpgradeCard(int MyIndex, KanjiCard& source, KanjiCard& target) {
    PlayerInfo* player = Seat(MyIndex);
    // Both cards must still be in the seat; a step whose source or target is gone is skipped
    // without effect.
    if (!player || &source == &target || !Owns(player->AllCards, &source) || !Owns(player->AllCards, &target))
        return;
    source.IncreaseStar(ShowEffect::Yes, target.Star, target.Price);
    source.RecalculateAttributes(MyIndex);
    source.RenderCard(MyIndex);
    // The price was handed to the source above, so it is set to 0 before the sale; otherwise the
    // same gold would count twice.
    target.Price = 0;
    KanjiCardRef ref;
    // The handle keeps the card alive while the lists below let go of it. It is found for certain,
    // since ownership was checked at the start.
    for (const KanjiCardRef& c : player->AllCards)
        if (c.get() == &target)
            ref = c;
    if (shop && ref->CardObject) {
        shop->SellCard(ref, NeedUpdate::No);
        return;
    }
    // Without a shop (or a view) the card still leaves the seat, as a sale at price 0 would.
    const auto erase = [&](std::vector<KanjiCardRef>& list) {
        const auto it = std::find(list.begin(), list.end(), ref);
        if (it != list.end())
            list.erase(it);
    };
    erase(player->AllCards);
    erase(player->CardsOnBoard);
    erase(player->CardsOnWait);
    // Removes one occurrence, so a second card with the same kanji keeps its entry.
    if (const auto at = player->AllKanji.find(ref->Kanji()); at != std::string::npos)
        player->AllKanji.erase(at, ref->Kanji().size());
}

// Ranks by rarity times stars, so rarity 2 with 3 stars (6) beats rarity 5 with 1 star (5). Ties
// go to the higher product of HP and ATK, then to the higher ARM.
bool KanjiBoardGameAuto::CompareOnBoard(const KanjiCard& card1, const KanjiCard& card2) {
    const int power1 = card1.Rarity * card1.Star;
    const int power2 = card2.Rarity * card2.Star;
    if (power1 != power2)
        return power1 > power2;
    const float strength1 = card1.HP * card1.ATK;
    const float strength2 = card2.HP * card2.ATK;
    if (strength1 != strength2)
        return strength1 > strength2;
    return card1.ARM > card2.ARM;
}

// Fills the board in order of value: groups sharing a completed idiom, then cards linked by word
// hints, then the strongest single cards. A group enters whole or not at all. At level 6 with a
// group of 4 placed, a second group of 4 is passed over, but a pair still fits.
void KanjiBoardGameAuto::ArrangeCards(int MyIndex) {
    PlayerInfo* player = Seat(MyIndex);
    if (!player)
        return;
    auto& all = player->AllCards;
    // Called for its effect on the cards; its result is not used, and BonusSpell4List is read
    // below.
    KanjiCard::GetSpell4Bonus(all);
    const auto onBoard = [](const KanjiCard& a, const KanjiCard& b) { return CompareOnBoard(a, b); };
    std::stable_sort(all.begin(), all.end(),
                     [&](const KanjiCardRef& a, const KanjiCardRef& b) { return onBoard(*a, *b); });
    const auto level = static_cast<std::size_t>(std::max(0, player->Level()));
    std::vector<KanjiCardRef> board;
    const auto isOnBoard = [&](const KanjiCard* c) {
        return std::any_of(board.begin(), board.end(), [&](const KanjiCardRef& b) { return b.get() == c; });
    };
    const auto refOf = [&](const KanjiCard* c) -> KanjiCardRef {
        for (const KanjiCardRef& x : all)
            if (x.get() == c)
                return x;
        return nullptr;
    };

    for (const KanjiCardRef& c : all) {
        if (isOnBoard(c.get()) || c->BonusSpell4List->empty())
            continue;
        std::vector<KanjiCardRef> group{c};
        // Gathers the cards that share an idiom with c directly; idioms that just the added cards
        // have do not widen the group.
        for (const WordRef& idiom : *c->BonusSpell4List)
            for (const KanjiCardRef& d : all) {
                if (isOnBoard(d.get()) || std::find(group.begin(), group.end(), d) != group.end())
                    continue;
                if (std::find(d->BonusSpell4List->begin(), d->BonusSpell4List->end(), idiom) !=
                    d->BonusSpell4List->end())
                    group.push_back(d);
            }
        if (board.size() + group.size() <= level)
            board.insert(board.end(), group.begin(), group.end());
    }
    for (const KanjiCardRef& c : all) {
        if (board.size() >= level)
            break;
        if (isOnBoard(c.get()) || c->HintSpell2List->empty())
            continue;
        std::vector<KanjiCardRef> group{c};
        for (const auto& [partner, words] : *c->HintSpell2List) {
            // Partners are named by pointer; one that left the seat since the last evaluation is not
            // looked at.
            const KanjiCardRef p = refOf(partner);
            if (p && !isOnBoard(p.get()) && std::find(group.begin(), group.end(), p) == group.end())
                group.push_back(p);
        }
        if (board.size() + group.size() <= level)
            board.insert(board.end(), group.begin(), group.end());
    }
    if (board.size() < level) {
        std::vector<KanjiCardRef> rest;
        for (const KanjiCardRef& c : all)
            if (!isOnBoard(c.get()))
                rest.push_back(c);
        std::stable_sort(rest.begin(), rest.end(),
                         [&](const KanjiCardRef& a, const KanjiCardRef& b) { return onBoard(*a, *b); });
        for (const KanjiCardRef& c : rest) {
            if (board.size() >= level)
                break;
            board.push_back(c);
        }
    }
    std::vector<KanjiCardRef> bench;
    // Runs over the sorted list, so the bench stays ordered by strength.
    for (const KanjiCardRef& c : all)
        if (!isOnBoard(c.get()))
            bench.push_back(c);
    // The final order is about position, not selection: high ARM first, then high HP, and among
    // equals the lower ATK ahead.
    std::stable_sort(board.begin(), board.end(), [](const KanjiCardRef& a, const KanjiCardRef& b) {
        if (a->ARM != b->ARM)
            return a->ARM > b->ARM;
        if (a->HP != b->HP)
            return a->HP > b->HP;
        return a->ATK < b->ATK;
    });
    player->CardsOnBoard = std::move(board);
    player->CardsOnWait = std::move(bench);
}
