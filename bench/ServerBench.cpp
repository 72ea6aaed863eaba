// Loopback throughput and latency of the database front: acknowledged writes per second on one connection,
// and how long a write takes to reach 50 listening clients (p50/p99).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "server/Server.h"
#include "server/WsClient.h"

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
    std::unique_ptr<mirelo::WsClient> Client() {
        std::string error;
        auto c = mirelo::WsClient::Connect("127.0.0.1", server->Port(), "/db", &error);
        c->Send(json({{"op", "auth"}, {"id", 0}, {"token", token}}).dump());
        c->Receive(std::chrono::seconds(10));
        return c;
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

void BM_ListenerFanout50(benchmark::State& state) {
    constexpr int kClients = 50;
    Fixture f;
    std::string path = "data/" + f.uid + "/o/u";
    std::vector<std::unique_ptr<mirelo::WsClient>> listeners;
    for (int i = 0; i < kClients; ++i) {
        listeners.push_back(f.Client());
        listeners.back()->Send(json({{"op", "listen"}, {"id", 1}, {"path", path}}).dump());
        listeners.back()->Receive(std::chrono::seconds(10));  // answer
        listeners.back()->Receive(std::chrono::seconds(10));  // value on attach
    }
    auto writer = f.Client();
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
        writer->Send(json({{"op", "set"}, {"id", id}, {"path", path}, {"value", id}}).dump());
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return received == kClients; });
        lock.unlock();
        writer->Receive(std::chrono::seconds(10));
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

}  // namespace
