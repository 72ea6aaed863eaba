/*
 * Moves the cards of one seat between board and bench, merges them for stars, and reports each
 * change to the view and, for the local player online, to the network. Three records describe a
 * row and have to agree: the player's card list, the occupancy array (1 for a taken slot) and each
 * card's LocationIndex. A drop enters through HandleCardSent, which picks the row operation from
 * the pending target slots; that operation updates the records and has the evaluation
 * recalculated. The view is optional, so the rules run the same without one.
 */
#include "cardgame/rules/KanjiBoardGameSeat.h"

#include <algorithm>
#include <cassert>

#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "cardgame/rules/SeatBroadcaster.h"
#include "core/GameManager.h"

using KB = KanjiBoardGameManager;

namespace {

constexpr std::string_view NOTICE_FULLBOARD = "kanjiboard.notification.fullboard";

// Compares addresses only and never reads through the given pointer, so callers can test a card
// that may have left the seat before they look at it.
template <class List>
bool Holds(const List& list, const KanjiCard* card) {
    return std::any_of(list.begin(), list.end(), [&](const KanjiCardRef& c) { return c.get() == card; });
}

// Removing a card that is not in the list changes nothing.
template <class List>
void Erase(List& list, const KanjiCard* card) {
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const KanjiCardRef& c) { return c.get() == card; });
    if (it != list.end())
        list.erase(it);
}

// Searches by LocationIndex, so it gives null both for an empty slot and for one whose occupancy
// mark has no card behind it.
KanjiCardRef AtSlot(const std::vector<KanjiCardRef>& row, int slot) {
    for (const KanjiCardRef& c : row)
        if (c->LocationIndex == slot)
            return c;
    return nullptr;
}

// Also rejects -1, which stands for "no slot" here and is what FirstFree returns for a full row.
bool InRange(const std::vector<int>& occupancy, int slot) {
    return slot >= 0 && slot < static_cast<int>(occupancy.size());
}

bool FirstTutorialStage() {
    return GameManager::IsOpenKBGFirstTime && !KB::IsMultiplayMode;
}

}  // namespace

// Needs a valid MyIndex and a filled seat list; ResetMatchState empties that list, so no row
// operation may run until the seats are created again.
PlayerInfo& KanjiBoardGameSeat::Player() const {
    assert(MyIndex >= 0 && MyIndex < static_cast<int>(KB::AllPlayerInfo.size()));
    return *KB::AllPlayerInfo[static_cast<std::size_t>(MyIndex)];
}

bool KanjiBoardGameSeat::IsOnBoard(const KanjiCard& card) const {
    return Holds(Player().CardsOnBoard, &card);
}

bool KanjiBoardGameSeat::IsOnBench(const KanjiCard& card) const {
    return Holds(Player().CardsOnWait, &card);
}

bool KanjiBoardGameSeat::IsOwned(const KanjiCard& card) const {
    return Holds(Player().AllCards, &card);
}

// True only on the local player's own seat. Seats that mirror other players run the same
// operations, and without this test they would send those moves out again.
bool KanjiBoardGameSeat::Online() const {
    return KB::IsMultiplayMode && IsMainPlayer && network;
}

// Gives the lowest free slot: {1, 0, 1, 0} yields 1. A full row yields -1.
int KanjiBoardGameSeat::FirstFree(const std::vector<int>& occupancy) const {
    const auto it = std::find(occupancy.begin(), occupancy.end(), 0);
    return it == occupancy.end() ? -1 : static_cast<int>(it - occupancy.begin());
}

// The evaluation keeps its own copies of these values, so they are refreshed before every
// calculation; otherwise it would work with an earlier selection.
void KanjiBoardGameSeat::SyncEvaluation() {
    evaluation.MyIndex = MyIndex;
    evaluation.IsMainPlayer = IsMainPlayer;
    evaluation.selectedCard = selectedCard;
}

// ---- Drag handlers --------------------------------------------------------------------------------

void KanjiBoardGameSeat::HandleCardSent(const KanjiCardRef& sentCard) {
    if (!sentCard)
        return;
    IsModifyingTeam = true;
    const int sent = WaitToBeSentPosition;
    const int draw = WaitToBeDrawPosition;
    bool moved;
    // A board target takes precedence over a bench target. With neither, the card changes rows: a
    // board card goes to the first free bench slot, any other card to the first free board slot.
    if (sent >= 0)
        moved = DragCardMember(sentCard, sent);
    else if (draw >= 0)
        moved = SwipeCardMember(sentCard, draw);
    else if (IsOnBoard(*sentCard))
        moved = DrawCardMember(sentCard, -1);
    else
        moved = AddCardMember(sentCard, -1);
    // A refused move leaves the card in its row, so asking for that row now tells the view where
    // to put it back. This covers a board card dropped on another board slot, which DragCardMember
    // refuses.
    if (!moved && view)
        view->ReturnCard(*sentCard, IsOnBoard(*sentCard) ? SeatRow::Board : SeatRow::Bench);
    // Cleared after failed moves too; a leftover target would steer the next drop that has none.
    WaitToBeSentPosition = -1;
    WaitToBeDrawPosition = -1;
    IsModifyingTeam = false;
}

