#pragma once
// A real server on 127.0.0.1 in a fresh folder, the app's auth and database clients connected to
// it with completions on a queue the test pumps, and FireBaseManager wired to them. The app's dates
// come from an engine on a stepped clock at a fixed mid-month noon (UTC), and the server's from a
// clock starting there too, so no expectation depends on the time of day the test runs.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "UserDataTestSupport.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"
#include "server/Protocol.h"
#include "server/Server.h"
#include "services/Auth.h"
#include "services/Database.h"
#include "services/Endpoint.h"
#include "tests/support/ServerClock.h"

namespace userdata_test {

// The test's main thread: completions are posted here and run when the test pumps.
class Pump {
public:
    services::PostFn Post() {
        return [this](std::function<void()> fn) {
            queue_.Post(std::move(fn));
            std::lock_guard<std::mutex> lock(mutex_);
            ++posted_;
            wake_.notify_all();
        };
    }
    // Runs posted functions until pred holds; the bound only guards against a hang (loopback I/O).
    bool Until(const std::function<bool()>& pred,
               std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            queue_.RunPending();
            if (pred())
                return true;
            // Functions posted while the queue ran wait for the next run, not for another post.
            if (queue_.PendingCount() > 0)
                continue;
            std::unique_lock<std::mutex> lock(mutex_);
            const auto seen = posted_;
            if (!wake_.wait_until(lock, deadline, [&] { return posted_ != seen; })) {
                lock.unlock();
                queue_.RunPending();
                return pred();
            }
        }
    }
    void Drain() { queue_.RunPending(); }

private:
    engine::MainThreadQueue queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t posted_ = 0;
};

class CloudTest : public ::testing::Test {
protected:
    using Json = services::Json;

    static std::chrono::system_clock::time_point TestNow() {
        return engine::MakeTime(2026, 12, 16, 12, 0, 0, 0);
    }

    void SetUp() override {
        clockHost_.SetClock(std::make_unique<engine::SteppedClock>(TestNow(), 0));
        dir_ = FreshDir("cloud");
        ResetAll(dir_ / "data");
        StartServer();
        auth_ = std::make_unique<services::Auth>(Endpoint(), pump_.Post(), std::filesystem::path());
        services::DatabaseOptions d;
        d.storeFile = dir_ / "offline.sqlite";
        d.readTimeout = std::chrono::seconds(5);
        d.reconnect.first = std::chrono::milliseconds(50);
        d.reconnect.max = std::chrono::milliseconds(200);
        db_ = std::make_unique<services::Database>(Endpoint(), pump_.Post(), d);
        db_->SetPersistenceEnabled(true);
        auth_->onSessionChanged = [this](const std::string& token, const std::string& uid) {
            db_->SetSession(token, uid);
        };
        FireBaseManager::auth = auth_.get();
        FireBaseManager::database = db_.get();
        FireBaseManager::ShowToast = [this](const std::string& text) { toasts_.push_back(text); };
        savedProbe_ = Helper::GetProbeSettings();
        Helper::SetProbeSettings({server_->BaseUrl() + "/status",
                                  std::string(mirelo::protocol::kStatusMarker),
                                  std::chrono::milliseconds(500)});
    }
    void TearDown() override {
        ResetAll(dir_ / "data");
        FireBaseManager::auth = nullptr;
        FireBaseManager::database = nullptr;
        db_.reset();
        auth_.reset();
        pump_.Drain();
        server_.reset();
        Helper::SetProbeSettings(savedProbe_);
        std::filesystem::remove_all(dir_);
    }

    void StartServer() {
        mirelo::ServerOptions o;
        o.dataDir = dir_ / "server";
        o.passwordCost = mirelo::PasswordHashCost::Minimum;
        o.log = [](std::string_view) {};
        o.clock = testsupport::ServerClock(TestNow());
        std::string error;
        server_ = mirelo::Server::Start(o, &error);
        ASSERT_TRUE(server_) << error;
        adminToken_ = server_->AdminToken();
    }
    services::Endpoint Endpoint() const {
        services::Endpoint e;
        e.port = server_ ? server_->Port() : 0;
        return e;
    }

    // Signs in (a new guest, or an e-mail account) and hands the user to FireBaseManager.
    services::User SignIn(const std::string& email = "") {
        std::optional<services::Result<services::User>> result;
        const auto done = [&](services::Result<services::User> r) { result = std::move(r); };
        if (email.empty())
            auth_->SignInAnonymously(done);
        else
            auth_->CreateUserWithEmailAndPassword(email, "correct horse battery", done);
        EXPECT_TRUE(pump_.Until([&] { return result.has_value(); })) << "the sign-in completed";
        EXPECT_TRUE(result && result->IsDone()) << (result ? result->FailureText() : "");
        FireBaseManager::SetUser(auth_->CurrentUser());
        EXPECT_TRUE(pump_.Until([&] { return db_->IsConnected(); })) << "the database connected";
        return result ? result->value : services::User{};
    }
    void InitAndWait() {
        FireBaseManager::Init();
        ASSERT_TRUE(pump_.Until([] { return FireBaseManager::IsFinishedInit; }))
            << "the start-up reads completed";
    }
    // Waits until every write has been acknowledged.
    void Settle() {
        EXPECT_TRUE(pump_.Until([&] { return db_->PendingWriteCount() == 0; }));
    }

    std::string Uid() const { return FireBaseManager::user ? FireBaseManager::user->uid : ""; }
    void AdminSet(const std::string& path, const Json& value) {
        const auto a = services::HttpJson(Endpoint(), "PUT", "/db/" + path + ".json", value, adminToken_);
        ASSERT_FALSE(a.error) << a.error->message;
    }
    Json Stored(const std::string& path) {
        return services::HttpJson(Endpoint(), "GET", "/db/" + path + ".json", Json(), adminToken_).body;
    }
    Json StoredOfUser(const std::string& key) { return Stored("data/" + Uid() + "/" + key); }

    // A kanji outcome, waited for.
    KanjiUpdateOutcome Await(const std::function<void(FireBaseManager::KanjiDone)>& start) {
        std::optional<KanjiUpdateOutcome> outcome;
        start([&](KanjiUpdateOutcome o) { outcome = o; });
        EXPECT_TRUE(pump_.Until([&] { return outcome.has_value(); })) << "the unlock completed";
        return outcome.value_or(KanjiUpdateOutcome::NothingToDo);
    }

    // Engine::Current() for the app's date rules (Helper::Now); never stepped.
    engine::Engine clockHost_;
    Pump pump_;
    std::filesystem::path dir_;
    std::unique_ptr<mirelo::Server> server_;
    std::string adminToken_;
    std::unique_ptr<services::Auth> auth_;
    std::unique_ptr<services::Database> db_;
    std::vector<std::string> toasts_;
    Helper::ProbeSettings savedProbe_;
};

}  // namespace userdata_test
