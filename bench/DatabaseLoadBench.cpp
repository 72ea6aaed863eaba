// The database under the load of many signed-in users, side by side with a key-value server that syncs its
// append-only log before every reply. Each of N clients (1 and 50) writes a 64-byte value to a path of its
// own in a closed loop, with one listener on that path: ours is `mirelo-server serve` (its own process, as a
// deployment runs it), acknowledged after the sync; the peer (redis-server with appendfsync always, when the
// Debian package is installed) does SET + PUBLISH with one subscriber per client. Both run on the same disk
// in the same run; the figures are acknowledged writes per second, the ack latency (p50/p99) and the
// server's CPU per write, and at the end ours/peer.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/WsClient.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Load counts just this window; the warm-up before it gives the clients time to connect,
// authenticate and subscribe.
constexpr auto kRun = std::chrono::seconds(4);
constexpr auto kWarmUp = std::chrono::milliseconds(500);
// The clients send the first 60 characters plus a counter of one to four digits, so a value is 61
// to 64 bytes long and differs from the one written just before it.
const std::string kValue(64, 'v');

struct Figures {
    double writesPerSecond = 0, p50Ms = 0, p99Ms = 0, cpuUsPerWrite = 0;
};
// Keyed "ours/1", "peer/50" and so on. Report fills it on the benchmark thread after the client
// threads have been joined, so it needs no lock; main reads it once the runs are over.
std::map<std::string, Figures> g_figures;

// utime + stime of a process, in microseconds.
double CpuMicros(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or a ')', so the fields
    // are counted from the last ')'. A process that has gone yields an empty text and a result of
    // 0.
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::vector<std::string> fields;
    std::string field;
    for (char ch : stat.substr(close + 2)) {
        if (ch == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += ch;
        }
    }
    // fields[0] is the state, the third field of the stat line, so utime (14th) and stime (15th)
    // are at 11 and 12.
    if (fields.size() < 13)
        return 0;
    double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    // With 100 ticks a second, 250 ticks are 2,500,000 microseconds. The figure moves in whole
    // ticks, so it means something over a run of seconds but not for a single write.
    return ticks * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Starts argv[0] as a child process and returns its pid, or -1 if the fork fails. execv does not
// search PATH, so argv[0] has to be a path to the binary.
pid_t Spawn(const std::vector<std::string>& argv) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // The server's output goes to /dev/null so that it does not mix with the benchmark's
        // table.
        int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(args[0], args.data());
        // Reached just when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which would otherwise run or be written a second time.
        _exit(127);
    }
    return pid;
}

void Reap(pid_t pid) {
    // Also a guard for kill: a pid of 0 would signal the whole process group, and -1 every process
    // this user may signal.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // Blocks until the child has ended, so the destructors that call this can then delete the
    // directory without the server still writing into it.
    waitpid(pid, nullptr, 0);
}

// Binds to port 0, which lets the kernel pick an unused port, reads the number back and closes the
// socket so that the server can bind the port itself.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    int port = ntohs(a.sin_port);
    close(fd);
    return port;
}

fs::path TempDir(const std::string& name) {
    auto dir = fs::temp_directory_path() / ("mirelo-" + name + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    return dir;
}

// Turns latencies in microseconds into the reported figures, sorting the caller's vector in place.
// With 200 samples p50 is element 100 and p99 element 198. Without samples all figures stay 0,
// which also avoids the divisions by the count.
Figures Summarise(std::vector<double>& latencies, double seconds, double cpuMicros) {
    Figures f;
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty())
        return f;
    f.writesPerSecond = static_cast<double>(latencies.size()) / seconds;
    f.p50Ms = latencies[latencies.size() / 2] / 1000.0;
    f.p99Ms = latencies[latencies.size() * 99 / 100] / 1000.0;
    f.cpuUsPerWrite = cpuMicros / static_cast<double>(latencies.size());
    return f;
}

void Report(benchmark::State& state, const std::string& name, const Figures& f) {
    g_figures[name] = f;
    state.counters["writes_per_s"] = f.writesPerSecond;
    state.counters["ack_p50_ms"] = f.p50Ms;
    state.counters["ack_p99_ms"] = f.p99Ms;
    state.counters["cpu_us_per_write"] = f.cpuUsPerWrite;
}

