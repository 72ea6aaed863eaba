// Load program of the rooms benchmark (bench/rooms/run.sh runs it against a standalone mirelo-server):
// ROOMS rooms of SEATS members on loopback; every member writes one room property and then sends one
// call to the others every INTERVAL ms. It counts the calls relayed to receivers and their latency (send
// to receipt, one clock: sender and receivers live in this process) and reads the server's CPU time from
// /proc/<pid>/stat over the measured window. Prints one JSON line.
//
//   mirelo_rooms_load PORT SERVER_PID [rooms=200] [seats=5] [interval_ms=500] [seconds=20] [threads=4]
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/WsClient.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// The steady clock never steps back, so a difference of two values is a true span. The values
// compare only because both ends of each latency are stamped by this function in one process.
std::int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// Gives the user plus system time the process has used so far, in seconds; main subtracts two
// readings to get the cost of the window. A stat file that cannot be read gives 0.
double CpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the program name in parentheses and may itself hold spaces or ')', so
    // the split starts after the last ')'. Skipping two characters lands on field 3.
    auto close = all.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // The counter follows the field numbers of the stat line: 14 is the user time and 15 the
    // system time, both in clock ticks. At 100 ticks a second, 250 and 50 ticks come out as 3.0 s.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// While the workers run, each member is touched by one of them alone, so its fields need no lock.
struct Member {
    std::unique_ptr<mirelo::WsClient> ws;
    int actor = 0;
    std::int64_t nextSendUs = 0;
    // Number of the next round: the property write and the call of one round carry the same value,
    // then it goes up by one.
    int seq = 0;
};

// Connects and says hello, then waits for one frame, so the caller's next operation goes out after
// the server has replied or 10 s have passed. On a time-out *answer is null JSON. A failed
// connection ends the whole program, since a run with fewer members would measure another load.
std::unique_ptr<mirelo::WsClient> Dial(int port, const std::string& token, Json* answer) {
    std::string error;
    auto ws = mirelo::WsClient::Connect("127.0.0.1", port, "/rooms", &error);
    if (!ws) {
        std::fprintf(stderr, "connect: %s\n", error.c_str());
        std::exit(1);
    }
    ws->Send(Json{
        {"op", "hello"}, {"id", 0}, {"token", token}, {"version", "bench"}, {"avatar", "1"}, {"name", "b"}}
                 .dump());
    auto frame = ws->Receive(std::chrono::seconds(10));
    *answer = frame ? Json::parse(*frame, nullptr, false) : Json();
    return ws;
}