void KanjiBoardGameSeat::HandleCardSold(const KanjiCardRef& sentCard) {
    if (sentCard && ShopManager)
        ShopManager->SellCard(sentCard, NeedUpdate::Yes);
}

void KanjiBoardGameSeat::HandleCardDragging(KanjiCard& sentCard) {
    SelectCard(sentCard, false, false);
    ShowPanelSell();
}

void KanjiBoardGameSeat::HandleCardExitDragging() {
    if (view)
        view->SetSellHighlight(SellHighlight::White);
}

void KanjiBoardGameSeat::HandleCardSelling() {
    if (view)
        view->SetSellHighlight(SellHighlight::Primary);
}

void KanjiBoardGameSeat::HandleCardExitSelling() {
    if (view)
        view->SetSellHighlight(SellHighlight::White);
}

// ---- Row operations -------------------------------------------------------------------------------

bool KanjiBoardGameSeat::DragCardMember(const KanjiCardRef& newMember, int positionIndex) {
    if (!newMember || !IsOnBench(*newMember) || !InRange(myLeftLocationsOnBoard, positionIndex))
        return false;
    PlayerInfo& player = Player();
    if (myLeftLocationsOnBoard[static_cast<std::size_t>(positionIndex)] == 1) {
        if (const KanjiCardRef occupant = AtSlot(player.CardsOnBoard, positionIndex)) {
            // Level is the number of cards the board may hold. At level 4 with four cards, the
            // newcomer trades places with the occupant; with three cards, the occupant moves to a
            // free slot and both stay on the board.
            if (static_cast<int>(player.CardsOnBoard.size()) >= player.Level()) {
                SwapCardMember(newMember, occupant);
                // SwapCardMember does not recalculate anything, so its callers must evaluate both
                // rows.
                CalculateTeamAttributes(NeedUpdate::No);
                CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
                return true;
            }
            // Frees the wanted slot before AddCardMember checks it. If no other slot is free, the
            // occupant stays and AddCardMember refuses the newcomer. Online, the migration is sent
            // before the addition.
            MigrateCardPosition(myLeftLocationsOnBoard, SeatRow::Board, *occupant, positionIndex);
        }
    }
    return AddCardMember(newMember, positionIndex);
}

bool KanjiBoardGameSeat::SwipeCardMember(const KanjiCardRef& curMember, int positionIndex) {
    if (!curMember || !IsOnBoard(*curMember) || !InRange(MyLeftLocationsOnWait, positionIndex))
        return false;
    // An empty slot makes this a plain withdrawal; a taken one makes it an exchange, which works
    // even with a full bench because the card counts do not change.
    if (MyLeftLocationsOnWait[static_cast<std::size_t>(positionIndex)] == 0)
        return DrawCardMember(curMember, positionIndex);
    const KanjiCardRef benchCard = AtSlot(Player().CardsOnWait, positionIndex);
    if (!benchCard)
        return false;
    SwapCardMember(benchCard, curMember);
    CalculateTeamAttributes(NeedUpdate::No);
    CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
    return true;
}