// Runs body(client, stop, latencies) on n threads for kWarmUp + kRun; the latencies of the warm-up are
// dropped. Returns the seconds measured and the server's CPU over them.
template <class Body>
std::pair<double, double> Load(int n, pid_t server, std::vector<double>* all, Body body) {
    // Two flags, because clients must already be writing before samples count: `measuring` frames
    // the window, `stop` ends the loops.
    std::atomic<bool> stop{false}, measuring{false};
    // One vector per client, created before the threads start and not resized while they run, so
    // the clients can append without a lock.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(n));
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&, i] { body(i, stop, measuring, latencies[static_cast<std::size_t>(i)]); });
    std::this_thread::sleep_for(kWarmUp);
    double cpu0 = CpuMicros(server);
    auto t0 = Clock::now();
    measuring = true;
    std::this_thread::sleep_for(kRun);
    // Cleared before `stop`, so the acknowledgements that arrive while the clients finish are not
    // counted.
    measuring = false;
    double cpu1 = CpuMicros(server);
    auto t1 = Clock::now();
    stop = true;
    // The threads hold references to the flags and vectors of this call, so they must be joined
    // before the samples are merged and before it returns.
    for (auto& t : threads)
        t.join();
    for (auto& l : latencies)
        all->insert(all->end(), l.begin(), l.end());
    return {std::chrono::duration<double>(t1 - t0).count(), cpu1 - cpu0};
}

// ---- ours ---------------------------------------------------------------------------------------------

struct Ours {
    fs::path dir;
    pid_t pid = -1;
    int port = 0;
    // Client i uses entry i, so Start must sign up at least as many users as the largest client
    // count.
    std::vector<std::pair<std::string, std::string>> users;  // token, uid

