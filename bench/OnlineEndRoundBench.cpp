// The master's end-of-round call to a client's hit-point update, in real time on the in-process
// server over loopback: the master sends one seat's "GetPlayerEndRound" (its stats written to the
// room first), the other client's frames run until its OnPlayerEndedRound carries the hit points.
// Reports the p50 and p99 of that delay (goal: p99 <= 50 ms). Two clients live in this process;
// each has its own copy of the match state, swapped in while it runs, as each would be a process
// of its own.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "cardgame/online/NetworkManager.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "server/Protocol.h"
#include "server/Server.h"
#include "server/WsClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using KB = KanjiBoardGameManager;
namespace rooms = services::rooms;

// One client's end of the connection with its own copy of the match state. nm is built on a
// reference to *client, so it has to be destroyed first.
struct Side {
    std::unique_ptr<rooms::RoomClient> client;
    std::unique_ptr<NetworkManager> nm;
    KB::PlayerList all;
    OrderedMap<int, int> ids;
    bool joined = false, failed = false;
};

// Owns the server, both clients and the temporary data folder, and brings them to a joined
// two-player room before any timing starts.
struct Room {
    std::filesystem::path dir;
    std::unique_ptr<mirelo::Server> server;
    Side host, guest;

    // Signs in anonymously and returns the session token. The forwarded address gives each client
    // a different origin, which works together with the trustedProxy option set in the
    // constructor.
    std::string Token(const std::string& from) {
        auto r = mirelo::HttpRequest("POST", "127.0.0.1", server->Port(), "/auth/anonymous", "{}",
                                     {{"X-Forwarded-For", from}});
        return nlohmann::json::parse(r.body, nullptr, false).value("token", std::string());
    }
    // The callbacks keep a reference to the Side, so it must not move; host and guest are members
    // of Room for that reason. Connect only begins the connection, and Until has to pump it to
    // completion.
    void Make(Side& s, const std::string& name, const std::string& from) {
        rooms::RoomListener l;
        l.joinedRoom = [&s] { s.joined = true; };
        l.joinRandomFailed = [&s](const services::ServiceError&) { s.failed = true; };
        s.client = std::make_unique<rooms::RoomClient>(
            rooms::RoomClient::Options{services::Endpoint{"127.0.0.1", server->Port(), nullptr, {}}, {}}, l);
        s.client->SetNickname("7", name);
        s.client->SetGameVersion(std::string(mirelo::protocol::kRoomsVersion));
        s.client->Connect(Token(from));
    }
    // Services both clients in turn until the condition holds, as their events are handled only
    // when Service is called. Returns false after 10 seconds.
    template <typename Pred>
    bool Until(Pred pred) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            host.client->Service();
            guest.client->Service();
            if (pred())
                return true;
            std::this_thread::yield();
        }
        return false;
    }
    // Each wait lets the next step build on the last: the host's room must exist before the guest
    // searches, and both must be in it before their actor numbers are used as player IDs.
    Room() {
        // The random suffix keeps runs from sharing a data folder.
        dir = std::filesystem::temp_directory_path() /
              ("mirelo-bench-" + std::to_string(std::random_device{}()));
        mirelo::ServerOptions options;
        options.dataDir = dir;
        options.passwordCost = mirelo::PasswordHashCost::Minimum;
        options.log = [](std::string_view) {};
        options.trustedProxy = "127.0.0.1";
        std::string error;
        server = mirelo::Server::Start(options, &error);
        Make(host, "host", "198.51.100.1");
        Make(guest, "guest", "198.51.100.2");
        Until([&] { return host.client->IsConnected() && guest.client->IsConnected(); });
        rooms::RoomSettings settings;
        settings.props = {{"mode", 1}};
        host.client->CreateRoom(settings);
        Until([&] { return host.joined; });
        // Asks for the same mode value the host's room was created with, so the search matches
        // that room.
        guest.client->JoinRandom({{"mode", 1}}, 5);
        Until([&] { return guest.joined && host.client->Players().size() == 2; });
        // Both sides get separate PlayerInfo objects with the same seating, host in seat 0 and
        // guest in seat 1. A value the host sets therefore reaches the guest's copy only over the
        // network.
        for (Side* s : {&host, &guest}) {
            s->nm = std::make_unique<NetworkManager>(*s->client, nullptr);
            for (int seat = 0; seat < 2; ++seat) {
                auto p = std::make_shared<PlayerInfo>();
                p->ID = seat == 0 ? host.client->LocalActor() : guest.client->LocalActor();
                s->all.push_back(p);
                s->ids.Insert(p->ID, seat);
            }
        }
        KB::IsMultiplayMode = true;
    }
    // Tears down in reverse order of dependence: managers, clients, server, then the folder the
    // server wrote to. The error_code overload keeps a failed removal from throwing out of the
    // destructor.
    ~Room() {
        host.nm.reset();
        guest.nm.reset();
        host.client.reset();
        guest.client.reset();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        KB::IsMultiplayMode = false;
        KB::ResetMatchState();
    }
    // The match rules read global state, so this must run before either side's manager does any
    // work. The lists share their PlayerInfo objects with the Side, so changes to a player stay
    // with that side.
    void SwapIn(Side& s) {
        KB::AllPlayerInfo = s.all;
        KB::PlayerIDIndexMap = s.ids;
    }
};

void BM_EndOfRoundToClientHP(benchmark::State& state) {
    Room room;
    int got = -1;
    // The handle is held for the whole loop to keep the subscription alive.
    auto sub = room.guest.nm->OnPlayerEndedRound.Subscribe([&](int, int hp, int) { got = hp; });
    std::vector<double> ms;
    int hp = 100;
    for (auto _ : state) {
        // Counts 99, 98 and so on down to 1, then back to 100. Each value differs from the one
        // before, so a late update from the previous round cannot pass for this one.
        hp = hp > 1 ? hp - 1 : 100;
        // -1 is outside the range sent, so it marks that nothing has arrived yet.
        got = -1;
        const auto t0 = Clock::now();
        room.SwapIn(room.host);
        room.host.all[1]->SetHP(hp);
        room.host.nm->SendEndRoundEvent(1);
        // The host is serviced once to move its message on; from here only the guest is polled.
        room.host.client->Service();
        // Swapped before polling so that the guest's handlers work on its own players and not the
        // host's.
        room.SwapIn(room.guest);
        // Gives up after 5 seconds; the check below then ends the run with an error and records no
        // sample.
        while (got != hp && Clock::now() - t0 < std::chrono::seconds(5)) {
            room.guest.client->Service();
            room.guest.nm->Frame(0);
            std::this_thread::yield();
        }
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (got != hp) {
            state.SkipWithError("the hit points never arrived");
            break;
        }
        ms.push_back(took);
        // The library expects seconds, so 2 ms is passed as 0.002.
        state.SetIterationTime(took / 1000.0);
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    // With all 500 samples, p50 is entry 250 and p99 is entry 495.
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}
// Manual time makes the library report the measured delay instead of the whole loop body.
BENCHMARK(BM_EndOfRoundToClientHP)->UseManualTime()->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace
