// One user flooding its own listeners: the event text exists once however many listeners share it, the bytes
// a user can leave unread are bounded, slow listeners are dropped with "limit-exceeded", and other users'
// round trips go on. Memory is measured as the process's allocated bytes (not RSS): it is the same with the
// sanitizers' quarantine and under a loaded machine.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime's allocator interface (its header does not ship with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <chrono>
#include <functional>
#include <random>

#include "server/Protocol.h"
#include "tests/server/RawWs.h"
#include "tests/server/ServerHarness.h"

namespace mirelo::test {
namespace {

std::size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

bool HasAnswer(const std::string& frame, std::int64_t id) {
    return frame.find("\"id\":" + std::to_string(id) + ",") != std::string::npos;
}

TEST_F(ServerTest, FloodedListenersShareOneTextAndOtherUsersStayServed) {
    constexpr std::size_t kValueBytes = 1024 * 1024;
    Account flooder = Guest();
    Account other = Guest();
    auto reader = Connect(other.token);
    // The capped number of listeners, over two connections that stop reading once they are set up; half
    // listen to the written node, half to the user's node above it.
    std::vector<std::unique_ptr<RawWs>> slow;
    std::int64_t id = 1;
    for (int conn = 0; conn < 2; ++conn) {
        slow.push_back(std::make_unique<RawWs>(server_->Port()));
        RawWs& ws = *slow.back();
        ws.Send(OJson({{"op", "auth"}, {"id", 0}, {"token", flooder.token}}).dump());
        for (int i = 0; i < protocol::kMaxListenersPerConnection; ++i, ++id) {
            std::string path = "data/" + flooder.uid + (i % 2 ? "/big" : "");
            ws.Send(OJson({{"op", "listen"}, {"id", id}, {"path", path}}).dump());
        }
        std::int64_t last = id - 1;
        ASSERT_TRUE(ws.ReadUntil([&](const std::string& f) { return HasAnswer(f, last); }));
    }
    std::string over;
    slow.back()->Send(OJson({{"op", "listen"}, {"id", id}, {"path", "data/" + flooder.uid}}).dump());
    ASSERT_TRUE(slow.back()->ReadUntil([&](const std::string& f) {
        over = f;
        return HasAnswer(f, id);
    }));
    EXPECT_NE(over.find("limit-exceeded"), std::string::npos)
        << "listener " << id << " of one user: " << over;

    auto writer = Connect(flooder.token);
    std::mt19937 rng(7);
    std::size_t before = AllocatedBytes();
    std::size_t peak = 0;
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        std::string value(kValueBytes, static_cast<char>('a' + rng() % 26));
        writer->SendRaw(OJson({{"op", "set"},
                               {"id", 1000 + round},
                               {"path", "data/" + flooder.uid + "/big"},
                               {"value", value}})
                            .dump());
        value.clear();
        value.shrink_to_fit();
        // During the write the other user's ping waits at most for the write's commit (disk time, which a
        // loaded machine stretches without bound): it must be answered, its time is the benchmark's
        // (BM_PingWhileAUserFloods). Once the write is answered, the flood sits in the slow peers' queues
        // and must not hold anyone else up: that round trip gets a bound a loaded machine under the
        // sanitizers keeps, far below what copying the value per listener costs.
        EXPECT_EQ(reader->Call({{"op", "ping"}}).value("ok", false), true) << "round " << round;
        ASSERT_EQ(writer->AnswerTo(1000 + round).value("ok", false), true) << "the write is applied";
        auto sent = std::chrono::steady_clock::now();
        OJson pong = reader->Call({{"op", "ping"}});
        auto rtt = std::chrono::steady_clock::now() - sent;
        EXPECT_EQ(pong.value("ok", false), true);
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(rtt).count(), 1000)
            << "round " << round;
        writer->TakeEvents();
        peak = std::max(peak, AllocatedBytes());
    }
    std::size_t growth = peak > before ? peak - before : 0;
    // What may stay: the stored value, per write one text per listened node (two) still queued to the slow
    // peers, the buffers of the writer's connection and the database's page cache: a few values per write
    // (about 3.5 measured). A copy per listener would be 2000 values per write, and even copies cut off
    // at the user's unread-bytes bound (64 values) stay far above this.
    EXPECT_LT(growth, 4 * kRounds * kValueBytes + 4 * kValueBytes) << "grew by " << growth << " bytes";
    std::cout << "allocated bytes grew by " << growth << " for " << kRounds * kValueBytes << " written"
              << std::endl;

    bool cancelled = slow.front()->ReadUntil([](const std::string& f) {
        return f.find("\"event\":\"cancel\"") != std::string::npos &&
               f.find("limit-exceeded") != std::string::npos;
    });
    EXPECT_TRUE(cancelled) << "slow listeners end with limit-exceeded";
    EXPECT_EQ(reader->Call({{"op", "get"}, {"path", "w"}}).value("ok", false), true);
}

TEST_F(ServerTest, AUserHoldsAtMostTheCappedConnections) {
    Account a = Guest();
    std::vector<std::unique_ptr<DbClient>> held;
    for (int i = 0; i < protocol::kMaxConnectionsPerUser; ++i)
        held.push_back(Connect(a.token));
    auto extra = Connect();
    OJson refused = extra->Call({{"op", "auth"}, {"token", a.token}});
    EXPECT_EQ(refused["error"].value("code", ""), "limit-exceeded");
    EXPECT_EQ(extra->Call({{"op", "get"}, {"path", "w"}})["error"].value("code", ""), "unauthenticated");
    EXPECT_TRUE(held.back()->Auth(a.token)) << "signing in again on a held connection is no new one";
    held.pop_back();
    // The server learns of the close on its own thread: the freed place shows up shortly after.
    bool admitted = false;
    for (int i = 0; i < 200 && !admitted; ++i)
        admitted = extra->Call({{"op", "auth"}, {"token", a.token}}).value("ok", false);
    EXPECT_TRUE(admitted);
}

}  // namespace
}  // namespace mirelo::test
