/*
 * Replays another client's card events on the local copy of that client's seat. A card operation
 * looks its cards up by kanji in the player's lists and checks the slot; on a failed check it logs
 * and returns, otherwise it works through the seat's rows or the shop and finishes by remaking the
 * occupancy lists. NWAuto and NWParsePlayerInfo replace whole rows instead: both team strings are
 * checked together before the first old card is dropped, then cards, kanji list, selection and
 * stats are brought in line in that order.
 */
#include "cardgame/online/SeatMirror.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "cardgame/online/TeamRules.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameSeat.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/SeatView.h"

using KB = KanjiBoardGameManager;

namespace {

// The range is half open: in a row of 5, slots 0 to 4 pass while -1 and 5 fail. The casts to
// size_t in SyncOccupancy rely on this, as a negative slot would turn into a huge index.
bool InRow(int slot, int size) {
    return slot >= 0 && slot < size;
}

// Matches the object itself, not its kanji, so another card with the same kanji stays in the list.
void EraseCard(std::vector<KanjiCardRef>& list, const KanjiCard* card) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const KanjiCardRef& c) { return c.get() == card; }),
        list.end());
}

}  // namespace

SeatMirror::SeatMirror(KanjiBoardGameSeat& rows, KanjiBoardGameShopManager& shop, LogFn log)
    : rows_(rows), shop_(shop), log_(std::move(log)) {}

PlayerInfo& SeatMirror::Player() const {
    return rows_.Player();
}

// Null entries are passed over and the first match wins. The result is a reference of its own, so
// a card found here stays alive when the caller erases it from the list.
KanjiCardRef SeatMirror::Find(const std::vector<KanjiCardRef>& list, std::string_view kanji) const {
    for (const KanjiCardRef& c : list)
        if (c && c->Kanji() == kanji)
            return c;
    return nullptr;
}

void SeatMirror::Skip(std::string_view what, std::string_view kanji) const {
    if (log_)
        log_("mirror of seat " + std::to_string(rows_.MyIndex) + ": " + std::string(what) + " " +
             std::string(kanji) + " skipped");
}

// Clears both lists first, so a slot left by a moved card does not stay taken. Cards at slots 0
// and 2 of a four-slot row give 1, 0, 1, 0; a card whose slot is outside its row marks nothing.
void SeatMirror::SyncOccupancy() {
    PlayerInfo& p = Player();
    std::fill(rows_.myLeftLocationsOnBoard.begin(), rows_.myLeftLocationsOnBoard.end(), 0);
    std::fill(rows_.MyLeftLocationsOnWait.begin(), rows_.MyLeftLocationsOnWait.end(), 0);
    for (const KanjiCardRef& c : p.CardsOnBoard)
        if (InRow(c->LocationIndex, KB::MAX_CARD_ON_BOARD))
            rows_.myLeftLocationsOnBoard[static_cast<std::size_t>(c->LocationIndex)] = 1;
    for (const KanjiCardRef& c : p.CardsOnWait)
        if (InRow(c->LocationIndex, KB::MAX_CARD_ON_WAIT))
            rows_.MyLeftLocationsOnWait[static_cast<std::size_t>(c->LocationIndex)] = 1;
}

void SeatMirror::NWGetShoppingList(std::string_view shoppingListString) {
    shop_.ShowNewShoppingPanel(shoppingListString);
}

void SeatMirror::NWBuyACard(std::string_view kanji, int position, bool hasInitBonus, bool isUpgrade) {
    PlayerInfo& p = Player();
    const KanjiCardRef owned = Find(p.AllCards, kanji);
    // A merge needs a copy already owned, a new card needs none. Both mismatches end here, before
    // the shop is asked for anything.
    if (isUpgrade ? !owned : owned != nullptr) {
        Skip(isUpgrade ? "merge purchase of a card not owned:" : "purchase of a card owned already:", kanji);
        return;
    }
    // A merge skips this test because its position is never used: the slot is written below for
    // new cards only.
    if (!isUpgrade && !InRow(position, KB::MAX_CARD_ON_WAIT)) {
        Skip("purchase to a slot outside the bench:", kanji);
        return;
    }
    // The card on offer is preferred, so that the purchase takes that very object; a card is
    // generated only when the list has none of this kanji.
    KanjiCardRef offered = Find(shop_.shoppingList, kanji);
    if (!offered)
        offered = shop_.NWGenerateACardFromString(kanji, true);
    if (!offered) {
        Skip("purchase of a kanji outside the pool:", kanji);
        return;
    }
    if (!shop_.BuyACard(owned, offered, -1, hasInitBonus)) {
        Skip("purchase refused:", kanji);
        return;
    }
    // The sender's slot is written after the purchase so that it has the last word, and before
    // SyncOccupancy, which reads it.
    if (!isUpgrade) {
        offered->LocationIndex = position;
        if (rows_.view)
            rows_.view->PlaceCard(*offered, SeatRow::Bench, position, CardMotion::Place);
    }
    SyncOccupancy();
}

