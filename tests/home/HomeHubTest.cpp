// The home hub and its bars in the headless app, after the start-up road against the embedded
// server: today's plan with its unlock by slots, gold or a watched ad, the daily tasks and
// shortcuts, the room invitation, and the header and footer.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/App.h"
#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/ScreenManager.h"
#include "engine/UI.h"
#include "screens/home/WorldMapController.h"
#include "services/Endpoint.h"
#include "shell/BottomPanelController.h"
#include "cardgame/online/NetworkLauncher.h"
#include "shell/TopPanelController.h"
#include "shell/anim/SlideInObject.h"
#include "tests/e2e/StartupHarness.h"

namespace {

using e2e::RunOptions;
using e2e::StartupApp;
namespace fs = std::filesystem;

// An empty component whose only use is to give Open something that can run StartTask.
class Host : public engine::Component {};

// Reads a value straight from the server's database over HTTP, past the app's own copies, so a
// test can tell what was really stored. The admin token is sent when the embedded server exists,
// otherwise an empty one. A failed request is only an EXPECT: the body is returned anyway and the
// caller's checks run on it.
services::Json ServerValue(StartupApp& run, const std::string& path) {
    mirelo::Server* server = run.backend->EmbeddedServer();
    const services::HttpJsonAnswer answer =
        services::HttpJson(run.backend->GetEndpoint(), "GET", "/db/" + path + ".json", services::Json(),
                           server ? server->AdminToken() : std::string());
    EXPECT_FALSE(answer.error) << path;
    return answer.body;
}

// Writes a value into the server's database with the admin token, so the app learns of it the way
// it learns of any outside change, some time later. Callers have to step the app until the new
// value shows. The embedded server must be running, because its token is read without a test for
// null. A failed ASSERT leaves only this helper, not the test that called it.
void Admin(StartupApp& run, const std::string& path, const services::Json& value) {
    const services::HttpJsonAnswer answer =
        services::HttpJson(run.backend->GetEndpoint(), "PUT", "/db/" + path + ".json", value,
                           run.backend->EmbeddedServer()->AdminToken());
    ASSERT_FALSE(answer.error) << path;
}

// Gives an empty string when nobody is signed in, so call it after the Hub constructor has
// finished the guest road.
std::string Uid() {
    return FireBaseManager::user ? FireBaseManager::user->uid : std::string();
}

// The road to the home hub: a new guest at N5 with the 30 free kanji, 0 gold.
struct Hub {
    // Plays the scripts in the order a new guest meets the screens, as each one starts where the
    // one before it stopped. A constructor cannot use ASSERT, which returns from a void function,
    // so a failed script is reported and the remaining steps still run.
    explicit Hub(const std::string& name) : run(RunOptions(e2e::FreshFolder(name))) {
        EXPECT_TRUE(run.RunScript("first_screen.script"));
        EXPECT_TRUE(run.RunScript("guest_to_level.script"));
        EXPECT_TRUE(run.RunScript("level_and_form.script"));
        EXPECT_TRUE(run.Flush());
        // Both hooks capture this: the app then asks the connected field whether there is a
        // connection, and its toasts are collected in the toasts field. The Hub must therefore
        // stay where it was built while the app runs.
        FireBaseManager::HasConnection = [this] { return connected; };
        FireBaseManager::ShowToast = [this](const std::string& text) { toasts.push_back(text); };
        // The new user meets the tutorial on the hub and skips it.
        EXPECT_TRUE(run.Line("wait-visible WorldMap/PanelTutorial1"));
        // The tap has to end the tutorial at once, since the next check reads the flag without
        // stepping a frame.
        EXPECT_TRUE(run.Line("tap WorldMap/PanelTutorial1/Card/Buttons/ButtonSkip"));
        EXPECT_TRUE(GameManager::IsFinishTutorial);
        // This version's release overview, seen: it would lie over the hub each time it opens.
        GameManager::ViewedReleaseOverview = GameManager::CUR_APP_VERSION;
    }

    // The step-by-step plan at N5, chosen the way the settings screen chooses it.
    void ChoosePlan() {
        // Both options are stored before GetProgress, which works out the plan from them;
        // IsSetProgress then tells whether it found one. A failed ASSERT here leaves only
        // ChoosePlan. Call it before Open, so that the hub is built with the plan.
        FireBaseManager::UpdateOption(Options::CurrentProgress, "k", true);
        FireBaseManager::UpdateOption(Options::CurrentProgressGrade, "5", true);
        DataBaseManager::GetProgress();
        ASSERT_TRUE(DataBaseManager::IsSetProgress);
    }

    // Opens the hub anew (with its bars) and waits for its arrival.
    WorldMapController* Open(ScreenName screen = ScreenName::WorldMap) {
        // The hub on screen now is remembered, because Find would otherwise return it at once and
        // the wait below would end before the switch had happened.
        WorldMapController* old = run.Find<WorldMapController>();
        engine::Object* root = run.app->Scenes().GetSceneAt(0)->GetRoot(0);
        // SwitchToScreen gives a task that needs a component to run on. Each call adds one more
        // Host to the first root of scene 0, which does no harm as Host has no code.
        root->AddComponent<Host>()->StartTask(ScreenManager::SwitchToScreen(screen, true));
        WorldMapController* hub = nullptr;
        // The wait ends when there is a different hub, its start has run and the top bar exists
        // too. If that doesn't come about, the log of the run is printed and the pointer returned
        // may be null or the old hub, so callers that use it test it first.
        EXPECT_TRUE(run.StepUntil([&] {
            hub = run.Find<WorldMapController>();
            return hub && hub != old && hub->WasStarted() && run.Find<TopPanelController>();
        })) << run.log.str();
        EXPECT_TRUE(run.Line("frames 2"));
        return hub;
    }

