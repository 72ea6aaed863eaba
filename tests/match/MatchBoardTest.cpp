// The match screen on the headless match: a panel per seat, the shop panel's layout and its
// dragging switch, buying by tap, card dragging judged by contacts (moves in a row, across rows,
// selling, the fight phase, double taps, slides), the notice, the round display and the layout
// chosen for the window's shape.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cardgame/rules/KanjiBoardGameSeat.h"
#include "core/ColorManager.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "tests/match/MatchBoardFixture.h"

namespace match_test {
namespace {

using V = engine::Vec3;

// The tolerance of 0.01 absorbs float rounding left by slides and pointer conversions. It is far
// below the 172 units between neighbouring bench slots, so two slots are never taken for one
// another.
bool Near(V a, V b) {
    return PlaneDistance(a, b) < 0.01f;
}

// The search compares the refs themselves, not the kanji, so a second card with the same character
// does not count as a match.
bool Holds(const std::vector<KanjiCardRef>& list, const KanjiCardRef& card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

// Follows one match from the opening through the boost round and the shopping into round 3,
// checking at each stage what the screen shows. The later tests rely on this same path through
// OpenScreen and RunToShopping.
TEST_F(MatchBoardTest, OpeningMakesAPanelPerSeatAndPlaysTheMatch) {
    OpenScreen();
    ASSERT_TRUE(screen->SeatsReady());
    Step();
    EXPECT_EQ(root_->Find("panelPlayers/panelPlayer1"), nullptr) << "the template goes once copied";
    for (int seat = 0; seat < KB::MAX_PLAYER; ++seat) {
        ASSERT_NE(Panel(seat), nullptr);
        EXPECT_EQ(Panel(seat)->Name(), "Seat" + std::to_string(seat));
        // Compares addresses: the rules side must hold the very board view that the screen hands
        // out, because that view receives the placing of the seat's cards.
        EXPECT_EQ(Seat(seat).rowsView, &screen->Board(seat)) << "seat " << seat;
        EXPECT_EQ(screen->Board(seat).Role(), seat == 0 ? BoardRole::Local : BoardRole::Display);
        EXPECT_EQ(screen->Board(seat).myLocationsOnBoard.size(), 10u);
        EXPECT_EQ(screen->Board(seat).MyLocationsOnWait.size(), 12u);
    }
    EXPECT_TRUE(Panel(0)->ActiveSelf());
    // The limits given to RunUntil are seconds of match time, so a phase that never comes fails
    // the assertion instead of hanging the test.
    ASSERT_TRUE(RunUntil([&] { return Seat(0).panels.boost; }, 10));
    EXPECT_FALSE(Find("panelCards")->ActiveSelf()) << "the boost round hides the board";
    EXPECT_FALSE(Find("panelFrameDownContainer")->ActiveSelf());
    ASSERT_TRUE(RunToShopping());
    EXPECT_TRUE(Find("panelCards")->ActiveSelf()) << "and shows it again";
    EXPECT_TRUE(Shop(0).panels.shopping) << "the local shop opens with the round";
    // 90 s has to cover the rest of this shopping phase, the fights and the start of the next
    // round.
    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 3; }, 90))
        << "fights are played and the next round starts";
    // Starts at seat 1 because seat 0 is the local one; it bought nothing here and its cards are
    // covered by the dragging tests.
    for (int seat = 1; seat < KB::MAX_PLAYER; ++seat)
        for (const KanjiCardRef& card : P(seat).AllCards)
            EXPECT_NE(ObjectOf(*card), nullptr) << "a computer seat's card is drawn on its panel";
}

// With cards 170 wide each place takes 170 + 20 = 190 units. The strip is six places wide, 6 * 190
// = 1140, so its left edge is at -570 and the first centre at -570 + 95 = -475. The next three
// follow 190 apart. Offer 4 skips the place at 285 and sits at 475, the last one, which is why the
// table is not evenly spaced.
TEST(ShopOffer, PositionsAreTheCardWidthAndTwentyApart) {
    struct Case {
        int d;
        float x;
    };
    // w = 170: W = 1140, the strip centred on 0.
    const Case cases[] = {{0, -475}, {1, -285}, {2, -95}, {3, 95}, {5, 475}};
    EXPECT_EQ(ShopPanelView::StripWidth(170), 1140);
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShopPanelView::OfferX(c.d, 170), c.x) << "offer " << c.d;
}

