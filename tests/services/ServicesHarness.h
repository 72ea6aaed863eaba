// A main-thread queue the test pumps, a real server on 127.0.0.1 in a fresh folder (restartable on the
// same port, which the test holds from start to end, to cut and bring back the connection), and
// Backends of the app that connect to it.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "server/Server.h"
#include "server/WsClient.h"
#include "services/Backend.h"
#include "tests/support/HeldPort.h"

namespace services::test {

inline std::filesystem::path FreshDir(const std::string& name) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("mirelo-svc-" + name + "-" + std::to_string(rd()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The test's main thread: completions are posted here and run when the test pumps.
class Pump {
public:
    PostFn Post() {
        return [this](std::function<void()> fn) {
            queue_.Post(std::move(fn));
            std::lock_guard<std::mutex> lock(mutex_);
            ++posted_;
            wake_.notify_all();
        };
    }
    // Runs posted functions until pred holds or the deadline passes (network I/O on loopback). A
    // function posted while the queue runs is held for the next run, so the queue is run again while
    // anything is pending before waiting for another post.
    bool Until(const std::function<bool()>& pred,
               std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            std::uint64_t seen = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen = posted_;
            }
            queue_.RunPending();
            if (pred())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            if (queue_.PendingCount() > 0)
                continue;
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_until(lock, deadline, [&] { return posted_ != seen || queue_.PendingCount() > 0; });
        }
    }
    // Waits for a completion and returns its result.
    template <typename T>
    Result<T> Wait(const std::function<void(Callback<T>)>& start) {
        std::optional<Result<T>> out;
        start([&](Result<T> r) { out = std::move(r); });
        EXPECT_TRUE(Until([&] { return out.has_value(); })) << "the call completed";
        return out.value_or(Result<T>::Fail("test", "no completion"));
    }
    // Runs what is pending, including what those functions post in turn.
    void Drain() {
        for (int round = 0; round < 1000 && queue_.RunPending() > 0; ++round) {
        }
    }

private:
    engine::MainThreadQueue queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t posted_ = 0;
};

// Where the tests' server runs: in this process, or as the standalone program (its own process).
enum class ServerMode { Embedded, Standalone };

inline std::string ServerModeName(const ::testing::TestParamInfo<ServerMode>& info) {
    return info.param == ServerMode::Embedded ? "Embedded" : "Standalone";
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshDir("case");
        ASSERT_GT(held_.Port(), 0) << "a loopback port for the test's server";
        port_ = held_.Port();
        StartServer();
    }
    void TearDown() override {
        backends_.clear();
        pump_.Drain();
        StopServer();
        std::filesystem::remove_all(dir_);
    }
    // Starts (or restarts, on the held port) the server with its data in dir_/server.
    void StartServer() {
        if (mode_ == ServerMode::Standalone) {
            StartProgram();
            return;
        }
        mirelo::ServerOptions o;
        o.dataDir = dir_ / "server";
        o.listen = "127.0.0.1:" + std::to_string(port_);
        o.passwordCost = mirelo::PasswordHashCost::Minimum;
        o.log = [](std::string_view) {};
        std::string error;
        server_ = mirelo::Server::Start(o, &error);
        ASSERT_TRUE(server_) << error;
        ASSERT_EQ(server_->Port(), port_);
    }
    void StopServer() {
        server_.reset();
        if (child_ > 0) {
            ::kill(child_, SIGTERM);
            int status = 0;
            ::waitpid(child_, &status, 0);
            child_ = -1;
        }
    }
    std::string AdminToken() {
        if (server_)
            return server_->AdminToken();
        std::ifstream in(dir_ / "server" / "admin.token");
        std::string token;
        std::getline(in, token);
        return token;
    }
    void Push(const std::string& title, const std::string& link) {
        const std::string body = "{\"title\":\"" + title + "\",\"link\":\"" + link + "\"}";
        auto r = mirelo::HttpRequest("POST", "127.0.0.1", port_, "/admin/push", body,
                                     {{"Authorization", "Bearer " + AdminToken()}});
        EXPECT_EQ(r.status, 200) << r.body;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // A Backend of the app with its own data folder (the same name twice is the same device restarted).
    // `adjust` changes the options before the start (another server address, other deadlines).
    Backend& App(const std::string& name, std::chrono::milliseconds readTimeout = std::chrono::seconds(10),
                 const std::function<void(BackendOptions&)>& adjust = {}) {
        BackendOptions o;
        o.serverUrl = Url();
        o.dataDir = dir_ / ("app-" + name);
        o.post = pump_.Post();
        o.readTimeout = readTimeout;
        o.reconnect.first = std::chrono::milliseconds(50);
        o.reconnect.max = std::chrono::milliseconds(200);
        o.signIn.subject = "subject-" + name;
        o.signIn.email = name + "@example.com";
        if (adjust)
            adjust(o);
        std::string error;
        auto b = Backend::Start(o, &error);
        EXPECT_TRUE(b) << error;
        backends_.push_back(std::move(b));
        return *backends_.back();
    }
    void CloseApp(Backend& b) {
        for (auto it = backends_.begin(); it != backends_.end(); ++it)
            if (it->get() == &b) {
                backends_.erase(it);
                break;
            }
        pump_.Drain();
    }
    User SignInGuest(Backend& b) {
        auto r = pump_.Wait<User>([&](Callback<User> cb) { b.GetAuth().SignInAnonymously(cb); });
        EXPECT_TRUE(r.IsDone()) << r.FailureText();
        return r.value;
    }
    // Signs in, with persistence on as the first screen does, and waits for the database connection.
    User Online(Backend& b) {
        b.GetDatabase().SetPersistenceEnabled(true);
        User u = b.GetAuth().CurrentUser() ? *b.GetAuth().CurrentUser() : SignInGuest(b);
        EXPECT_TRUE(pump_.Until([&] { return b.GetDatabase().IsConnected(); })) << "the database connected";
        return u;
    }
    // The stored value at path (admin REST read), as JSON text ("null" when absent).
    std::string Stored(const std::string& path) {
        auto r = mirelo::HttpRequest("GET", "127.0.0.1", port_, "/db/" + path + ".json", "",
                                     {{"Authorization", "Bearer " + AdminToken()}});
        return r.body;
    }
    // The one-time link of the newest mail in the server's outbox, as a target on this server.
    std::string OutboxLink() {
        std::filesystem::path newest;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "server" / "outbox"))
            if (newest.empty() || e.last_write_time() > std::filesystem::last_write_time(newest) ||
                (e.last_write_time() == std::filesystem::last_write_time(newest) && e.path() > newest))
                newest = e.path();
        std::ifstream in(newest);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch m;
        if (!std::regex_search(text, m,
                               std::regex("http://127\\.0\\.0\\.1:[0-9]+(/auth/action\\?[^\\s\"<]+)")))
            return std::string();
        return std::regex_replace(m[1].str(), std::regex("&amp;"), "&");
    }

    // The standalone program on the held port, its address read from its first line.
    void StartProgram() {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const std::string bin = MIRELO_SERVER_BIN, data = (dir_ / "server").string();
        const std::string listen = "127.0.0.1:" + std::to_string(port_);
        child_ = ::fork();
        if (child_ == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            // The provider sign-ins of these tests go through the identity pages, which a standalone
            // server serves only when told.
            ::execl(bin.c_str(), bin.c_str(), "serve", "--listen", listen.c_str(), "--data", data.c_str(),
                    "--identity-pages", "on", nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        FILE* out = ::fdopen(fds[0], "r");
        char line[256] = {};
        const bool got = std::fgets(line, sizeof line, out) != nullptr;
        std::fclose(out);
        ASSERT_TRUE(got) << "the server program reports its address";
        const std::string text = line;
        ASSERT_EQ(std::stoi(text.substr(text.rfind(':') + 1)), port_) << text;
    }

    ServerMode mode_ = ServerMode::Embedded;
    pid_t child_ = -1;
    Pump pump_;
    std::filesystem::path dir_;
    testsupport::HeldPort held_;
    int port_ = 0;
    std::unique_ptr<mirelo::Server> server_;
    std::vector<std::unique_ptr<Backend>> backends_;
};

}  // namespace services::test