void SeatMirror::NWAddCardToTeam(std::string_view kanji, int positionIndex) {
    const KanjiCardRef card = Find(Player().CardsOnWait, kanji);
    if (!card || !InRow(positionIndex, KB::MAX_CARD_ON_BOARD)) {
        Skip("board add of", kanji);
        return;
    }
    // AddCardMember must judge the target by the slots as they stand now, so the lists are made
    // before the call, and again after it whether or not the card was accepted.
    SyncOccupancy();
    if (!rows_.AddCardMember(card, positionIndex))
        Skip("board add refused for", kanji);
    SyncOccupancy();
}

void SeatMirror::NWSwapCard(std::string_view kanjiOnWait, std::string_view kanjiOnBoard) {
    PlayerInfo& p = Player();
    const KanjiCardRef onWait = Find(p.CardsOnWait, kanjiOnWait);
    const KanjiCardRef onBoard = Find(p.CardsOnBoard, kanjiOnBoard);
    if (!onWait || !onBoard) {
        Skip("swap of", std::string(kanjiOnWait) + std::string(kanjiOnBoard));
        return;
    }
    rows_.SwapCardMember(onWait, onBoard);
    // The update is asked for with the second call only, once the board has been recalculated
    // without one.
    rows_.CalculateTeamAttributes(NeedUpdate::No);
    rows_.CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
    SyncOccupancy();
}

// Moves within the board only. The card stays in the same list, so unlike NWDrawCard this
// recalculates no attributes.
void SeatMirror::NWMigrateCard(std::string_view kanji, int newPosition) {
    const KanjiCardRef card = Find(Player().CardsOnBoard, kanji);
    if (!card || !InRow(newPosition, KB::MAX_CARD_ON_BOARD)) {
        Skip("board move of", kanji);
        return;
    }
    card->LocationIndex = newPosition;
    if (rows_.view)
        rows_.view->PlaceCard(*card, SeatRow::Board, newPosition, CardMotion::Place);
    SyncOccupancy();
}

void SeatMirror::NWDrawCard(std::string_view kanji, int newPosition) {
    PlayerInfo& p = Player();
    const KanjiCardRef card = Find(p.CardsOnBoard, kanji);
    // The slot being in range is not enough: a full bench refuses the card too, so CardsOnWait
    // cannot outgrow its row here.
    if (!card || !InRow(newPosition, KB::MAX_CARD_ON_WAIT) ||
        static_cast<int>(p.CardsOnWait.size()) >= KB::MAX_CARD_ON_WAIT) {
        Skip("bench move of", kanji);
        return;
    }
    // Only the row lists change. The card is still owned, so AllCards keeps it.
    p.CardsOnWait.push_back(card);
    EraseCard(p.CardsOnBoard, card.get());
    card->LocationIndex = newPosition;
    if (rows_.view)
        rows_.view->PlaceCard(*card, SeatRow::Bench, newPosition, CardMotion::Place);
    rows_.CalculateTeamAttributes(NeedUpdate::No);
    rows_.CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
    SyncOccupancy();
}

void SeatMirror::NWMoveCard(std::string_view kanji, int newPosition) {
    PlayerInfo& p = Player();
    KanjiCardRef card = Find(p.CardsOnWait, kanji);
    SeatRow row = SeatRow::Bench;
    // The bench is searched first, and the row where the card turns up decides the slot limit and
    // the row given to the view. When neither row has it, card is null and the check below stops
    // the move.
    if (!card) {
        card = Find(p.CardsOnBoard, kanji);
        row = SeatRow::Board;
    }
    const int size = row == SeatRow::Board ? KB::MAX_CARD_ON_BOARD : KB::MAX_CARD_ON_WAIT;
    if (!card || !InRow(newPosition, size)) {
        Skip("slot move of", kanji);
        return;
    }
    card->LocationIndex = newPosition;
    if (rows_.view)
        rows_.view->PlaceCard(*card, row, newPosition, CardMotion::Place);
    SyncOccupancy();
}

void SeatMirror::NWSoldCard(std::string_view kanji) {
    // Searches all owned cards, so a sale works from either row.
    const KanjiCardRef card = Find(Player().AllCards, kanji);
    if (!card) {
        Skip("sale of", kanji);
        return;
    }
    // The seller's gold changes through its own gold message only.
    card->Price = 0;
    shop_.SellCard(card, NeedUpdate::Yes);
    SyncOccupancy();
}