// Checks the panel in four steps on one match: the fresh offer, the offer after a kanji is owned,
// an idiom pack added beside it, and the shop toggled closed and open. Each step builds on the
// state the one before left.
TEST_F(MatchBoardTest, ShopPanelLaysOutTheOfferAndSwitchesDragging) {
    OpenScreen();
    ASSERT_TRUE(RunToShopping());
    Step();
    KanjiBoardGameShopManager& shop = Shop(0);
    ASSERT_TRUE(shop.panels.shopping);
    EXPECT_TRUE(Find("panelShopping")->ActiveSelf());
    // This switch is static and so shared by every dragger, unlike the isDraggingEnabled that each
    // card's dragger carries and that is checked inside the loop.
    EXPECT_FALSE(UICardDragger::IsDraggingEnabled) << "an open shop switches dragging off";
    engine::Object* strip = Find("panelShopping/panelShoppingButtons");
    ASSERT_EQ(shop.offerLabels.size(), static_cast<std::size_t>(KB::MAX_SHOPPING_CARDS));
    // Half of 210 is 105, which puts the prices at -105 - 20 = -125 below the cards and the hints
    // at 105 + 12 = 117 above them. A different card height in the scene needs this number changed
    // too.
    const float h = 210;
    for (int d = 0; d < KB::MAX_SHOPPING_CARDS; ++d) {
        SCOPED_TRACE("offer " + std::to_string(d));
        const auto& label = shop.offerLabels[static_cast<std::size_t>(d)];
        engine::Object* card = ObjectOf(*label.card);
        ASSERT_NE(card, nullptr);
        const float x = ShopPanelView::OfferX(d, 170);
        EXPECT_EQ(card->Parent(), strip);
        EXPECT_TRUE(card->ActiveSelf());
        EXPECT_TRUE(Near(card->LocalPosition(), {x, 0, 0}));
        EXPECT_FLOAT_EQ(card->rect.localScale.x, KB::ON_WAIT_CARD_SCALE);
        // Child d of the prices and child d of the hints belong to offer d, so the order of the
        // children in both containers must stay the order of the offers.
        engine::Object* price = Find("panelShopping/panelShoppingPrices")->GetChild(d);
        EXPECT_TRUE(price->ActiveSelf());
        EXPECT_EQ(price->GetComponent<engine::Text>()->text, label.price);
        EXPECT_TRUE(Near(price->LocalPosition(), {x, -h / 2 - 20, 0}));
        EXPECT_TRUE(Near(Find("panelShopping/panelShoppingBonusHint")->GetChild(d)->LocalPosition(),
                         {x, h / 2 + 12, 0}));
        EXPECT_FALSE(DraggerOf(*label.card)->isDraggingEnabled) << "an offered card is bought, not dragged";
        // Two separate flags keep an offered card still: one on the dragger and one on the
        // draggable object. Both must flip once the card is bought, as the purchase test checks.
        EXPECT_TRUE(card->GetComponent<UIDraggableObject>()->dragDisabled);
    }

    // An owned kanji: its offer's hint starts with the primary-coloured star.
    Own(0, shop.offerLabels[0].card->Kanji());
    // The offer was drawn before the seat owned the kanji, so the panel has to be rendered again
    // for the hint to take the new card into account.
    shop.ReRenderShoppingPanel();
    Step();
    engine::Object* hint = Find("panelShopping/panelShoppingBonusHint")->GetChild(0);
    EXPECT_TRUE(hint->ActiveSelf());
    // rfind with position 0 can match at the very start of the text or not at all, so this is a
    // "starts with" check; a star further along the hint would give npos and fail.
    EXPECT_EQ(hint->GetComponent<engine::Text>()->text.rfind("<color=" + ColorManager::Hex_Primary + ">★", 0),
              0u)
        << hint->GetComponent<engine::Text>()->text;

    // An idiom pack's cards get views, hidden, and no labels.
    KanjiCardRef pack = KanjiBoardGameShopManager::GenerateACard(1, rules_test::K(P(0).AllCards[0]->Kanji()));
    pack->CardObject = shop.MakeCardView();
    // The pack is set by hand with a single card that already has a view, so the panel has
    // something beyond the offer to lay out on the next frame.
    shop.yojiPack = {pack};
    Step();
    ASSERT_NE(ObjectOf(*pack), nullptr);
    EXPECT_EQ(ObjectOf(*pack)->Parent(), strip);
    EXPECT_FALSE(ObjectOf(*pack)->ActiveSelf());
    int labels = 0;
    // Runs over every child of the container, not just the first MAX_SHOPPING_CARDS, so a label
    // switched on for the pack's card would raise the count and fail the check.
    for (int d = 0; d < Find("panelShopping/panelShoppingPrices")->ChildCount(); ++d)
        labels += Find("panelShopping/panelShoppingPrices")->GetChild(d)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(labels, KB::MAX_SHOPPING_CARDS) << "price labels for the offered cards only";

    shop.SwitchShop();
    Step();
    EXPECT_FALSE(Find("panelShopping")->ActiveSelf());
    EXPECT_TRUE(UICardDragger::IsDraggingEnabled) << "closing the shop switches dragging on";
    // SwitchShop toggles, so this second call opens the shop again. No frame is stepped before the
    // check: the dragging switch has to change within the call.
    shop.SwitchShop();
    EXPECT_FALSE(UICardDragger::IsDraggingEnabled);
}

