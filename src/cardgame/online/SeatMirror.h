#pragma once
// The copy of another client's seat: each remote card event replayed on the seat's rows and shop
// (the NW operations), and the rebuild of a whole seat from its two team strings and, optionally,
// its stats record. Mirrors never send: the operations they reuse send only for the local seat.
//
// A mirror trusts the event only as far as the copy can follow it: an event that names a card the
// copy does not hold, a slot outside its row or a move the rows refuse is logged and changes
// nothing (the rebuild at the end of the shopping phase brings the copy back in line). A purchase
// of a kanji that is not on offer (each card of an idiom pack is announced as its own purchase) is
// made from the match pool at its pool rarity; a purchase of a kanji the copy already owns as a new
// card (an event that a rebuild has already taken in) changes nothing.
//
// After every operation the rows' occupancy lists are made again from the cards' slots, so the
// copy's own move rules see the slots the sender reported. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/KanjiCard.h"

class KanjiBoardGameSeat;
class KanjiBoardGameShopManager;
class PlayerInfo;

class SeatMirror {
public:
    using LogFn = std::function<void(std::string_view)>;
    SeatMirror(KanjiBoardGameSeat& rows, KanjiBoardGameShopManager& shop, LogFn log = {});

    void NWGetShoppingList(std::string_view shoppingListString);
    void NWBuyACard(std::string_view kanji, int position, bool hasInitBonus, bool isUpgrade);
    void NWAddCardToTeam(std::string_view kanji, int positionIndex);
    void NWSwapCard(std::string_view kanjiOnWait, std::string_view kanjiOnBoard);
    void NWMigrateCard(std::string_view kanji, int newPosition);
    void NWDrawCard(std::string_view kanji, int newPosition);
    void NWMoveCard(std::string_view kanji, int newPosition);
    void NWSoldCard(std::string_view kanji);
    void NWUpgradeCard(std::string_view kanji, std::string_view source);
    void NWAuto(const std::vector<std::string>& teamString, std::string_view propertiesString);
    // Rebuilds the rows whose string differs from the seat's (an unchanged row keeps its cards),
    // copies the stats when a record is given, then re-places and re-evaluates every card. A pair
    // that breaks the team rules is logged and leaves the seat as it was (false).
    bool NWParsePlayerInfo(std::string_view cardsOnBoardString, std::string_view cardsOnWaitString,
                           const PlayerInfo* playerInfo);

    // Called with every card a rebuild made (a rebuilt local card needs its dragging wired again).
    std::function<void(const KanjiCardRef&)> OnCardRebuilt;

private:
    PlayerInfo& Player() const;
    KanjiCardRef Find(const std::vector<KanjiCardRef>& list, std::string_view kanji) const;
    void SyncOccupancy();
    void Skip(std::string_view what, std::string_view kanji) const;

    KanjiBoardGameSeat& rows_;
    KanjiBoardGameShopManager& shop_;
    LogFn log_;
};
