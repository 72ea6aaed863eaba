// The start-up road against a server that accepts connections and then never answers: the user always
// sees where things stand and has a way on, and nothing done offline is lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/startup/SplashScreenController.h"
#include "services/Endpoint.h"
#include "shell/LoadingAnimationController.h"
#include "tests/e2e/StartupHarness.h"
#include "tests/support/StallingRelay.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace {

using e2e::RunOptions;
using e2e::StartupApp;
namespace fs = std::filesystem;

// Runs the app against a relay that can hold back the server's answers, and checks what the user
// sees during the wait, after the deadline and after a retry. The tests switch the relay with
// Stall and Resume while the server behind it keeps running, so data saved earlier is still there.
// These short deadlines replace the defaults of RunOptions, so a hanging call fails within a
// second or two. The last test needs no relay: it blocks the user's folder on disk instead.
mirelo::NetDeadlines Short() {
    mirelo::NetDeadlines d;
    d.connect = d.exchange = d.handshake = std::chrono::milliseconds(800);
    d.idle = std::chrono::milliseconds(1500);
    return d;
}

// Keeps the server's data in a subfolder of the test's folder. The caller owns the server and
// declares it before the relay, so the relay is destroyed first.
std::unique_ptr<mirelo::Server> OwnServer(const fs::path& dir) {
    mirelo::ServerOptions so;
    so.dataDir = dir / "own-server";
    so.passwordCost = mirelo::PasswordHashCost::Minimum;
    so.log = [](std::string_view) {};
    std::string error;
    auto server = mirelo::Server::Start(so, &error);
    EXPECT_TRUE(server) << error;
    return server;
}

// Gives the first match, or null when the path matches nothing.
engine::Object* Find(StartupApp& run, const std::string& path) {
    const auto found = run.driver->Find(path);
    return found.empty() ? nullptr : found.front();
}

std::string LabelText(StartupApp& run, const std::string& path) {
    engine::Object* object = Find(run, path);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
}

TEST(HangingServer, ANewGuestWaitsOnTheChoicePanelThenGetsTheErrorAndARetryThatGetsIn) {
    const fs::path dir = e2e::FreshFolder("hanging-guest");
    auto server = OwnServer(dir);
    // This relay holds back answers from the start; the other tests pass false and call Stall
    // later.
    testsupport::StallingRelay relay(server->Port());
    RunOptions options(dir, relay.Url());
    options.deadlines = Short();
    StartupApp run{options};
    ASSERT_TRUE(run.Line("wait-visible FirstScreen/PanelLanguage"));
    ASSERT_TRUE(run.Line("tap FirstScreen/PanelLanguage/ButtonEnglish"));
    ASSERT_TRUE(run.Line("tap FirstScreen/PanelChoose/ButtonGuest"));
    ASSERT_TRUE(run.Line("frames 3"));
    // While the sign-in hangs: the choice in view, not tappable, the overlay over it.
    EXPECT_TRUE(run.Line("expect-visible FirstScreen/PanelChoose"));
    engine::Object* guest = Find(run, "FirstScreen/PanelChoose/ButtonGuest");
    ASSERT_NE(guest, nullptr);
    // The button must be locked while the request is open, or a second tap could start another
    // sign-in.
    EXPECT_FALSE(guest->GetComponent<engine::Button>()->IsInteractable()) << "no second tap";
    ASSERT_NE(LoadingAnimationController::Instance(), nullptr);
    EXPECT_TRUE(LoadingAnimationController::Instance()->isStartAnimation);
    ASSERT_TRUE(run.Line("screenshot $OUT/01-first-signing-in.png"));

    // Nothing has resumed the relay yet, so only the 800 ms deadlines from Short can bring the
    // error panel up.
    ASSERT_TRUE(run.Line("wait-visible FirstScreen/PanelError")) << "the deadline ends the sign-in";
    EXPECT_TRUE(run.Line("expect-hidden FirstScreen/PanelChoose"));
    EXPECT_FALSE(LoadingAnimationController::Instance()->isStartAnimation);
    ASSERT_TRUE(run.Line("screenshot $OUT/02-first-sign-in-error.png"));

    relay.Resume();
    ASSERT_TRUE(run.Line("tap FirstScreen/PanelError/ButtonRetry"));
    ASSERT_TRUE(run.Line("wait-visible SplashScreen/PanelLevel")) << run.log.str();
    run.backend.reset();
}