// Takes a purchase through the real input path: a tap on the offered card, the question it raises,
// a tap on the right answer, and then the state of the card as a bench card.
TEST_F(MatchBoardTest, ATapAndTheRightAnswerBuyTheCardOntoAWiredBenchSlot) {
    OpenScreen();
    ASSERT_TRUE(RunToShopping());
    Step();
    // Enough gold that the price cannot be the reason for a refused purchase.
    P(0).SetGold(50);
    // The ref is copied out of the label, so the checks after the purchase still reach this card
    // whatever the offer labels hold by then.
    const KanjiCardRef card = Shop(0).offerLabels[0].card;
    ASSERT_EQ(engine_->Tap(ObjectOf(*card)), engine::TapResult::Delivered);
    Step();
    engine::Object* question = Find("panelShopping/panelInitQuestion");
    ASSERT_TRUE(question->ActiveSelf()) << "the purchase asks its reading question";
    const int right = Shop(0).initQuestion.rightIndex;
    // Must hold before the index goes into the button's name: index 2 looks up buttonAnswer2,
    // while a negative one would find no such button.
    ASSERT_GE(right, 0);
    engine::Object* answer = question->Find("panelAnswers/buttonAnswer" + std::to_string(right));
    ASSERT_EQ(engine_->Tap(answer), engine::TapResult::Delivered);
    Step(10);
    ASSERT_TRUE(Holds(P(0).CardsOnWait, card));
    engine::Object* object = ObjectOf(*card);
    EXPECT_EQ(object->Parent(), screen->Board(0).CardContainer());
    // The slot is taken from the card's own LocationIndex, so the check ties the drawn position to
    // the rules' slot without assuming which slot was free.
    EXPECT_TRUE(Near(object->LocalPosition(), BenchSlot(card->LocationIndex)));
    EXPECT_FLOAT_EQ(object->rect.localScale.x, KB::ON_WAIT_CARD_SCALE);
    UICardDragger* dragger = DraggerOf(*card);
    EXPECT_TRUE(dragger->Wired());
    // The dragger must point at the seat's own slot list and occupancy, not at copies, since a
    // drop has to change what the rules read.
    EXPECT_EQ(dragger->locationsList, &screen->Board(0).MyLocationsOnWait);
    EXPECT_EQ(dragger->locationsManager, &Seat(0).rows.MyLeftLocationsOnWait);
    EXPECT_TRUE(dragger->isDraggingEnabled);
    EXPECT_FALSE(object->GetComponent<UIDraggableObject>()->dragDisabled);
}