bool KanjiBoardGameSeat::AddCardMember(const KanjiCardRef& newMember, int positionIndex) {
    // The card need not be on the bench: an owned card in neither row is accepted, and the bench
    // clean-up further down is then skipped.
    if (!newMember || !IsOwned(*newMember) || IsOnBoard(*newMember))
        return false;
    PlayerInfo& player = Player();
    if (static_cast<int>(player.CardsOnBoard.size()) >= player.Level()) {
        ShowNotification(NOTICE_FULLBOARD);
        // The refused card is made draggable again so that the player can still move it.
        if (IsMainPlayer && view)
            view->SetCardDragging(*newMember, true);
        return false;
    }
    if (positionIndex == -1)
        positionIndex = FirstFree(myLeftLocationsOnBoard);
    // A slot outside the board, or one taken by another card, would break the rows' invariants.
    if (!InRange(myLeftLocationsOnBoard, positionIndex) ||
        (myLeftLocationsOnBoard[static_cast<std::size_t>(positionIndex)] == 1 &&
         AtSlot(player.CardsOnBoard, positionIndex)))
        return false;
    player.CardsOnBoard.push_back(newMember);
    CalculateTeamAttributes(NeedUpdate::Yes);
    myLeftLocationsOnBoard[static_cast<std::size_t>(positionIndex)] = 1;
    if (view)
        view->PlaceCard(*newMember, SeatRow::Board, positionIndex,
                        IsMainPlayer ? CardMotion::Slide : CardMotion::Place);
    // LocationIndex still names the bench slot at this point. For a move from bench slot 7 to
    // board slot 2, slot 7 is released here and 2 is stored afterwards; storing 2 first would
    // release bench slot 2 instead.
    if (IsOnBench(*newMember)) {
        Erase(player.CardsOnWait, newMember.get());
        if (InRange(MyLeftLocationsOnWait, newMember->LocationIndex))
            MyLeftLocationsOnWait[static_cast<std::size_t>(newMember->LocationIndex)] = 0;
    }
    newMember->LocationIndex = positionIndex;
    if (Online())
        network->SendAddedCardToTeamEvent(KB::MainPlayerID, newMember->Kanji(), positionIndex);
    if (!IsMainPlayer)
        return true;
    if (FirstTutorialStage() && view)
        view->FinishFirstTutorialStage();
    return true;
}

bool KanjiBoardGameSeat::DrawCardMember(const KanjiCardRef& curMember, int positionIndex) {
    if (!curMember || !IsOnBoard(*curMember))
        return false;
    PlayerInfo& player = Player();
    // The bench limit is a fixed number, unlike the board's, which grows with the level.
    if (static_cast<int>(player.CardsOnWait.size()) >= KB::MAX_CARD_ON_WAIT) {
        ShowNotification(NOTICE_FULLBOARD);
        if (IsMainPlayer && view)
            view->SetCardDragging(*curMember, true);
        return false;
    }
    if (positionIndex == -1)
        positionIndex = FirstFree(MyLeftLocationsOnWait);
    if (!InRange(MyLeftLocationsOnWait, positionIndex) ||
        (MyLeftLocationsOnWait[static_cast<std::size_t>(positionIndex)] == 1 &&
         AtSlot(player.CardsOnWait, positionIndex)))
        return false;
    player.CardsOnWait.push_back(curMember);
    MyLeftLocationsOnWait[static_cast<std::size_t>(positionIndex)] = 1;
    if (view)
        view->PlaceCard(*curMember, SeatRow::Bench, positionIndex,
                        IsMainPlayer ? CardMotion::Slide : CardMotion::Place);
    // The card leaves the board list before the evaluation so that the board is calculated without
    // it.
    Erase(player.CardsOnBoard, curMember.get());
    CalculateTeamAttributes(NeedUpdate::No);
    // Uses the old board slot, so it has to come before LocationIndex receives the bench slot.
    if (InRange(myLeftLocationsOnBoard, curMember->LocationIndex))
        myLeftLocationsOnBoard[static_cast<std::size_t>(curMember->LocationIndex)] = 0;
    CalculateOnWaitTeamAttributes(NeedUpdate::Yes);
    curMember->LocationIndex = positionIndex;
    if (Online())
        network->SendDrewCardEvent(KB::MainPlayerID, curMember->Kanji(), positionIndex);
    return true;
}

void KanjiBoardGameSeat::SwapCardMember(const KanjiCardRef& memberOnWait, const KanjiCardRef& memberOnBoard) {
    if (!memberOnWait || !memberOnBoard || !IsOnBench(*memberOnWait) || !IsOnBoard(*memberOnBoard))
        return;
    PlayerInfo& player = Player();
    Erase(player.CardsOnWait, memberOnWait.get());
    player.CardsOnWait.push_back(memberOnBoard);
    Erase(player.CardsOnBoard, memberOnBoard.get());
    player.CardsOnBoard.push_back(memberOnWait);
    // The view is told before the indexes are exchanged, so each card is sent to the slot the
    // other still records. With the bench card at 3 and the board card at 5, the first goes to
    // board slot 5 and the second to bench slot 3.
    if (view) {
        const CardMotion motion = IsMainPlayer ? CardMotion::Slide : CardMotion::Place;
        view->PlaceCard(*memberOnWait, SeatRow::Board, memberOnBoard->LocationIndex, motion);
        view->PlaceCard(*memberOnBoard, SeatRow::Bench, memberOnWait->LocationIndex, motion);
    }
    // Both slots stay taken, just by different cards, so the occupancy arrays need no change.
    std::swap(memberOnWait->LocationIndex, memberOnBoard->LocationIndex);
    if (Online())
        network->SendSwappedCardEvent(KB::MainPlayerID, memberOnWait->Kanji(), memberOnBoard->Kanji());
}