// Reads on until the frame with this id comes and drops the others, such as ping replies and room
// events. The 10 s limit holds for each single wait, not for the whole search.
Json AnswerTo(mirelo::WsClient& ws, int id) {
    for (;;) {
        auto frame = ws.Receive(std::chrono::seconds(10));
        if (!frame) {
            std::fprintf(stderr, "no answer\n");
            std::exit(1);
        }
        Json msg = Json::parse(*frame, nullptr, false);
        if (msg.value("id", -1) == id)
            return msg;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: mirelo_rooms_load PORT SERVER_PID [rooms] [seats] [interval_ms] [seconds] [threads]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int pid = std::atoi(argv[2]);
    const int rooms = argc > 3 ? std::atoi(argv[3]) : 200;
    const int seats = argc > 4 ? std::atoi(argv[4]) : 5;
    const int intervalMs = argc > 5 ? std::atoi(argv[5]) : 500;
    const int seconds = argc > 6 ? std::atoi(argv[6]) : 20;
    const int threads = argc > 7 ? std::atoi(argv[7]) : 4;

    // Seat s of room r sits at r * seats + s: with 5 seats, seat 2 of room 3 is member 17.
    std::vector<Member> members(static_cast<std::size_t>(rooms * seats));
    auto lastBeat = Clock::now();
    for (int r = 0; r < rooms; ++r)
        for (int s = 0; s < seats; ++s) {
            // Setting up a thousand members takes longer than the server's silence limit.
            if (Clock::now() - lastBeat > std::chrono::seconds(2)) {
                lastBeat = Clock::now();
                // Members not dialled yet have no socket and are passed over. The id -1 differs
                // from the 1 that AnswerTo waits for, so a ping's reply cannot be taken for a
                // join's.
                for (auto& m : members)
                    if (m.ws)
                        m.ws->Send(R"({"op":"ping","id":-1})");
            }
            // Guest sign-ups are limited per address and minute: each member comes through the trusted
            // proxy (this host, see run.py) as a documentation address of its own, a few per address.
            const std::string client = "198.51.100." + std::to_string(1 + (r * seats + s) % 250);
            // With the default 1000 members the last octet runs from 1 to 250 four times, so
            // members 0, 250, 500 and 750 share one address.
            auto res = mirelo::HttpRequest("POST", "127.0.0.1", port, "/auth/anonymous", "{}",
                                           {{"X-Forwarded-For", client}});
            Json body = Json::parse(res.body, nullptr, false);
            Json hello;
            Member& m = members[static_cast<std::size_t>(r * seats + s)];
            m.ws = Dial(port, body.value("token", std::string()), &hello);
            // Seat 0 creates the room and tags it with the property bench = r; the other seats ask
            // for a room with that tag, which brings them together although joinRandom names no
            // room.
            Json op = s == 0 ? Json{{"op", "create"},
                                    {"id", 1},
                                    {"maxPlayers", seats},
                                    {"visible", true},
                                    {"open", true},
                                    {"props", {{"bench", r}}},
                                    {"lobbyProps", Json::array()}}
                             : Json{{"op", "joinRandom"}, {"id", 1}, {"expected", {{"bench", r}}}};
            m.ws->Send(op.dump());
            // Waiting here keeps the order: the room exists before seat 1 looks for it.
            Json joined = AnswerTo(*m.ws, 1);
            if (!joined.value("ok", false)) {
                std::fprintf(stderr, "join failed: %s\n", joined.dump().c_str());
                return 1;
            }
            m.actor = joined.value("actor", 0);
        }

    std::atomic<bool> measuring{false};
    std::atomic<bool> stop{false};
    // One slot per worker, sized before the threads start, so a worker appends to its own vector
    // without a lock. Main reads the slots after the join.
    std::vector<std::vector<std::int64_t>> latencies(static_cast<std::size_t>(threads));
    std::vector<std::int64_t> received(static_cast<std::size_t>(threads), 0);
    std::vector<std::thread> workers;
    const std::int64_t start = NowUs();
    // t is captured by value because the loop changes it while earlier workers are already
    // running.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // Spread the sends over the interval so that the load is steady.
            for (std::size_t i = static_cast<std::size_t>(t); i < members.size();
                 i += static_cast<std::size_t>(threads))
                members[i].nextSendUs = start + static_cast<std::int64_t>(i) * intervalMs * 1000 /
                                                    static_cast<std::int64_t>(members.size());
            while (!stop) {
                bool idle = true;
                const std::int64_t now = NowUs();
                for (std::size_t i = static_cast<std::size_t>(t); i < members.size();
                     i += static_cast<std::size_t>(threads)) {
                    Member& m = members[i];
                    if (now >= m.nextSendUs) {
                        // The next time is counted from the due time, not from now, so a late
                        // worker catches up and the mean rate holds.
                        m.nextSendUs += intervalMs * 1000;
                        const std::string key = std::to_string(m.actor) + "h";
                        m.ws->Send(Json{{"op", "setProps"}, {"id", 2}, {"props", {{key, m.seq}}}}.dump());
                        m.ws->Send(Json{{"op", "call"},
                                        {"id", 3},
                                        {"name", "GetPlayerUpdatedGold"},
                                        {"target", "others"},
                                        {"args", {m.actor, m.seq++, std::to_string(NowUs())}}}
                                       .dump());
                        idle = false;
                    }
                    // A zero wait takes what has already arrived, so one quiet member does not
                    // hold up the others of this worker.
                    while (auto frame = m.ws->Receive(std::chrono::milliseconds(0))) {
                        idle = false;
                        // A plain text search sorts out property events and answers before the
                        // costlier parse.
                        if (frame->find("\"event\":\"call\"") == std::string::npos)
                            continue;
                        // Frames are still drained outside the window; otherwise a backlog from
                        // the warm-up would be counted as latency later.
                        if (!measuring)
                            continue;
                        Json msg = Json::parse(*frame, nullptr, false);
                        const std::int64_t sent = std::stoll(msg["args"][2].get<std::string>());
                        // args[2] is the stamp the sender took while building the call. It travels
                        // as text and is turned back into a number here.
                        latencies[static_cast<std::size_t>(t)].push_back(NowUs() - sent);
                        ++received[static_cast<std::size_t>(t)];
                    }
                }
                // The short sleep keeps idle workers from spinning, at the price that a frame
                // arriving meanwhile is seen later by about that much.
                if (idle)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });

    std::this_thread::sleep_for(std::chrono::seconds(2));  // warm-up
    const double cpu0 = CpuSeconds(pid);
    const auto t0 = Clock::now();
    // The CPU reading is taken just before the window opens, and the second one below while the
    // load is still running, so both cover nearly the same span.
    measuring = true;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    measuring = false;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = CpuSeconds(pid) - cpu0;
    // Stopping comes after the last CPU reading, so the server is under full load up to it.
    stop = true;
    for (auto& w : workers)
        w.join();

    std::vector<std::int64_t> all;
    std::int64_t total = 0;
    for (int t = 0; t < threads; ++t) {
        all.insert(all.end(), latencies[static_cast<std::size_t>(t)].begin(),
                   latencies[static_cast<std::size_t>(t)].end());
        total += received[static_cast<std::size_t>(t)];
    }
    std::sort(all.begin(), all.end());
    // Takes the sample at the truncated rank of the sorted list and turns us into ms: for 1000
    // samples, 0.99 * 999 = 989.01 picks index 989. It needs the sort above; an empty list gives
    // 0.
    auto pct = [&](double q) {
        return all.empty() ? 0.0
                           : static_cast<double>(
                                 all[static_cast<std::size_t>(q * static_cast<double>(all.size() - 1))]) /
                                 1000.0;
    };
    Json out{
        {"server", "mirelo"},        {"connections", members.size()},
        {"interval_ms", intervalMs}, {"relayed_per_s", static_cast<double>(total) / wall},
        {"server_cpu_s", cpu},       {"relayed_per_cpu_s", cpu > 0 ? static_cast<double>(total) / cpu : 0.0},
        {"p50_ms", pct(0.50)},       {"p99_ms", pct(0.99)}};
    std::printf("%s\n", out.dump().c_str());
    for (auto& m : members)
        m.ws->Close();
    return 0;
}