    // Collects the plan's rows in child order, so rows[2] is the object the driver reaches as
    // Rows/Row2. The button held in buttonProgressKanji lies under the same parent and is left
    // out, and so are inactive children. The pointers belong to this hub and must be fetched again
    // after the next Open.
    std::vector<engine::Object*> Rows(WorldMapController* hub) {
        std::vector<engine::Object*> rows;
        engine::Object* parent = hub->buttonProgressKanji->Parent();
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->GetChild(i) != hub->buttonProgressKanji && parent->GetChild(i)->ActiveSelf())
                rows.push_back(parent->GetChild(i));
        return rows;
    }

    static bool Ticked(engine::Object* row) { return row->Find("ButtonCheck")->ActiveSelf(); }
    // An ad mark counts only while the unticked button around it is active as well: ActiveSelf of
    // the picture alone would not notice that its parent is hidden on a ticked row.
    static bool AdMark(engine::Object* row) {
        return row->Find("ButtonUncheck")->ActiveSelf() && row->Find("ButtonUncheck/ImageAd")->ActiveSelf();
    }
    bool UnlockInteractable() { return run.Find<WorldMapController>()->buttonUnlockProgress->interactable; }
    std::string Label(const std::string& path) {
        const auto found = run.driver->Find(path);
        engine::Object* object = found.empty() ? nullptr : found.front();
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }

    StartupApp run;
    // Read through the HasConnection hook at the moment of asking, so a test can flip it in the
    // middle of a run.
    bool connected = true;
    // Grows through the whole test and is not cleared, so the expected sizes count the toasts
    // since the Hub was built.
    std::vector<std::string> toasts;
};

// Follows one unlock through each place that has to agree on it. With a price of 5 gold, 12 gold
// pays for 2 whole kanji, and 30 slots + 2 - 30 held leaves a capacity of 2.
TEST(HomeHub, TodaysPlanUnlocksTheTickedKanjiIntoTheHeaderTheServerAndTheCache) {
    Hub hub("plan-unlock");
    const std::string uid = Uid();
    ASSERT_EQ(DataBaseManager::UserData_KanjiList.size(), 30u);
    // 12 gold in the record: with 30 held of 30 slots, two kanji more.
    Admin(hub.run, "data/" + uid + "/g", 12);
    // Admin changed the server's record, not the app, so the hub is opened only after the app's
    // own gold has followed. Opened earlier, it would work out its capacity from 0 gold.
    ASSERT_TRUE(hub.run.StepUntil([] { return GameManager::goldValue == 12; }));
    hub.ChoosePlan();
    WorldMapController* c = hub.Open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetSlots(), 2);
    EXPECT_TRUE(hub.run.Visible("WorldMap/Page/Content/PanelProgress"));
    const auto rows = hub.Rows(c);
    // Stops the test here if there are too few rows: the first two are indexed below, and a third
    // is needed to see a row that is left without capacity.
    ASSERT_GE(rows.size(), 3u) << "the first day of N5 holds kanji the guest does not have";
    EXPECT_LE(rows.size(), 10u);
    // The hub ticks rows by itself from the top until the capacity of 2 is used up.
    EXPECT_TRUE(Hub::Ticked(rows[0]) && Hub::Ticked(rows[1]));
    for (std::size_t i = 2; i < rows.size(); ++i) {
        EXPECT_FALSE(Hub::Ticked(rows[i])) << i;
        EXPECT_TRUE(Hub::AdMark(rows[i])) << i << ": no capacity left, ticking it needs an ad";
    }
    // The list of targets must match the ticks, because the unlock button acts on this list.
    EXPECT_EQ(c->unlockTargets.size(), 2u);
    EXPECT_TRUE(hub.UnlockInteractable());
    EXPECT_NE(hub.Label("WorldMap/Page/Content/PanelProgress/TextTitle").find("N5"), std::string::npos);
    EXPECT_EQ(hub.Label("TopBottomPanel/TopPanel/TextGold"), "12");
    EXPECT_EQ(hub.Label("TopBottomPanel/TopPanel/TextStatus2"), "30 / 30");
    ASSERT_TRUE(hub.run.Line("screenshot $OUT/hub-plan-vi.png"));

    // The two names are copied out before the tap, as the unlock replaces the plan panel and its
    // targets need not stay as they are.
    const std::string first = c->unlockTargets[0]->Kanji();
    const std::string second = c->unlockTargets[1]->Kanji();
    ASSERT_TRUE(hub.run.Line("tap WorldMap/Page/Content/PanelProgress/Buttons/ButtonUnlock"));
    ASSERT_TRUE(hub.run.Flush());
    // 12 gold - 2 * 5 = 2. The 30 slots were already full, so both kanji are paid for with gold.
    ASSERT_TRUE(hub.run.StepUntil([] { return GameManager::goldValue == 2; })) << "two paid kanji";
    ASSERT_TRUE(hub.run.Line("frames 1"));
    // The plan and its result take turns: once the unlock has gone through, the result is shown
    // and the plan hidden.
    EXPECT_TRUE(hub.run.Visible("WorldMap/Page/Content/PanelProgressResult"));
    EXPECT_FALSE(hub.run.Visible("WorldMap/Page/Content/PanelProgress"));
    EXPECT_NE(hub.Label("WorldMap/Page/Content/PanelProgressResult/TextResult").find("2"), std::string::npos);
    EXPECT_EQ(hub.Label("TopBottomPanel/TopPanel/TextGold"), "2");
    // The held count must be 30 + 2 = 32, while the slot total is read from the game state, so
    // this line does not claim that it is still 30.
    EXPECT_EQ(hub.Label("TopBottomPanel/TopPanel/TextStatus2"),
              "32 / " + std::to_string(GameManager::AllSlots));
    // The server is asked directly, since the header would show 32 even if the write had not left
    // the app. The size shows that the 30 free kanji are still there and that nothing else was
    // added.
    const services::Json tree = ServerValue(hub.run, "data/" + uid + "/k");
    EXPECT_EQ(tree.size(), 32u);
    EXPECT_TRUE(tree.contains(first) && tree.contains(second));
    // A missing cache file is read as empty text, so it fails the two searches below instead of
    // breaking off the test.
    const std::string cache = GameStatus::ReadText("KanjiList.jb").value_or("");
    EXPECT_NE(cache.find(first), std::string::npos);
    EXPECT_NE(cache.find(second), std::string::npos);
    ASSERT_TRUE(hub.run.Line("screenshot $OUT/hub-result-vi.png"));

    // The panel stays closed for the rest of the run; the hint word takes its place.
    FireBaseManager::UpdateOption(Options::IsTurnedOnWorldHint, "1", true);
    c = hub.Open();
    EXPECT_FALSE(hub.run.Visible("WorldMap/Page/Content/PanelProgress"));
    EXPECT_TRUE(hub.run.Visible("WorldMap/Page/Content/PanelHintWord"));

    GameManager::GameLanguage = Languages::English;
    // The unlock closed the plan for the run, so the flag is cleared to see it again. Flag and
    // language are both set before Open, because it is the new hub that is to be built with them.
    GameManager::IsClosedProgressPanel = false;
    c = hub.Open();
    // More than a second has to pass, because some notices appear only then and belong in the
    // picture.
    ASSERT_TRUE(hub.run.Line("seconds 1.2"));
    ASSERT_TRUE(hub.run.Line("screenshot $OUT/hub-plan-en.png"));
}

