#pragma once
// The card-game match screen's controller: it runs the headless match (KanjiBoardGameController)
// on the scene of BuildKanjiBoardGame and draws it. Each seat gets a copy of the seat panel
// template with its board view (the rules' SeatView of the seat's rows), its shop panel and its
// card objects; the round display (round, announce, countdown, skip button) is a MatchView. Other
// parts of the screen attach their own views in AttachParts, through AddView / AddSeatView /
// AddRowsView, and find their objects under Root() and SeatPanel().
//
// Life: the builder adds this component to the scene root. Its Awake chooses the layout for the
// window's shape and makes the match, hidden (a test may set Match()'s hooks until the first
// frame); its Start opens the match, which sets itself up on the next frame and raises
// OnSeatsCreated, where this controller builds the seats and calls AttachParts once, before the
// loading wait and the first round. Every frame, every card of a seat's rows gets a card object on its row's
// slot, and on the local seat a wired dragger, whatever made the card (purchase, auto-arrange, rebuild).
//
// Threading: main thread only.

#include <array>
#include <memory>
#include <vector>

#include "cardgame/match/KanjiBoardGameController.h"
#include "cardgame/match/MatchUserData.h"
#include "cardgame/match/MatchViews.h"
#include "cardgame/rules/CardView.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/ObjectPool.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "screens/match/ScreenShape.h"
#include "screens/match/SeatBoardView.h"

class KanjiBoardGameShopManager;
class MatchRoundView;
class ShopPanelView;

class KanjiBoardGameScreen : public engine::Component {
public:
    KanjiBoardGameScreen();
    ~KanjiBoardGameScreen() override;

    // ---- For the parts of the screen -------------------------------------------------------------
    KanjiBoardGameController& Match();  // the headless match (from Awake on)
    engine::Object* Root();             // the scene root
    // The seat panel copy and the board view of a seat (from AttachParts on; null / none before).
    engine::Object* SeatPanel(int seat);
    SeatBoardView& Board(int seat);
    KanjiBoardGameShopManager& Shop(int seat);
    void AddView(MatchView& view);                    // added to the match's MatchViewFanout
    void AddSeatView(int seat, MatchSeatView& view);  // added to the seat's SeatViewFanout
    void AddRowsView(int seat, SeatView& view);       // further views of the seat's rows
    // Called once per opened match screen, after the seats exist and before the first round.
    void AttachParts();
    // The window's shape as the layout chose it.
    const ScreenShape& Shape() const { return shape_; }
    bool SeatsReady() const { return !boards_.empty(); }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    class BoardPanels;
    void AdjustPanelWrapperPosition();
    void SetUpSeats();
    void InitEvents();  // the local seat's handlers of the draggers' events
    void SyncRows(int seat);
    std::shared_ptr<CardView> NewCardView(int seat);

    engine::Ref<engine::Object> match_;
    KanjiBoardGameController* controller_ = nullptr;
    MatchViewFanout views_;
    std::array<SeatViewFanout, KanjiBoardGameManager::MAX_PLAYER> seatViews_;
    std::vector<std::unique_ptr<SeatBoardView>> boards_;
    std::vector<std::unique_ptr<BoardPanels>> boardPanels_;
    std::vector<engine::Ref<engine::Object>> panels_;
    std::vector<ShopPanelView*> shopViews_;
    // Shared with the card views, which may outlive this screen in the match state.
    std::array<std::shared_ptr<ObjectPool>, KanjiBoardGameManager::MAX_PLAYER> pools_;
    std::unique_ptr<MatchUserData> userData_;
    std::unique_ptr<MatchRoundView> roundView_;
    ScreenShape shape_;
    engine::Vec2 canvasBefore_{};
};
