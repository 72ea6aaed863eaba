/*
 * Turns the match's seats and card rows into scene objects and keeps the two in step. Awake wires
 * the match while it is inactive, Start activates it, and the match's OnSeatsCreated event leads
 * to SetUpSeats, which links a board, a shop and click handlers to each seat's panel before the
 * other parts attach. From then on Update compares the cards in the rows with their objects and
 * places those that do not fit, so rule code can put a card in a row without making its object.
 * Shops and SyncRows both get card objects from NewCardView, which reuses them through one pool
 * per seat.
 */
#include "screens/match/KanjiBoardGameScreen.h"

#include <string>
#include <utility>

#include "cardgame/match/KanjiBoardGameSimulateController.h"
#include "cardgame/rules/KanjiBoardGameSeat.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/MatchEffects.h"
#include "screens/match/MatchMenusScene.h"
#include "screens/match/MatchRoundView.h"
#include "screens/match/ShopPanelView.h"
#include "screens/match/UICardDragger.h"
#include "shell/UIDraggableObject.h"

using KB = KanjiBoardGameManager;

namespace {

constexpr const char* SEAT_TEMPLATE = "panelPlayers/panelPlayer1";

// Replaces the button's handlers instead of adding to them, so wiring the same button twice still
// gives one action per click. A null object or one without a Button is ignored, which lets callers
// pass the result of Find unchecked.
void OnClick(engine::Object* object, std::function<void()> action) {
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr) {
        button->onClick.Clear();
        button->onClick.Add(std::move(action));
    }
}

}  // namespace

// The seat's board shown or hidden as its round flow asks (a boost round hides it).
class KanjiBoardGameScreen::BoardPanels final : public MatchSeatView {
public:
    explicit BoardPanels(SeatBoardView& board) : board_(board) {}
    void SetBoardShown(bool shown) override { board_.SetBoardShown(shown); }

private:
    // Not owned: boards_ holds the board on the heap, so this reference stays good when that
    // vector grows.
    SeatBoardView& board_;
};

KanjiBoardGameScreen::KanjiBoardGameScreen() = default;
KanjiBoardGameScreen::~KanjiBoardGameScreen() = default;

KanjiBoardGameController& KanjiBoardGameScreen::Match() {
    return *controller_;
}

engine::Object* KanjiBoardGameScreen::Root() {
    return GetObject();
}

// Gives null for a seat out of range or before the seats are built, whereas Board and Shop throw
// std::out_of_range through at().
engine::Object* KanjiBoardGameScreen::SeatPanel(int seat) {
    return seat >= 0 && seat < static_cast<int>(panels_.size())
               ? panels_[static_cast<std::size_t>(seat)].Get()
               : nullptr;
}

SeatBoardView& KanjiBoardGameScreen::Board(int seat) {
    return *boards_.at(static_cast<std::size_t>(seat));
}

KanjiBoardGameShopManager& KanjiBoardGameScreen::Shop(int seat) {
    return *controller_->shops.at(static_cast<std::size_t>(seat));
}

void KanjiBoardGameScreen::AddView(MatchView& view) {
    views_.Add(view);
}

// The fanouts are array members, so a seat view can be added before the seats exist; AddRowsView
// needs the board and throws until SetUpSeats has run.
void KanjiBoardGameScreen::AddSeatView(int seat, MatchSeatView& view) {
    seatViews_.at(static_cast<std::size_t>(seat)).Add(view);
}

void KanjiBoardGameScreen::AddRowsView(int seat, SeatView& view) {
    Board(seat).AddView(view);
}

// Each part of the screen adds its one line here.
void KanjiBoardGameScreen::AttachParts() {
    AttachMatchEffects(*this);
    AttachMatchPanels(*this);
}