// Starts with 5 gold, which is the price of one kanji: 30 slots + 1 - 30 held = 1. So one row is
// ticked, the others carry the ad mark, and a second kanji can only come from an ad's reward.
TEST(HomeHub, AWatchedAdTicksTheRowAndTheUnlockWaitsForTheServersGold) {
    Hub hub("ads");
    const std::string uid = Uid();
    // 5 gold: one slot free.
    Admin(hub.run, "data/" + uid + "/g", 5);
    ASSERT_TRUE(hub.run.StepUntil([] { return GameManager::goldValue == 5; }));
    hub.ChoosePlan();
    WorldMapController* c = hub.Open();
    ASSERT_NE(c, nullptr);
    auto rows = hub.Rows(c);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(Hub::Ticked(rows[0]));
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_TRUE(Hub::AdMark(rows[i])) << i;

    // Unticking the first frees the slot: no ad marks; ticking another takes it without an ad.
    c->SwitchCheckingProgressKanji(c->unlockTargets[0], rows[0]);
    // The marks depend on the capacity left and not on the row: with the slot free again no row
    // needs an ad, not even those marked a moment ago.
    for (engine::Object* row : rows)
        EXPECT_FALSE(Hub::AdMark(row));
    // With nothing ticked there is nothing to unlock, even though there is gold for one kanji.
    EXPECT_FALSE(hub.UnlockInteractable());
    // Row2 takes the only slot, so the mark comes back on the rows still unticked, including the
    // first, which was ticked at the start.
    ASSERT_TRUE(hub.run.Line("tap WorldMap/Page/Content/PanelProgress/Rows/Row2/ButtonUncheck"));
    EXPECT_TRUE(Hub::Ticked(rows[2]));
    EXPECT_TRUE(Hub::AdMark(rows[0]) && Hub::AdMark(rows[1]));
    EXPECT_TRUE(hub.toasts.empty());

    // At the cap: the toast and no dialog, even before the capacity test.
    GameManager::ViewedVideosToday = GameManager::MaxVideoViewsADay;
    // Row1 has an ad mark, so its tap asks for an ad; at the day's cap this ends in a toast.
    ASSERT_TRUE(hub.run.Line("tap WorldMap/Page/Content/PanelProgress/Rows/Row1/ButtonUncheck"));
    ASSERT_EQ(hub.toasts.size(), 1u);
    // The toast names the cap itself, 10 views a day.
    EXPECT_NE(hub.toasts[0].find("10"), std::string::npos);
    EXPECT_FALSE(hub.run.Visible("WatchAdsConfirmation/PanelConfirmation"));
    // No connection: the internet toast.
    GameManager::ViewedVideosToday = 9;
    // The view count is now one below the cap, so only the missing connection can be what stops
    // the dialog.
    hub.connected = false;
    ASSERT_TRUE(hub.run.Line("tap WorldMap/Page/Content/PanelProgress/Rows/Row1/ButtonUncheck"));
    ASSERT_EQ(hub.toasts.size(), 2u);
    EXPECT_FALSE(hub.run.Visible("WatchAdsConfirmation/PanelConfirmation"));
    // 9 views and a connection: the dialog with the kanji.
    hub.connected = true;
    GameManager::ViewedVideosToday = 9;
    ASSERT_TRUE(hub.run.Line("tap WorldMap/Page/Content/PanelProgress/Rows/Row1/ButtonUncheck"));
    ASSERT_TRUE(hub.run.Line("frames 2"));
    EXPECT_TRUE(hub.run.Visible("WatchAdsConfirmation/PanelConfirmation"));
    // Kept for the end of the test as well, where the server must hold this very kanji.
    const std::string kanji = hub.Label("WorldMap/Page/Content/PanelProgress/Rows/Row1/Text");
    EXPECT_NE(hub.Label("WatchAdsConfirmation/PanelConfirmation/TextMessage").find(kanji), std::string::npos);
    ASSERT_TRUE(hub.run.Line("screenshot $OUT/hub-ad-dialog-vi.png"));

    // The view finished: ticked, and the unlock waits for the server's video reward.
    const int gold = GameManager::goldValue;
    // Called directly in place of a real ad, as its end would do. The gold was noted just before,
    // because the reward may arrive with the next frames.
    GameManager::FinishWatchAds();
    EXPECT_TRUE(Hub::Ticked(rows[1]));
    ASSERT_TRUE(hub.run.Line("frames 1"));
    // The row is ticked but not yet paid for: the 5 gold covers Row2 only. If the button stayed
    // on, the unlock could be sent before the server has added the price of the second kanji.
    EXPECT_FALSE(hub.UnlockInteractable());
    EXPECT_TRUE(hub.run.Visible("WorldMap/Page/Content/PanelProgress/Buttons/ButtonUnlock/TextWaiting"));
    // The server pays the counted view with one kanji's price, and the gold change ends the wait.
    ASSERT_TRUE(hub.run.StepUntil([&] { return GameManager::goldValue == gold + GameManager::KANJI_PRICE; }));
    // The hub is given one frame to act on the gold change before the button is read.
    ASSERT_TRUE(hub.run.Line("frames 1"));
    EXPECT_TRUE(hub.UnlockInteractable());
    EXPECT_TRUE(hub.run.Visible("WorldMap/Page/Content/PanelProgress/Buttons/ButtonUnlock/TextNormal"));
    ASSERT_TRUE(hub.run.Line("tap WorldMap/Page/Content/PanelProgress/Buttons/ButtonUnlock"));
    ASSERT_TRUE(hub.run.Flush());
    const services::Json tree = ServerValue(hub.run, "data/" + uid + "/k");
    // This is the kanji the ad paid for. On failure the whole stored record is printed.
    EXPECT_TRUE(tree.contains(kanji)) << tree.dump();
}