TEST(HangingServer, TheSplashSaysTheWaitIsLongThenOffersARetryThatWorks) {
    const fs::path dir = e2e::FreshFolder("hanging-splash");
    auto server = OwnServer(dir);
    testsupport::StallingRelay relay(server->Port(), false);
    {
        // The first run makes the guest account while answers still come through. Its block ends
        // before the database files are removed, so the run no longer has them open.
        StartupApp first{RunOptions(dir, relay.Url())};
        ASSERT_TRUE(first.RunScript("first_screen.script"));
        ASSERT_TRUE(first.Line("tap FirstScreen/PanelChoose/ButtonGuest"));
        ASSERT_TRUE(first.Line("wait-visible SplashScreen/PanelLevel"));
        ASSERT_TRUE(first.Flush());
    }
    // Without the values seen before, the reads cannot be answered offline.
    for (const char* file : {"database.sqlite", "database.sqlite-wal", "database.sqlite-shm"})
        fs::remove(dir / "services" / file);

    relay.Stall();
    RunOptions options(dir, relay.Url());
    options.deadlines = Short();
    // Reads give up after 1.5 s here and not after the default 5 s, which brings the error text
    // sooner.
    options.readTimeout = std::chrono::milliseconds(1500);
    StartupApp run{options};
    ASSERT_TRUE(run.Line("wait-scene SplashScreen"));
    ASSERT_TRUE(run.Line("wait-visible SplashScreen/TextLongWait"));
    EXPECT_EQ(LabelText(run, "SplashScreen/TextLongWait"),
              LanguageManager::GetText("splashscreen.loading.longwait"))
        << "a guest is linking nothing";
    ASSERT_TRUE(run.Line("screenshot $OUT/03-splash-long-wait.png"));
    ASSERT_TRUE(run.Line("wait-visible SplashScreen/TextError"));
    EXPECT_TRUE(run.Line("expect-visible SplashScreen/ButtonRetry"));
    ASSERT_TRUE(run.Line("screenshot $OUT/04-splash-error.png"));

    relay.Resume();
    ASSERT_TRUE(run.Line("tap SplashScreen/ButtonRetry"));
    ASSERT_TRUE(run.Line("wait-visible SplashScreen/PanelLevel")) << run.log.str();
    run.backend.reset();
}

TEST(HangingServer, AReturningUserGetsHomeOfflineQuitsAtOnceAndTheChangeArrivesLater) {
    const fs::path dir = e2e::FreshFolder("hanging-return");
    auto server = OwnServer(dir);
    testsupport::StallingRelay relay(server->Port(), false);
    std::string uid;
    {
        StartupApp first{RunOptions(dir, relay.Url())};
        ASSERT_TRUE(first.RunScript("first_screen.script"));
        ASSERT_TRUE(first.RunScript("guest_to_level.script"));
        ASSERT_TRUE(first.RunScript("level_and_form.script"));
        ASSERT_TRUE(first.Flush());
        // Copied now, because the uid is needed for the server path after this run has ended.
        uid = FireBaseManager::user->uid;
    }

    relay.Stall();
    {
        RunOptions options(dir, relay.Url());
        options.deadlines = Short();
        options.readTimeout = std::chrono::milliseconds(1500);
        // Held by pointer so that reset() below runs the whole shutdown at a chosen moment and its
        // time can be measured.
        auto run = std::make_unique<StartupApp>(options);
        ASSERT_TRUE(run->Line("wait-scene WorldMap")) << "home from the offline copy: " << run->log.str();
        // Changed while the relay stalls, so the new value cannot be confirmed by the server
        // before the run is destroyed.
        FireBaseManager::UpdateOption(Options::MusicVolume, "0.2", true);
        const auto quitting = std::chrono::steady_clock::now();
        run.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - quitting, std::chrono::seconds(2))
            << "quitting does not wait for the server";
    }

    relay.Resume();
    // This start connects to the server directly. The data folder is the same, so the change left
    // waiting there is sent now.
    StartupApp again{RunOptions(dir, server->BaseUrl())};
    ASSERT_TRUE(again.Line("wait-scene WorldMap"));
    ASSERT_TRUE(again.Flush());
    // Reads the stored option over HTTP with the admin token, so the check sees the server's own
    // value and not the app's cached one.
    const services::HttpJsonAnswer stored =
        services::HttpJson(again.backend->GetEndpoint(), "GET", "/db/data/" + uid + "/o/m.json",
                           services::Json(), server->AdminToken());
    EXPECT_EQ(stored.body, "0.2") << "the offline change reached the server at the next start";
}

TEST(UnwritableDataFolder, TheUserIsToldOnceAndTheRunGoesOn) {
    const fs::path dir = e2e::FreshFolder("unwritable");
    StartupApp run{RunOptions(dir)};
    ASSERT_TRUE(run.RunScript("first_screen.script"));
    ASSERT_TRUE(run.RunScript("guest_to_level.script"));
    // The user's folder can no longer be written: a file stands where it was (a permission would not
    // stop the root user that tests may run as).
    const fs::path folder = dir / FireBaseManager::user->uid;
    fs::remove_all(folder);
    // With a plain file under the folder's name, nothing can be created inside it, and each save
    // for this user fails.
    std::ofstream(folder) << "in the way";
    std::vector<std::string> toasts;
    // The hook is set before the script, so it sees the toasts of every failed save in it. It
    // refers to the local list, which is why it is cleared again below.
    FireBaseManager::ShowToast = [&](const std::string& text) { toasts.push_back(text); };
    ASSERT_TRUE(run.RunScript("level_and_form.script")) << "the first run still reaches home";
    FireBaseManager::ShowToast = nullptr;
    // Counts only the storage message; other toasts may appear without failing the test.
    ASSERT_EQ(std::count(toasts.begin(), toasts.end(), LanguageManager::GetText("share.error.storage")), 1)
        << "told once, though every save failed";
    EXPECT_FALSE(GameStatus::SaveKanjiList()) << "a save that could not be made is not reported as made";
    EXPECT_TRUE(run.Flush()) << "the cloud record still gets every change";
}

}  // namespace
