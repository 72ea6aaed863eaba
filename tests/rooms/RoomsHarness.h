// A real server on 127.0.0.1 with a stepped clock, guest sessions, and room clients that the test pumps
// as the app's frames would: every wait is a bounded loop over Service() until the awaited answer came.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/Protocol.h"
#include "server/Server.h"
#include "server/WsClient.h"
#include "services/chat/ChatClient.h"
#include "services/rooms/RoomClient.h"

namespace rooms::test {

using services::Json;
using services::LinkDrop;
using services::ServiceError;
using namespace services::rooms;

inline constexpr std::int64_t kStartMs = 1797588000000LL;

// One player: a room client, what it was told, and the calls it handled.
struct Seat {
    std::unique_ptr<RoomClient> client;
    std::vector<std::string> log;  // "joined", "left 2", "entered 3", "master 2", "randomFailed", ...
    std::vector<std::vector<RoomListEntry>> lobby;
    struct Got {
        std::string name;
        std::vector<Value> args;
        CallInfo info;
        Table propsWhenHandled;
    };
    std::vector<Got> calls;
    std::optional<LinkDrop> dropped;
    std::vector<ServiceError> errors;
    std::string token;

    // Called with each entry as the listener records it, inside Service() (as an app's listener runs).
    std::function<void(const std::string&)> onEvent;
    void Log(std::string entry) {
        log.push_back(std::move(entry));
        if (onEvent)
            onEvent(log.back());
    }
    bool Saw(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    // Records every call of that name.
    void Record(const std::string& name) {
        client->RegisterHandler(name, [this, name](const std::vector<Value>& args, const CallInfo& info) {
            calls.push_back({name, args, info, client->CustomProperties()});
        });
    }
};

class RoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("mirelo-rooms-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        mirelo::ServerOptions options;
        options.dataDir = dir_;
        options.clock = [this] { return clock_.load(); };
        options.passwordCost = mirelo::PasswordHashCost::Minimum;
        options.log = [](std::string_view) {};
        // The tests make more guests than one address may sign up in a minute of their stepped clock:
        // each comes through "the proxy" (this host) as a client of its own (documentation addresses,
        // only ever a header text).
        options.trustedProxy = "127.0.0.1";
        std::string error;
        server_ = mirelo::Server::Start(options, &error);
        ASSERT_TRUE(server_) << error;
    }
    void TearDown() override {
        seats_.clear();
        chats_.clear();
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    int Port() const { return server_->Port(); }
    void Step(std::int64_t ms) { clock_ += ms; }
    int guests_ = 0;
    std::int64_t Now() const { return clock_.load(); }

    std::string GuestToken() {
        const std::string client = "198.51.100." + std::to_string(1 + guests_++ % 250);
        auto res = mirelo::HttpRequest("POST", "127.0.0.1", Port(), "/auth/anonymous", "{}",
                                       {{"X-Forwarded-For", client}});
        EXPECT_EQ(res.status, 200) << res.body;
        return Json::parse(res.body, nullptr, false).value("token", std::string());
    }

    services::Endpoint Where() const { return services::Endpoint{"127.0.0.1", Port(), nullptr, {}}; }

    // A connected player (connectedToMaster seen) with the nickname avatar#name.
    Seat& Connect(const std::string& name,
                  const std::string& version = std::string(mirelo::protocol::kRoomsVersion)) {
        auto seat = std::make_unique<Seat>();
        Seat* s = seat.get();
        RoomListener l;
        l.connectedToMaster = [s] { s->Log("connected"); };
        l.joinedLobby = [s] { s->Log("lobby"); };
        l.joinedRoom = [s] { s->Log("joined " + std::to_string(s->client->LocalActor())); };
        l.joinRandomFailed = [s](const ServiceError& e) { s->Log("randomFailed " + e.code); };
        l.createRoomFailed = [s](const ServiceError& e) { s->Log("createFailed " + e.code); };
        l.rejoinFailed = [s](const ServiceError& e) { s->Log("rejoinFailed " + e.code); };
        l.disconnected = [s](LinkDrop cause, const ServiceError&) { s->dropped = cause; };
        l.playerEntered = [s](const Player& p) { s->Log("entered " + std::to_string(p.actor)); };
        l.playerLeft = [s](const Player& p) {
            s->Log("left " + std::to_string(p.actor) + (p.inactive ? " inactive" : ""));
        };
        l.leftRoom = [s] { s->Log("leftRoom"); };
        l.roomListUpdate = [s](const std::vector<RoomListEntry>& list) { s->lobby.push_back(list); };
        l.masterSwitched = [s](const Player& p) { s->Log("master " + std::to_string(p.actor)); };
        l.rosterFixed = [s](const std::vector<int>&) { s->Log("roster"); };
        l.error = [s](const ServiceError& e) { s->errors.push_back(e); };
        s->client =
            std::make_unique<RoomClient>(RoomClient::Options{Where(), [this] { return clock_.load(); }}, l);
        s->client->SetNickname("7", name);
        s->client->SetGameVersion(version);
        s->token = GuestToken();
        s->client->Connect(s->token);
        seats_.push_back(std::move(seat));
        EXPECT_TRUE(Until([s] { return s->Saw("connected"); })) << name << " connected";
        return *s;
    }

    // A player that found no room and created one of that mode, as matchmaking does.
    Seat& Host(const std::string& name, int mode) {
        Seat& s = Connect(name);
        s.client->JoinRandom({{"mode", mode}}, 5);
        EXPECT_TRUE(Until([&] { return s.Saw("randomFailed no-match-found"); }));
        RoomSettings settings;
        settings.props = {{"mode", mode}};
        settings.lobbyProps = {"mode", "ai"};
        s.client->CreateRoom(settings);
        EXPECT_TRUE(Until([&] { return s.client->InRoom(); }));
        return s;
    }
    Seat& Joiner(const std::string& name, int mode) {
        Seat& s = Connect(name);
        s.client->JoinRandom({{"mode", mode}}, 5);
        EXPECT_TRUE(Until([&] { return s.client->InRoom(); })) << name << " joined";
        return s;
    }

    // Pumps every client (as frames would) until pred holds; bounded by real time, since the answers
    // come over real sockets.
    bool Until(const std::function<bool()>& pred,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (auto& s : seats_)
                s->client->Service();
            for (auto& c : chats_)
                c->Service();
            if (pred())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::yield();
        }
    }