// Covers the other end of the wait, when the reward does not come: the button must not stay locked
// for good.
TEST(HomeHub, TheGoldWaitEndsWithoutAGoldChangeAfterTenSeconds) {
    Hub hub("gold-wait");
    hub.ChoosePlan();
    WorldMapController* c = hub.Open();
    ASSERT_NE(c, nullptr);
    // A view past the day's cap is not counted, so no reward and no gold change comes.
    GameManager::ViewedVideosToday = GameManager::MaxVideoViewsADay;
    // Called directly, so no row, dialog or ad is needed to start the wait.
    c->CheckWatchAdsConfirmation();
    // 9.5 seconds is just short of the limit and the further 0.7 makes 10.2, so the two checks
    // hold the end of the wait between those times.
    ASSERT_TRUE(hub.run.Line("seconds 9.5"));
    EXPECT_TRUE(c->IsGoldWaitRunning());
    EXPECT_FALSE(hub.UnlockInteractable());
    ASSERT_TRUE(hub.run.Line("seconds 0.7"));
    EXPECT_FALSE(c->IsGoldWaitRunning());
    EXPECT_TRUE(hub.UnlockInteractable());
}

// The task record is a date stamp, a dash and five flags. In "-01011" the second, fourth and fifth
// are set, which gives "3/5" and marks on the video, KMG and FCG rows.
TEST(HomeHub, DailyTasksShortcutsAndTheRoomInvitation) {
    Hub hub("daily");
    const std::string today = std::to_string(Helper::GetDateTimeStamp());
    // For a case that is not shown, counter and marks are not read, so they stay empty.
    struct Case {
        std::string step;
        bool shown;
        const char* counter;
        std::array<bool, 5> marks;
    } cases[] = {
        {today + "-01011", true, "3/5", {false, true, false, true, true}},
        {"20200101-11011", true, "0/5", {}},  // yesterday's step: a new day
        {today + "-11111", false, "", {}},
    };
    for (const Case& k : cases) {
        GameManager::DailyTasksStep = k.step;
        // A new hub is opened for each case after the record is set, so what a former case left on
        // screen cannot decide the result.
        WorldMapController* c = hub.Open();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(hub.run.Visible("WorldMap/Page/Content/PanelDailyTasks"), k.shown) << k.step;
        if (!k.shown)
            continue;
        EXPECT_EQ(c->textDailyTaskSteps->text, k.counter) << k.step;
        // The order must be that of the flags in the record, because marks[i] is compared with
        // rows[i].
        engine::Object* rows[] = {c->dailyTaskNews, c->dailyTaskVideo, c->dailyTaskKBG, c->dailyTaskKMG,
                                  c->dailyTaskFCG};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(rows[i]->Find("ImageDone")->ActiveSelf(), k.marks[static_cast<std::size_t>(i)])
                << k.step << " row " << i;
    }

    // Today's date with no task done keeps the panel shown, as its shortcuts are tapped below.
    GameManager::DailyTasksStep = today + "-00000";
    WorldMapController* c = hub.Open();
    // The card-game shortcut needs 30 held kanji with a kun reading; the guest holds 30, one taken away.
    const std::string away = DataBaseManager::UserData_KanjiList.begin()->first;
    // A copy, not a reference into the list: the entry is erased on the next line and put back
    // from this copy later.
    auto words = *DataBaseManager::UserData_KanjiList.Find(away);
    DataBaseManager::UserData_KanjiList.Erase(away);
    ASSERT_TRUE(hub.run.Line("tap WorldMap/Page/Content/PanelDailyTasks/DailyTaskKBG"));
    ASSERT_EQ(hub.toasts.size(), 1u);
    // 30 held - 1 taken away = 29, so the toast gives the user's present count. This relies on the
    // free kanji having a kun reading, or the number would be lower.
    EXPECT_NE(hub.toasts[0].find("(Hiện tại: 29)"), std::string::npos) << hub.toasts[0];
    EXPECT_EQ(hub.run.Find<WorldMapController>(), c) << "the hub stays";
    DataBaseManager::UserData_KanjiList.Insert(away, words);

    // The matching shortcut: 2 held kanji are too few, 3 start the game on all 3.
    auto saved = DataBaseManager::UserData_KanjiList;
    // Takes the first three in the list's own order; which kanji they are doesn't matter to the
    // test.
    std::vector<std::string> keep;
    for (const auto& entry : saved)
        if (keep.size() < 3)
            keep.push_back(entry.first);
    // The list is emptied and refilled from the saved copy, so the kanji put back keep their
    // words.
    DataBaseManager::UserData_KanjiList.clear();
    for (std::size_t i = 0; i < 2; ++i)
        DataBaseManager::UserData_KanjiList.Insert(keep[i], *saved.Find(keep[i]));
    ASSERT_TRUE(hub.run.Line("tap WorldMap/Page/Content/PanelDailyTasks/DailyTaskKMG"));
    // The second toast of this test; the first came from the card-game shortcut.
    ASSERT_EQ(hub.toasts.size(), 2u);
    DataBaseManager::UserData_KanjiList.Insert(keep[2], *saved.Find(keep[2]));
    ASSERT_TRUE(hub.run.Line("tap WorldMap/Page/Content/PanelDailyTasks/DailyTaskKMG"));
    // The count is unchanged, so the third kanji was enough and no refusal was shown.
    EXPECT_EQ(hub.toasts.size(), 2u);
    std::vector<std::string> game;
    for (const auto& k : GameManager::Game_KanjiList)
        game.push_back(k->Kanji());
    // Both lists are sorted because only the choice of kanji matters here, not the order in which
    // the game deals them.
    std::sort(game.begin(), game.end());
    std::sort(keep.begin(), keep.end());
    EXPECT_EQ(game, keep);
    // The game remembers the hub as the screen it was started from.
    EXPECT_EQ(GameManager::GameLoadScreen, ScreenName::WorldMap);
    ASSERT_TRUE(hub.run.StepUntil(
        [&] { return hub.run.app->Scenes().GetSceneByName("KanjiMatchingGame") != nullptr; }));
    // The full list goes back only after the game's scene has been loaded, so the start of the
    // game sees just the three kanji.
    DataBaseManager::UserData_KanjiList = saved;

    // The room invitation: "All" for level 0, "N3" for 3; hidden while matching or in the tutorial.
    c = hub.Open();
    // The hub is already open, so this also shows that a notice reaches it without opening it
    // again.
    GameManager::NotifyRoomOpened(0);
    EXPECT_TRUE(hub.run.Visible("WorldMap/Page/Content/PanelRoomOpened"));
    // The signs around the name belong to the markup of the text; searching with them avoids a
    // match inside some other word.
    EXPECT_NE(c->textRoomOpened->text.find(">All<"), std::string::npos) << c->textRoomOpened->text;
    GameManager::NotifyRoomOpened(3);
    EXPECT_NE(c->textRoomOpened->text.find(">N3<"), std::string::npos);
    // The footer's own panel is checked after a frame, while the hub's panel was already right
    // straight after the call.
    ASSERT_TRUE(hub.run.Line("frames 1"));
    EXPECT_TRUE(hub.run.Visible("TopBottomPanel/BottomPanel/PanelRoomOpened"));
    ASSERT_TRUE(hub.run.Line("screenshot $OUT/hub-room-vi.png"));
    // Both panels are showing at this point, so the next notice has to hide them and not merely
    // leave them closed.
    NetworkLauncher::IsMatchingMultiPlay = true;
    GameManager::NotifyRoomOpened(3);
    EXPECT_FALSE(hub.run.Visible("WorldMap/Page/Content/PanelRoomOpened"));
    EXPECT_FALSE(hub.run.Visible("TopBottomPanel/BottomPanel/PanelRoomOpened"));
    NetworkLauncher::IsMatchingMultiPlay = false;
    GameManager::IsFinishTutorial = false;
    GameManager::NotifyRoomOpened(3);
    EXPECT_FALSE(hub.run.Visible("WorldMap/Page/Content/PanelRoomOpened"));
    // These are static values that outlast the hub, so they are put back for whatever runs next in
    // the same process.
    GameManager::IsFinishTutorial = true;
    GameManager::OpenningRoomLevel = -1;
}

