// The start-up road end to end: first screen, guest sign-in, splash pipeline, level choice,
// first-run form, home; then later starts of the same data folder, faults, and the account screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/App.h"
#include "app/ScreenTable.h"
#include "content/DataBaseManager.h"
#include "core/ScreenManager.h"
#include "engine/Log.h"
#include "screens/startup/SplashScreenController.h"
#include "services/Endpoint.h"
#include "tests/e2e/CountingProxy.h"
#include "tests/e2e/StartupHarness.h"
#include "tests/support/HeldPort.h"

namespace {

using e2e::RunOptions;
using e2e::StartupApp;
namespace fs = std::filesystem;

// Takes the app through sign-in, splash, level choice and home, then starts it again on the same
// data folder to check caching, reminders, offline work and recovery from faults. Each test makes
// its own folder and drives a StartupApp with scripts or with StepUntil. Results are read from two
// sides: the static managers show what the app believes, and ServerValue shows what the server
// stored. Tests that stop the server or count its reads own it themselves; the others use the
// embedded one. Host is an empty component whose only use is to start a screen-switch task.
class Host : public engine::Component {};

// The server passed in wins over the embedded one. A run that connects by URL needs its test to
// pass the server, because with neither the token is an empty string.
std::string AdminToken(StartupApp& run, mirelo::Server* external = nullptr) {
    mirelo::Server* server = external ? external : run.backend->EmbeddedServer();
    return server ? server->AdminToken() : std::string();
}

// The server's value at a path (null when absent), read past the rules with the admin token.
services::Json ServerValue(StartupApp& run, const std::string& path, mirelo::Server* external = nullptr) {
    // The request goes to the endpoint of the run's own backend even when external is given, since
    // external supplies only the token. The backend must therefore still exist when this is
    // called.
    const services::HttpJsonAnswer answer =
        services::HttpJson(run.backend->GetEndpoint(), "GET", "/db/" + path + ".json", services::Json(),
                           AdminToken(run, external));
    EXPECT_FALSE(answer.error) << path << ": " << (answer.error ? answer.error->message : "");
    return answer.body;
}

// Tells whether the scene is loaded, not whether anything in it is visible.
bool Loaded(StartupApp& run, ScreenName screen) {
    return run.app->Scenes().GetSceneByName(ScreenManager::NameOf(screen)) != nullptr;
}

// SwitchToScreen returns a task that a component has to run, so a Host is added to the first root
// object of the first scene. The call starts the task and does not wait for the new screen; the
// caller steps the app until it is there.
void SwitchFromCurrent(StartupApp& run, ScreenName screen, bool bars) {
    engine::Object* root = run.app->Scenes().GetSceneAt(0)->GetRoot(0);
    auto* host = root->AddComponent<Host>();
    host->StartTask(ScreenManager::SwitchToScreen(screen, bars));
}

// Only the file name of the argument is used; GameStatus supplies the folder. The result is thus
// the current user's file, whatever folder the path names. A file that cannot be read gives
// "<missing>", which matches no expected text or hash.
std::string FileText(const fs::path& file) {
    return GameStatus::ReadText(file.filename().string()).value_or("<missing>");
}

// The first 30 kanji of grade 5 with a kun reading, in table order.
std::vector<std::string> FirstKunKanjiOfN5() {
    std::vector<std::string> out;
    // Without this grade the list stays empty, so the comparison in the test fails and no null is
    // followed.
    const auto* grade = DataBaseManager::KanjiDictByGrade.Find(5);
    if (!grade)
        return out;
    // The loop goes on after the 30th match but adds nothing more.
    for (const auto& kanji : *grade)
        if (out.size() < 30 && !kanji->GetKunYomi().empty())
            out.push_back(kanji->Kanji());
    return out;
}

// A server the test owns (to stop it or put a relay in front), quiet, its data beside the app's.
mirelo::ServerOptions OwnServerOptions(const fs::path& dir) {
    // Returns options and not a server, so that a test can start a server twice from the same
    // values and find the same data, and the same port if it sets listen.
    mirelo::ServerOptions so;
    so.dataDir = dir / "own-server";
    so.passwordCost = mirelo::PasswordHashCost::Minimum;
    so.log = [](std::string_view) {};
    return so;
}

// A new folder taken through the whole first run; returns the guest's uid.
std::string FirstRun(const RunOptions& options) {
    // The run ends with this function, so a caller can start the next one on the same folder.
    // Flush comes before that, so the server has the whole record. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value; callers assert that the uid is not
    // empty.
    StartupApp run(options);
    EXPECT_TRUE(run.RunScript("first_screen.script"));
    EXPECT_TRUE(run.RunScript("guest_to_level.script"));
    EXPECT_TRUE(run.RunScript("level_and_form.script"));
    EXPECT_TRUE(run.Flush());
    return FireBaseManager::user ? FireBaseManager::user->uid : std::string();
}

TEST(StartupRoad, AFreshFolderGetsAGuestThroughTheSplashToTheLevelChoiceAndHome) {
    const fs::path dir = e2e::FreshFolder("fresh");
    StartupApp run{RunOptions(dir)};
    ASSERT_TRUE(run.RunScript("first_screen.script"));
    EXPECT_EQ(GameManager::GameLanguage, Languages::Vietnamese);
    EXPECT_EQ(GameManager::GameLanguageInit, Languages::Vietnamese);

    // Made after the first script, so the captured lines cover the splash pipeline and not the
    // language choice.
    engine::LogCapture capture;
    ASSERT_TRUE(run.RunScript("guest_to_level.script"));
    ASSERT_TRUE(FireBaseManager::user);
    const std::string uid = FireBaseManager::user->uid;
    auto* splash = run.Find<SplashScreenController>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->FetchesStarted(), 4) << "a new user has no hashes: every cached part is fetched";
    EXPECT_TRUE(splash->isFinishedParseWorldData && splash->isFinishedParseUserGold);
    EXPECT_EQ(GameManager::GoldValue(), 0);
    EXPECT_TRUE(DataBaseManager::IsFinishedLoading);