void SeatMirror::NWUpgradeCard(std::string_view kanji, std::string_view source) {
    PlayerInfo& p = Player();
    const KanjiCardRef receiving = Find(p.AllCards, kanji);
    const KanjiCardRef from = Find(p.AllCards, source);
    // A card cannot be merged into itself, so two names that lead to the same object are refused
    // as well.
    if (!receiving || !from || receiving == from) {
        Skip("merge into", std::string(kanji) + " of " + std::string(source));
        return;
    }
    // UpgradeCard is given only the source; the receiving card reaches it through the seat's
    // selection, which must therefore be set first.
    rows_.selectedCard = receiving.get();
    rows_.UpgradeCard(from);
    SyncOccupancy();
}

void SeatMirror::NWAuto(const std::vector<std::string>& teamString, std::string_view propertiesString) {
    if (teamString.size() != 2) {
        Skip("auto-arrange without two team strings", "");
        return;
    }
    // An empty string means that no stats were sent. A record that cannot be read is logged, and
    // the rows are still rebuilt with the seat keeping its present stats.
    const std::unique_ptr<PlayerInfo> stats =
        propertiesString.empty() ? nullptr : PlayerInfo::ReadPropertiesString(propertiesString);
    if (!propertiesString.empty() && !stats && log_)
        log_("mirror of seat " + std::to_string(rows_.MyIndex) + ": stats of an auto-arrange refused");
    NWParsePlayerInfo(teamString[0], teamString[1], stats.get());
}

bool SeatMirror::NWParsePlayerInfo(std::string_view cardsOnBoardString, std::string_view cardsOnWaitString,
                                   const PlayerInfo* playerInfo) {
    PlayerInfo& p = Player();
    // The record's level must count already in the check, since the seat takes it over only
    // further down. With the copy at level 3 and a record of level 4, four board cards pass.
    const std::optional<int> level = playerInfo ? std::optional<int>(playerInfo->Level()) : std::nullopt;
    if (auto why = team_rules::CheckTeamStrings(p, cardsOnBoardString, cardsOnWaitString, level)) {
        if (log_)
            log_("mirror of seat " + std::to_string(rows_.MyIndex) + ": team strings refused: " + *why);
        return false;
    }
    std::vector<KanjiCardRef> made;
    const auto rebuild = [&](std::vector<KanjiCardRef>& row, std::string_view text, bool board) {
        // An unchanged row returns before its cards reach `made`, so OnCardRebuilt is not called
        // for them.
        if (PlayerInfo::GetTeamString(row) == text)
            return;
        // Screen objects go back to the view while the old cards still exist. The loop erases from
        // AllCards, not from the row it walks.
        for (const KanjiCardRef& c : row) {
            if (rows_.view && c->CardObject)
                rows_.view->ReturnCard(*c, board ? SeatRow::Board : SeatRow::Bench);
            c->CardObject = nullptr;
            EraseCard(p.AllCards, c.get());
        }
        row.clear();
        // Checked above: the rows parse.
        const bool parsed = board ? p.ParseTeamOnBoardString(text) : p.ParseTeamOnWaitString(text);
        (void)parsed;
        for (const KanjiCardRef& c : row) {
            p.AllCards.push_back(c);
            made.push_back(c);
        }
    };
    rebuild(p.CardsOnBoard, cardsOnBoardString, true);
    rebuild(p.CardsOnWait, cardsOnWaitString, false);
    // Remade from AllCards once both rows are final, because rebuilt cards were appended at its
    // end and the old order no longer holds.
    p.AllKanji.clear();
    for (const KanjiCardRef& c : p.AllCards)
        p.AllKanji += c->Kanji();
    // The selection is a plain pointer and does not keep its card alive. If the rebuild dropped
    // that card, the pointer would dangle, so it is cleared.
    if (rows_.selectedCard && std::none_of(p.AllCards.begin(), p.AllCards.end(), [&](const KanjiCardRef& c) {
            return c.get() == rows_.selectedCard;
        }))
        rows_.selectedCard = nullptr;
    if (playerInfo) {
        p.ParseProperties(*playerInfo);
        rows_.UpdateExp();
        rows_.UpdateRatio();
        rows_.UpdateBuffer();
    }
    rows_.ReLocateAllCards(false);
    rows_.CalculateTeamAttributes(NeedUpdate::No);
    rows_.CalculateOnWaitTeamAttributes(NeedUpdate::No);
    // Runs last, so the receiver sees cards that are already placed and evaluated.
    if (OnCardRebuilt)
        for (const KanjiCardRef& c : made)
            OnCardRebuilt(c);
    return true;
}