    std::filesystem::path dir_;
    std::atomic<std::int64_t> clock_{kStartMs};
    std::unique_ptr<mirelo::Server> server_;
    std::vector<std::unique_ptr<Seat>> seats_;
    std::vector<std::unique_ptr<services::chat::ChatClient>> chats_;
};

// A raw connection for frames no client library would send.
class RawPeer {
public:
    explicit RawPeer(int port) {
        std::string error;
        ws_ =
            mirelo::WsClient::Connect("127.0.0.1", port, std::string(mirelo::protocol::kRoomsRoute), &error);
        EXPECT_TRUE(ws_) << error;
    }
    bool Open() const { return ws_ && ws_->IsOpen(); }
    void SendText(const std::string& text) { ws_->Send(text); }
    // The answer to the frame with that id (events before it are skipped).
    Json Answer(std::int64_t id) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            auto frame = ws_->Receive(std::chrono::milliseconds(100));
            if (!frame) {
                if (!ws_->IsOpen())
                    return Json();
                continue;
            }
            Json msg = Json::parse(*frame, nullptr, false);
            // A frame the server could not read at all is answered by an error event without an id.
            if (msg.value("id", std::int64_t(-999)) == id || msg.value("event", "") == "error")
                return msg;
        }
        return Json();
    }
    Json Call(Json op, std::int64_t id) {
        op["id"] = id;
        SendText(op.dump());
        return Answer(id);
    }
    Json Hello(const std::string& token) {
        return Call(
            Json{{"op", "hello"}, {"token", token}, {"version", "1"}, {"avatar", "3"}, {"name", "raw"}}, 0);
    }
    // Waits until the server has closed the connection.
    bool ClosedByServer() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ws_->IsOpen() && std::chrono::steady_clock::now() < deadline)
            ws_->Receive(std::chrono::milliseconds(50));
        return !ws_->IsOpen();
    }

private:
    std::unique_ptr<mirelo::WsClient> ws_;
};

inline std::string ErrorCode(const Json& answer) {
    if (!answer.is_object() || !answer.contains("error"))
        return answer.is_null() ? "closed" : "ok";
    return answer["error"].value("code", std::string());
}

}  // namespace rooms::test