    // The pipeline's steps came in their fixed order.
    const std::vector<std::string> lines = capture.Lines();
    // Gives the position of the first equal line, or the number of lines when there is none. A
    // missing last step would therefore still compare as later than the others, which is why each
    // step is first checked to be present.
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    for (const char* step :
         {"Finished parsing user data", "Start ProcessDB", "Start ProcessFireBase", "Start ProcessInside"})
        EXPECT_LT(at(step), static_cast<long>(lines.size())) << step << " was logged";
    EXPECT_LT(at("Finished parsing user data"), at("Start ProcessDB"));
    EXPECT_LT(at("Start ProcessDB"), at("Start ProcessFireBase"));
    EXPECT_LT(at("Start ProcessFireBase"), at("Start ProcessInside"));

    // The writes must have reached the server before its copy of the record is read.
    ASSERT_TRUE(run.Flush());
    const services::Json record = ServerValue(run, "data/" + uid);
    ASSERT_TRUE(record.contains("e") && record["e"].is_number()) << record.dump();
    const std::int64_t stamp = record["e"].get<std::int64_t>();
    const auto msOf = [](std::chrono::system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    };
    // The stamp must lie between the start of the server's clock and its present time. The upper
    // bound is taken after the record was read, so the time the write needed cannot push the stamp
    // past it.
    EXPECT_GE(stamp, msOf(run.ServerEpoch()));
    EXPECT_LE(stamp, testsupport::ServerNowMs(run.ServerEpoch()))
        << "e holds the server's time (an hour behind), not the app's stepped clock";
    EXPECT_LT(stamp, msOf(e2e::StartTime()));
    const services::Json& h = record["h"];
    // The h part holds an MD5 of the text of each cached part. A new user has no kanji, no second
    // kanji list and no bookmarks, so the hashed texts are the empty object twice and the empty
    // list.
    EXPECT_EQ(h.value("k", ""), GameStatus::MD5Hash("{}"));
    EXPECT_EQ(h.value("ks", ""), GameStatus::MD5Hash("{}"));
    EXPECT_EQ(h.value("i", ""), GameStatus::MD5Hash("[]"));
    const fs::path folder = dir / uid;
    for (const char* file : {"Options.jb", "KanjiList.jb", "PSKanjiList.jb", "Bookmarks.jb"})
        EXPECT_TRUE(fs::exists(folder / file)) << file << " was written";
    // Options are not empty even for a new user, so the expected hash is computed from the file as
    // saved.
    EXPECT_EQ(h.value("o", ""), GameStatus::MD5Hash(FileText(folder / "Options.jb")));
    EXPECT_EQ(FireBaseManager::GetOption(Options::Language), "vi");
    EXPECT_NE(FileText(folder / "Options.jb").find("\"vi\""), std::string::npos)
        << "the language is saved, so a restart on the level choice keeps it";

    ASSERT_TRUE(run.RunScript("level_and_form.script"));
    // The names are collected in the order of the app's list and compared as a vector, so a wrong
    // order fails just as a wrong kanji does.
    std::vector<std::string> unlocked;
    for (const auto& [kanji, words] : DataBaseManager::UserData_KanjiList)
        unlocked.push_back(kanji);
    EXPECT_EQ(unlocked, FirstKunKanjiOfN5());
    ASSERT_TRUE(run.Flush());
    const services::Json after = ServerValue(run, "data/" + uid);
    ASSERT_TRUE(after.contains("k"));
    EXPECT_EQ(after["k"].size(), 30u);
    // An unlocked kanji without learned words is stored as the number 0, in the place where word
    // progress would otherwise stand.
    for (const auto& [kanji, value] : after["k"].items())
        EXPECT_EQ(value, 0) << kanji << " is unlocked without word progress";
    EXPECT_EQ(after["o"].value("u", ""), "Tester1") << "saved trimmed";
    EXPECT_EQ(after["o"].value("a", ""), "7");
    EXPECT_TRUE(Loaded(run, ScreenName::WorldMap) && Loaded(run, ScreenName::TopBottomPanel));
}

