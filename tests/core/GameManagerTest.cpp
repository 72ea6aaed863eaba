/*
 * Pins the contract of the static GameManager: which setters raise which events, what the handlers
 * receive, and what a reset restores. Handlers are registered on the shared events, then a static
 * call raises them and the test reads counters or recorded arguments. Since the state is shared by
 * the whole process, the fixture resets it around each test.
 */
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/Helper.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

namespace {

// Reset runs before the test so that it starts from known values, and after it so that changed
// values and handlers capturing the test's locals by reference do not outlive it.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { GameManager::Reset(); }
    void TearDown() override { GameManager::Reset(); }
};

TEST_F(GameManagerTest, SettingGoldOrPointsRaisesItsEventEveryTime) {
    int gold = 0;
    int points = 0;
    auto goldSub = GameManager::OnUpdateGold().Subscribe([&] { ++gold; });
    auto pointSub = GameManager::OnUpdatePoint().Subscribe([&] { ++points; });

    GameManager::SetGoldValue(0);
    EXPECT_EQ(gold, 1) << "setting the gold it already holds still raises OnUpdateGold once";
    GameManager::SetGoldValue(12);
    EXPECT_EQ(gold, 2);
    EXPECT_EQ(GameManager::GoldValue(), 12);
    EXPECT_EQ(points, 0) << "gold does not raise the points event";

    GameManager::SetPointValue(40);
    // The same value is set twice on purpose: the points event must be raised per call, not per
    // change, just like the gold event.
    GameManager::SetPointValue(40);
    EXPECT_EQ(points, 2);
    EXPECT_EQ(GameManager::PointValue(), 40);
    EXPECT_EQ(gold, 2);
}

TEST_F(GameManagerTest, HandlerRemovedDuringRaiseDoesNotStopTheOthers) {
    std::vector<std::string> calls;
    engine::Event<int>& event = GameManager::OnFinishConfirmation();
    // Declared before Add because the handler needs its own id, which exists only once Add has
    // returned. The handler captures the variable by reference and so sees the final id when it
    // runs.
    engine::Event<int>::Id first = 0;
    first = event.Add([&](int) {
        calls.push_back("first");
        event.Remove(first);  // a screen's answer handler unsubscribes itself
    });
    event.Add([&](int) { calls.push_back("second"); });

    // The first handler removes itself while the event is still going through its handlers; the
    // second must run in this same raise, neither skipped nor run twice.
    GameManager::FinishConfirmation(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    GameManager::FinishConfirmation(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"})) << "the removed handler is gone for later raises";
}

TEST_F(GameManagerTest, DoubleSubscriptionRunsTwiceAndEachIdRemovesOnlyItsOwn) {
    int runs = 0;
    auto handler = [&] { ++runs; };
    const auto a = GameManager::OnFinishWatchAds().Add(handler);
    // The same handler is added again and its id dropped. Two raises then give 2 runs plus 1, so
    // the total of 3 shows that Remove goes by id and not by handler.
    GameManager::OnFinishWatchAds().Add(handler);
    GameManager::FinishWatchAds();
    EXPECT_EQ(runs, 2);

    GameManager::OnFinishWatchAds().Remove(a);
    GameManager::FinishWatchAds();
    EXPECT_EQ(runs, 3) << "removing one subscription keeps the other";
}

TEST_F(GameManagerTest, ConfirmationRequestsReachTheDialogWithTypeAndPrice) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*request)();
        std::tuple<std::string, int, int> expected;
    };
    // The expected 5 also pins KANJI_PRICE. The last two cases show that type and price are passed
    // on without range checks: neither 7 nor -2 is clamped or refused.
    const Case cases[] = {
        {"price confirmation is type 1 with its price",
         [] { GameManager::ShowPriceConfirmation("buy?", GameManager::KANJI_PRICE); },
         {"buy?", 1, 5}},
        {"close-only confirmation has price 0",
         [] { GameManager::ShowConfirmation("done", 3); },
         {"done", 3, 0}},
        {"an odd type passes unchanged", [] { GameManager::ShowConfirmation("x", 7); }, {"x", 7, 0}},
        {"a price below 1 passes unchanged",
         [] { GameManager::ShowPriceConfirmation("y", -2); },
         {"y", 1, -2}},
    };
    std::vector<std::tuple<std::string, int, int>> seen;
    auto sub = GameManager::OnShowConfirmation().Subscribe(
        [&](const std::string& message, int type, int price) { seen.emplace_back(message, type, price); });
    for (const Case& c : cases) {
        seen.clear();
        c.request();
        // Exactly one event per request; this also guards the access to the first element below.
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0], c.expected) << c.name;
    }
}

