/*
 * Runs the app inside one test object and lets tests drive it frame by frame. A test first fills
 * the static vocabulary and unlocked kanji, then builds NewsApp with response bodies keyed by
 * path, for which FeedPath gives the key and Feed the body. The constructor resets the shared game
 * state and points the service addresses at the server; Open() switches to the news screen and
 * steps until Settled() holds. Because so much of this state is static, only one NewsApp may live
 * at a time, and its destructor undoes the settings.
 */
#pragma once
// The news screen on a headless app: its real screen and the shell's overlays, empty stand-ins for
// the rest, the shell's audio player on made-up clips, a small vocabulary, and one loopback server
// that plays every outside service (the connectivity page, the news search, thumbnails, watch pages,
// the video-link resolver). The server answers on its own thread, so waits step frames and yield;
// nothing sleeps.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ScreenTable.h"
#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/ScreenManager.h"
#include "engine/Browser.h"
#include "engine/Encoding.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/NullAudioBackend.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "screens/news/NewsManagerController.h"
#include "screens/news/NewsServices.h"
#include "shell/AudioController.h"
#include "shell/LoadingAnimationController.h"
#include "shell/NotificationController.h"
#include "shell/ShellScenes.h"
#include "tests/games/GamesTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

namespace newstest {

using gamestest::Vocabulary;
using Bodies = std::map<std::string, std::string>;
// Seconds per frame. Tests turn waiting times into frame counts with it: 30 frames are one second.
constexpr float DT = 1.0f / 30.0f;
// Served as the body of "/status" and also given to the probe as the text to expect, so both sides
// must use this one constant.
inline const std::string MARKER = "mirelo-status-ok";

class FakeClip : public engine::AudioClip {
public:
    explicit FakeClip(std::string name) : name_(std::move(name)) {}
    double Length() const override { return 60; }
    const std::string& Name() const override { return name_; }

private:
    // An own copy, because the clip loader is handed only a string_view.
    std::string name_;
};

// An RSS document with these items (title, link; pubDate and source fixed).
inline std::string Feed(const std::vector<std::pair<std::string, std::string>>& items) {
    // Titles and links go into the XML as they are, so a caller must escape them: a tag meant as
    // title text is written "&lt;b&gt;", and a bare "&" in a link would break the document.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>t</title>";
    for (const auto& [title, link] : items)
        xml += "<item><title>" + title + "</title><link>" + link +
               "</link><pubDate>Tue, 29 Dec 2026 08:30:00 GMT</pubDate><description>d</description>"
               "<source url=\"https://news.example\">Mirelo Times</source></item>";
    return xml + "</channel></rss>";
}
inline std::string FeedPath(const std::string& word) {
    // Must equal the path and query that FeedUrl builds, down to the parameter order, since a
    // route is matched on the whole string.
    return "/rss/search?hl=ja&gl=JP&ceid=JP:ja&q=" + engine::UrlEncode(word);
}

class NewsApp {
public:
    // routes: path (with query) -> body served with 200; "/status" is added unless `offline`.
    enum class Network { Online, Offline };
    explicit NewsApp(std::map<std::string, std::string> bodies, Network network = Network::Online)
        : server_(Routes(std::move(bodies), network)), engine(Settings()) {
        engine::Files::SetShareDir(MIRELO_SHARE_DIR);
        GameManager::Reset();
        // The test's unlocked kanji are set up before the app, with its vocabulary.
        const UserKanjiData unlocked = DataBaseManager::UserData_KanjiList;
        FireBaseManager::ResetForTests();
        // Puts back what the reset above clears; otherwise nothing would be unlocked and Open()
        // would end on the empty panel.
        DataBaseManager::UserData_KanjiList = unlocked;
        NotificationController::ResetInstance();
        AudioController::ResetInstance();
        LoadingAnimationController::ResetInstance();
        engine::AudioBackend::SetCurrent(&audio);
        // A fixed seed makes random choices the same in each run.
        engine.Seed(7);
        // Named after the running test to keep the folders of different tests apart. A
        // parameterised test has a slash in its name, which is why create_directories is used to
        // make both levels.
        folder =
            std::filesystem::temp_directory_path() /
            ("mirelo-news-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by a run that was cut short must not be picked up as saved data.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameStatus::curPath = folder.string();
        GameStatus::curPath_ext.clear();
        services::User user;
        user.uid = "player1";
        FireBaseManager::user = user;
        // A date, a dash and five flags. The flag of task 0 sits at index 9, right after the nine
        // characters "20261229-".
        GameManager::DailyTasksStep = "20261229-00000";
        // Offline uses a port on which nothing listens, so the connection is refused at once and
        // no timeout has to pass.
        Helper::SetProbeSettings(
            {network == Network::Online
                 ? server_.Url("/status")
                 : "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/status",
             MARKER});
        // No trailing slash, because the URL builders append paths that begin with one.
        const std::string base = "http://127.0.0.1:" + std::to_string(server_.Port());
        NewsServices::newsSearchUrl = base;
        NewsServices::videoImageUrl = base;
        NewsServices::videoWatchUrl = "https://watch.example";
        NewsServices::videoResolverUrl = base;
        // The callback holds this object's address, so the destructor has to remove it, and the
        // class cannot be copied.
        engine::Browser::SetLauncherForTests([this](const std::string& url) { opened.push_back(url); });
        for (ScreenName screen :
             {ScreenName::Confirmation, ScreenName::WatchAdsConfirmation, ScreenName::LoadingScreen,
              ScreenName::Notification, ScreenName::NewsManager})
            RegisterScreen(engine.Scenes(), screen);
        // Gives the remaining screens a bare stretched root, so that loading or switching to one
        // finds a scene. Those registered above are left alone, which is why this loop comes
        // second.
        for (ScreenName screen : ScreenManager::ScreenList) {
            const int index = ScreenManager::BuildIndexOf(screen);
            if (!engine.Scenes().IsRegistered(index))
                engine.Scenes().Register(
                    index, std::string(ScreenManager::NameOf(screen)),
                    [](engine::Scene& scene) { scene.CreateRoot(scene.Name())->rect.Stretch(); });
        }
        // FirstScreen is one of the bare scenes. It carries the audio player, and its first root
        // runs the task that Open() starts.
        engine.Scenes().LoadScene(ScreenManager::BuildIndexOf(ScreenName::FirstScreen));
        CreateAudioPlayer(*engine.Scenes().GetSceneAt(0), [](std::string_view name) {
            return std::make_shared<FakeClip>(std::string(name));
        });
        Step();
        AudioController::Play(false);
        Step();
    }
    // The scenes go first, while the audio backend, the addresses and the controllers their
    // objects may use are still in place. Then the static settings are cleared for the next test.
    ~NewsApp() {
        engine.Scenes().DestroyAll();
        engine::Browser::SetLauncherForTests(nullptr);
        Helper::SetProbeSettings({});
        NewsServices::newsSearchUrl.clear();
        NewsServices::videoImageUrl.clear();
        NewsServices::videoWatchUrl.clear();
        NewsServices::videoResolverUrl.clear();
        engine::AudioBackend::SetCurrent(nullptr);
        AudioController::ResetInstance();
        LoadingAnimationController::ResetInstance();
        NotificationController::ResetInstance();
        FireBaseManager::ResetForTests();
        GameManager::Reset();
        DataBaseManager::VideoDict = {};
        std::filesystem::remove_all(folder);
    }
    NewsApp(const NewsApp&) = delete;
    NewsApp& operator=(const NewsApp&) = delete;

    static engine::EngineSettings Settings() {
        engine::EngineSettings s;
        s.screenSize = {1080, 1920};
        return s;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Engine and audio advance by the same amount, so sound positions keep up with the
            // frames.
            engine.Step(DT);
            audio.Advance(DT);
        }
    }
    // The limit stops a wait that can never succeed: 30000 frames are 1000 s of app time, though
    // they pass much faster in reality. The condition is tested once more after the last frame.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 30000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Step();
            // Gives the server's thread a chance to answer, since frames alone can run by faster
            // than a reply arrives.
            std::this_thread::yield();
        }
        return done();
    }
    // Opens the news screen and waits for its probe and every feed of the first load.
    NewsManagerController* Open() {
        engine::Object* root = engine.Scenes().GetSceneAt(0)->GetRoot(0);
        root->AddComponent<gamestest::Host>()->StartTask(
            ScreenManager::SwitchToScreen(ScreenName::NewsManager, false));
        StepUntil([this] { return Controller() != nullptr; });
        // Null when the screen never appeared within the frame limit, so callers assert on the
        // result before using it.
        NewsManagerController* c = Controller();
        if (!c)
            return nullptr;
        StepUntil([&] { return Settled(); });
        return c;
    }
    NewsManagerController* Controller() {
        // Hidden objects count too, so the controller is found even while its screen is not yet
        // shown.
        return engine.Scenes().FindObjectOfType<NewsManagerController>(engine::Visibility::IncludeHidden);
    }
    // The probe answered and no feed of the current load is pending.
    bool Settled() {
        NewsManagerController* c = Controller();
        // Zero pending requests is not enough, as that also holds before the probe has answered.
        // Either a load has begun, which lifts the generation above 0, or one of the two panels
        // that stand for "no load" is up. After a refresh the generation is already above 0 and
        // the pending count decides.
        return c &&
               (c->LoadGeneration() > 0 || c->panelInternetError->ActiveSelf() ||
                c->panelEmpty->ActiveSelf()) &&
               c->PendingRequests() == 0;
    }
    // The rows of the article list, in order (live ones only).
    std::vector<engine::Object*> Rows() {
        // Clip groups are rows as well as articles, so a caller who wants articles looks for a
        // "TextTitle" in each row. The controller must exist.
        std::vector<engine::Object*> rows;
        engine::Object* list = Controller()->panelArticleContainer;
        for (int i = 0; i < list->ChildCount(); ++i)
            if (!list->GetChild(i)->IsDestroyed())
                rows.push_back(list->GetChild(i));
        return rows;
    }
    static std::string Label(engine::Object* row, const char* name) {
        engine::Object* o = row->Find(name);
        return o ? o->GetComponent<engine::Text>()->text : "<none>";
    }
    std::vector<std::string> Paths() const { return server_.Paths(); }
    int Port() const { return server_.Port(); }

    engine::NullAudioBackend audio;
    std::vector<std::string> opened;

private:
    static std::map<std::string, std::string> Routes(std::map<std::string, std::string> bodies,
                                                     Network network) {
        std::map<std::string, std::string> routes;
        for (auto& [path, body] : bodies)
            routes[path] = LoopbackHttpServer::Reply(200, body);
        // Added after the test's own bodies, so it replaces one given for the same path.
        if (network == Network::Online)
            routes["/status"] = LoopbackHttpServer::Reply(200, MARKER);
        return routes;
    }
    // Declared before the engine because members are built in order and destroyed in reverse: the
    // server is up before the engine exists and stops only after the engine is gone. The audio
    // backend stands before the engine for the same reason.
    LoopbackHttpServer server_;

public:
    engine::Engine engine;
    std::filesystem::path folder;
};

}  // namespace newstest