TEST(StartupRoad, LaterStartsUseTheCacheGoStraightHomeAndPlanOneReminder) {
    const fs::path dir = e2e::FreshFolder("later");
    // The server behind a relay that counts the reads it is asked for.
    mirelo::ServerOptions so = OwnServerOptions(dir);
    std::string error;
    std::unique_ptr<mirelo::Server> server = mirelo::Server::Start(so, &error);
    ASSERT_TRUE(server) << error;
    // Declared after the server, so it is destroyed first and its connections end while the server
    // still exists.
    e2e::CountingProxy relay(server->Port());
    const std::string url = relay.Url();
    const std::string uid = FirstRun(RunOptions(dir, url));
    ASSERT_FALSE(uid.empty());
    // Guards the zero counts below: if the relay could not recognise such a read, they would hold
    // without proving anything.
    ASSERT_GT(relay.Reads("data/" + uid + "/o"), 0) << "the relay sees the first run's fetches";

    const fs::path folder = dir / uid;
    // Both texts are kept from before the restarts, to show later that the files were not written
    // with other content.
    const std::string kanjiText = FileText(folder / "KanjiList.jb"),
                      optionsText = FileText(folder / "Options.jb");
    // Two rounds are needed for the reminder check: the second start finds the plan left by the
    // first and must still end with one reminder, not two.
    for (int start = 0; start < 2; ++start) {
        engine::LogCapture capture;
        // Cleared before the app is made, because the reads to be counted can begin as soon as it
        // starts.
        relay.Clear();
        StartupApp run{RunOptions(dir, url)};
        ASSERT_TRUE(run.StepUntil([&] { return Loaded(run, ScreenName::WorldMap); })) << run.log.str();
        EXPECT_EQ(capture.CountContaining("from the cloud"), 0) << "every hash matches its file: no fetch";
        for (const char* part : {"o", "k", "ks", "i"})
            EXPECT_EQ(relay.Reads("data/" + uid + "/" + part), 0) << "the server was not asked for " << part;
        // The hashes are the one part of the user's record that must come from the server, since
        // the cached files are checked against them. The record "w" is also read once.
        EXPECT_EQ(relay.Reads("data/" + uid + "/h"), 1);
        EXPECT_EQ(relay.Reads("w"), 1);
        EXPECT_EQ(FileText(folder / "KanjiList.jb"), kanjiText) << "nothing was fetched and rewritten";
        EXPECT_EQ(FileText(folder / "Options.jb"), optionsText);
        EXPECT_FALSE(Loaded(run, ScreenName::SplashScreen));
        const auto& planned = run.backend->GetNotifications().Planned();
        ASSERT_EQ(planned.size(), 1u) << "start " << start + 1 << " leaves exactly one reminder";
        // The clock of each run starts on 26 December at 22:30, so the next 09:00 is on the 27th,
        // ten and a half hours later.
        const auto fire = engine::MakeTime(2026, 12, 27, 9, 0, 0, e2e::UTC_OFFSET);
        EXPECT_EQ(planned[0].fireAtMs,
                  std::chrono::duration_cast<std::chrono::milliseconds>(fire.time_since_epoch()).count())
            << "the next day at 09:00:00 local time";
        EXPECT_NE(DataBaseManager::UserData_KanjiList.Find(planned[0].data), nullptr)
            << "the reminder carries an unlocked kanji: " << planned[0].data;
        EXPECT_EQ(planned[0].channelId, "mirelo_channel");
    }

    {
        // The third argument makes the run start as if the user had tapped the reminder, so the
        // road ends at the kanji list and not at the world map.
        StartupApp run{RunOptions(dir, url, true)};
        ASSERT_TRUE(run.StepUntil([&] { return Loaded(run, ScreenName::KanjiList); })) << run.log.str();
        ASSERT_TRUE(GameManager::KanjiToShow);
        const auto& intent = run.backend->GetNotifications().GetLastIntent();
        ASSERT_TRUE(intent);
        // The kanji shown must be the one the reminder carried, and the list to page through holds
        // that one alone.
        EXPECT_EQ(GameManager::KanjiToShow->Kanji(), intent->data);
        ASSERT_EQ(GameManager::KanjiToShowList.size(), 1u);
        EXPECT_EQ(GameManager::KanjiToShowList[0], GameManager::KanjiToShow);
        EXPECT_TRUE(Loaded(run, ScreenName::TopBottomPanel));
    }

    // A cache file damaged on disk no longer matches its hash: fetched again and rewritten.
    const fs::path kanjiFile = dir / uid / "KanjiList.jb";
    // The text changes while the hash on the server stays, so only the kanji part is out of step.
    // The expected result is one fetch for "k" and none for the options.
    std::ofstream(kanjiFile, std::ios::binary | std::ios::trunc) << "damaged";
    {
        engine::LogCapture capture;
        relay.Clear();
        StartupApp run{RunOptions(dir, url)};
        ASSERT_TRUE(run.StepUntil([&] { return Loaded(run, ScreenName::WorldMap); })) << run.log.str();
        EXPECT_EQ(capture.Count("Finished getting kanji list"), 1);
        EXPECT_EQ(relay.Reads("data/" + uid + "/k"), 1);
        EXPECT_EQ(capture.Count("Finished getting options data"), 0)
            << "the other parts still load from their files";
        EXPECT_EQ(DataBaseManager::UserData_KanjiList.size(), 30u);
        ASSERT_TRUE(run.Flush());
        // After the repair the hash on the server must again belong to the file on disk, or the
        // next start would fetch the list once more. The server is passed for its token, as this
        // run connects by URL.
        EXPECT_EQ(ServerValue(run, "data/" + uid + "/h/k", server.get()),
                  GameStatus::MD5Hash(FileText(kanjiFile)));
    }
}

