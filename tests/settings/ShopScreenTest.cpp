// The shop screen's points exchange and the share button in the headless app against the embedded
// server, which converts the points and pays the share reward.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/ScreenManager.h"
#include "engine/Browser.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/settings/ShopController.h"
#include "services/Endpoint.h"
#include "shell/FacebookShareButton.h"
#include "shell/SocialShareClient.h"
#include "shell/TopPanelController.h"
#include "tests/e2e/StartupHarness.h"
#include "userdata/FireBaseManager.h"

namespace {

using e2e::RunOptions;
using e2e::StartupApp;

// An empty component. Open adds one to the current root so that the screen-switch task has a
// component to run on.
class Host : public engine::Component {};

// Empty while there is no user. A database path built from it would then lack its user part, so
// the helpers below need a run that has already signed in.
std::string Uid() {
    return FireBaseManager::user ? FireBaseManager::user->uid : std::string();
}

// Takes a fresh app to the world map by replaying three scripts in this order, then skips the
// tutorial panel so that a test starts from a screen free to be left. The steps use EXPECT, so a
// failed one is reported but does not stop the constructor.
struct ShopRun {
    explicit ShopRun(const std::string& name) : run(RunOptions(e2e::FreshFolder(name))) {
        EXPECT_TRUE(run.RunScript("first_screen.script"));
        EXPECT_TRUE(run.RunScript("guest_to_level.script"));
        EXPECT_TRUE(run.RunScript("level_and_form.script"));
        EXPECT_TRUE(run.Flush());
        EXPECT_TRUE(run.Line("wait-visible WorldMap/PanelTutorial1"));
        EXPECT_TRUE(run.Line("tap WorldMap/PanelTutorial1/Card/Buttons/ButtonSkip"));
        // The share client's state is static and would carry over from an earlier test in the same
        // process. Clearing it here lets the share test show that IsInitialized becomes true after
        // this point.
        SocialShareClient::Reset();
        engine::Browser::SetLauncherForTests([this](const std::string& url) { opened.push_back(url); });
    }
    // The launcher is static and its function captures this object. Without the replacement, a
    // page opened after the test would be pushed into a destroyed vector.
    ~ShopRun() { engine::Browser::SetLauncherForTests({}); }

    // Reads the embedded server's database directly with the admin token, so a test sees what was
    // really recorded and not what the app believes. A path that holds nothing gives a null body,
    // which the cancelled share relies on.
    services::Json ServerValue(const std::string& path) {
        const services::HttpJsonAnswer answer =
            services::HttpJson(run.backend->GetEndpoint(), "GET", "/db/" + path + ".json", services::Json(),
                               run.backend->EmbeddedServer()->AdminToken());
        EXPECT_FALSE(answer.error) << path;
        return answer.body;
    }
    void Admin(const std::string& path, const services::Json& value) {
        const services::HttpJsonAnswer answer =
            services::HttpJson(run.backend->GetEndpoint(), "PUT", "/db/" + path + ".json", value,
                               run.backend->EmbeddedServer()->AdminToken());
        EXPECT_FALSE(answer.error) << path;
    }
    // Writes the points on the server, then steps the app until the new value has come back into
    // GameManager. Without that wait a test would compare the panel with the old points.
    void Points(int points) {
        Admin("data/" + Uid() + "/p", points);
        EXPECT_TRUE(run.StepUntil([points] { return GameManager::pointValue == points; })) << points;
    }

    // Switches to the shop and returns the controller of the newly shown screen. A pointer from an
    // earlier call belongs to the screen that was replaced, so callers that open the shop again
    // must take the new one.
    ShopController* Open() {
        engine::Object* root = run.app->Scenes().GetSceneAt(0)->GetRoot(0);
        root->AddComponent<Host>()->StartTask(ScreenManager::SwitchToScreen(ScreenName::Shop, true));
        EXPECT_TRUE(run.StepUntil([&] {
            // Looked up again at each poll, because the switch puts another root in the scene and
            // the one fetched above may be gone by then.
            engine::Object* shown = run.app->Scenes().GetSceneAt(0)->GetRoot(0);
            return shown && shown->Name() == "Shop" && run.Find<TopPanelController>();
        })) << run.log.str();
        EXPECT_TRUE(run.Line("frames 3"));
        return run.Find<ShopController>();
    }
    // The labels in the order points held, points left over, gold gained, limit line. Ten points
    // make one gold: 57 points read "57", "7", "5", while 9 points read "9", "9", "0".
    std::vector<std::string> Panel(ShopController* shop) {
        return {shop->textPointFrom->text, shop->textPointTo->text, shop->textGoldTo->text,
                shop->textExchangeLimit->text};
    }