// Shopping with the shop closed, the local seat at level 5, moved-card events recorded.
class DragTest : public MatchBoardTest {
protected:
    // Can be called several times in one test, so it first clears the recorded events. The shop
    // opens with the round and switches dragging off, which is why it is hidden before any drag.
    // Level 5 gives the board room for the cards placed later; at level 1 a single card fills it.
    void Shopping() {
        moved.clear();
        OpenScreen();
        ASSERT_TRUE(RunToShopping());
        Shop(0).HideShop();
        P(0).SetLevel(5);
        // The kanji arrives as a view, so it is copied into a string that stays valid after the
        // call returns.
        UICardDragger::SendMovedCardEvent = [this](std::string_view kanji, int slot) {
            moved.emplace_back(std::string(kanji), slot);
        };
        Step();
    }
    // Kanji and target slot of each moved-card event, in the order sent; the swap case depends on
    // that order.
    std::vector<std::pair<std::string, int>> moved;
};

// Each case starts with 休 on bench slot 0 and 体 on slot 1, drags 休 along the path and compares the
// slots, the drawn positions, the occupancy and the events. In the swap case 休 goes to slot 1 and
// 体 to slot 0, and the event for 体 must be recorded first.
TEST_F(DragTest, DropsWithinARow) {
    struct Case {
        const char* what;
        std::vector<int>
            path;        // bench slots passed over, the last one the drop; -1 a place far from every frame
        int endA, endB;  // slots of A (dragged, from 0) and B (on 1) afterwards
        std::vector<std::pair<std::string, int>> events;
    };
    const Case cases[] = {
        {"onto a free slot", {3}, 3, 1, {{"休", 3}}},
        {"onto the other card's slot: they swap, the displaced card's event first",
         {1},
         1,
         0,
         {{"体", 0}, {"休", 1}}},
        {"back onto its own slot: placed and announced again", {-1, 0}, 0, 1, {{"休", 0}}},
        {"released far from every frame: the last frame touched", {4, -1}, 4, 1, {{"休", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shopping();
        const KanjiCardRef a = Place("休", false);
        const KanjiCardRef b = Place("体", false);
        // Place takes the first free slot. The expected numbers in the table hold only from this
        // start, so it is asserted before dragging.
        ASSERT_EQ(a->LocationIndex, 0);
        ASSERT_EQ(b->LocationIndex, 1);
        std::vector<V> path;
        for (int slot : c.path)
            path.push_back(slot >= 0 ? BenchSlot(slot) : V{0, 345, 0});
        DragThrough(*a, path);
        // Six frames let the cards come to rest: the slide test below allows at most five for the
        // longest slide.
        Step(6);
        EXPECT_EQ(a->LocationIndex, c.endA);
        EXPECT_EQ(b->LocationIndex, c.endB);
        EXPECT_TRUE(Near(ObjectOf(*a)->LocalPosition(), BenchSlot(c.endA)));
        EXPECT_TRUE(Near(ObjectOf(*b)->LocalPosition(), BenchSlot(c.endB)));
        const auto& occupancy = Seat(0).rows.MyLeftLocationsOnWait;
        // The count catches a slot that stays marked after its card left. Moving 休 from 0 to 3
        // must leave just slots 1 and 3 taken; a stale mark on 0 would make three.
        EXPECT_EQ(std::count(occupancy.begin(), occupancy.end(), 1), 2) << "two slots taken";
        EXPECT_EQ(occupancy[static_cast<std::size_t>(c.endA)], 1);
        EXPECT_EQ(moved, c.events);
        // The fixture is rebuilt by hand so that the next case gets a fresh match. The order
        // matters, and ending on SetUp leaves a built fixture for the TearDown that gtest runs
        // after the test.
        TearDown();
        SetUp();
    }
}

// Looks at the drag twice: with the pointer still down, when the touched frame and the marker must
// show the target, and after the release, when both must be cleared and the card belongs to the
// board row.
TEST_F(DragTest, ABenchCardDroppedOnTheBoardGoesToThatSlot) {
    Shopping();
    const KanjiCardRef a = Place("休", false);
    ASSERT_TRUE(DraggerOf(*a)->Wired()) << "a card put on the rows without an object gets one, wired";
    // Keeping the pointer down freezes the drag over the slot, so the highlight can be read before
    // the release removes it.
    DragThrough(*a, {BoardSlot(2)}, Release::No);
    engine::Object* frame = Find("panelFrameDownContainer")->GetChild(2);
    ASSERT_TRUE(Near(frame->LocalPosition(), BoardSlot(2)));
    EXPECT_FLOAT_EQ(frame->GetComponent<engine::Image>()->color.a, UICardDragger::highlightOpacity);
    engine::Object* marker = UICardDragger::effectSlotHover.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_TRUE(Near(marker->LocalPosition(), BoardSlot(2))) << "the hover marker on the touched frame";
    LetGo(BoardSlot(2));
    EXPECT_FLOAT_EQ(frame->GetComponent<engine::Image>()->color.a, UICardDragger::normalOpacity);
    EXPECT_FALSE(marker->ActiveSelf());
    Step(6);
    ASSERT_TRUE(Holds(P(0).CardsOnBoard, a));
    EXPECT_EQ(a->LocationIndex, 2);
    EXPECT_TRUE(Near(ObjectOf(*a)->LocalPosition(), BoardSlot(2)));
    // Bench cards are drawn at ON_WAIT_CARD_SCALE and board cards at full size, so the change of
    // row has to reset the scale as well.
    EXPECT_FLOAT_EQ(ObjectOf(*a)->rect.localScale.x, 1);
    EXPECT_EQ(DraggerOf(*a)->locationsList, &screen->Board(0).myLocationsOnBoard);
    EXPECT_TRUE(DraggerOf(*a)->isDraggingEnabled);
}

TEST_F(DragTest, CardsPutOnTheRowsByAnyRuleAreWiredInTheSameFrame) {
    // Auto-arrange and a rebuild from the room re-place the rows; their cards may have no object yet.
    Shopping();
    const KanjiCardRef a = Own(0, "休", true);
    const KanjiCardRef b = Own(0, "体", false);
    for (const KanjiCardRef& card : {a, b})
        card->CardObject = Shop(0).MakeCardView();
    // No frame is stepped between this call and the checks, so the wiring has to be finished when
    // the call returns; a drag in the same frame would otherwise meet an unwired card.
    Seat(0).rows.ReLocateAllCards(true);
    for (const KanjiCardRef& card : {a, b}) {
        SCOPED_TRACE(card->Kanji());
        UICardDragger* dragger = DraggerOf(*card);
        ASSERT_NE(dragger, nullptr);
        EXPECT_TRUE(dragger->Wired());
        // The dragger keeps a weak reference, so it has to be locked to compare it with the card.
        EXPECT_EQ(dragger->kanjiCard.lock(), card);
        EXPECT_EQ(ObjectOf(*card)->Parent(), screen->Board(0).CardContainer());
    }
    EXPECT_EQ(DraggerOf(*a)->locationsList, &screen->Board(0).myLocationsOnBoard);
    EXPECT_EQ(DraggerOf(*b)->locationsList, &screen->Board(0).MyLocationsOnWait);
}

// Contact with the sell area still counts for a release in the frame in which the card left it,
// and no longer one frame later. Both halves share the same drag and differ in a single extra
// Step.
TEST_F(DragTest, TheSellAreaSellsUntilJustAfterTheCardLeftIt) {
    for (const bool lateRelease : {false, true}) {
        SCOPED_TRACE(lateRelease ? "released a frame after leaving" : "released as it left");
        Shopping();
        const KanjiCardRef a = Place("休", false);
        // Read after the card is placed, so that the difference after the sale is exactly the
        // card's price.
        const int gold = P(0).Gold();
        const V sellArea = screen->Board(0).Part("panelSell")->LocalPosition();
        DragThrough(*a, {sellArea}, Release::No);
        engine::Object* sell = screen->Board(0).Part("panelSell");
        EXPECT_TRUE(sell->ActiveSelf()) << "a drag shows the sell area";
        EXPECT_EQ(sell->Find("textSellKanji")->GetComponent<engine::Text>()->text, "休");
        EXPECT_EQ(sell->Find("textSellPrice")->GetComponent<engine::Text>()->text,
                  std::to_string(a->Price) + "$");
        EXPECT_EQ(sell->Find("imagePanelSellHighlight")->GetComponent<engine::Image>()->color,
                  ColorManager::Primary)
            << "touching the sell area";
        // Moves the held card off the area without releasing it; the frame after it lets the
        // contact end and the highlight turn white.
        Pointer(engine::InputEvent::Kind::PointerMove, PixelOf({0, 345, 0}));
        Step();
        EXPECT_EQ(sell->Find("imagePanelSellHighlight")->GetComponent<engine::Image>()->color,
                  ColorManager::White);
        if (lateRelease)
            Step();
        LetGo({0, 345, 0});
        Step(6);
        if (lateRelease) {
            EXPECT_TRUE(Holds(P(0).AllCards, a)) << "not sold";
            EXPECT_TRUE(Near(ObjectOf(*a)->LocalPosition(), BenchSlot(0))) << "back on its slot";
        } else {
            EXPECT_FALSE(Holds(P(0).AllCards, a)) << "sold";
            EXPECT_EQ(P(0).Gold(), gold + a->Price);
            // A sold card must also free its slot, or the bench would fill up with places nobody
            // holds.
            EXPECT_EQ(Seat(0).rows.MyLeftLocationsOnWait[0], 0);
        }
        TearDown();
        SetUp();
    }
}

// Tries three drags during a fight (board to board, bench to board, bench to bench) and then
// repeats the first in the next shopping phase. The repeat shows that the earlier refusal left
// nothing behind on the card.
TEST_F(DragTest, DuringTheFightsOnlyBenchCardsMoveWithinTheBench) {
    Shopping();
    const KanjiCardRef onBoard = Place("休", true);
    const KanjiCardRef onBench = Place("体", false);
    DragThrough(*onBench, {BenchSlot(3)});
    ASSERT_TRUE(screen->Board(0).Part("panelSell")->ActiveSelf()) << "a drag shows the sell area";
    match_->SkipCountDown();
    // A countdown of -1 marks the end of the shopping, so the fight's rules for dragging can be
    // checked from here on.
    ASSERT_TRUE(RunUntil([] { return KB::CountDownTimer == -1; }, 2));
    Step(2);
    // Dragging as such stays on during a fight; the second switch blocks moves that involve the
    // board, and the drags below show the two working together.
    ASSERT_FALSE(UICardDragger::IsDraggingOutSideEnabled);
    ASSERT_TRUE(UICardDragger::IsDraggingEnabled);
    EXPECT_FALSE(screen->Board(0).Part("panelSell")->ActiveSelf()) << "a fight hides the sell area";
    Run(0.6);  // the re-placing's collision pause

    DragThrough(*onBoard, {BoardSlot(3)});
    Step(6);
    EXPECT_EQ(onBoard->LocationIndex, 0) << "a board card is not picked up";
    EXPECT_TRUE(Near(ObjectOf(*onBoard)->LocalPosition(), BoardSlot(0))) << "nor does it follow the pointer";
    // The refusal blocks the draggable object for the length of one drag. If the flag stayed set,
    // the card could not be moved in the next shopping phase either.
    EXPECT_FALSE(ObjectOf(*onBoard)->GetComponent<UIDraggableObject>()->dragDisabled)
        << "the refusal ends with its drag";

    DragThrough(*onBench, {BoardSlot(2)});
    Step(6);
    EXPECT_TRUE(Holds(P(0).CardsOnWait, onBench)) << "nothing is sent to the board";
    // Compared with the slot the card holds by now, so the check asks for a return to its own
    // place and not to a fixed one.
    EXPECT_TRUE(Near(ObjectOf(*onBench)->LocalPosition(), BenchSlot(onBench->LocationIndex)));

    DragThrough(*onBench, {BenchSlot(5)});
    Step(6);
    EXPECT_EQ(onBench->LocationIndex, 5) << "bench to bench works";

    ASSERT_TRUE(RunUntil([] { return KB::CurRound == 3 && KB::CountDownTimer > 0; }, 90));
    // The new round opens the shop again, which switches dragging off, so it has to be closed
    // before the drag.
    Shop(0).HideShop();
    Step();
    DragThrough(*onBoard, {BoardSlot(3)});
    Step(6);
    EXPECT_EQ(onBoard->LocationIndex, 3) << "the next shopping phase judges the board card afresh";
}

TEST_F(DragTest, ADoubleTapSendsACardToTheOtherRowOnlyWithTheShopClosed) {
    Shopping();
    const KanjiCardRef a = Place("休", false);
    // Shopping() left the shop closed, so it is opened again for the first half of the test.
    Shop(0).ShowShop();
    TapCard(*a);
    Step();
    TapCard(*a);
    Step(6);
    EXPECT_TRUE(Holds(P(0).CardsOnWait, a)) << "the open shop keeps the card where it is";
    // A second without input separates the two pairs of taps, so the next tap starts a new double
    // tap and is not joined to the last one.
    Run(1);
    Shop(0).HideShop();
    TapCard(*a);
    Step();
    TapCard(*a);
    Step(6);
    EXPECT_TRUE(Holds(P(0).CardsOnBoard, a));
    EXPECT_EQ(a->LocationIndex, 0) << "the first free board slot";
}

TEST_F(DragTest, AFullBoardRefusesWithANoticeThatHidesItself) {
    Shopping();
    // Shopping() raised the level to 5; at level 1 the one card placed next already fills the
    // board.
    P(0).SetLevel(1);
    Place("休", true);
    const KanjiCardRef a = Place("体", false);
    TapCard(*a);
    Step();
    TapCard(*a);
    Step();
    EXPECT_TRUE(Holds(P(0).CardsOnWait, a));
    EXPECT_TRUE(DraggerOf(*a)->isDraggingEnabled) << "a refused move lets the card be dragged again";
    engine::Object* notice = Find("panelNotification");
    ASSERT_TRUE(notice->ActiveSelf());
    EXPECT_EQ(notice->Find("textNotification")->GetComponent<engine::Text>()->text,
              LanguageManager::GetText("kanjiboard.notification.fullboard"));
    // 1.9 s and then 0.2 s more bracket the 2 s limit from both sides, so hiding too early fails
    // as well as hiding too late.
    Run(1.9);
    EXPECT_TRUE(notice->ActiveSelf());
    Run(0.2);
    EXPECT_FALSE(notice->ActiveSelf()) << "hidden 2 s after it was shown";
}

TEST_F(DragTest, ShortSlidesJumpLongOnesTakeAboutATenthOfASecond) {
    Shopping();
    const KanjiCardRef a = Place("休", false);
    UICardDragger* dragger = DraggerOf(*a);
    engine::Object* object = ObjectOf(*a);
    struct Case {
        const char* what;
        V to;
        // 1 stands for a jump, finished by the first frame; a larger number stands for a slide and
        // also turns on the checks that it is seen on the way.
        int maxFrames;  // frames until it is there (one frame of waiting first)
    };
    const V from = BenchSlot(0);
    const Case cases[] = {
        {"59 units: a jump", {from.x + 59, from.y, 0}, 1},
        {"a bench slot away (172 units)", BenchSlot(1), 5},
        {"across the bench", BenchSlot(11), 5},
    };
    for (const Case& c : cases) {
        // Every case starts from bench slot 0 again, otherwise the distance would depend on where
        // the case before ended.
        object->SetLocalPosition(from);
        dragger->SlideTo(c.to);
        Step();
        if (c.maxFrames > 1) {
            EXPECT_FALSE(Near(object->LocalPosition(), c.to))
                << c.what << ": not there after the first frame";
        }
        // Starts at 1 because one Step has already run. The limit of 30 ends the loop for a card
        // that never arrives, and the check after it then fails.
        int frames = 1;
        while (!Near(object->LocalPosition(), c.to) && frames < 30) {
            Step();
            ++frames;
        }
        EXPECT_LE(frames, c.maxFrames) << c.what;
        // The lower bound rejects a jump that is merely late: at 30 frames a second a slide has to
        // be under way for at least three frames. The upper bound is the same for one slot and for
        // the whole bench, so a longer way may not take longer.
        EXPECT_GE(frames, c.maxFrames > 1 ? 3 : 1) << c.what << ": a slide is seen moving";
    }
}

// Follows round 2 from its announcement to the end of its shopping. The stages happen in this
// order within one match, so each wait starts from where the one before stopped.
TEST_F(MatchBoardTest, RoundDisplayAnnouncesCountsDownAndSkips) {
    OpenScreen();
    ASSERT_TRUE(
        RunUntil([&] { return KB::CurRound == 2 && root_->Find("panelRoundAnnounce")->ActiveSelf(); }, 60));
    EXPECT_EQ(root_->Find("panelRoundAnnounce/textRoundAnnounce")->GetComponent<engine::Text>()->text,
              LanguageManager::GetText("kanjiboard.round") + " 2");
    EXPECT_EQ(root_->Find("textCurRound")->GetComponent<engine::Text>()->text,
              LanguageManager::GetText("kanjiboard.round") + " 2");
    engine::Object* skip = root_->Find("buttonSkipCountDown");
    EXPECT_FALSE(skip->ActiveSelf()) << "hidden at the start of shopping";
    ASSERT_TRUE(RunToShopping());
    EXPECT_FALSE(root_->Find("panelRoundAnnounce")->ActiveSelf());
    EXPECT_TRUE(root_->Find("textCountDown")->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return skip->ActiveSelf(); }, 2)) << "shown once the computer seats finished";
    engine::Object* trail = root_->Find("imageCountDownTrail");
    engine::Object* emphasis = root_->Find("imageCountDownEmp");
    EXPECT_EQ(trail->GetComponent<engine::Image>()->color, ColorManager::Primary);
    EXPECT_FALSE(emphasis->ActiveSelf());
    // Waits for the exact second at which the warning starts; the colour and the emphasis image
    // are checked in the frame that reaches it.
    ASSERT_TRUE(RunUntil([] { return KB::CountDownTimer == 10; }, 25));
    EXPECT_EQ(trail->GetComponent<engine::Image>()->color, ColorManager::White) << "the warning from 10 s";
    EXPECT_TRUE(emphasis->ActiveSelf());
    EXPECT_EQ(root_->Find("textCountDown")->GetComponent<engine::Text>()->text,
              std::to_string(KB::CountDownTimer));
    ASSERT_EQ(engine_->Tap(skip), engine::TapResult::Delivered);
    EXPECT_FALSE(skip->ActiveSelf());
    // The extra 0.05 s leaves room for a frame more than the full second.
    EXPECT_TRUE(RunUntil([] { return KB::CountDownTimer == -1; }, 1.05)) << "shopping ends within a second";
    EXPECT_FALSE(root_->Find("textCountDown")->ActiveSelf());
}

TEST(ScreenShape, ThreeByFourAndTheSafeAreaRule) {
    struct Case {
        const char* what;
        engine::Vec2 window;
        float safeHeight;  // 0: the platform reports none
        bool adjust;
        float cut;
    };
    // 600 by 803 is not exactly 3:4, but 600 / 3 and 803 / 4 both give 200 in whole numbers. The
    // notch case loses 1920 - 1840 = 80. The 1080 by 2400 window also lacks 100 units of height,
    // yet gets no cut.
    const Case cases[] = {
        {"phone 9:16", {540, 960}, 0, false, 0},
        {"tablet 3:4", {768, 1024}, 0, true, 0},
        {"3:4 by integer division", {600, 803}, 0, true, 0},
        {"4:3 landscape is not 3:4", {1024, 768}, 0, false, 0},
        {"9:16 with a notch", {1080, 1920}, 1840, false, 80},
        {"taller than 9:16 keeps the template", {1080, 2400}, 2300, false, 0},
        {"desktop: the whole window", {540, 960}, 960, false, 0},
    };
    for (const Case& c : cases) {
        // A height of 0 has to read as "nothing reported" and give a cut of 0, not one as tall as
        // the window.
        const ScreenShape shape = ScreenShape::Of(c.window, {0, 0, c.window.x, c.safeHeight});
        EXPECT_EQ(shape.needAdjust, c.adjust) << c.what;
        EXPECT_FLOAT_EQ(shape.safeAreaCut, c.cut) << c.what;
    }
}

TEST_F(MatchBoardTest, AThreeByFourWindowUsesTheAdjustedLayout) {
    // This window is exactly 3:4, so the shape must pick the second top panel, and the canvas must
    // take the matching reference resolution.
    OpenScreen({768, 1024});
    EXPECT_TRUE(screen->Shape().needAdjust);
    EXPECT_TRUE(root_->Find("panelTopInGameAdjusted")->ActiveSelf());
    EXPECT_FALSE(root_->Find("panelTopInGame")->ActiveSelf());
    EXPECT_FALSE(root_->Find("panelBottomInGame")->ActiveSelf());
    EXPECT_EQ(engine_->Canvas().referenceResolution.y, engine::CanvasScaler::THREE_BY_FOUR.y);
}

}  // namespace
}  // namespace match_test