TEST(StartupRoad, AStoppedServerShowsTheErrorAndTheRetryGetsInOnceItIsBack) {
    const fs::path dir = e2e::FreshFolder("fault");
    const testsupport::HeldPort held;  // the server comes back on it, and no other test can take it meanwhile
    mirelo::ServerOptions so = OwnServerOptions(dir);
    // A fixed port keeps the address in url valid after the restart below, which uses these same
    // options.
    so.listen = held.Listen();
    std::string error;
    std::unique_ptr<mirelo::Server> server = mirelo::Server::Start(so, &error);
    ASSERT_TRUE(server) << error;
    const std::string url = server->BaseUrl();
    ASSERT_FALSE(FirstRun({dir, url}).empty());

    // The server has to give up its port and data folder before a second one can be started on
    // them.
    server->Stop();
    server.reset();
    // Without the values seen before, the reads cannot be answered offline.
    for (const char* file : {"database.sqlite", "database.sqlite-wal", "database.sqlite-shm"})
        fs::remove(dir / "services" / file);

    // The reads keep the usual 5 s time-out: a shorter one would also cut short the reads of the retry,
    // sent while the connection comes back, on a loaded machine.
    StartupApp run{RunOptions(dir, url)};
    ASSERT_TRUE(run.Line("wait-scene SplashScreen"));
    ASSERT_TRUE(run.Line("expect-hidden SplashScreen/TextLongWait"));
    // The two steps bracket the 5 s limit: 4.9 s leaves the text hidden, and another 0.2 s brings
    // the total to 5.1 s.
    ASSERT_TRUE(run.Line("seconds 4.9"));
    EXPECT_TRUE(run.Line("expect-hidden SplashScreen/TextLongWait")) << "not before 5 s";
    ASSERT_TRUE(run.Line("seconds 0.2"));
    EXPECT_TRUE(run.Line("expect-visible SplashScreen/TextLongWait")) << "shown at 5 s";
    ASSERT_TRUE(run.Line("wait-visible SplashScreen/TextError")) << run.log.str();
    EXPECT_TRUE(run.Line("expect-visible SplashScreen/ButtonRetry"));
    EXPECT_TRUE(run.Line("expect-hidden SplashScreen/TextLoading"));
    ASSERT_TRUE(run.Line("screenshot $OUT/12-splash-error.png"));

    server = mirelo::Server::Start(so, &error);
    ASSERT_TRUE(server) << error;
    // Tapping before the connection is back would send the retry into the same fault, so the test
    // first waits for the app to reconnect.
    ASSERT_TRUE(run.StepUntil([&] { return run.backend->GetDatabase().IsConnected(); }))
        << "the app found the server again";
    ASSERT_TRUE(run.Line("tap SplashScreen/ButtonRetry"));
    EXPECT_TRUE(run.Line("expect-hidden SplashScreen/TextError"));
    ASSERT_TRUE(run.Line("wait-scene WorldMap")) << run.log.str();
    run.backend.reset();
}