    // Declared before run, so it is constructed first and destroyed last, and captures what the
    // app logs from its start to its shutdown.
    engine::LogCapture logged;
    StartupApp run;
    std::vector<std::string> opened;
};

TEST(ShopScreen, ThePanelShowsPointsLeftAndGoldAndTheServerConvertsOnceADay) {
    ShopRun s("exchange");
    const std::string limit = LanguageManager::GetText("shop.exchangepoints.limit");
    s.Points(9);
    ShopController* shop = s.Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(s.Panel(shop), (std::vector<std::string>{"9", "9", "0", limit}));
    EXPECT_FALSE(shop->buttonExchangePoint->interactable) << "9 points make no gold";

    s.Points(57);
    EXPECT_EQ(s.Panel(shop), (std::vector<std::string>{"57", "7", "5", limit}))
        << "refreshed by the point event";
    EXPECT_TRUE(shop->buttonExchangePoint->interactable);

    // Taken before the tap, because the server's payment arrives some frames later and is
    // recognised by the difference of 5.
    const int gold = GameManager::goldValue;
    ASSERT_TRUE(s.run.Line("tap Shop/Scroll/Content/PanelExchange/ButtonExchangePoint"));
    // Checked before the wait for the server's gold: the button goes off and the day is stamped
    // without waiting for the payment, so a second tap cannot ask for another exchange meanwhile.
    EXPECT_FALSE(shop->buttonExchangePoint->interactable);
    EXPECT_EQ(GameManager::PointExchangeTimeStamp, Helper::GetDateTimeStamp());
    ASSERT_TRUE(s.run.StepUntil([gold] { return GameManager::goldValue == gold + 5; }))
        << "the server's gold";
    // Waited for separately, since the gold and the remaining points need not reach the app in the
    // same frame.
    ASSERT_TRUE(s.run.StepUntil([] { return GameManager::pointValue == 7; }));
    EXPECT_EQ(s.Panel(shop), (std::vector<std::string>{"7", "7", "0", limit}));

    // More points the same day: shown again, the button stays off with the day's line.
    s.Points(60);
    // 60 points would make 6 gold, so it is the exchange already made today that keeps the button
    // off here.
    shop = s.Open();
    EXPECT_FALSE(shop->buttonExchangePoint->interactable);
    EXPECT_EQ(shop->textExchangeLimit->text, LanguageManager::GetText("shop.exchangepoints.limited"));
    GameManager::GameLanguage = Languages::English;
    // Called directly to write the line again in the language just set, without opening the screen
    // anew.
    shop->DisplayExchangeButton();
    EXPECT_EQ(shop->textExchangeLimit->text, "You did it today");
}

TEST(ShopScreen, AConfirmedShareIsRecordedOnceAndRewardedACancelledOneChangesNothing) {
    ShopRun s("share");
    GameManager::FacebookPageURI = "https://mirelo.example/page";
    ASSERT_FALSE(GameManager::SharedFacebook) << "a new user has not shared";
    ASSERT_NE(s.Open(), nullptr);
    EXPECT_TRUE(s.run.Visible("Shop/Scroll/Content/ButtonShare"));
    EXPECT_TRUE(SocialShareClient::IsInitialized());

    // Cancelled: the button stays, nothing is recorded, the clock runs again.
    ASSERT_TRUE(s.run.Line("tap Shop/Scroll/Content/ButtonShare"));
    // The launcher set in ShopRun stands in for the browser, so the address is recorded and no
    // page opens.
    EXPECT_EQ(s.opened, (std::vector<std::string>{"https://mirelo.example/page"}));
    EXPECT_TRUE(s.run.Visible("Shop/PanelShareAnswer"));
    EXPECT_EQ(s.run.app->GetTime().timeScale, 0.0f) << "the network's screens cover the app";
    ASSERT_TRUE(s.run.Line("tap Shop/PanelShareAnswer/Card/Buttons/ButtonCancel"));
    ASSERT_TRUE(s.run.Line("frames 3"));
    EXPECT_EQ(s.run.app->GetTime().timeScale, 1.0f);
    EXPECT_TRUE(s.run.Visible("Shop/Scroll/Content/ButtonShare"));
    // Asked of the server, because the button still being visible would not show that nothing was
    // written.
    EXPECT_TRUE(s.ServerValue("data/" + Uid() + "/s").is_null());

    // A result with a post id: logged, nothing recorded, the button stays.
    auto* button = s.run.Find<FacebookShareButton>();
    ASSERT_NE(button, nullptr);
    // The result goes straight to the callback, without the browser or the answer panel, whose
    // buttons cover the other two outcomes of this test.
    button->ShareCallback({false, "", "post-1234"});
    EXPECT_NE(s.logged.CountContaining("post-1234"), 0);
    EXPECT_TRUE(s.run.Visible("Shop/Scroll/Content/ButtonShare"));

    // Posted without a post id: recorded once, the server pays its reward, the button goes.
    const int gold = GameManager::goldValue;
    ASSERT_TRUE(s.run.Line("tap Shop/Scroll/Content/ButtonShare"));
    ASSERT_TRUE(s.run.Line("tap Shop/PanelShareAnswer/Card/Buttons/ButtonConfirm"));
    ASSERT_TRUE(s.run.Line("frames 3"));
    EXPECT_FALSE(s.run.Visible("Shop/Scroll/Content/ButtonShare"));
    // The gold is raised by the server after the share is recorded, so it is awaited, while the
    // button is already gone a few frames after the confirmation.
    ASSERT_TRUE(s.run.StepUntil([gold] {
        return GameManager::goldValue == gold + GameManager::DAILY_TASK_BONUS;
    })) << "the server's reward";
    EXPECT_TRUE(GameManager::SharedFacebook);
    EXPECT_NE(s.logged.Count("ShareLink success!"), 0);

    // Recorded: the button hides itself on every later showing.
    ASSERT_NE(s.Open(), nullptr);
    EXPECT_FALSE(s.run.Visible("Shop/Scroll/Content/ButtonShare"));
}

// The refusal comes before the launcher is reached, so no address is recorded and no answer panel
// opens. The clock is checked because a share stops it: an error that left the time scale at 0
// would freeze the app.
TEST(ShopScreen, ASharePageTheBrowserRefusesEndsWithAnErrorAndChangesNothing) {
    ShopRun s("share-refused");
    GameManager::FacebookPageURI = "";  // no page configured
    ASSERT_NE(s.Open(), nullptr);
    ASSERT_TRUE(s.run.Line("tap Shop/Scroll/Content/ButtonShare"));
    ASSERT_TRUE(s.run.Line("frames 3"));
    EXPECT_TRUE(s.opened.empty());
    EXPECT_FALSE(s.run.Visible("Shop/PanelShareAnswer"));
    EXPECT_NE(s.logged.CountContaining("ShareLink Error: "), 0);
    EXPECT_TRUE(s.run.Visible("Shop/Scroll/Content/ButtonShare"));
    EXPECT_EQ(s.run.app->GetTime().timeScale, 1.0f);
}

// Takes the pictures without comparing them with anything. 57 points fill each figure of the panel
// with a value other than zero. The language is set before Open, so the screen is built in it, and
// the locale in the file name keeps the second picture from replacing the first.
TEST(ShopScreen, PicturesOfTheShopInBothLanguages) {
    ShopRun s("pictures");
    s.Points(57);
    for (Languages language : {Languages::Vietnamese, Languages::English}) {
        GameManager::GameLanguage = language;
        ASSERT_NE(s.Open(), nullptr);
        EXPECT_TRUE(s.run.Line("screenshot $OUT/shop-" + GameManager::GetLocale(language) + ".png"));
    }
}

}  // namespace