// The notices a second after arrival: the push message opens only a web link, the private message is
// marked read in the cloud record for good, the suggestion closes for today or opens the kanji list on
// its look-alikes, and the hint word comes from a bookmark when there is one.
TEST(HomeHub, TheNoticesOpenTheirLinksAndRememberWhatTheUserDid) {
    Hub hub("notices");
    std::vector<std::string> opened;
    // Web links end up in the local list instead of a browser. The hook refers to that list, so it
    // is taken off again at the end of the test.
    WorldMapController::OpenURL = [&](const std::string& url) { opened.push_back(url); };
    GameManager::CloudMessage = "Tin mới";
    GameManager::PrivateMessage = "Chào bạn";
    GameManager::IsPrivateMessageRead = false;
    const std::string page = "WorldMap/Page/Content/";
    // Pairs a link with what its tap should open. An empty list means that the tap itself works
    // but nothing is opened.
    struct Link {
        std::string link;
        std::vector<std::string> opened;
    } links[] = {{"https://mirelo.example/news/1", {"https://mirelo.example/news/1"}},
                 {"", {}},
                 {"file:///etc/passwd", {}}};
    for (const Link& k : links) {
        GameManager::CloudMessageLink = k.link;
        // Without this the address opened in the first pass would still be in the list when the
        // refused links are checked.
        opened.clear();
        hub.Open();
        EXPECT_FALSE(hub.run.Visible(page + "PanelCloudMessage")) << "hidden for its first second";
        // 1.2 seconds is past the first second, during which the notice is hidden and could not be
        // tapped.
        ASSERT_TRUE(hub.run.Line("seconds 1.2"));
        ASSERT_TRUE(hub.run.Line("tap " + page + "PanelCloudMessage/TextMessage"));
        EXPECT_EQ(opened, k.opened) << k.link;
    }
    EXPECT_EQ(hub.Label(page + "PanelCloudMessage/TextMessage"), "Tin mới");

    // This is still the hub of the last pass, whose second has already gone by, so no new Open is
    // needed.
    ASSERT_TRUE(hub.run.Visible(page + "PanelPrivateMessage"));
    EXPECT_EQ(hub.Label(page + "PanelPrivateMessage/TextMessage"), "Chào bạn");
    ASSERT_TRUE(hub.run.Line("tap " + page + "PanelPrivateMessage/TextMessage"));
    EXPECT_FALSE(hub.run.Visible(page + "PanelPrivateMessage"));
    ASSERT_TRUE(hub.run.Flush());
    // The mark is stored as the text "1", not as a number, and the comparison tells the two apart.
    EXPECT_EQ(ServerValue(hub.run, "data/" + Uid() + "/j/r"), services::Json("1"));
    hub.Open();
    ASSERT_TRUE(hub.run.Line("seconds 1.2"));
    // The message itself is still set, so it is the read mark alone that keeps the panel closed.
    EXPECT_FALSE(hub.run.Visible(page + "PanelPrivateMessage")) << "read stays read";

    // The suggestion: closed, it stays away today; opened, the list starts with the related kanji.
    ASSERT_TRUE(hub.run.Visible(page + "PanelSuggestion"));
    WorldMapController* c = hub.run.Find<WorldMapController>();
    // The names are copied as text because the hub that holds these kanji is replaced by the Opens
    // below. The held kanji don't change in between, so the later hub is expected to suggest the
    // same pair.
    const std::string suggested = c->DefaultSuggest_Instant->Kanji();
    const std::string related = c->DefaultSuggest_KanjiInstant->Kanji();
    ASSERT_TRUE(hub.run.Line("tap " + page + "PanelSuggestion/Buttons/ButtonClose"));
    EXPECT_FALSE(hub.run.Visible(page + "PanelSuggestion"));
    // The day is stored rather than a plain yes, so the panel can come back tomorrow without
    // anything being reset.
    EXPECT_EQ(FireBaseManager::GetOption(Options::ClosedSuggestion),
              std::to_string(Helper::GetDateTimeStamp()));
    hub.Open();
    ASSERT_TRUE(hub.run.Line("seconds 1.2"));
    EXPECT_FALSE(hub.run.Visible(page + "PanelSuggestion"));
    // "0" is not today's stamp, so the suggestion counts as not closed and appears again.
    FireBaseManager::UpdateOption(Options::ClosedSuggestion, "0", true);
    hub.Open();
    ASSERT_TRUE(hub.run.Line("seconds 1.2"));
    ASSERT_TRUE(hub.run.Line("tap " + page + "PanelSuggestion/Buttons/ButtonOpen"));
    ASSERT_TRUE(hub.run.Line("wait-scene KanjiList"));
    // Asserted before the kanji is read on the next line; the list's size is asserted before its
    // first two entries for the same reason.
    ASSERT_TRUE(GameManager::KanjiToShow);
    EXPECT_EQ(GameManager::KanjiToShow->Kanji(), suggested);
    ASSERT_GE(GameManager::KanjiToShowList.size(), 2u);
    EXPECT_EQ(GameManager::KanjiToShowList[0]->Kanji(), related);
    EXPECT_EQ(GameManager::KanjiToShowList[1]->Kanji(), suggested);

    // The hint word: a bookmarked word, whatever kanji the user holds.
    const auto* words = DataBaseManager::VocabDictByKanji.Find(related);
    ASSERT_TRUE(words && !words->empty());
    const auto& word = words->back();
    // With this as the only bookmark the word to expect is known, even if the hub picks among
    // several.
    DataBaseManager::UserData_Bookmarks = {word->ID};
    FireBaseManager::UpdateOption(Options::IsTurnedOnWorldHint, "1", true);
    hub.Open();
    ASSERT_TRUE(hub.run.Visible(page + "PanelHintWord"));
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // label begins with the word and a line break.
    EXPECT_EQ(hub.Label(page + "PanelHintWord/TextHintWord").rfind(word->Word + "\n", 0), 0u)
        << hub.Label(page + "PanelHintWord/TextHintWord");
    ASSERT_TRUE(hub.run.Line("tap " + page + "PanelHintWord/ButtonClose"));
    EXPECT_FALSE(hub.run.Visible(page + "PanelHintWord"));
    // The hook refers to a list that is gone when this test ends, so it must not stay in place.
    // The messages are static too and would show up on the next hub.
    WorldMapController::OpenURL = nullptr;
    GameManager::CloudMessage.clear();
    GameManager::PrivateMessage.clear();
}