// A start with the server down and the cache of an earlier run: home from the cache, a change made
// offline on the account screen, and that change on the server once it is back.
TEST(StartupRoad, AWarmCacheStartsOfflineAndTheOfflineChangeReachesTheServerLater) {
    const fs::path dir = e2e::FreshFolder("warm");
    const testsupport::HeldPort held;
    mirelo::ServerOptions so = OwnServerOptions(dir);
    so.listen = held.Listen();
    std::string error;
    std::unique_ptr<mirelo::Server> server = mirelo::Server::Start(so, &error);
    ASSERT_TRUE(server) << error;
    const std::string url = server->BaseUrl();
    const std::string uid = FirstRun({dir, url});
    ASSERT_FALSE(uid.empty());
    // Stopped after FirstRun has flushed, so the server's data is complete and the app's cache is
    // warm.
    server->Stop();
    server.reset();

    StartupApp run{RunOptions(dir, url)};
    ASSERT_TRUE(run.StepUntil([&] { return Loaded(run, ScreenName::WorldMap); })) << run.log.str();
    EXPECT_FALSE(run.backend->GetDatabase().IsConnected()) << "home was reached without the server";
    // The splash may still be loaded beside the home screen, but it must not show its error text.
    EXPECT_FALSE(Loaded(run, ScreenName::SplashScreen) && run.Visible("SplashScreen/TextError"));
    ASSERT_TRUE(FireBaseManager::user);
    EXPECT_EQ(FireBaseManager::user->uid, uid);
    EXPECT_EQ(DataBaseManager::UserData_KanjiList.size(), 30u) << "the kanji of the earlier run";
    EXPECT_EQ(FireBaseManager::GetOption(Options::UserName), "Tester1");

    // The account screen is opened from whatever scene is current, so the edits are made while the
    // server is down.
    SwitchFromCurrent(run, ScreenName::UserInfo, true);
    ASSERT_TRUE(run.RunScript("account.script"));
    EXPECT_EQ(FireBaseManager::GetOption(Options::UserName), "Tester2");
    // Shows that the edit is queued. Without this check the test could pass although the change
    // had never been made offline.
    EXPECT_GT(run.backend->GetDatabase().PendingWriteCount(), 0u) << "the change waits for the server";

    server = mirelo::Server::Start(so, &error);
    ASSERT_TRUE(server) << error;
    // Flush returns once the queued writes have gone through, so the direct read that follows
    // cannot come too early.
    ASSERT_TRUE(run.Flush()) << run.log.str();
    const services::Json options = ServerValue(run, "data/" + uid + "/o", server.get());
    EXPECT_EQ(options.value("u", ""), "Tester2") << options.dump();
    EXPECT_EQ(options.value("a", ""), "12");
    run.backend.reset();
}

TEST(StartupRoad, TheAccountScreenChangesNameAndAvatarAndALinkedAccountSignsOutToANewCleanGuest) {
    const fs::path dir = e2e::FreshFolder("account");
    StartupApp run{RunOptions(dir)};
    ASSERT_TRUE(run.RunScript("first_screen.script"));
    ASSERT_TRUE(run.RunScript("guest_to_level.script"));
    ASSERT_TRUE(run.RunScript("level_and_form.script"));
    // Copied before the sign-out below, which clears FireBaseManager::user.
    const std::string uid = FireBaseManager::user->uid;

    SwitchFromCurrent(run, ScreenName::UserInfo, true);
    ASSERT_TRUE(run.RunScript("account.script"));
    ASSERT_TRUE(run.Flush());
    // Read from the server and not from the manager, so the check covers the upload as well as the
    // screen.
    const services::Json options = ServerValue(run, "data/" + uid + "/o");
    EXPECT_EQ(options.value("u", ""), "Tester2");
    EXPECT_EQ(options.value("a", ""), "12");

    // The account is linked first because this test is about signing out of an account that has an
    // address, not out of a guest.
    SwitchFromCurrent(run, ScreenName::UserInfo, true);
    ASSERT_TRUE(run.RunScript("link_email.script"));
    ASSERT_TRUE(run.StepUntil([] { return GameManager::IsLinkAccountSucceeded; })) << run.log.str();
    SwitchFromCurrent(run, ScreenName::UserInfo, true);
    ASSERT_TRUE(run.RunScript("sign_out.script"));
    EXPECT_FALSE(FireBaseManager::user);
    // Sign-out must empty the static data as well: it outlives the screens, and the next guest of
    // this same run would otherwise inherit it.
    EXPECT_TRUE(DataBaseManager::UserData_KanjiList.empty());
    EXPECT_EQ(FireBaseManager::GetOption(Options::UserName), "");

    // The same app goes on without a restart, so anything left in memory from the first account
    // would show up in the checks below.
    ASSERT_TRUE(run.Line("tap FirstScreen/PanelLanguage/ButtonEnglish"));
    ASSERT_TRUE(run.Line("tap FirstScreen/PanelChoose/ButtonGuest"));
    ASSERT_TRUE(run.Line("wait-visible SplashScreen/PanelLevel")) << run.log.str();
    ASSERT_TRUE(FireBaseManager::user);
    const std::string second = FireBaseManager::user->uid;
    EXPECT_NE(second, uid) << "a new guest";
    EXPECT_TRUE(DataBaseManager::UserData_KanjiList.empty());
    EXPECT_EQ(FireBaseManager::GetOption(Options::UserName), "");
    // Four fetches mean that the new guest was loaded from its own record and no cached part of
    // the old account was used.
    EXPECT_EQ(run.Find<SplashScreenController>()->FetchesStarted(), 4);
    ASSERT_TRUE(run.Flush());
    const services::Json record = ServerValue(run, "data/" + second);
    // The o part may exist, because other options can be saved by now, but it must hold no user
    // name.
    EXPECT_FALSE(record.contains("k") || (record.contains("o") && record["o"].contains("u")))
        << "the new guest's record starts empty: " << record.dump();
}

}  // namespace

