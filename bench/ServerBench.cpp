// Loopback throughput and latency of the database front: acknowledged writes per second on one connection,
// how long a write takes to reach 50 listening clients (p50/p99), another user's ping while one user floods
// its capped listeners with 1 MB values, and the time of a reset request for a known and an unknown address
// (they must not tell the addresses apart).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include "server/Protocol.h"
#include "server/Server.h"
#include "server/WsClient.h"
#include "tests/server/RawWs.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Fixture {
    std::filesystem::path dir;
    std::unique_ptr<mirelo::Server> server;
    std::string token, uid;

    Fixture() {
        dir = std::filesystem::temp_directory_path() /
              ("mirelo-bench-" + std::to_string(std::random_device{}()));
        mirelo::ServerOptions options;
        options.dataDir = dir;
        options.passwordCost = mirelo::PasswordHashCost::Minimum;
        options.log = [](std::string_view) {};
        std::string error;
        server = mirelo::Server::Start(options, &error);
        auto r = mirelo::HttpRequest("POST", "127.0.0.1", server->Port(), "/auth/anonymous", "{}");
        json body = json::parse(r.body);
        token = body["token"];
        uid = body["user"]["uid"];
    }
    ~Fixture() {
        server.reset();
        std::filesystem::remove_all(dir);
    }
    std::unique_ptr<mirelo::WsClient> Client(const std::string& as = "") {
        std::string error;
        auto c = mirelo::WsClient::Connect("127.0.0.1", server->Port(), "/db", &error);
        c->Send(json({{"op", "auth"}, {"id", 0}, {"token", as.empty() ? token : as}}).dump());
        c->Receive(std::chrono::seconds(10));
        return c;
    }
    // A user of its own (an e-mail account: guests are limited per address and minute).
    std::string NewUser(int n) {
        auto r = mirelo::HttpRequest(
            "POST", "127.0.0.1", server->Port(), "/auth/signup",
            json({{"email", "bench" + std::to_string(n) + "@mail.test"}, {"password", "secret1"}}).dump());
        return json::parse(r.body)["token"];
    }
};

void BM_AcknowledgedWrites(benchmark::State& state) {
    Fixture f;
    auto c = f.Client();
    std::int64_t id = 1;
    for (auto _ : state) {
        c->Send(json({{"op", "set"},
                      {"id", id},
                      {"path", "data/" + f.uid + "/k/" + std::to_string(id % 500)},
                      {"value", id}})
                    .dump());
        auto answer = c->Receive(std::chrono::seconds(10));
        benchmark::DoNotOptimize(answer);
        ++id;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AcknowledgedWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 50 users listen to the global node, which the admin writes over REST (one user may not hold 50
// connections); the latency includes that request's connection.
void BM_ListenerFanout50(benchmark::State& state) {
    constexpr int kClients = 50;
    Fixture f;
    std::string path = "w/bench";
    std::vector<std::unique_ptr<mirelo::WsClient>> listeners;
    for (int i = 0; i < kClients; ++i) {
        listeners.push_back(f.Client(f.NewUser(i)));
        listeners.back()->Send(json({{"op", "listen"}, {"id", 1}, {"path", path}}).dump());
        listeners.back()->Receive(std::chrono::seconds(10));  // answer
        listeners.back()->Receive(std::chrono::seconds(10));  // value on attach
    }
    std::string admin = f.server->AdminToken();
    std::mutex mutex;
    std::condition_variable cv;
    int received = 0;
    std::vector<double> latencies;
    Clock::time_point sentAt;
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            while (!done) {
                auto frame = listeners[static_cast<std::size_t>(i)]->Receive(std::chrono::milliseconds(200));
                if (!frame)
                    continue;
                auto at = Clock::now();
                std::lock_guard<std::mutex> lock(mutex);
                latencies.push_back(std::chrono::duration<double, std::micro>(at - sentAt).count());
                ++received;
                cv.notify_all();
            }
        });
    }
    std::int64_t id = 1;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            received = 0;
            sentAt = Clock::now();
        }
        auto put = std::async(std::launch::async, [&] {
            return mirelo::HttpRequest("PUT", "127.0.0.1", f.server->Port(), "/db/" + path + ".json",
                                       std::to_string(id), {{"Authorization", "Bearer " + admin}});
        });
        std::unique_lock<std::mutex> lock(mutex);
        // >=: the server's recomputation of w (once, early) sends an extra event.
        cv.wait(lock, [&] { return received >= kClients; });
        lock.unlock();
        put.get();
        ++id;
    }
    done = true;
    for (auto& t : threads)
        t.join();
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["p50_us"] = latencies[latencies.size() / 2];
        state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
    }
    state.SetItemsProcessed(state.iterations() * kClients);
}
BENCHMARK(BM_ListenerFanout50)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One user with the capped listeners on two connections that stopped reading writes a 1 MB value while
// another user pings: the round trip of that ping (p50/p99), which must stay well under 100 ms.
void BM_PingWhileAUserFloods(benchmark::State& state) {
    Fixture f;
    std::string other = f.NewUser(0);
    auto pinger = f.Client(other);
    auto writer = f.Client();
    std::string value(1024 * 1024, 'v');
    std::vector<double> rtts;
    std::int64_t id = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<mirelo::test::RawWs>> slow;
        for (int conn = 0; conn < 2; ++conn) {
            slow.push_back(std::make_unique<mirelo::test::RawWs>(f.server->Port()));
            slow.back()->Send(json({{"op", "auth"}, {"id", 0}, {"token", f.token}}).dump());
            std::int64_t last = 0;
            for (int i = 0; i < mirelo::protocol::kMaxListenersPerConnection; ++i) {
                last = id++;
                slow.back()->Send(
                    json({{"op", "listen"}, {"id", last}, {"path", "data/" + f.uid + "/big"}}).dump());
            }
            std::string want = "\"id\":" + std::to_string(last) + ",";
            slow.back()->ReadUntil(
                [&](const std::string& frame) { return frame.find(want) != std::string::npos; });
        }
        value[0] = static_cast<char>('a' + id % 26);
        state.ResumeTiming();
        writer->Send(
            json({{"op", "set"}, {"id", id++}, {"path", "data/" + f.uid + "/big"}, {"value", value}}).dump());
        auto sent = Clock::now();
        pinger->Send(json({{"op", "ping"}, {"id", id++}}).dump());
        pinger->Receive(std::chrono::seconds(10));
        rtts.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
        writer->Receive(std::chrono::seconds(10));
        state.PauseTiming();
        slow.clear();
        state.ResumeTiming();
    }
    std::sort(rtts.begin(), rtts.end());
    if (!rtts.empty()) {
        state.counters["ping_p50_us"] = rtts[rtts.size() / 2];
        state.counters["ping_p99_us"] = rtts[rtts.size() * 99 / 100];
    }
}
BENCHMARK(BM_PingWhileAUserFloods)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// Arg 1: the address has an account; 0: it has none. The two times must match.
void BM_ResetSend(benchmark::State& state) {
    Fixture f;
    f.NewUser(1);
    std::string email = state.range(0) ? "bench1@mail.test" : "nobody@mail.test";
    for (auto _ : state) {
        auto r = mirelo::HttpRequest("POST", "127.0.0.1", f.server->Port(), "/auth/reset/send",
                                     json({{"email", email}}).dump());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ResetSend)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