void KanjiBoardGameScreen::Awake() {
    engine::Object* root = GetObject();
    UICardDragger::ResetShared();
    UIDraggableObject::ResetShared();
    // Set after ResetShared, since the marker is part of the draggers' shared state that the reset
    // works on.
    UICardDragger::hoverMarkerTemplate =
        engine::Ref<engine::Object>(root->Find("Templates/slotHoverTemplate"));
    for (auto& pool : pools_)
        pool = std::make_shared<ObjectPool>();
    AdjustPanelWrapperPosition();

    userData_ = std::make_unique<UserDataMatchRecord>();
    roundView_ = std::make_unique<MatchRoundView>(
        root, [this](int seat) { return SeatPanel(seat); },
        [this](int seat, bool showing) {
            // The round view is made before the match, so the controller can still be null here,
            // and its seats may not have been created yet. Such a call is dropped; SetUpSeats
            // gives isShowing its starting value.
            if (controller_ && seat < static_cast<int>(controller_->seats.size()))
                controller_->seats[static_cast<std::size_t>(seat)]->rows.isShowing = showing;
        });
    views_.Add(*roundView_);

    engine::Object* matchObject = root->CreateChild("Match");
    // Deactivated before the component is added, so that the view, user data, seat lookup and
    // listener below are in place before Start lets the match run.
    matchObject->SetActive(false);
    controller_ = matchObject->AddComponent<KanjiBoardGameController>();
    controller_->view = &views_;
    controller_->userData = userData_.get();
    // Hands out the fanout rather than a single view, so views added to the seat later are reached
    // through the same pointer.
    controller_->SeatViewOf = [this](int seat) -> MatchSeatView* {
        return &seatViews_.at(static_cast<std::size_t>(seat));
    };
    Listen(controller_->OnSeatsCreated, [this] { SetUpSeats(); });
    OnClick(root->Find("buttonSkipCountDown"), [this] { controller_->SkipCountDown(); });
    match_ = engine::Ref<engine::Object>(matchObject);
}

void KanjiBoardGameScreen::Start() {
    // Opened here, not in Awake: whoever opened the screen may set the match's hooks until then.
    if (engine::Object* matchObject = match_.Get())
        matchObject->SetActive(true);
}

void KanjiBoardGameScreen::OnDestroy() {
    // canvasBefore_ is only filled in the tablet layout; without this test a zero resolution would
    // be written back to the canvas.
    if (shape_.needAdjust)
        if (engine::Engine* e = GetEngine())
            e->Canvas().referenceResolution = canvasBefore_;
    UICardDragger::ResetShared();
}

// Without an engine the shape keeps its default value and the panels stay as the scene has them.
void KanjiBoardGameScreen::AdjustPanelWrapperPosition() {
    engine::Engine* e = GetEngine();
    if (!e)
        return;
    shape_ = ScreenShape::Of(e->ScreenSize(), e->SafeArea());
    engine::Object* root = GetObject();
    const auto show = [&](const char* path, bool shown) {
        if (engine::Object* o = root->Find(path))
            o->SetActive(shown);
    };
    show("panelTopInGameAdjusted", shape_.needAdjust);
    show("panelTopInGame", !shape_.needAdjust);
    // The bottom panel has no adjusted twin here: the tablet layout just hides it.
    show("panelBottomInGame", !shape_.needAdjust);
    if (!shape_.needAdjust)
        return;
    // The tablet layout: the taller canvas keeps the portrait rows whole, and the screen's rect
    // reaches 30 units above the top edge.
    canvasBefore_ = e->Canvas().referenceResolution;
    e->Canvas().referenceResolution = engine::CanvasScaler::THREE_BY_FOUR;
    root->rect.SetOffsetMax({0, 30});
}