namespace {

// The program itself, as main() runs it: with no services started by anyone, the first screen
// brings up the embedded server and asks for the language.
TEST(StartupRoad, TheProgramStartsItsOwnServicesAndAsksForTheLanguage) {
    const fs::path dir = e2e::FreshFolder("program");
    const fs::path script = dir / "first.script";
    // The script checks the panels from inside the program, as the test has no handle on the
    // engine that RunApp makes. A failing line is expected to show in the exit status.
    std::ofstream(script)
        << "frames 3\nexpect-visible FirstScreen/PanelLanguage\nexpect-hidden FirstScreen/PanelError\n";
    // Tests in one process share the managers' static state, so it is reset here to resemble a
    // fresh program start.
    GameManager::Reset();
    FireBaseManager::ResetForTests();
    GameStatus::curPath = dir.string();
    AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    options.scriptFile = script.string();
    options.seed = 3;
    std::ostringstream out, err;
    // RunApp takes a function that registers the screens, which lets the test choose the set.
    const int status = RunApp(options, out, err, [](engine::SceneManager& scenes) {
        // The start-up road and the shell; the sign-in screens stay out (empty).
        RegisterScreens(scenes, {ScreenName::FirstScreen, ScreenName::SplashScreen, ScreenName::UserInfo,
                                 ScreenName::Confirmation, ScreenName::WatchAdsConfirmation,
                                 ScreenName::LoadingScreen, ScreenName::Notification});
    });
    EXPECT_EQ(status, 0) << out.str() << err.str();
    EXPECT_EQ(services::Backend::Current(), nullptr) << "the services ended with the run";
    EXPECT_TRUE(fs::exists(dir / "server")) << "the embedded server keeps its data in the data folder";
    // Both static pointers are cleared because the services ended with the run, and a later test
    // must not meet pointers from it.
    FireBaseManager::auth = nullptr;
    FireBaseManager::database = nullptr;
}

}  // namespace