// With the plan, its result, the room invitation and the daily tasks all shown, the hub is taller
// than the room between the bars: its last buttons sit under the footer until the page is dragged up.
TEST(HomeHub, ATallHubScrollsItsLastButtonsOutFromUnderTheFooter) {
    Hub hub("scroll");
    hub.ChoosePlan();
    WorldMapController* c = hub.Open();
    ASSERT_NE(c, nullptr);
    GameManager::NotifyRoomOpened(2);
    // Switched on by hand, because an unlock would hide the plan when it shows the result, and
    // both are needed to make the page tall enough.
    c->panelProgressResult->SetActive(true);
    ASSERT_TRUE(hub.run.Line("frames 2"));
    ASSERT_TRUE(hub.run.Visible("WorldMap/Page/Content/PanelProgress"));
    const std::string news = "WorldMap/Page/Content/Navigation/ButtonNews";
    // The failed tap is what is wanted: the button exists, but the footer lies over it.
    EXPECT_FALSE(hub.run.Line("tap " + news)) << "under the footer";
    // The drag moves the page, not the footer, which is why the same tap succeeds afterwards.
    ASSERT_TRUE(hub.run.Line("drag WorldMap/Page 540 200"));
    // The page gets some frames to come to rest before the button is tapped at its new place.
    ASSERT_TRUE(hub.run.Line("frames 15"));
    ASSERT_TRUE(hub.run.Line("screenshot $OUT/hub-scrolled-vi.png"));
    EXPECT_TRUE(hub.run.Line("tap " + news)) << "dragged into view";
    GameManager::OpenningRoomLevel = -1;
}