// If the parent or the template is missing, nothing is built: boards_ stays empty, SeatsReady
// stays false and Update has no seat to go through.
void KanjiBoardGameScreen::SetUpSeats() {
    engine::Object* root = GetObject();
    engine::Object* seatsParent = root->Find("panelPlayers");
    engine::Object* seatTemplate = root->Find(SEAT_TEMPLATE);
    if (!seatsParent || !seatTemplate)
        return;
    boards_.clear();
    boardPanels_.clear();
    panels_.clear();
    shopViews_.clear();
    for (int i = 0; i < KB::MAX_PLAYER; ++i) {
        const bool local = i == KB::MainPlayerIndex;
        KanjiBoardGameSimulateController& seat = *controller_->seats[static_cast<std::size_t>(i)];
        KanjiBoardGameShopManager& shop = *controller_->shops[static_cast<std::size_t>(i)];
        engine::Object* panel = engine::Instantiate(*seatTemplate, seatsParent);
        panel->SetName("Seat" + std::to_string(i));
        panel->SetActive(local);
        // Must match the panel's active state set just above; later changes come through the round
        // view's callback.
        seat.rows.isShowing = local;
        panels_.emplace_back(panel);

        auto board = std::make_unique<SeatBoardView>(panel, local ? BoardRole::Local : BoardRole::Display);
        board->rows = &seat.rows;
        board->host = this;
        board->InitLocations();
        // A plain pointer to the board that boards_ owns. Moving the unique_ptr into the vector
        // below does not move the board, so the pointer holds.
        seat.rowsView = board.get();
        boardPanels_.push_back(std::make_unique<BoardPanels>(*board));
        seatViews_[static_cast<std::size_t>(i)].Add(*boardPanels_.back());
        boards_.push_back(std::move(board));

        // The seat index is captured by value because the shop calls this long after the loop has
        // ended.
        shop.MakeCardView = [this, i] { return NewCardView(i); };
        auto* shopView = panel->AddComponent<ShopPanelView>();
        shopView->shop = &shop;
        shopView->local = local;
        if (const engine::Object* card = root->Find("Templates/cardObjectTemplate"))
            shopView->cardSize = card->rect.sizeDelta;
        shopViews_.push_back(shopView);

        if (local) {
            KanjiBoardGameShopManager* s = &shop;
            OnClick(panel->Find("panelShop/buttonShop"), [s] { s->SwitchShop(); });
            OnClick(panel->Find("panelShopping/panelShoppingRefresh"), [s] { s->RefreshShopManually(); });
            OnClick(panel->Find("panelShopping/buttonShopLocking"), [s] { s->LockShop(); });
            OnClick(panel->Find("panelShopping/buttonBuyExp"), [s] { s->BuyExp(); });
            OnClick(panel->Find("panelShopping/panelShoppingYojiPack"), [s] { s->TapYojiPackButton(); });
            // A button's position among its siblings is the answer number: the first child answers
            // 0, the third answers 2.
            if (engine::Object* answers = panel->Find("panelShopping/panelInitQuestion/panelAnswers"))
                for (int a = 0; a < answers->ChildCount(); ++a)
                    OnClick(answers->GetChild(a), [s, a] { s->AnswerInitQuestion(a); });
        } else if (engine::Object* button = panel->Find("panelShop")) {
            button->SetActive(false);  // another seat's shop is only watched
        }
    }
    // Only now, after the loop, as each seat's panel is cloned from it.
    engine::Destroy(seatTemplate);
    InitEvents();
    AttachParts();
}

// The dragger events are static, not per seat, so they are wired once, outside the seat loop, and
// go to the main player's rows.
void KanjiBoardGameScreen::InitEvents() {
    KanjiBoardGameSeat* rows = &controller_->seats[static_cast<std::size_t>(KB::MainPlayerIndex)]->rows;
    Listen(UICardDragger::OnCardSent, [rows](KanjiCardRef card) { rows->HandleCardSent(card); });
    Listen(UICardDragger::OnCardSold, [rows](KanjiCardRef card) { rows->HandleCardSold(card); });
    Listen(UICardDragger::OnCardDragging, [rows](KanjiCard& card) { rows->HandleCardDragging(card); });
    Listen(UICardDragger::OnCardExitDragging, [rows] { rows->HandleCardExitDragging(); });
    Listen(UICardDragger::OnCardSelling, [rows] { rows->HandleCardSelling(); });
    Listen(UICardDragger::OnCardExitSelling, [rows] { rows->HandleCardExitSelling(); });
}

