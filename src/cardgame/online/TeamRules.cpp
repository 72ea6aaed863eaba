/*
 * Judges a pair of team strings without touching the seat they are meant for. Both public checks
 * first read the strings into temporary cards through Parse; CheckTeamStrings then tests them
 * against the row rules, and SameCards compares them with the cards the seat holds.
 */
#include "cardgame/online/TeamRules.h"

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/TeamCardFactory.h"

namespace team_rules {
namespace {

// The seat's own card maker, asked for cards without screen objects: a check must not take
// objects from the seat's pools.
class NoObjectFactory : public TeamCardFactory {
public:
    // Keeps a plain pointer and owns nothing; the inner maker must outlive this object. With a
    // null one no card is made.
    explicit NoObjectFactory(TeamCardFactory* inner) : inner_(inner) {}
    std::shared_ptr<KanjiCard> NWGenerateACardFromString(std::string_view kanji, bool) override {
        return inner_ ? inner_->NWGenerateACardFromString(kanji, false) : nullptr;
    }

private:
    TeamCardFactory* inner_;
};

struct Parsed {
    std::vector<KanjiCardRef> board, bench;
};

// Reads through a throwaway PlayerInfo, so the seat stays as it is. A returned text means failure,
// and `out` may then be partly filled.
std::optional<std::string> Parse(const PlayerInfo& seat, std::string_view board, std::string_view bench,
                                 Parsed& out) {
    NoObjectFactory factory(seat.ShopManager);
    PlayerInfo reader;
    reader.ShopManager = &factory;
    if (!reader.TryParseTeamString(out.board, board, KanjiBoardGameManager::MAX_CARD_ON_BOARD))
        return "the board string does not parse";
    if (!reader.TryParseTeamString(out.bench, bench, KanjiBoardGameManager::MAX_CARD_ON_WAIT))
        return "the bench string does not parse";
    return std::nullopt;
}

using CardKey = std::tuple<std::string, int, int, bool, bool>;

// Row and slot are left out of the key, so a card moved from bench to board still compares equal.
// A multiset also counts repeats: two equal cards do not match one.
std::multiset<CardKey> Keys(const std::vector<KanjiCardRef>& a, const std::vector<KanjiCardRef>& b) {
    std::multiset<CardKey> keys;
    for (const auto* list : {&a, &b})
        for (const KanjiCardRef& c : *list)
            if (c)
                keys.emplace(c->Kanji(), c->Star, c->Price, c->HasBonusInit, c->HasBonusBoost);
    return keys;
}

}  // namespace

std::optional<std::string> CheckTeamStrings(const PlayerInfo& seat, std::string_view board,
                                            std::string_view bench, std::optional<int> level) {
    Parsed parsed;
    if (auto why = Parse(seat, board, bench, parsed))
        return why;
    for (const KanjiCardRef& b : parsed.board)
        for (const KanjiCardRef& w : parsed.bench)
            if (b->Kanji() == w->Kanji())
                return "kanji " + b->Kanji() + " stands in both rows";
    // The limit itself is allowed: at level 5 five board cards pass, and six give "6 board cards
    // at level 5".
    const int limit = level.value_or(seat.Level());
    if (static_cast<int>(parsed.board.size()) > limit)
        return std::to_string(parsed.board.size()) + " board cards at level " + std::to_string(limit);
    if (static_cast<int>(parsed.bench.size()) > KanjiBoardGameManager::MAX_CARD_ON_WAIT)
        return std::to_string(parsed.bench.size()) + " bench cards";
    return std::nullopt;
}

bool SameCards(const PlayerInfo& seat, std::string_view board, std::string_view bench) {
    Parsed parsed;
    if (Parse(seat, board, bench, parsed))
        return false;
    return Keys(parsed.board, parsed.bench) == Keys(seat.CardsOnBoard, seat.CardsOnWait);
}

}  // namespace team_rules