bool KanjiBoardGameSeat::MigrateCardPosition(std::vector<int>& occupancy, SeatRow row, KanjiCard& curMember,
                                             int curPosition) {
    // The search runs while the old slot is still marked, so the card cannot be given the slot it
    // is leaving. A full row returns false with nothing changed.
    const int n = FirstFree(occupancy);
    if (n < 0)
        return false;
    if (view)
        view->PlaceCard(curMember, row, n, IsMainPlayer ? CardMotion::Slide : CardMotion::Place);
    if (InRange(occupancy, curPosition))
        occupancy[static_cast<std::size_t>(curPosition)] = 0;
    occupancy[static_cast<std::size_t>(n)] = 1;
    curMember.LocationIndex = n;
    if (Online())
        network->SendMigratedCardEvent(KB::MainPlayerID, curMember.Kanji(), n);
    return true;
}

void KanjiBoardGameSeat::ShowPanelSell() {
    // No card can be sold by dropping it while the first two lessons run.
    if ((GameManager::IsOpenKBGFirstTime || GameManager::IsOpenKBGSecondTime) && !KB::IsMultiplayMode)
        return;
    if (!view)
        return;
    view->SetSellHighlight(SellHighlight::White);
    view->ShowPanelSell();
}

void KanjiBoardGameSeat::HidePanelSell() {
    if (view)
        view->HidePanelSell();
}

// ---- Star merges ----------------------------------------------------------------------------------

void KanjiBoardGameSeat::UpgradeCard(const KanjiCardRef& source) {
    // The selected card is the one that survives; source is absorbed and leaves the seat through
    // the shop.
    KanjiCard* receiving = selectedCard;
    // The selected card may have been sold since it was selected: it is looked at only while the
    // seat still owns it. Both cards must be this seat's (a mirror names them by kanji from another
    // client), and a card cannot absorb itself: it would sell itself.
    if (!source || !receiving || !ShopManager || receiving == source.get() ||
        !Holds(Player().AllCards, receiving) || !IsOwned(*source) || !receiving->CardObject)
        return;
    receiving->IncreaseStar(IsMainPlayer ? ShowEffect::Yes : ShowEffect::No, source->Star, source->Price);
    receiving->RecalculateAttributes(MyIndex);
    receiving->RenderCard(MyIndex);
    // Copied before the sale because the network event below still needs the name.
    const std::string sourceKanji = source->Kanji();
    // The price was already handed to the receiving card, so the sale must not count it again.
    source->Price = 0;
    ShopManager->SellCard(source, NeedUpdate::Yes);
    if (!IsMainPlayer)
        return;
    ShowUpgradeButtonList(*receiving);
    if (Online())
        network->SendUpgradeCardEvent(KB::MainPlayerID, receiving->Kanji(), sourceKanji);
    if (FirstTutorialStage() && view)
        view->TutorialDragToBoardStep();
}

std::vector<KanjiCard*> KanjiBoardGameSeat::UpgradeCandidates(const KanjiCard& card) const {
    std::vector<KanjiCard*> out;
    if (card.Star >= KanjiCard::MAX_STAR || !IsOwned(card) || card.BonusStarList->empty())
        return out;
    // During a fight, cards on the board can neither absorb nor be absorbed; bench cards still
    // can.
    const bool fighting = Player().IsPlaying;
    if (fighting && IsOnBoard(card))
        return out;
    // From rarity 4 on, the card itself needs HasBonusInit. A rarity 3 card may absorb without it,
    // though its partner in the loop below needs it at every rarity.
    if (!card.HasBonusInit && card.Rarity >= KB::RARITY_TO_STRICT_UPGRADE)
        return out;
    for (KanjiCard* c : *card.BonusStarList) {
        // The list is replaced at every evaluation; a partner that left the seat since is skipped
        // before it is looked at.
        if (!c || c == &card || !Holds(Player().AllCards, c))
            continue;
        if (!c->HasBonusInit)
            continue;
        if (fighting && IsOnBoard(*c))
            continue;
        out.push_back(c);
    }
    return out;
}

void KanjiBoardGameSeat::ShowUpgradeButtonList(KanjiCard& card) {
    // Comes first so that buttons of an earlier card also vanish when this one has no candidates.
    HideUpgradeButtonList();
    const std::vector<KanjiCard*> candidates = UpgradeCandidates(card);
    if (candidates.empty())
        return;
    if (view)
        view->ShowUpgradeButtonList(card, candidates);
    if (IsMainPlayer && FirstTutorialStage() && view)
        view->TutorialUpgradeStep();
}

