// Starts a real server on 127.0.0.1 with a stepped clock in a fresh data folder, and talks to it over HTTP
// and the /db WebSocket as the app's clients would.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "server/Server.h"
#include "server/WsClient.h"

namespace mirelo::test {

using OJson = nlohmann::ordered_json;

// 2026-12-18 10:00:00 UTC: every test day starts here; tests step it explicitly.
inline constexpr std::int64_t kStartMs = 1797588000000LL;

// The tests send frames of many megabytes to a server built with sanitizers on a busy machine: its
// answers may take longer than a user's client would wait, and a quiet link is not a dead one here.
inline NetDeadlines PatientDeadlines() {
    NetDeadlines d;
    d.exchange = std::chrono::seconds(120);
    d.handshake = std::chrono::seconds(30);
    d.idle = std::chrono::milliseconds(0);
    return d;
}

inline std::filesystem::path FreshDir(const std::string& name) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("mirelo-" + name + "-" + std::to_string(rd()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct HttpAnswer {
    int status = 0;
    OJson body;
    std::string text;
    std::map<std::string, std::string> headers;
};

class DbClient {
public:
    DbClient(int port) {
        std::string error;
        ws_ = WsClient::Connect("127.0.0.1", port, "/db", &error, nullptr, PatientDeadlines());
        EXPECT_TRUE(ws_) << error;
    }
    bool Ok() const { return ws_ && ws_->IsOpen(); }
    // Sends op with a fresh id and returns its answer; events that arrive first are kept for NextEvent.
    OJson Call(OJson op) {
        std::int64_t id = nextId_++;
        op["id"] = id;
        if (!ws_->Send(op.dump()))
            return OJson();
        return AnswerTo(id);
    }
    // Every op is answered: the bound only ends a hang. It is generous because a value of 10 MB takes
    // tens of seconds under the sanitizers on a fully loaded machine.
    OJson AnswerTo(std::int64_t id) {
        while (true) {
            auto frame = ws_->Receive(std::chrono::seconds(90));
            if (!frame)
                return OJson();
            OJson msg = OJson::parse(*frame, nullptr, false);
            if (msg.contains("id") && msg["id"] == id)
                return msg;
            events_.push_back(msg);
        }
    }
    void SendRaw(const std::string& text) { ws_->Send(text); }
    std::optional<OJson> NextFrame() {
        if (!events_.empty()) {
            OJson e = events_.front();
            events_.pop_front();
            return e;
        }
        auto frame = ws_->Receive(std::chrono::seconds(20));
        if (!frame)
            return std::nullopt;
        return OJson::parse(*frame, nullptr, false);
    }
    // The next value event of listener (others are dropped).
    OJson NextValue(std::int64_t listener) {
        while (auto f = NextFrame()) {
            if (f->value("event", "") == "value" && (*f)["listener"] == listener)
                return *f;
        }
        return OJson();
    }
    // Drops the events received so far (after a Call, every event of that write has arrived).
    std::vector<OJson> TakeEvents() {
        std::vector<OJson> out(events_.begin(), events_.end());
        events_.clear();
        return out;
    }
    std::int64_t Listen(const std::string& path) {
        std::int64_t id = nextId_;
        OJson answer = Call({{"op", "listen"}, {"path", path}});
        EXPECT_EQ(answer.value("ok", false), true) << answer.dump();
        return id;
    }
    bool Auth(const std::string& token) {
        return Call({{"op", "auth"}, {"token", token}}).value("ok", false);
    }
    WsClient& Raw() { return *ws_; }

private:
    std::unique_ptr<WsClient> ws_;
    std::int64_t nextId_ = 1;
    std::deque<OJson> events_;
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshDir("server");
        Restart();
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(dir_);
    }
    void Restart() {
        server_.reset();
        ServerOptions options;
        options.dataDir = dir_;
        options.clock = [this] { return now_.load(); };
        options.passwordCost = PasswordHashCost::Minimum;
        options.log = [this](std::string_view line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            logs_ += std::string(line) + "\n";
        };
        options.worldIntervalMs = 3600 * 1000;  // the tests flush the global node themselves
        if (configure_)
            configure_(options);
        std::string error;
        server_ = Server::Start(options, &error);
        ASSERT_TRUE(server_) << error;
    }
    HttpAnswer Http(const std::string& method, const std::string& target, const std::string& body = "",
                    const std::string& token = "", std::map<std::string, std::string> headers = {}) {
        if (!token.empty())
            headers["Authorization"] = "Bearer " + token;
        HttpResponse r = HttpRequest(method, "127.0.0.1", server_->Port(), target, body, headers, nullptr,
                                     PatientDeadlines());
        HttpAnswer a;
        a.status = r.status;
        a.text = r.body;
        a.headers = r.headers;
        a.body = OJson::parse(r.body, nullptr, false);
        return a;
    }
    HttpAnswer Post(const std::string& target, const OJson& body, const std::string& token = "") {
        return Http("POST", target, body.dump(), token);
    }
    struct Account {
        std::string token, uid;
    };
    Account Guest() {
        auto a = Post("/auth/anonymous", OJson::object());
        EXPECT_EQ(a.status, 200) << a.text;
        return {a.body.value("token", ""), a.body["user"].value("uid", "")};
    }
    Account SignUp(const std::string& email, const std::string& password = "secret1") {
        auto a = Post("/auth/signup", {{"email", email}, {"password", password}});
        EXPECT_EQ(a.status, 200) << a.text;
        return {a.body.value("token", ""), a.body["user"].value("uid", "")};
    }
    std::unique_ptr<DbClient> Connect(const std::string& token = "") {
        auto c = std::make_unique<DbClient>(server_->Port());
        if (!token.empty()) {
            EXPECT_TRUE(c->Auth(token));
        }
        return c;
    }
    // Admin REST read of a path: the stored value (null when absent).
    OJson Stored(const std::string& path) {
        return Http("GET", "/db/" + path + ".json", "", server_->AdminToken()).body;
    }
    void Step(std::int64_t ms) { now_ += ms; }
    std::string Logs() {
        std::lock_guard<std::mutex> lock(logMutex_);
        return logs_;
    }

    std::filesystem::path dir_;
    // Changes the options of the next Restart (a test that needs a proxy, or no identity pages).
    std::function<void(ServerOptions&)> configure_;
    std::atomic<std::int64_t> now_{kStartMs};
    std::unique_ptr<Server> server_;
    std::mutex logMutex_;
    std::string logs_;
};

}  // namespace mirelo::test