TEST(HomeHub, TheBarsFollowRankAndGoldAndHomeDuringTheTutorialGoesToStep8) {
    Hub hub("bars");
    hub.Open();
    EXPECT_EQ(hub.Label("TopBottomPanel/TopPanel/TextRank"), "Tân binh");
    EXPECT_FALSE(hub.run.Visible("TopBottomPanel/TopPanel/ImageRankBadge"));
    EXPECT_EQ(hub.Label("TopBottomPanel/TopPanel/TextUserName"), "Tester1");
    // Rank and gold are changed only in the app and the hub is not opened again, so the bars must
    // pick both up by themselves within one frame.
    GameManager::UserRank = "12";
    GameManager::SetGoldValue(77);
    ASSERT_TRUE(hub.run.Line("frames 1"));
    // The leading blanks are part of the label and are compared exactly: six here, five for rank
    // "03" below.
    EXPECT_EQ(hub.Label("TopBottomPanel/TopPanel/TextRank"), "      Bậc Thầy Kanji");
    EXPECT_TRUE(hub.run.Visible("TopBottomPanel/TopPanel/ImageRankBadge"));
    auto* badge = hub.run.Find<TopPanelController>()->imageRankBadge;
    EXPECT_TRUE(badge->sprite) << "the generated picture Badges/Badge12";
    EXPECT_EQ(hub.Label("TopBottomPanel/TopPanel/TextGold"), "77");
    // The same amount stands in two bars, the header and the footer's shop button, and both must
    // follow.
    EXPECT_EQ(hub.Label("TopBottomPanel/BottomPanel/Buttons/ButtonShop/TextGold"), "77");
    ASSERT_TRUE(hub.run.Line("screenshot $OUT/bars-vi.png"));

    // Home during the tutorial: the cover goes with step 6, Home sets step 7, the hub makes it 8.
    GameManager::IsFinishTutorial = false;
    // The tutorial flag was cleared first, since the cover over the footer is expected on a hub
    // opened during the tutorial.
    hub.Open();
    EXPECT_TRUE(hub.run.Visible("TopBottomPanel/BottomPanel/PanelTutorialCover"));
    EXPECT_TRUE(hub.run.Visible("WorldMap/PanelTutorial1"));
    GameManager::FinishTutorialStep6();
    EXPECT_FALSE(hub.run.Visible("TopBottomPanel/BottomPanel/PanelTutorialCover"));
    EXPECT_TRUE(hub.run.Visible("TopBottomPanel/PanelTutorialStep7"));
    // Here the Home button makes the switch and not Open, so the old hub is remembered by hand for
    // the wait below.
    WorldMapController* old = hub.run.Find<WorldMapController>();
    ASSERT_TRUE(hub.run.Line("tap TopBottomPanel/BottomPanel/Buttons/ButtonHome"));
    // Step 7 is checked before any stepping: the new hub raises it to 8 on arrival, and after that
    // the 7 could no longer be seen.
    EXPECT_EQ(GameManager::TutorialStep, 7);
    ASSERT_TRUE(hub.run.StepUntil([&] {
        auto* now = hub.run.Find<WorldMapController>();
        return now && now != old && now->WasStarted();
    }));
    EXPECT_EQ(GameManager::TutorialStep, 8);
    ASSERT_TRUE(hub.run.Line("frames 1"));
    EXPECT_TRUE(hub.run.Visible("WorldMap/PanelTutorialStep8"));

    GameManager::IsFinishTutorial = true;
    GameManager::GameLanguage = Languages::English;
    GameManager::UserRank = "-1";
    // Back from a game: both bars start outside the window and slide to their places, once.
    GameManager::IsExittingGame_Top = GameManager::IsExittingGame_Bottom = true;
    hub.Open();
    // Opening the bars uses the flags up. If they stayed set, each later change of screen would
    // slide again.
    EXPECT_FALSE(GameManager::IsExittingGame_Top || GameManager::IsExittingGame_Bottom);
    // Reads the height at the moment of the call, so the same line serves before, during and after
    // the slide. The path must exist, as front is called on the result.
    const auto barY = [&](const char* path) { return hub.run.driver->Find(path).front()->LocalPosition().y; };
    const auto* topSlide =
        hub.run.driver->Find("TopBottomPanel/TopPanel").front()->GetComponent<anim::SlideInObject>();
    const auto* bottomSlide =
        hub.run.driver->Find("TopBottomPanel/BottomPanel").front()->GetComponent<anim::SlideInObject>();
    // Greater y is higher up. Open has already run its closing frames, so the bars are on their
    // way but still more than 20 units from their places.
    EXPECT_GT(barY("TopBottomPanel/TopPanel"), topSlide->OriginalPosition.y + 20) << "still above its place";
    EXPECT_LT(barY("TopBottomPanel/BottomPanel"), bottomSlide->OriginalPosition.y - 20) << "still below";
    ASSERT_TRUE(hub.run.Line("frames 20"));
    // The slide has to end on the original place itself, not just near it, or the bars would creep
    // with each return from a game.
    EXPECT_FLOAT_EQ(barY("TopBottomPanel/TopPanel"), topSlide->OriginalPosition.y);
    EXPECT_FLOAT_EQ(barY("TopBottomPanel/BottomPanel"), bottomSlide->OriginalPosition.y);
    hub.Open();
    EXPECT_FALSE(hub.run.driver->Find("TopBottomPanel/TopPanel")
                     .front()
                     ->GetComponent<anim::SlideInObject>()
                     ->isInited)
        << "a plain change of screen does not slide";
    EXPECT_EQ(hub.Label("TopBottomPanel/TopPanel/TextRank"), "Newbie");
    // The rank is text with a leading zero, and "03" must be found among the named ranks just as
    // "12" was.
    GameManager::UserRank = "03";
    ASSERT_TRUE(hub.run.Line("frames 1"));
    EXPECT_EQ(hub.Label("TopBottomPanel/TopPanel/TextRank"), "     Legend Of Kanji");
    ASSERT_TRUE(hub.run.Line("screenshot $OUT/bars-en.png"));
}

}  // namespace

