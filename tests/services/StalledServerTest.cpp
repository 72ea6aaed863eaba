// The clients against a server that accepts connections and then stops answering (hung, overloaded, or
// a half-dead network): every call ends by its deadline, a silent database connection is replaced, and
// closing the app never waits for the server.
#include <thread>

#include "tests/services/ServicesHarness.h"
#include "tests/support/StallingRelay.h"

namespace services::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The idle limit is the longest at 600 ms against 400 ms, and all four stay far below the 5 and 10
// second limits the tests allow.
mirelo::NetDeadlines Short() {
    mirelo::NetDeadlines d;
    d.connect = d.exchange = d.handshake = milliseconds(400);
    d.idle = milliseconds(600);
    return d;
}

// Both kinds of call are reduced to their error text, so one loop can compare them with the same
// string.
struct StalledCall {
    const char* name;
    std::function<std::string(int port)> run;  // the error the call ended with
};

TEST(NetDeadlines, EveryCallToAServerThatNeverAnswersEndsByItsDeadline) {
    const StalledCall calls[] = {
        {"http",
         [](int port) {
             return mirelo::HttpRequest("GET", "127.0.0.1", port, "/status", "", {}, nullptr, Short()).error;
         }},
        {"websocket upgrade",
         [](int port) {
             std::string error;
             auto ws = mirelo::WsClient::Connect("127.0.0.1", port, "/db", &error, nullptr, Short());
             // A connection that does get made yields "connected", which cannot match the expected
             // "timed out".
             return ws ? std::string("connected") : error;
         }},
    };
    for (const StalledCall& call : calls) {
        // Each call gets a relay of its own, so the accepted count starts from zero and must be
        // exactly 1 afterwards.
        testsupport::StallingRelay frozen(0);
        const auto start = Clock::now();
        EXPECT_EQ(call.run(frozen.Port()), "timed out") << call.name;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << call.name << " ends by its deadline";
        EXPECT_EQ(frozen.Accepted(), 1) << call.name << " reached the server";
    }
}

TEST(NetCancel, EndsACallInFlightAtOnceAndRefusesLaterOnes) {
    testsupport::StallingRelay frozen(0);
    auto cancel = std::make_shared<mirelo::NetCancel>();
    std::string error;
    Clock::time_point ended;
    // The request blocks its caller, so it runs on a second thread. That thread writes error and
    // ended without a lock, so they may be read only after the join.
    std::thread call([&] {
        error = mirelo::HttpRequest("GET", "127.0.0.1", frozen.Port(), "/status", "", {}, cancel).error;
        ended = Clock::now();
    });
    // Cancelling before the relay has accepted would test the refusal of a new call, not the end
    // of one in flight.
    while (frozen.Accepted() == 0)
        std::this_thread::yield();
    const auto cancelled = Clock::now();
    cancel->Cancel();
    call.join();
    EXPECT_EQ(error, "cancelled");
    EXPECT_LT(ended - cancelled, std::chrono::seconds(1)) << "not the 15 s deadline";

    // The cancel object stays cancelled, so the same one is passed again to both kinds of call.
    EXPECT_EQ(mirelo::HttpRequest("GET", "127.0.0.1", frozen.Port(), "/status", "", {}, cancel).error,
              "cancelled");
    EXPECT_FALSE(mirelo::WsClient::Connect("127.0.0.1", frozen.Port(), "/db", &error, cancel));
    EXPECT_EQ(error, "cancelled");
    EXPECT_EQ(frozen.Accepted(), 1) << "a cancelled owner opens no new connection";
}

class StalledServerTest : public ServicesTest {};

TEST_F(StalledServerTest, ADatabaseWhosePeerStopsAnsweringIsReplacedAndWritesMadeMeanwhileArrive) {
    testsupport::StallingRelay relay(port_, false);
    Backend& app = App("phone", std::chrono::seconds(10), [&](BackendOptions& o) {
        o.serverUrl = relay.Url();
        o.deadlines = Short();
    });
    const std::string key = "data/" + Online(app).uid + "/o/b";
    // Waiting for this acknowledgement puts "31" on the server before the stall, which gives the
    // later reads a known old value.
    bool acked = false;
    app.GetDatabase().GetReference(key).SetValue("31", [&](Result<Unit> r) { acked = r.IsDone(); });
    ASSERT_TRUE(pump_.Until([&] { return acked; }));

    relay.Stall();
    app.GetDatabase().GetReference(key).SetValue("32");
    EXPECT_TRUE(pump_.Until([&] { return !app.GetDatabase().IsConnected(); }, std::chrono::seconds(10)))
        << "a connection that answers no ping is given up";
    // Stored() asks the server on its own port, past the relay, so it still answers during the
    // stall and shows that "32" has not arrived.
    EXPECT_EQ(Stored(key), "\"31\"");

    relay.Resume();
    EXPECT_TRUE(pump_.Until([&] {
        return app.GetDatabase().IsConnected() && app.GetDatabase().PendingWriteCount() == 0;
    })) << "the reconnect loop took over";
    EXPECT_EQ(Stored(key), "\"32\"");
}

TEST_F(StalledServerTest, ClosingTheAppDuringAHangingCallTakesNoTimeAndKeepsQueuedWrites) {
    testsupport::StallingRelay relay(port_, false);
    // Only the address changes here. Without Short(), a quick close cannot be credited to a 400 ms
    // deadline.
    auto viaRelay = [&](BackendOptions& o) { o.serverUrl = relay.Url(); };
    Backend& app = App("phone", std::chrono::seconds(10), viaRelay);
    const std::string key = "data/" + Online(app).uid + "/o/b";

    relay.Stall();
    app.GetDatabase().GetReference(key).SetValue("7");
    // The relay has already accepted the database connection, so the loop below waits for the
    // count to rise, not for it to leave zero.
    const int before = relay.Accepted();
    app.GetRemoteConfig().FetchAsync(milliseconds(0), [](Result<Unit>) {});
    while (relay.Accepted() == before)
        std::this_thread::yield();
    const auto closing = Clock::now();
    CloseApp(app);
    EXPECT_LT(Clock::now() - closing, std::chrono::seconds(2))
        << "the hanging fetch does not hold up the end";

    // The same name opens the same data folder, where the queued write was kept. Without the
    // adjust function the app connects straight to the server, as the relay is still stalled.
    Backend& again = App("phone");  // the same device, the server answering again
    Online(again);
    // Online() waits only for the connection, and the write may still be on its way then.
    EXPECT_TRUE(pump_.Until([&] { return again.GetDatabase().PendingWriteCount() == 0; }));
    EXPECT_EQ(Stored(key), "\"7\"") << "the write queued before the close went out at the next start";
}

}  // namespace
}  // namespace services::test