TEST_F(GameManagerTest, RoomOpenedHandlersReadTheNewLevel) {
    // The event carries no argument, so a handler has to read the level from the static field,
    // which must therefore be set before the raise. The start value -100 differs from both 3 and
    // the reset value -1, so an early raise or a handler that never ran would be noticed.
    int seenLevel = -100;
    auto sub = GameManager::OnRoomOpened().Subscribe([&] { seenLevel = GameManager::OpenningRoomLevel; });
    GameManager::NotifyRoomOpened(3);
    EXPECT_EQ(seenLevel, 3);
}

TEST_F(GameManagerTest, GetLanguageMatchesOnlyTheExactVietnameseLocale) {
    struct Case {
        std::optional<std::string_view> locale;
        Languages expected;
    };
    // No locale at all and an empty one are separate inputs, and both give English. The match has
    // no case folding and no trimming, so "VI" and "vi " give English too.
    const Case cases[] = {
        {"vi", Languages::Vietnamese},      {"VI", Languages::English}, {"", Languages::English},
        {std::nullopt, Languages::English}, {"en", Languages::English}, {"vi ", Languages::English},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameManager::GetLanguage(c.locale), c.expected)
            << "locale " << (c.locale ? "\"" + std::string(*c.locale) + "\"" : std::string("none"));
    }
    EXPECT_EQ(GameManager::GetLocale(Languages::Vietnamese), "vi");
    EXPECT_EQ(GameManager::GetLocale(Languages::English), "en");
    EXPECT_EQ(GameManager::GetLanguage(GameManager::GetLocale(Languages::Vietnamese)), Languages::Vietnamese);
}

TEST_F(GameManagerTest, DefaultNameIsTakenOnceFromTheHourStamp) {
    engine::Engine engine;
    auto clock = std::make_unique<engine::SteppedClock>(engine::MakeTime(2026, 12, 18, 3, 15, 2));
    // The engine takes ownership of the clock, so this reference is kept to move the time later;
    // it stays valid as long as the engine holds that clock.
    engine::SteppedClock& stepped = *clock;
    engine.SetClock(std::move(clock));
    EXPECT_EQ(GameManager::DefaultName(), "MR2026121803");
    stepped.Set(engine::MakeTime(2026, 12, 18, 4, 15, 2));
    // Proves that the clock really moved to the next hour. Without it, the check below would also
    // pass if the time had stood still.
    ASSERT_EQ(Helper::GetDateTimeHourStamp(), 2026121804);
    EXPECT_EQ(GameManager::DefaultName(), "MR2026121803") << "two reads an hour apart give the same name";
}

TEST_F(GameManagerTest, ResetRestoresTheValuesOfANewRun) {
    EXPECT_EQ(GameManager::AllSlots, 30) << "slots before any cloud value has arrived";
    // Every value gets something other than its default, so a field that Reset forgets fails its
    // own check below.
    GameManager::SetGoldValue(99);
    GameManager::AllSlots = 45;
    GameManager::UserRank = "3";
    GameManager::IsFinishTutorial = true;
    GameManager::GameLoadScreen = ScreenName::KanjiList;
    GameManager::OpenningRoomLevel = 2;
    GameManager::GameLanguage = Languages::Vietnamese;
    GameManager::Game_SelectedKanjiButtons.emplace();
    int raised = 0;
    GameManager::OnUpdateGold().Add([&] { ++raised; });

    GameManager::Reset();

    EXPECT_EQ(GameManager::GoldValue(), 0);
    EXPECT_EQ(GameManager::AllSlots, 30);
    EXPECT_EQ(GameManager::UserRank, "-1");
    EXPECT_FALSE(GameManager::IsFinishTutorial);
    EXPECT_EQ(GameManager::GameLoadScreen, ScreenName::WorldMap);
    EXPECT_EQ(GameManager::OpenningRoomLevel, -1);
    EXPECT_EQ(GameManager::GameLanguage, Languages::English);
    EXPECT_FALSE(GameManager::Game_SelectedKanjiButtons.has_value());
    EXPECT_EQ(GameManager::CurAppVersion, GameManager::CUR_APP_VERSION);
    // Set only after the value checks, because it changes the gold again. Its purpose is to raise
    // the event once and show that the handler added before Reset is no longer called.
    GameManager::SetGoldValue(1);
    EXPECT_EQ(raised, 0) << "handlers of the previous user are dropped";
}

}  // namespace