namespace {

// Changes the server's copy of the record past the rules (the admin token), as another device or
// an old version of the app might have left it.
void Admin(StartupApp& run, const std::string& method, const std::string& path, const services::Json& value) {
    // Uses the embedded server's token, so it works only for runs that connect to that server. A
    // failed ASSERT leaves this helper but not the test that called it.
    const services::HttpJsonAnswer answer = services::HttpJson(
        run.backend->GetEndpoint(), method, "/db/" + path + ".json", value, AdminToken(run));
    ASSERT_FALSE(answer.error) << method << " " << path << ": "
                               << (answer.error ? answer.error->message : "");
}

// Removes the SQLite file together with its write-ahead log and shared-memory file, since recent
// values may stand in the log alone. Call it while no run has the database open; a file that does
// not exist is skipped.
void ForgetSeenValues(const fs::path& dir) {
    for (const char* file : {"database.sqlite", "database.sqlite-wal", "database.sqlite-shm"})
        fs::remove(dir / "services" / file);
}

TEST(StartupRoad, OddValuesInTheCloudRecordAreReadSafely) {
    struct Case {
        const char* what;
        // path under data/<uid> → value (null deletes); "$K" stands for an unlocked kanji.
        std::vector<std::pair<std::string, services::Json>> writes;
        bool reachesHome;
        std::function<void(StartupApp&, const std::string& kanji)> check;
    };
    // Deleting a hash such as h/k makes the cached file count as out of date, so the app fetches
    // that part and meets the odd value. Without that delete it would load its own file and the
    // case would test nothing.
    const std::vector<Case> cases = {
        {"an option key that no option has is ignored",
         {{"h/o", nullptr}, {"o/zz", "1"}, {"o/u", "Bob"}},
         true,
         [](StartupApp&, const std::string&) {
             // The unknown key zz stands beside a normal u, so the name shows that the rest of the
             // options was still read.
             EXPECT_EQ(FireBaseManager::GetOption(Options::UserName), "Bob");
         }},
        {"a word level that is not a number fails the fetch, with the error text and a retry",
         {{"h/k", nullptr}, {"k/$K", services::Json{{"123", {{"l", "x"}, {"m", 1}}}}}},
         false,
         [](StartupApp& run, const std::string&) { EXPECT_TRUE(run.Visible("SplashScreen/ButtonRetry")); }},
        {"a reminder hour out of range reads as the default hour",
         {{"h/o", nullptr}, {"o/n", "99"}},
         true,
         [](StartupApp& run, const std::string&) {
             // The text "99" is no hour of the day, so the option reads "9" and the reminder falls
             // on the next day at 09:00.
             EXPECT_EQ(FireBaseManager::GetOption(Options::NotificationTime), "9");
             const auto& planned = run.backend->GetNotifications().Planned();
             ASSERT_EQ(planned.size(), 1u);
             const auto fire = engine::MakeTime(2026, 12, 27, 9, 0, 0, e2e::UTC_OFFSET);
             EXPECT_EQ(
                 planned[0].fireAtMs,
                 std::chrono::duration_cast<std::chrono::milliseconds>(fire.time_since_epoch()).count());
         }},
        {"a kanji the table does not hold is never the reminder's kanji",
         {{"h/k", nullptr}, {"h/o", nullptr}, {"k", services::Json{{"X", 0}, {"$K", 0}}}, {"o/pg", "9"}},
         true,
         [](StartupApp& run, const std::string& kanji) {
             const auto& planned = run.backend->GetNotifications().Planned();
             ASSERT_EQ(planned.size(), 1u);
             // X is not in the kanji table, so the unlocked kanji is the only candidate left for
             // the reminder.
             EXPECT_EQ(planned[0].data, kanji);
             EXPECT_EQ(FireBaseManager::GetOption(Options::CurrentProgressGrade), "0")
                 << "grade 9 has no plan";
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a numbered folder, odd1 to odd4, so one damaged record cannot influence
        // the next case.
        const fs::path dir = e2e::FreshFolder("odd" + std::to_string(++n));
        const std::string uid = FirstRun(RunOptions(dir));
        ASSERT_FALSE(uid.empty());
        ASSERT_FALSE(DataBaseManager::UserData_KanjiList.empty());
        // Copied from the first run's static data, because the next run loads that list anew.
        const std::string kanji = DataBaseManager::UserData_KanjiList.begin()->first;
        ForgetSeenValues(dir);
        // The embedded server belongs to the run's backend, so the record can be changed only once
        // the app exists. The writes come before the test steps it further.
        StartupApp run{RunOptions(dir)};
        for (const auto& [path, value] : c.writes) {
            // The placeholder can stand in the path or as a key in the value. With 食 as the kanji,
            // "k/$K" becomes "k/食", and {"X": 0, "$K": 0} becomes {"X": 0, "食": 0}. The table
            // itself is const, so both are changed in copies.
            std::string p = path;
            if (const auto at = p.find("$K"); at != std::string::npos)
                p.replace(at, 2, kanji);
            services::Json v = value;
            if (v.is_object() && v.contains("$K")) {
                v[kanji] = v["$K"];
                v.erase("$K");
            }
            // A null value stands for removal, so it is sent as DELETE; other values replace what
            // is at the path.
            Admin(run, v.is_null() ? "DELETE" : "PUT", "data/" + uid + "/" + p, v);
        }
        // The two outcomes exclude each other: a value that can be read past leads home, and one
        // that cannot leads to the error text.
        if (c.reachesHome)
            ASSERT_TRUE(run.StepUntil([&] { return Loaded(run, ScreenName::WorldMap); })) << run.log.str();
        else
            ASSERT_TRUE(run.Line("wait-visible SplashScreen/TextError")) << run.log.str();
        c.check(run, kanji);
    }
}

TEST(StartupRoad, AnUnverifiedPasswordAccountIsSentToTheLoginScreen) {
    const fs::path dir = e2e::FreshFolder("unverified");
    StartupApp run{RunOptions(dir)};
    ASSERT_TRUE(run.Line("wait-visible FirstScreen/PanelLanguage"));
    bool created = false;
    // The account is made through the auth service directly, with no screen involved, so no screen
    // can have set a local flag for it.
    run.backend->GetAuth().CreateUserWithEmailAndPassword("tester@example.com", "secret-123",
                                                          [&](services::Result<services::User> r) {
                                                              EXPECT_TRUE(r.IsDone()) << r.FailureText();
                                                              created = true;
                                                          });
    // The callback arrives while the app is stepped, and it writes to the local created, so the
    // test waits for it here.
    ASSERT_TRUE(run.StepUntil([&] { return created; }));
    EXPECT_FALSE(FireBaseManager::IsEmailTypeAccount) << "no local flag: the account itself decides";
    ASSERT_TRUE(run.StepUntil([&] { return Loaded(run, ScreenName::Login); }));
    EXPECT_FALSE(Loaded(run, ScreenName::SplashScreen));
}

// A link sends no verification mail, so a guest that linked an address must not be held at the
// verification gate on its own device; once the status file that records the link is gone (a
// reinstall that kept the sign-in), the account is treated like any unverified one.
TEST(StartupRoad, AGuestThatLinkedAnAddressGetsInUntilItsStatusFileIsLost) {
    const fs::path dir = e2e::FreshFolder("linked");
    std::string uid;
    {
        StartupApp run{RunOptions(dir)};
        ASSERT_TRUE(run.RunScript("first_screen.script"));
        ASSERT_TRUE(run.RunScript("guest_to_level.script"));
        ASSERT_TRUE(run.RunScript("level_and_form.script"));
        uid = FireBaseManager::user->uid;
        SwitchFromCurrent(run, ScreenName::UserInfo, true);
        ASSERT_TRUE(run.RunScript("link_email.script"));
        // The link finishes some time after the script's last line; ending the run earlier could
        // lose it.
        ASSERT_TRUE(run.StepUntil([] { return GameManager::IsLinkAccountSucceeded; })) << run.log.str();
        ASSERT_TRUE(run.Flush());
        const services::User* user = run.backend->GetAuth().CurrentUser();
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->uid, uid) << "a link keeps the guest's id";
        // A linked account is in between: no longer anonymous, but its address is not verified
        // either. The account alone cannot tell it from one that must still verify.
        EXPECT_FALSE(user->isAnonymous || user->isEmailVerified);
        EXPECT_FALSE(FireBaseManager::IsEmailTypeAccount);
    }
    // The order matters, as both cases use the same folder: the second deletes the status file
    // that the first depends on.
    struct Case {
        const char* what;
        bool removeStatus;
        ScreenName reached, avoided;
    } cases[] = {
        {"the same device, status kept", false, ScreenName::WorldMap, ScreenName::Login},
        {"the status file lost", true, ScreenName::Login, ScreenName::SplashScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.removeStatus)
            fs::remove(dir / uid / "GameStatus.jb");
        StartupApp run{RunOptions(dir)};
        ASSERT_TRUE(run.StepUntil([&] { return Loaded(run, c.reached); })) << run.log.str();
        EXPECT_FALSE(Loaded(run, c.avoided));
        // The sign-in itself survives in both cases; only the screen it leads to differs.
        ASSERT_TRUE(FireBaseManager::user);
        EXPECT_EQ(FireBaseManager::user->uid, uid);
    }
}

TEST(StartupRoad, AFailedGuestSignInOffersATryAgain) {
    const fs::path dir = e2e::FreshFolder("guestfail");
    const testsupport::HeldPort held;
    mirelo::ServerOptions so = OwnServerOptions(dir);
    so.listen = held.Listen();
    std::string error;
    std::unique_ptr<mirelo::Server> server = mirelo::Server::Start(so, &error);
    ASSERT_TRUE(server) << error;
    // The server is started just to learn its address and is stopped before the app runs, so the
    // sign-in finds nobody there. The held port keeps the address usable for the restart.
    const std::string url = server->BaseUrl();
    server->Stop();
    server.reset();

    StartupApp run{RunOptions(dir, url)};
    ASSERT_TRUE(run.RunScript("first_screen.script"));
    ASSERT_TRUE(run.Line("tap FirstScreen/PanelChoose/ButtonGuest"));
    ASSERT_TRUE(run.Line("wait-visible FirstScreen/PanelError"))
        << "no server answered: still a way to try again";
    ASSERT_TRUE(run.Line("frames 1"));
    ASSERT_TRUE(run.Line("screenshot $OUT/13-guest-error.png"));

    // Started from the same options, so the retry reaches a server at the URL the app already has.
    server = mirelo::Server::Start(so, &error);
    ASSERT_TRUE(server) << error;
    ASSERT_TRUE(run.Line("tap FirstScreen/PanelError/ButtonRetry"));
    ASSERT_TRUE(run.Line("wait-visible SplashScreen/PanelLevel")) << run.log.str();
    run.backend.reset();
}

TEST(StartupRoad, ServicesThatDidNotStartAreTriedAgainFromTheErrorPanel) {
    // This text is no usable server address, so the services cannot start and the error panel has
    // to appear.
    RunOptions options(e2e::FreshFolder("noservices"), "no server here");
    // The first screen itself must try to start the services, because the retry button belongs to
    // that path. The run then has no backend that the test could use.
    options.screenStartsServices = true;
    StartupApp run(options);
    ASSERT_TRUE(run.Line("frames 2"));
    ASSERT_TRUE(run.Line("expect-visible FirstScreen/PanelError")) << run.log.str();
    EXPECT_TRUE(run.Line("expect-hidden FirstScreen/PanelLanguage"));
    // The settings are static and are read again on a retry, so clearing the URL before the tap is
    // enough to change the outcome.
    ServicesHost::Settings.serverUrl.clear();  // the embedded server this time
    ASSERT_TRUE(run.Line("tap FirstScreen/PanelError/ButtonRetry"));
    EXPECT_TRUE(run.Line("wait-visible FirstScreen/PanelLanguage")) << run.log.str();
    EXPECT_TRUE(run.Line("expect-hidden FirstScreen/PanelError"));
}

}  // namespace

namespace {

// The same road on a 1080x1920 screen, for its screenshots: every screen must read at both sizes.
TEST(StartupRoad, TheRoadReadsOnALargeScreenToo) {
    RunOptions options(e2e::FreshFolder("large"));
    options.width = 1080;
    options.height = 1920;
    // A subfolder keeps these pictures apart from any taken at the default size of 540 by 960.
    options.artifacts = "1080x1920";
    StartupApp run(options);
    ASSERT_TRUE(run.RunScript("first_screen.script"));
    ASSERT_TRUE(run.RunScript("guest_to_level.script"));
    ASSERT_TRUE(run.RunScript("level_and_form.script"));
    // The account screen is not on the start-up road, so it is opened by hand to get its pictures
    // at this size as well.
    SwitchFromCurrent(run, ScreenName::UserInfo, true);
    ASSERT_TRUE(run.RunScript("account.script"));
}

}  // namespace
