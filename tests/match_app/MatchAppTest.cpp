// The offline match in the whole app: a guest who skipped the tutorial opens the match screen the
// way the games do (ScreenManager), and plays the first normal round with the pointer: a tap on an
// offered card, the right answer, the bought card dragged from the bench onto the board, the skip
// button; the fights are played and the next round starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/UI.h"
#include "screens/match/CardObjectView.h"
#include "screens/match/KanjiBoardGameScreen.h"
#include "shell/UIDraggableObject.h"
#include "tests/e2e/StartupHarness.h"

namespace {

using KB = KanjiBoardGameManager;

// An empty component whose only use is to run a task: the screen switch is a task that needs a
// component to drive it.
class Host : public engine::Component {};

// Constructing this walks the app through its startup scripts to the world map and dismisses the
// tutorial there. The scripts build on each other's end state, so their order is fixed. Failures
// are recorded with EXPECT because googletest's fatal assertions cannot be used in a constructor.
struct MatchRun {
    explicit MatchRun(const std::string& name) : run(e2e::RunOptions(e2e::FreshFolder(name))) {
        EXPECT_TRUE(run.RunScript("first_screen.script"));
        EXPECT_TRUE(run.RunScript("guest_to_level.script"));
        EXPECT_TRUE(run.RunScript("level_and_form.script"));
        EXPECT_TRUE(run.Flush());
        EXPECT_TRUE(run.Line("wait-visible WorldMap/PanelTutorial1"));
        EXPECT_TRUE(run.Line("tap WorldMap/PanelTutorial1/Card/Buttons/ButtonSkip"));
    }
    // Pointer events are given in screen pixels while objects are placed on the canvas, so
    // positions are converted before use.
    engine::Vec2 PixelOf(engine::Object* object) {
        return run.app->CanvasToScreen(UIDraggableObject::WorldPosition(*object));
    }
    // A frame follows every event, so the app handles a press, each move and the release
    // separately, as with a real finger.
    void Pointer(engine::InputEvent::Kind kind, engine::Vec2 px) {
        engine::InputEvent e;
        e.kind = kind;
        e.x = px.x;
        e.y = px.y;
        run.app->HandleInput(e);
        run.driver->StepFrames(1);
    }
    // Returns null when the card has no view or its view is of another type, since the cast yields
    // null in both cases.
    static engine::Object* ObjectOf(const KanjiCard& card) {
        auto* view = dynamic_cast<CardObjectView*>(card.CardObject.get());
        return view ? view->Object() : nullptr;
    }

    e2e::StartupApp run;
};

TEST(MatchApp, TheMatchScreenPlaysAnOfflineMatchWithThePointer) {
    MatchRun m("offline");
    // The flag and the mode are set before the switch, so the match screen finds them when it
    // opens.
    GameManager::IsOpenKBGFirstTime = false;  // the tutorial match was skipped
    KB::GameMode = GameBoardMode::VSBotsNormal;
    engine::Object* root = m.run.app->Scenes().GetSceneAt(0)->GetRoot(0);
    root->AddComponent<Host>()->StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiBoardGame, false));
    KanjiBoardGameScreen* screen = nullptr;
    // The screen does not exist until the switch has progressed, so the pointer is looked up again
    // on each step and tested before its seats are asked for.
    ASSERT_TRUE(m.run.StepUntil([&] {
        screen = m.run.Find<KanjiBoardGameScreen>();
        return screen && screen->SeatsReady();
    })) << m.run.log.str();
    EXPECT_FALSE(KB::KanjiList.empty()) << "the pool of the user's own kanji";
    // Round 2 alone is not enough: the countdown must also be running, which marks the phase in
    // which cards can be bought and placed.
    ASSERT_TRUE(m.run.StepUntil([] { return KB::CurRound == 2 && KB::CountDownTimer > 0; }, 3000))
        << "the loading wait and the boost round pass";

    // The cheapest offered card, tapped and answered right.
    KanjiBoardGameShopManager& shop = screen->Shop(0);
    PlayerInfo& me = *KB::AllPlayerInfo[0];
    // The strict comparison keeps the first of several equally cheap cards. An empty offer leaves
    // `card` null, which the assertion below catches before the price is read.
    KanjiCardRef card;
    for (const auto& label : shop.offerLabels)
        if (!card || label.card->Price < card->Price)
            card = label.card;
    ASSERT_TRUE(card && card->Price <= me.Gold()) << "gold " << me.Gold();
    m.run.driver->StepFrames(1);
    ASSERT_EQ(m.run.app->Tap(m.ObjectOf(*card)), engine::TapResult::Delivered);
    m.run.driver->StepFrames(1);
    engine::Object* question = screen->SeatPanel(0)->Find("panelShopping/panelInitQuestion");
    ASSERT_TRUE(question->ActiveInHierarchy());
    // The index of the right answer is taken from the shop, so the test does not depend on which
    // kanji was offered or how its answers were arranged.
    const int right = shop.initQuestion.rightIndex;
    ASSERT_EQ(m.run.app->Tap(question->Find("panelAnswers/buttonAnswer" + std::to_string(right))),
              engine::TapResult::Delivered);
    m.run.driver->StepFrames(20);
    // The lookup is for this very card, not merely for a fuller bench.
    ASSERT_NE(std::find(me.CardsOnWait.begin(), me.CardsOnWait.end(), card), me.CardsOnWait.end());

    // The shop closed with its button, the card dragged onto board slot 0.
    if (shop.panels.shopping) {
        // The tap is made only while the shopping panel is open, since the purchase may already
        // have closed it.
        ASSERT_EQ(m.run.app->Tap(screen->SeatPanel(0)->Find("panelShop/buttonShop")),
                  engine::TapResult::Delivered);
    }
    m.run.driver->StepFrames(2);
    engine::Object* frame = screen->SeatPanel(0)->Find("panelFrameDownContainer/Frame0");
    // Both points are measured after the shop has closed and two frames have passed, so they match
    // what is on screen when the drag starts.
    const engine::Vec2 from = m.PixelOf(m.ObjectOf(*card));
    const engine::Vec2 to = m.PixelOf(frame);
    m.Pointer(engine::InputEvent::Kind::PointerDown, from);
    // The path is cut into quarters. With x going from 100 to 300, the moves are at 150, 200, 250
    // and 300, so the pointer is already over the slot when it is released there.
    for (int i = 1; i <= 4; ++i)
        m.Pointer(engine::InputEvent::Kind::PointerMove,
                  {from.x + (to.x - from.x) * static_cast<float>(i) / 4,
                   from.y + (to.y - from.y) * static_cast<float>(i) / 4});
    m.Pointer(engine::InputEvent::Kind::PointerUp, to);
    m.run.driver->StepFrames(6);
    EXPECT_NE(std::find(me.CardsOnBoard.begin(), me.CardsOnBoard.end(), card), me.CardsOnBoard.end())
        << "dropped on the board";

    // The skip button is hidden at times, so the test waits for it to become active before tapping
    // it.
    ASSERT_TRUE(
        m.run.StepUntil([&] { return screen->Root()->Find("buttonSkipCountDown")->ActiveSelf(); }, 300));
    ASSERT_EQ(m.run.app->Tap(screen->Root()->Find("buttonSkipCountDown")), engine::TapResult::Delivered);
    EXPECT_TRUE(m.run.StepUntil([] { return KB::CurRound == 3; }, 3000)) << "the fights end the round";
    EXPECT_TRUE(m.run.Line("screenshot $OUT/match-round3.png"));
}

}  // namespace
