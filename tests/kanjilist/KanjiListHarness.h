#pragma once
// A headless app on the kanji list: the real content, a guest signed in on the embedded server
// (127.0.0.1), the app's screens, and the list opened the way other screens open it (with the
// bars, the dialogs, the toast and the loading overlay). Frames are stepped; nothing sleeps.

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/AppHarness.h"
#include "app/App.h"
#include "app/ScreenTable.h"
#include "content/DataBaseManager.h"
#include "core/Helper.h"
#include "core/ScreenManager.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "screens/kanjilist/KanjiListController.h"
#include "server/Protocol.h"
#include "services/Auth.h"
#include "services/ads/FirstAdNetwork.h"
#include "services/ads/SecondAdNetwork.h"
#include "userdata/FireBaseManager.h"

namespace kanjilisttest {

namespace fs = std::filesystem;

class Host : public engine::Component {};

inline fs::path Artifacts(const std::string& sub) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::path(MIRELO_KANJILIST_ARTIFACTS) / (test ? test->name() : "run") / sub;
    fs::create_directories(dir);
    return dir;
}

class KanjiListApp : public testsupport::AppHarness {
public:
    static constexpr int MAX_FRAMES = 20000;

    explicit KanjiListApp(Languages language = Languages::English) : AppHarness(MAX_FRAMES) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("mirelo-kanjilist-" + std::to_string(::getpid()) + "-" + (test ? test->name() : "run"));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The server counts videos by its own day: the run starts now.
        StartEngine(dir_, 540, 960, 11, std::chrono::system_clock::now(), 7 * 3600);
        engine::Files::SetShareDir(MIRELO_SHARE_DIR);
        services::ads::SecondAdNetwork::Reset();
        services::ads::RewardedAd::Script() = {};
        StartBackend(TestBackendOptions(dir_, std::chrono::seconds(5)));
        FireBaseManager::database = &backend->GetDatabase();
        FireBaseManager::auth = &backend->GetAuth();
        savedProbe_ = Helper::GetProbeSettings();
        // The connectivity probe asks our own server, as the app's does.
        Helper::SetProbeSettings({backend->GetEndpoint().BaseUrl() + "/status",
                                  std::string(mirelo::protocol::kStatusMarker),
                                  std::chrono::milliseconds(500)});
        backend->GetDatabase().SetPersistenceEnabled(true);
        GameManager::GameLanguage = language;
        LoadDataBaseParams params;
        params.Options = DataBaseManager::Options;
        const auto loaded = DataBaseManager::LoadDataBase(params);
        EXPECT_TRUE(loaded.ok) << loaded.error;
        RegisterAppScenes(app->Scenes());
        app->Scenes().LoadScene(ScreenManager::BuildIndexOf(ScreenName::WorldMap));
        StartDriver();
        SignIn();
        // A user past the first-run tutorial unless a test says otherwise.
        GameManager::IsFinishTutorial = true;
        // The sign-in read the options; the test's language wins.
        FireBaseManager::SetOptionValue(Options::Language, GameManager::GetLocale(language));
        GameManager::GameLanguage = language;
    }
    ~KanjiListApp() {
        Stop();
        Helper::SetProbeSettings(savedProbe_);
        services::ads::SecondAdNetwork::Reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void SignIn() {
        std::optional<bool> done;
        backend->GetAuth().SignInAnonymously([&](services::Result<services::User> r) { done = r.IsDone(); });
        ASSERT_TRUE(StepUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
        FireBaseManager::SetUser(backend->GetAuth().CurrentUser());
        ASSERT_TRUE(StepUntil([&] { return backend->GetDatabase().IsConnected(); }));
        FireBaseManager::Init();
        ASSERT_TRUE(StepUntil([] { return FireBaseManager::IsFinishedInit; }));
    }

    // Switches to `screen` from a component of the current screen, as a screen does.
    void Open(ScreenName screen = ScreenName::KanjiList, bool bars = true) {
        engine::Scene* current = app->Scenes().GetSceneAt(0);
        current->GetRoot(0)->AddComponent<Host>()->StartTask(ScreenManager::SwitchToScreen(screen, bars));
        const std::string name(ScreenManager::NameOf(screen));
        ASSERT_TRUE(StepUntil([&] {
            engine::Scene* s = app->Scenes().GetSceneAt(0);
            return s && s->Name() == name &&
                   app->Scenes().GetSceneByName("WatchAdsConfirmation") != nullptr &&
                   app->Scenes().GetSceneByName("Notification") != nullptr;
        }));
        driver->StepFrames(3);
    }

    KanjiListController* List() const { return Find<KanjiListController>(); }

    // Kanji unlocked for this user, written to the cloud (inside the free slots).
    void Unlock(const std::vector<std::string>& kanji) {
        FireBaseManager::KanjiList list;
        for (const auto& k : kanji)
            list.push_back(*DataBaseManager::KanjiDict.Find(k));
        std::optional<KanjiUpdateOutcome> outcome;
        FireBaseManager::UnlockKanjiBash(list, false, [&](KanjiUpdateOutcome o) { outcome = o; });
        ASSERT_TRUE(StepUntil([&] { return outcome.has_value(); }));
        ASSERT_EQ(*outcome, KanjiUpdateOutcome::Updated);
    }

    bool Run(const std::string& line) {
        const bool ok = testsupport::RunHarnessLine(*app, *driver, line, out.string(), MAX_FRAMES);
        if (!ok)
            ADD_FAILURE() << line << "\n" << log.str();
        return ok;
    }

    // The toast's text now ("" when none shows).
    std::string Toast() const {
        for (engine::Object* o : driver->Find("Notification/Panel/Text"))
            if (o->ActiveInHierarchy())
                if (auto* t = o->GetComponent<engine::Text>())
                    return t->text;
        return {};
    }

    fs::path out = Artifacts("");

private:
    fs::path dir_;
    Helper::ProbeSettings savedProbe_;
};

}  // namespace kanjilisttest