    bool Start(int count) {
        dir = TempDir("dbload");
        port = FreePort();
        pid = Spawn({MIRELO_SERVER_BINARY, "serve", "--listen", "127.0.0.1:" + std::to_string(port), "--data",
                     dir.string()});
        // Polls until the server answers, for 200 tries with 50 ms between them, about ten seconds
        // if connections are refused at once.
        for (int tries = 0; tries < 200; ++tries) {
            auto r = mirelo::HttpRequest("GET", "127.0.0.1", port, "/status", "");
            if (r.status == 200)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (int i = 0; i < count; ++i) {
            auto r = mirelo::HttpRequest(
                "POST", "127.0.0.1", port, "/auth/signup",
                json({{"email", "load" + std::to_string(i) + "@mail.test"}, {"password", "secret1"}}).dump());
            // With exceptions turned off, a body that is not JSON becomes a discarded value, which
            // fails is_object and makes Start return false.
            json body = json::parse(r.body, nullptr, false);
            if (!body.is_object() || !body.contains("token"))
                return false;
            users.emplace_back(body["token"], body["user"]["uid"]);
        }
        return true;
    }
    ~Ours() {
        // The server has to be gone before its directory is removed. The error_code overload keeps
        // a failed removal from throwing out of the destructor.
        Reap(pid);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Ours& OurServer() {
    // Both statics are set up on the first call, so the runs with 1 and 50 clients share one
    // server and its 50 accounts. It is stopped when the program exits.
    static Ours ours;
    static bool started = ours.Start(50);
    if (!started)
        std::fprintf(stderr, "the server did not start\n");
    return ours;
}

void BM_OursSetWithListener(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Ours& ours = OurServer();
    for (auto _ : state) {
        std::vector<double> latencies;
        auto [seconds, cpu] =
            Load(n, ours.pid, &latencies,
                 [&](int i, std::atomic<bool>& stop, std::atomic<bool>& measuring, std::vector<double>& out) {
                     const auto& [token, uid] = ours.users[static_cast<std::size_t>(i)];
                     std::string error;
                     auto c = mirelo::WsClient::Connect("127.0.0.1", ours.port, "/db", &error);
                     if (!c)
                         return;
                     std::string path = "data/" + uid + "/load";
                     // Ids 0 and 1 go to the two set-up requests; the writes count up from 2. The
                     // replies are read here so that they are not taken for events in the loop
                     // below.
                     c->Send(json({{"op", "auth"}, {"id", 0}, {"token", token}}).dump());
                     c->Receive(std::chrono::seconds(10));
                     c->Send(json({{"op", "listen"}, {"id", 1}, {"path", path}}).dump());
                     c->Receive(std::chrono::seconds(10));  // answer
                     c->Receive(std::chrono::seconds(10));  // value on attach
                     std::int64_t id = 2;
                     while (!stop) {
                         // Start of the acknowledgement of this write. The comma ends the number,
                         // so id 2 does not match a frame for id 25.
                         std::string want = "{\"id\":" + std::to_string(id) + ",";
                         // Put together by hand before the clock starts, so building the frame is
                         // not part of the latency. The value is letters and digits and needs no
                         // escaping.
                         std::string frame = "{\"op\":\"set\",\"id\":" + std::to_string(id) + ",\"path\":\"" +
                                             path + "\",\"value\":\"" + kValue.substr(0, 60) +
                                             std::to_string(id % 10000) + "\"}";
                         auto sent = Clock::now();
                         c->Send(frame);
                         bool acked = false, evented = false;
                         // The acknowledgement and the listener's event may come in either order.
                         // The next write waits for both, so slow events lower the throughput,
                         // while the latency is taken at the acknowledgement.
                         while (!(acked && evented)) {
                             auto f = c->Receive(std::chrono::seconds(10));
                             if (!f)
                                 return;
                             if (f->rfind(want, 0) != 0) {
                                 evented = true;
                                 continue;
                             }
                             acked = true;
                             if (measuring)
                                 out.push_back(
                                     std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                         }
                         ++id;
                     }
                 });
        // Reports the measured window of about four seconds as the iteration's time, without
        // warm-up and joining. One iteration is a whole load run.
        state.SetIterationTime(seconds);
        Report(state, "ours/" + std::to_string(n), Summarise(latencies, seconds, cpu));
    }
}
BENCHMARK(BM_OursSetWithListener)->Arg(1)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// ---- the peer -----------------------------------------------------------------------------------------

// A blocking connection speaking the peer's line protocol, just enough for SET, PUBLISH and SUBSCRIBE.
class Resp {
public:
    explicit Resp(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd_);
            fd_ = -1;
        }
        // TCP_NODELAY sends small commands at once instead of holding them back to be merged with
        // later ones.
        int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // A recv that waits ten seconds fails, so Fill and with it Reply return false instead of
        // blocking the client for good.
        timeval tv{10, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~Resp() {
        if (fd_ >= 0)
            close(fd_);
    }
    bool Ok() const { return fd_ >= 0; }
    // Encodes an array of length-prefixed strings: {"PING"} becomes *1, $4 and PING, each ended by
    // CR LF. Because lengths are given, the words need no quoting.
    static std::string Command(const std::vector<std::string>& words) {
        std::string out = "*" + std::to_string(words.size()) + "\r\n";
        for (const auto& w : words)
            out += "$" + std::to_string(w.size()) + "\r\n" + w + "\r\n";
        return out;
    }
    bool Send(const std::string& bytes) {
        // True if the kernel took all the bytes in one call. MSG_NOSIGNAL makes a closed
        // connection an error return instead of a SIGPIPE that would end the benchmark.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // One reply; arrays are read whole. False on a closed connection or an error reply.
    bool Reply() {
        std::string line;
        if (!Line(&line) || line.empty() || line[0] == '-')
            return false;
        if (line[0] == '$') {
            long n = std::stol(line.substr(1));
            // The payload is followed by CR LF, hence the 2 extra bytes. A length of -1 is the
            // null reply, which has no payload and counts as success.
            return n < 0 || Bytes(static_cast<std::size_t>(n) + 2);
        }
        if (line[0] == '*') {
            long n = std::stol(line.substr(1));
            // Elements are replies themselves, so they are read by recursion. A published message
            // arrives this way, as an array of three: kind, channel and payload.
            for (long i = 0; i < n; ++i)
                if (!Reply())
                    return false;
        }
        return true;
    }

private:
    bool Fill() {
        char buf[16384];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        in_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    bool Line(std::string* out) {
        std::size_t end;
        // A line may arrive in pieces, so more is read until its CR LF is in the buffer. Bytes
        // beyond it stay there for the next reply, which matters when two replies come in one
        // recv.
        while ((end = in_.find("\r\n", pos_)) == std::string::npos)
            if (!Fill())
                return false;
        *out = in_.substr(pos_, end - pos_);
        pos_ = end + 2;
        Compact();
        return true;
    }
    bool Bytes(std::size_t n) {
        while (in_.size() - pos_ < n)
            if (!Fill())
                return false;
        pos_ += n;
        Compact();
        return true;
    }
    void Compact() {
        // Consumed bytes are dropped once more than 64 KiB have piled up, so the rest of the
        // buffer is not moved after each reply. Unread data starts at pos_, which never passes the
        // end of in_.
        if (pos_ > 65536) {
            in_.erase(0, pos_);
            pos_ = 0;
        }
    }
    int fd_ = -1;
    std::string in_;
    std::size_t pos_ = 0;
};

struct Peer {
    fs::path dir;
    pid_t pid = -1;
    int port = 0;
    bool Start() {
        if (!fs::exists("/usr/bin/redis-server"))
            return false;
        dir = TempDir("peer");
        port = FreePort();
        pid = Spawn({"/usr/bin/redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--dir",
                     dir.string(), "--appendonly", "yes", "--appendfsync", "always", "--save", "",
                     "--protected-mode", "yes"});
        for (int tries = 0; tries < 200; ++tries) {
            // A fresh connection for each try, since the constructor connects just once. PING
            // shows that the server answers commands, not merely that the port is open.
            Resp r(port);
            if (r.Ok() && r.Send(Resp::Command({"PING"})) && r.Reply())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    ~Peer() {
        Reap(pid);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Peer* PeerServer() {
    static Peer peer;
    // Start is tried once; if it failed, later calls return null too and the benchmark is skipped.
    // The static Peer still cleans up at exit.
    static bool started = peer.Start();
    return started ? &peer : nullptr;
}

void BM_PeerSetPublish(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Peer* peer = PeerServer();
    if (!peer) {
        state.SkipWithError("redis-server is not installed (apt-get install redis-server)");
        return;
    }
    for (auto _ : state) {
        std::vector<double> latencies;
        auto [seconds, cpu] = Load(
            n, peer->pid, &latencies,
            [&](int i, std::atomic<bool>& stop, std::atomic<bool>& measuring, std::vector<double>& out) {
                std::string key = "user" + std::to_string(i) + ":load";
                // Two connections, because a subscribed connection in this protocol no longer
                // takes ordinary commands such as SET.
                Resp writer(peer->port), subscriber(peer->port);
                if (!writer.Ok() || !subscriber.Ok())
                    return;
                subscriber.Send(Resp::Command({"SUBSCRIBE", key}));
                // Reads the confirmation of the subscription, so that the first reply in the loop
                // is a published message and no message is missed.
                subscriber.Reply();
                std::int64_t id = 2;
                while (!stop) {
                    std::string value = kValue.substr(0, 60) + std::to_string(id % 10000);
                    auto sent = Clock::now();
                    // Both commands go out in one send and bring two replies. The latency runs to
                    // the second of them, and the subscriber's message is awaited after that,
                    // before the next write.
                    writer.Send(Resp::Command({"SET", key, value}) + Resp::Command({"PUBLISH", key, value}));
                    if (!writer.Reply() || !writer.Reply())
                        return;
                    if (measuring)
                        out.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                    if (!subscriber.Reply())
                        return;
                    ++id;
                }
            });
        state.SetIterationTime(seconds);
        Report(state, "peer/" + std::to_string(n), Summarise(latencies, seconds, cpu));
    }
}
BENCHMARK(BM_PeerSetPublish)->Arg(1)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

// Written out instead of using BENCHMARK_MAIN, because the comparison needs the figures of both
// servers after all runs have ended.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* clients : {"1", "50"}) {
        auto ours = g_figures.find(std::string("ours/") + clients);
        auto peer = g_figures.find(std::string("peer/") + clients);
        // A pair is left out if either side was filtered out or skipped. The test for zero writes
        // keeps the ratio below from dividing by zero; 3000 against 2000 writes per second prints
        // 1.50x.
        if (ours == g_figures.end() || peer == g_figures.end() || peer->second.writesPerSecond <= 0)
            continue;
        std::printf(
            "%s client(s): ours %.0f writes/s (p99 %.2f ms, %.1f us CPU/write), peer %.0f writes/s "
            "(p99 %.2f ms, %.1f us CPU/write): ours/peer = %.2fx\n",
            clients, ours->second.writesPerSecond, ours->second.p99Ms, ours->second.cpuUsPerWrite,
            peer->second.writesPerSecond, peer->second.p99Ms, peer->second.cpuUsPerWrite,
            ours->second.writesPerSecond / peer->second.writesPerSecond);
    }
    return 0;
}
