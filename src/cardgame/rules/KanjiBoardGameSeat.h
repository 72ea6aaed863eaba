#pragma once
// The team-editing rules of one seat: its two rows (board and bench) with their occupancy lists,
// the moves that the card dragger hands over, star merges, and the relocation of every card onto
// its slot. It is the seat controller as the shop, the computer player and the auto-arrange
// planner see it; the match's seat controller owns one and gives it a view (object moves, panels)
// and, online on the local seat, a broadcaster.
//
// Sections: roles and state · drag handlers · row operations · star merges · relocation · the
// shop's view of the seat.
//
// Limits: the board holds at most `Level` cards (0..MAX_LEVEL) in MAX_CARD_ON_BOARD slots, the
// bench at most MAX_CARD_ON_WAIT cards in as many slots. A kanji occurs once among a seat's cards.
//
// After every operation: a card is in exactly one of CardsOnBoard and CardsOnWait, its
// LocationIndex is its slot in that row, and that row's occupancy list has 1 at the slot. A refused
// move leaves rows, slots and occupancy as they were.
//
// Messages (SeatBroadcaster) go out only for the local seat (IsMainPlayer) of an online match, in
// the order the operations make them: a drop on an occupied board slot of a board with room sends
// the migration of the occupant first, then the added card. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiCard.h"
#include "cardgame/rules/SeatView.h"
#include "cardgame/rules/ShopSeat.h"
#include "cardgame/rules/TeamEvaluation.h"

class KanjiBoardGameShopManager;
class PlayerInfo;
class SeatBroadcaster;

class KanjiBoardGameSeat : public ShopSeat {
public:
    // ---- Roles and state -----------------------------------------------------------------------
    int MyIndex = -1;           // the seat in AllPlayerInfo
    bool IsMainPlayer = false;  // the local user's seat: slides, the dragger lists, messages
    bool isShowing = false;     // this seat's board is the one on screen (IsShowing())
    bool IsModifyingTeam = false;
    float onWaitCardScale = KanjiBoardGameManager::ON_WAIT_CARD_SCALE;
    std::vector<int> myLeftLocationsOnBoard = std::vector<int>(KanjiBoardGameManager::MAX_CARD_ON_BOARD, 0);
    std::vector<int> MyLeftLocationsOnWait = std::vector<int>(KanjiBoardGameManager::MAX_CARD_ON_WAIT, 0);
    KanjiCard* selectedCard = nullptr;  // the card whose info panel is open; receives merges
    KanjiBoardGameShopManager* ShopManager = nullptr;
    SeatView* view = nullptr;            // none: nothing is shown
    SeatBroadcaster* network = nullptr;  // none offline
    // Its MyIndex, IsMainPlayer and selectedCard follow the seat's; its screen callbacks (info
    // panel, tutorial) are the owner's to set.
    TeamEvaluation evaluation;
    std::vector<std::string> Notices;  // every notice key shown, in order

    // The dragger's pending slots (one pair for the whole match, as there is one local seat):
    // the board slot a bench card was dropped on, the bench slot a board card was dropped on;
    // -1 none. HandleCardSent reads them and sets both back to -1.
    static inline int WaitToBeSentPosition = -1;
    static inline int WaitToBeDrawPosition = -1;

    PlayerInfo& Player() const;
    bool IsOnBoard(const KanjiCard& card) const;
    bool IsOnBench(const KanjiCard& card) const;
    bool IsOwned(const KanjiCard& card) const;

    // ---- Drag handlers -------------------------------------------------------------------------
    // A card dropped on a slot of the other row (the pending slots say which) or double-tapped
    // (both -1: to the first free slot of the other row). A refused move puts the object back.
    void HandleCardSent(const KanjiCardRef& sentCard);
    // A card dropped on the sell area: sold for its full price.
    void HandleCardSold(const KanjiCardRef& sentCard);
    void HandleCardDragging(KanjiCard& sentCard);
    void HandleCardExitDragging();
    void HandleCardSelling();
    void HandleCardExitSelling();

    // ---- Row operations (true when the move was made) -------------------------------------------
    // A bench card dropped on board slot `positionIndex`: a full board trades it with the slot's
    // card; a board with room first moves that card to the first free board slot.
    bool DragCardMember(const KanjiCardRef& newMember, int positionIndex);
    // A board card dropped on bench slot `positionIndex`: to a free slot, or traded with its card
    // (which needs no room, so it works with a full bench).
    bool SwipeCardMember(const KanjiCardRef& curMember, int positionIndex);
    // A bench card to the board; -1: the first free board slot. Refused on a full board.
    bool AddCardMember(const KanjiCardRef& newMember, int positionIndex);
    // A board card to the bench; -1: the first free bench slot. Refused on a full bench.
    bool DrawCardMember(const KanjiCardRef& curMember, int positionIndex);
    // The two cards trade rows and slots; the caller recomputes both rows.
    void SwapCardMember(const KanjiCardRef& memberOnWait, const KanjiCardRef& memberOnBoard);
    // The card at slot `curPosition` of `row` moves to that row's first free slot; false when none.
    bool MigrateCardPosition(std::vector<int>& occupancy, SeatRow row, KanjiCard& curMember, int curPosition);
    // The sell area; not shown during the first two tutorial stages offline.
    void ShowPanelSell();
    void HidePanelSell();

    // ---- Star merges ---------------------------------------------------------------------------
    // `source` merges into selectedCard: stars added (capped at MAX_STAR), prices summed, the source
    // leaves the seat through a sale at price 0 (no gold, no sale message). Nothing without a
    // living selected card.
    void UpgradeCard(const KanjiCardRef& source);
    // The partners that may merge into `card` now, in BonusStarList order; empty: no list (a card at
    // MAX_STAR, not owned, without partners, on the board during this seat's fight, or of rarity
    // RARITY_TO_STRICT_UPGRADE or more without its reading bonus). A partner without its reading
    // bonus, or on the board during a fight, is never a candidate.
    std::vector<KanjiCard*> UpgradeCandidates(const KanjiCard& card) const;
    // Hides the list, then shows the candidates of `card` when there are any.
    void ShowUpgradeButtonList(KanjiCard& card);

    // ---- Relocation ----------------------------------------------------------------------------
    // Every card onto its slot: the board packed into slots 0.. (unless `isAuto`, in slot order
    // first), the bench on its own slots, or packed in list order with `isAuto`.
    void ReLocateAllCards(bool isAuto);

    // ---- The shop's view of the seat (ShopSeat) -----------------------------------------------
    std::vector<int>& LocationsOnWait() override { return MyLeftLocationsOnWait; }
    std::vector<int>& LocationsOnBoard() override { return myLeftLocationsOnBoard; }
    void SetModifyingTeam(bool modifying) override { IsModifyingTeam = modifying; }
    KanjiCard* SelectedCard() override { return selectedCard; }
    bool IsShowing() const override { return isShowing; }
    void ShowNotification(std::string_view key) override;
    void CalculateTeamAttributes(NeedUpdate needUpdate) override;
    void CalculateOnWaitTeamAttributes(NeedUpdate needUpdate) override;
    void CalculateTeamHint() override;
    void UpdateRatio() override;
    void UpdateExp() override;
    void UpdateBuffer() override;
    void SelectCard(KanjiCard& card, bool manual, bool showUpgrade) override;
    void HideUpgradeButtonList() override;
    void HideSellPanel() override { HidePanelSell(); }
    void SetDraggingEnabled(bool enabled) override;

private:
    void SyncEvaluation();
    bool Online() const;
    int FirstFree(const std::vector<int>& occupancy) const;
};
