// The shop's part of the first two tutorial stages and the functions held back in them.

#include "tests/cardgame_rules/fixture/ShopFixture.h"

namespace rules_test {
namespace {

using KB = KanjiBoardGameManager;

// Returns the first copy of the kind, or null if there is none, which lets a test assert that an
// answer is not offered. The pointer refers into overlay.copies, so look it up again after a Tap.
const TutorialCopy* CopyOf(const TutorialOverlayState& overlay, TutorialCopyKind kind) {
    for (const auto& c : overlay.copies)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

// The lesson's offer has a fixed layout: places 0 and 1 hold the same rarity-1 kanji, place 2 a
// partner that shares a part with it, and places 3 to 5 other rarity-1 cards. The purchases then
// go through places 0, 1 and 2, each with its own rule for the question. The test moves
// overlay.step itself where the overlay's own flow would do it.
TEST_F(ShopTest, FirstTutorialLessonRunsThroughItsSteps) {
    GameManager::IsOpenKBGFirstTime = true;
    Player().SetGold(20);
    std::vector<std::string> events;
    auto a = overlay.OnFinishedBuyStepTutorial.Subscribe([&] { events.push_back("buy"); });
    auto b = overlay.OnFinishedUpgradeStepTutorial.Subscribe([&] { events.push_back("upgrade"); });
    shop->ShowNewShoppingPanel("");
    // A copy is needed, because purchases change shoppingList while the checks below still refer
    // to the original places.
    const std::vector<KanjiCardRef> offer = shop->shoppingList;
    ASSERT_EQ(offer.size(), 6u);
    EXPECT_EQ(offer[0]->Kanji(), offer[1]->Kanji());
    EXPECT_EQ(offer[0]->Rarity, 1);
    EXPECT_EQ(offer[1]->Rarity, 1);
    EXPECT_FALSE(KanjiCard::CheckIfHasBonusStar(offer[0]->KanjiInstant, offer[2]->KanjiInstant).empty())
        << offer[2]->Kanji() << " shares a part with " << offer[0]->Kanji();
    for (std::size_t i = 3; i < 6; ++i)
        EXPECT_EQ(offer[i]->Rarity, 1);
    EXPECT_EQ(overlay.textKey, "kanjiboard.intro.shop");
    // The two cards still to be bought are remembered when the offer is made: first the second
    // copy, then the partner.
    EXPECT_EQ(shop->nextTutoKanjiCard[0], offer[1]);
    EXPECT_EQ(shop->nextTutoKanjiCard[1], offer[2]);

    // Step 1: the highlighted base card, a question with the right answer only.
    overlay.step = 1;
    ASSERT_TRUE(overlay.Tap(TutorialCopyKind::CardView));
    ASSERT_TRUE(shop->panels.initQuestion);
    EXPECT_EQ(overlay.textKey, "kanjiboard.intro.initboosttutorial");
    // With no wrong answer to tap, the first card is certain to get its init bonus, which is
    // checked below.
    EXPECT_EQ(CopyOf(overlay, TutorialCopyKind::WrongAnswer), nullptr);
    ASSERT_TRUE(overlay.Tap(TutorialCopyKind::RightAnswer));
    EXPECT_EQ(events, (std::vector<std::string>{"buy"}));
    EXPECT_FALSE(shop->panels.shopping);
    ASSERT_EQ(Player().AllCards.size(), 1u);
    EXPECT_TRUE(Player().AllCards[0]->HasBonusInit);

    // The overlay's shop-opening step: position 1 is highlighted; it merges without a question.
    overlay.step = 2;
    // The shop was closed by the first purchase, and this event opens it again with the next card
    // highlighted.
    overlay.OnFinishedShowShopStepTutorial.Raise();
    ASSERT_TRUE(overlay.Tap(TutorialCopyKind::CardView));
    // The second copy is merged into the owned card, so the seat still has one card, now with 2
    // stars. The partner bought next has another kanji and becomes a second card.
    EXPECT_EQ(Player().AllCards[0]->Star, 2);
    EXPECT_EQ(overlay.step, 3) << "the level-up step moves on to the partner";
    EXPECT_EQ(overlay.textKey, "kanjiboard.intro.shopupgrade");
    ASSERT_EQ(overlay.textArgs.size(), 3u);
    EXPECT_EQ(overlay.textArgs[0], offer[1]->Kanji());
    EXPECT_EQ(overlay.textArgs[1], offer[2]->Kanji());
    // The third argument depends on the kanji rolled, so the test only requires that it is filled.
    EXPECT_FALSE(overlay.textArgs[2].empty());

    // Step 3: the partner with a question; then the first bench card is highlighted.
    ASSERT_TRUE(overlay.Tap(TutorialCopyKind::CardView));
    ASSERT_TRUE(overlay.Tap(TutorialCopyKind::RightAnswer));
    EXPECT_EQ(events, (std::vector<std::string>{"buy", "upgrade"}));
    EXPECT_EQ(Player().AllCards.size(), 2u);
    // Clearing the log leaves only the calls of the next tap for the exact comparison.
    seat.calls.clear();
    ASSERT_TRUE(overlay.Tap(TutorialCopyKind::BenchCard));
    EXPECT_EQ(seat.calls, (std::vector<std::string>{"select " + offer[0]->Kanji()}));
    // The bench card can be tapped a second time, and this tap must not cost or return any gold.
    const int gold = Player().Gold();
    ASSERT_TRUE(overlay.Tap(TutorialCopyKind::BenchCard));
    EXPECT_EQ(Player().Gold(), gold);
}

TEST_F(ShopTest, SecondTutorialOffersATwoKanjiIdiomAndClosesAfterTheFirstPurchase) {
    GameManager::IsOpenKBGSecondTime = true;
    Player().SetGold(20);
    int tango = 0;
    auto a = overlay.OnFinishedTangoStepTutorial.Subscribe([&] { ++tango; });
    shop->ShowNewShoppingPanel("");
    // Each of the two kanji takes three bytes in UTF-8, so six bytes cover the first two places of
    // the offer.
    EXPECT_EQ(shop->ShoppingListString.substr(0, 6), "時刻") << "k1 and k2 of 時時刻刻";
    EXPECT_EQ(shop->shoppingList.size(), 6u);
    EXPECT_EQ(overlay.textKey, "kanjiboard.intro.shoptango");
    overlay.step = 1;
    ASSERT_TRUE(overlay.Tap(TutorialCopyKind::CardView));
    ASSERT_NE(CopyOf(overlay, TutorialCopyKind::WrongAnswer), nullptr) << "both answers are offered";
    // A wrong answer still buys the card, only without the init bonus, and the lesson goes on: the
    // step becomes 5 and the tango event comes exactly once.
    ASSERT_TRUE(overlay.Tap(TutorialCopyKind::WrongAnswer));
    EXPECT_FALSE(Player().AllCards[0]->HasBonusInit);
    EXPECT_EQ(overlay.step, 5);
    EXPECT_EQ(tango, 1);
    shop->ShowShop();
    EXPECT_FALSE(shop->panels.shopping) << "the shop stays closed in step 5";
}

// A lesson roll needs certain material: the first stage two kanji that share a part, the second an
// idiom. Each half of the test takes that material away and expects a full offer of six cards
// rather than an empty or partial one.
TEST_F(ShopTest, TutorialRollsFallBackToTheNormalRoll) {
    UsePool({{"会", 1}, {"同", 1}, {"森", 2}});  // no two of them share a part
    GameManager::IsOpenKBGFirstTime = true;
    shop->ShowNewShoppingPanel("");
    EXPECT_EQ(shop->shoppingList.size(), 6u);
    // The step stays at 0 because the fallback roll must not leave the lesson's handler for the
    // level-up step behind.
    overlay.OnFinishedLevelUpStepTutorial.Raise();
    EXPECT_EQ(overlay.step, 0) << "no handler was subscribed";
    GameManager::IsOpenKBGFirstTime = false;
    GameManager::IsOpenKBGSecondTime = true;
    // Only the idiom source is emptied; the pool of three kanji stays, so the normal roll can
    // still fill the offer.
    KB::Yoji2WordDictByKanji = {};
    shop->ShowNewShoppingPanel("");
    EXPECT_EQ(shop->shoppingList.size(), 6u);
}

TEST_F(ShopTest, HeldBackFunctionsInTheTutorialStages) {
    enum Stage { First, Second, Third };
    struct Case {
        const char* function;
        Stage stage;
        bool heldBack;
        const char* notice;
    };
    // An empty notice means that the function is held back silently, or that it acted. Buffer
    // differs by stage: it is silent in the first two and gives a notice in the third. Show is the
    // reverse of lock and refresh: it works in the second stage and is held back in the third.
    const Case cases[] = {
        {"lock", First, true, ""},
        {"lock", Second, true, ""},
        {"lock", Third, false, ""},
        {"refresh", First, true, ""},
        {"refresh", Second, true, ""},
        {"refresh", Third, false, ""},
        {"buffer", First, true, ""},
        {"buffer", Second, true, ""},
        {"buffer", Third, true, "kanjiboard.intro.completemessage"},
        {"start", First, true, "kanjiboard.intro.completemessage"},
        {"start", Third, true, "kanjiboard.intro.completemessage"},
        {"sell", First, true, "kanjiboard.intro.completemessage"},
        {"sell", Third, true, "kanjiboard.intro.completemessage"},
        {"show", Second, false, ""},
        {"show", Third, true, ""},
    };
    // All cases share one shop, seat and overlay, so everything a case can change is set again
    // first. A lock or an open panel left from the case before would otherwise count as an action
    // of the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " in stage " + std::to_string(c.stage + 1));
        KB::AllPlayerInfo[0] = std::make_shared<PlayerInfo>();
        Player().SetLevel(1);
        Player().SetGold(10);
        shop->Notices.clear();
        shop->isLockingShop = false;
        shop->panels.shopping = false;
        shop->panels.buffering = false;
        shop->curAnsweredBuffer = -1;
        // The seat keeps only a raw pointer to the selected card, and this reference holds the
        // card alive for the whole case. With a card selected, a refused sale can only come from
        // the stage.
        const KanjiCardRef owned = Own("会");
        seat.selected = owned.get();
        overlay.step = 0;
        // The flags are set by comparison, so exactly one stage is open in each case and the
        // previous one is closed.
        GameManager::IsOpenKBGFirstTime = c.stage == First;
        GameManager::IsOpenKBGSecondTime = c.stage == Second;
        GameManager::IsOpenKBGThirdTime = c.stage == Third;
        const std::string fn = c.function;
        // Whether a function acted is read from the state it changes, except for start, which
        // reports it by its return value. A refresh costs 2, so 8 of the 10 gold remain when it
        // went through.
        bool acted = false;
        if (fn == "lock") {
            shop->LockShop();
            acted = shop->isLockingShop;
        } else if (fn == "refresh") {
            shop->RefreshShopManually();
            acted = Player().Gold() == 8;
        } else if (fn == "buffer") {
            shop->ShowBufferQuestion();
            acted = shop->panels.buffering;
        } else if (fn == "start") {
            acted = shop->StartBuyingBuffer();
        } else if (fn == "sell") {
            shop->SellACard();
            acted = Player().AllCards.empty();
        } else if (fn == "show") {
            shop->ShowShop();
            acted = shop->panels.shopping;
        }
        EXPECT_EQ(acted, !c.heldBack);
        EXPECT_EQ(shop->Notices.empty() ? "" : shop->Notices.back(), std::string(c.notice));
        // Sets every entry to 0 but keeps the size of the list.
        seat.onWait.assign(seat.onWait.size(), 0);
    }
}

}  // namespace
}  // namespace rules_test