// Reuses a pooled object or clones the seat's template, and returns it hidden under the shop's
// buttons. With no template or parent the card gets a NullCardView, so the rules still have a view
// to call.
std::shared_ptr<CardView> KanjiBoardGameScreen::NewCardView(int seat) {
    const bool local = seat == KB::MainPlayerIndex;
    engine::Object* root = GetObject();
    const engine::Object* cardTemplate =
        root->Find(local ? "Templates/cardObjectTemplate" : "Templates/cardObjectDisplayTemplate");
    engine::Object* panel = SeatPanel(seat);
    engine::Object* parent = panel ? panel->Find("panelShopping/panelShoppingButtons") : nullptr;
    if (!cardTemplate || !parent)
        return std::make_shared<NullCardView>();
    const std::shared_ptr<ObjectPool>& pool = pools_[static_cast<std::size_t>(seat)];
    engine::Object* object = pool->Pop();
    if (!object)
        object = engine::Instantiate(*cardTemplate, parent);
    else if (object->Parent() != parent)
        object->SetParent(parent);
    // Being inactive also makes SyncRows see the object as unsettled, so a new object for a row
    // card goes through PlaceCard.
    object->SetActive(false);
    // A reused object forgets its last card.
    if (auto* dragger = object->GetComponent<UICardDragger>()) {
        // A slide left over from the last card would go on moving the object after its reuse.
        dragger->StopSlide();
        dragger->kanjiCard.reset();
        dragger->locationsManager = nullptr;
        dragger->locationsList = nullptr;
        dragger->isDraggingEnabled = true;
        dragger->isDragging = false;
        dragger->isHoveringSeller = false;
    }
    if (auto* drag = object->GetComponent<UIDraggableObject>())
        drag->dragDisabled = true;
    if (auto* button = object->GetComponent<engine::Button>())
        button->onClick.Clear();
    // The view shares ownership of the pool, so the pool lives as long as any view that uses it.
    return std::make_shared<PooledCardObjectView>(object, pool);
}

void KanjiBoardGameScreen::Update(float /*dt*/) {
    for (int i = 0; i < static_cast<int>(boards_.size()); ++i)
        SyncRows(i);
}

// Makes missing objects and places unsettled ones. Cards already in place cost only the checks,
// which matters as this runs for each seat on every frame, hidden seats included.
void KanjiBoardGameScreen::SyncRows(int seat) {
    SeatBoardView& board = *boards_[static_cast<std::size_t>(seat)];
    const PlayerInfo& player = *KB::AllPlayerInfo.at(static_cast<std::size_t>(seat));
    const engine::Object* container = board.CardContainer();
    const bool local = board.Role() == BoardRole::Local;
    for (const SeatRow row : {SeatRow::Board, SeatRow::Bench}) {
        const auto& cards = row == SeatRow::Board ? player.CardsOnBoard : player.CardsOnWait;
        // Must stay a reference to the board's own vector: its address is compared with the
        // dragger's locationsList below, and a copy would never match.
        const std::vector<engine::Vec3>& slots =
            row == SeatRow::Board ? board.myLocationsOnBoard : board.MyLocationsOnWait;
        for (const KanjiCardRef& card : cards) {
            auto* view = dynamic_cast<CardObjectView*>(card->CardObject.get());
            if (!view || !view->Object()) {
                card->CardObject = NewCardView(seat);
                // Attributes come before rendering, so the new object is drawn with current
                // values.
                card->RecalculateAttributes(seat);
                card->RenderCard(seat);
                view = dynamic_cast<CardObjectView*>(card->CardObject.get());
            }
            engine::Object* object = view ? view->Object() : nullptr;
            if (!object)
                continue;
            bool settled = object->Parent() == container && object->ActiveSelf();
            if (local) {
                const auto* dragger = object->GetComponent<UICardDragger>();
                // The list's address tells which row the dragger was wired for. A card moved from
                // bench to board may still have the right parent and be active, but its list is
                // the bench's, so it is placed again. The slot index is not compared, so a move
                // within one row is not noticed here.
                settled = settled && dragger && dragger->Wired() && dragger->locationsList == &slots &&
                          !dragger->kanjiCard.expired();
            }
            if (!settled)
                board.PlaceCard(*card, row, card->LocationIndex,
                                local ? CardMotion::Slide : CardMotion::Place);
        }
    }
}