namespace {

// Searches the real content for a crowded day instead of inventing one, then covers the opposite
// end with a grade that is done. The held kanji are changed freely on the way, so a copy is kept
// and put back at the end.
TEST(HomeHub, ThePlanShowsAtMostTenRowsAndNoneWhenTheGradeIsDone) {
    Hub hub("plan-limits");
    const auto saved = DataBaseManager::UserData_KanjiList;
    // A day with more than ten kanji the user lacks: every kanji of the days before it held.
    bool found = false;
    // Tries both plans, and within each the grades from 5 down to 1, until one day is large
    // enough.
    for (const char* plan : {"s", "k"}) {
        for (int grade = 5; grade >= 1 && !found; --grade) {
            FireBaseManager::UpdateOption(Options::CurrentProgress, plan, true);
            FireBaseManager::UpdateOption(Options::CurrentProgressGrade, std::to_string(grade), true);
            DataBaseManager::GetProgress();
            // A plan that has no progress for this grade is passed over.
            if (!DataBaseManager::IsSetProgress)
                continue;
            // Starts each plan and grade from nothing held, so kanji from the former try cannot
            // thin out its days.
            DataBaseManager::UserData_KanjiList = {};
            const int maxDay = DataBaseManager::GetProgressMaxDayByGrade(grade);
            for (int day = 1; day <= maxDay && !found; ++day) {
                // The days are walked in order. When one has more than ten rows the search stops
                // before adding them, so the days before it are held and this one is not: that
                // makes it the day the hub shows. The options also stay on the plan and grade just
                // found.
                const auto rows = DataBaseManager::GetKanjiProgressListByDay(day, grade);
                if (rows.size() > 10) {
                    found = true;
                    break;
                }
                // Only the fact of being held matters here, so the kanji are added with no words.
                for (const auto& row : rows)
                    DataBaseManager::UserData_KanjiList.Insert(row->KanjiInstant->Kanji(), {});
            }
        }
        if (found)
            break;
    }
    if (found) {
        WorldMapController* c = hub.Open();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(hub.Rows(c).size(), 10u) << "the rows beyond the tenth are not built";
    } else {
        // Reported as a failure and not passed over, or a change of content could quietly take the
        // limit out of the test.
        ADD_FAILURE() << "no plan day holds more than ten kanji";
    }

    // Every kanji of the grade held: day -1, no rows, nothing to unlock.
    FireBaseManager::UpdateOption(Options::CurrentProgress, "k", true);
    FireBaseManager::UpdateOption(Options::CurrentProgressGrade, "5", true);
    DataBaseManager::GetProgress();
    // Adds just the missing ones, so entries already in the list are left alone.
    for (const auto& kanji : *DataBaseManager::KanjiDictByGrade.Find(5))
        if (!DataBaseManager::UserData_KanjiList.Find(kanji->Kanji()))
            DataBaseManager::UserData_KanjiList.Insert(kanji->Kanji(), {});
    WorldMapController* c = hub.Open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->curProgressDay, -1);
    // The title shows the -1 as it stands; it is not replaced by some other text.
    EXPECT_NE(c->textTodayProgressKanji->text.find("-1"), std::string::npos)
        << c->textTodayProgressKanji->text;
    EXPECT_TRUE(hub.Rows(c).empty());
    EXPECT_FALSE(hub.UnlockInteractable());
    DataBaseManager::UserData_KanjiList = saved;
}

}  // namespace