// ---- Relocation -----------------------------------------------------------------------------------

void KanjiBoardGameSeat::ReLocateAllCards(bool isAuto) {
    PlayerInfo& player = Player();
    SetDraggingEnabled(false);
    // The board is always packed from slot 0: cards on slots 1, 4 and 6 end on 0, 1 and 2. The
    // sort keeps their left-to-right order; with isAuto the list order decides instead.
    if (!isAuto)
        std::stable_sort(
            player.CardsOnBoard.begin(), player.CardsOnBoard.end(),
            [](const KanjiCardRef& a, const KanjiCardRef& b) { return a->LocationIndex < b->LocationIndex; });
    // Both arrays start empty so that the checks below see only cards already placed in this pass.
    std::fill(myLeftLocationsOnBoard.begin(), myLeftLocationsOnBoard.end(), 0);
    std::fill(MyLeftLocationsOnWait.begin(), MyLeftLocationsOnWait.end(), 0);
    if (IsMainPlayer && view)
        view->DisableCollision();
    for (std::size_t k = 0; k < player.CardsOnBoard.size(); ++k) {
        KanjiCard& card = *player.CardsOnBoard[k];
        card.LocationIndex = static_cast<int>(k);
        if (k < myLeftLocationsOnBoard.size())
            myLeftLocationsOnBoard[k] = 1;
        if (view)
            view->PlaceCard(card, SeatRow::Board, card.LocationIndex, CardMotion::Place);
    }
    for (std::size_t k = 0; k < player.CardsOnWait.size(); ++k) {
        KanjiCard& card = *player.CardsOnWait[k];
        // Without isAuto, bench cards keep their slots and gaps where possible: recorded slots 5,
        // 5 and -1 become 5, 0 and 1. With isAuto they are packed in list order.
        if (isAuto)
            card.LocationIndex = static_cast<int>(k);
        // A card without a slot of its own (a computer seat's purchase) or on a slot already taken
        // gets the first free one, so no two cards share a slot.
        if (!InRange(MyLeftLocationsOnWait, card.LocationIndex) ||
            MyLeftLocationsOnWait[static_cast<std::size_t>(card.LocationIndex)] == 1)
            card.LocationIndex = FirstFree(MyLeftLocationsOnWait);
        // FirstFree may have returned -1 for a full bench, which must not be used as an array
        // index.
        if (InRange(MyLeftLocationsOnWait, card.LocationIndex))
            MyLeftLocationsOnWait[static_cast<std::size_t>(card.LocationIndex)] = 1;
        if (view)
            view->PlaceCard(card, SeatRow::Bench, card.LocationIndex, CardMotion::Place);
    }
    SetDraggingEnabled(true);
}

// ---- The shop's view of the seat ------------------------------------------------------------------

void KanjiBoardGameSeat::ShowNotification(std::string_view key) {
    // Recorded before the view is asked, so notices can be read from the seat even when no view is
    // attached.
    Notices.emplace_back(key);
    if (view)
        view->ShowNotification(key);
}

void KanjiBoardGameSeat::CalculateTeamAttributes(NeedUpdate needUpdate) {
    SyncEvaluation();
    evaluation.CalculateTeamAttributes(needUpdate);
}

void KanjiBoardGameSeat::CalculateOnWaitTeamAttributes(NeedUpdate needUpdate) {
    SyncEvaluation();
    evaluation.CalculateOnWaitTeamAttributes(needUpdate);
}

void KanjiBoardGameSeat::CalculateTeamHint() {
    SyncEvaluation();
    evaluation.CalculateTeamHint();
}

void KanjiBoardGameSeat::UpdateRatio() {
    if (view)
        view->UpdateRatio();
}

void KanjiBoardGameSeat::UpdateExp() {
    if (view)
        view->UpdateExp();
}

void KanjiBoardGameSeat::UpdateBuffer() {
    if (view)
        view->UpdateBuffer();
}

void KanjiBoardGameSeat::SelectCard(KanjiCard& card, bool manual, bool showUpgrade) {
    // A plain pointer that does not keep the card alive, and selling does not clear it here; check
    // that the seat still owns the card before reading through it, as UpgradeCard does.
    selectedCard = &card;
    if (view)
        view->SelectCard(card, manual, showUpgrade);
}

void KanjiBoardGameSeat::HideUpgradeButtonList() {
    if (view)
        view->HideUpgradeButtonList();
}

void KanjiBoardGameSeat::SetDraggingEnabled(bool enabled) {
    if (view)
        view->SetDraggingEnabled(enabled);
}
