// Writes that share a batch (one transaction, one sync): a write that fails inside the transaction rolls back
// alone, a batch the database drops is answered as failed and nothing of it shows, and under many pipelining
// connections every acknowledged write is on disk when the server is killed.
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "server/Store.h"
#include "tests/server/ServerHarness.h"

namespace mirelo::test {
namespace {

// Many connections of one user, each sending its writes without waiting for the answers, so that the
// server takes them in batches: set data/<uid>/<leaf(conn, i)> = i.
struct Flood {
    int connections = 8;
    int writesEach = 60;
};

struct Outcome {
    std::string path;
    bool ok = false;
    std::string code;
};

// Sends every write of every connection first, then reads the answers; returns one outcome per write.
std::vector<Outcome> RunFlood(int port, const std::string& token, const std::string& uid, const Flood& flood,
                              const std::function<std::string(int conn, int i)>& leaf) {
    std::vector<std::unique_ptr<DbClient>> clients;
    for (int c = 0; c < flood.connections; ++c) {
        clients.push_back(std::make_unique<DbClient>(port));
        EXPECT_TRUE(clients.back()->Auth(token));
    }
    std::vector<Outcome> outcomes;
    for (int c = 0; c < flood.connections; ++c)
        for (int i = 0; i < flood.writesEach; ++i) {
            std::string path = "data/" + uid + "/" + leaf(c, i);
            outcomes.push_back({path, false, ""});
            clients[static_cast<std::size_t>(c)]->SendRaw(
                OJson({{"op", "set"}, {"id", 1000 + i}, {"path", path}, {"value", i}}).dump());
        }
    for (int c = 0; c < flood.connections; ++c)
        for (int i = 0; i < flood.writesEach; ++i) {
            OJson answer = clients[static_cast<std::size_t>(c)]->AnswerTo(1000 + i);
            Outcome& o = outcomes[static_cast<std::size_t>(c * flood.writesEach + i)];
            o.ok = answer.value("ok", false);
            if (!o.ok && answer.contains("error"))
                o.code = answer["error"].value("code", "");
        }
    return outcomes;
}

class GroupCommitTest : public ServerTest {
protected:
    // The store refuses some rows by a trigger, as a full disk or a broken row would: a real failure of the
    // database inside the batch's transaction. raise is ABORT (the statement fails, the transaction stays)
    // or ROLLBACK (SQLite drops the whole transaction).
    void RefuseRows(const std::string& pattern, const std::string& raise) {
        server_.reset();
        {
            Store store(dir_ / "mirelo.sqlite");
            store.Exec("CREATE TRIGGER refuse BEFORE INSERT ON tree WHEN NEW.path GLOB '" + pattern +
                       "' BEGIN SELECT RAISE(" + raise + ", 'refused by the test'); END;");
        }
        Restart();
    }
};

TEST_F(GroupCommitTest, AWriteThatFailsInsideABatchRollsBackAlone) {
    Account a = Guest();
    RefuseRows("*/poison*", "ABORT");
    // Every fifth write of each connection is refused by the store; the others share its batches.
    auto leaf = [](int c, int i) {
        return "c" + std::to_string(c) + "/" + (i % 5 == 2 ? "poison" : "w") + std::to_string(i);
    };
    std::vector<Outcome> outcomes = RunFlood(server_->Port(), a.token, a.uid, Flood{}, leaf);
    for (const Outcome& o : outcomes) {
        bool poisoned = o.path.find("poison") != std::string::npos;
        EXPECT_EQ(o.ok, !poisoned) << o.path << ": only the refused rows fail";
        if (poisoned) {
            EXPECT_EQ(o.code, "internal") << o.path;
        }
    }
    // A refused write of several leaves leaves none of them, in memory and on disk.
    auto db = Connect(a.token);
    OJson mixed = db->Call(
        {{"op", "update"}, {"path", "data/" + a.uid + "/mixed"}, {"children", {{"fine", 1}, {"poison", 2}}}});
    EXPECT_EQ(mixed.value("ok", true), false);
    EXPECT_TRUE(Stored("data/" + a.uid + "/mixed").is_null()) << "the write is atomic";

    Restart();
    for (const Outcome& o : outcomes)
        EXPECT_EQ(Stored(o.path).is_null(), !o.ok) << o.path << ": stored exactly when acknowledged";
    EXPECT_TRUE(Stored("data/" + a.uid + "/mixed").is_null());
}

TEST_F(GroupCommitTest, ABatchTheDatabaseDropsIsAnsweredAsFailed) {
    Account a = Guest();
    auto listener = Connect(a.token);
    std::int64_t l = listener->Listen("data/" + a.uid + "/c0");
    listener->NextValue(l);
    RefuseRows("*/doomed*", "ROLLBACK");
    // The listener's connection is gone with the restart: listen again.
    listener = Connect(a.token);
    l = listener->Listen("data/" + a.uid + "/c0");
    listener->NextValue(l);
    auto leaf = [](int c, int i) {
        return "c" + std::to_string(c) + "/" + (c == 0 && i == 30 ? "doomed" : "w") + std::to_string(i);
    };
    std::vector<Outcome> outcomes = RunFlood(server_->Port(), a.token, a.uid, Flood{}, leaf);
    int failed = 0;
    for (const Outcome& o : outcomes) {
        if (!o.ok) {
            ++failed;
            EXPECT_EQ(o.code, "internal") << o.path;
        }
        EXPECT_EQ(Stored(o.path).is_null(), !o.ok) << o.path << ": the server shows exactly what it stored";
    }
    EXPECT_GE(failed, 1) << "the doomed write fails with its batch";
    // What the listener was last told is what is stored: the events of the dropped batch were held back
    // and the stored value was sent again.
    listener->Call({{"op", "ping"}});
    OJson last;
    for (const OJson& e : listener->TakeEvents())
        if (e.value("event", "") == "value" && e["listener"] == l)
            last = e["value"];
    EXPECT_EQ(last, Stored("data/" + a.uid + "/c0"));
    // The server goes on: a later write is stored and seen.
    auto db = Connect(a.token);
    EXPECT_EQ(
        db->Call({{"op", "set"}, {"path", "data/" + a.uid + "/after"}, {"value", 1}}).value("ok", false),
        true);
    Restart();
    for (const Outcome& o : outcomes)
        EXPECT_EQ(Stored(o.path).is_null(), !o.ok) << o.path << ": stored exactly when acknowledged";
    EXPECT_EQ(Stored("data/" + a.uid + "/after"), 1);
}

// A leaf written under what was a text, and a text written over a branch: the rows the tree replaces go, and
// the file reads back as the server showed it.
TEST_F(GroupCommitTest, ReplacedBranchesAndLeavesReadBackAfterARestart) {
    Account a = Guest();
    auto db = Connect(a.token);
    std::string base = "data/" + a.uid + "/t";
    struct Step {
        std::string op, path;
        OJson value;
    };
    const Step steps[] = {
        {"set", "", "text"},                              // a leaf
        {"set", "/x/y", 1},                               // a child under the leaf replaces it
        {"update", "", {{"x/z", 2}, {"w", {{"v", 3}}}}},  // siblings next to it
        {"set", "/x", "flat"},                            // a leaf over a branch
        {"remove", "/w/v", nullptr},                      // the last leaf of a branch
        {"set", "/q/r/s", true},                          // a new deep path
    };
    for (const Step& s : steps) {
        OJson op = {{"op", s.op}, {"path", base + s.path}};
        if (s.op != "remove")
            op[s.op == "update" ? "children" : "value"] = s.value;
        OJson answer = db->Call(op);
        ASSERT_EQ(answer.value("ok", false), true) << s.op << " " << s.path << ": " << answer.dump();
    }
    OJson expected = {{"q", {{"r", {{"s", true}}}}}, {"x", "flat"}};
    EXPECT_EQ(Stored(base), expected);
    Restart();
    EXPECT_EQ(Stored(base), expected) << "the file holds exactly the tree the server showed";
}

}  // namespace

// In the standalone program: connections that keep many writes in flight are killed in the middle;
// every write answered before the kill is in the file.
TEST(StandaloneServer, AcknowledgedBatchedWritesSurviveKillNine) {
    auto dir = FreshDir("batched");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::string bin = MIRELO_SERVER_BIN;
        std::vector<std::string> args = {bin, "serve", "--listen", "127.0.0.1:0", "--data", dir.string()};
        std::vector<char*> argv;
        for (auto& s : args)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char line[256] = {};
    ASSERT_TRUE(fgets(line, sizeof line, out)) << "the server reports its address";
    std::string text = line;
    int port = std::stoi(text.substr(text.rfind(':') + 1));
    auto guest = HttpRequest("POST", "127.0.0.1", port, "/auth/anonymous", "{}");
    OJson account = OJson::parse(guest.body, nullptr, false);
    ASSERT_EQ(guest.status, 200) << guest.error;
    std::string token = account["token"], uid = account["user"]["uid"];

    constexpr int kConnections = 8, kWrites = 150, kKillAfter = 400;
    std::vector<std::unique_ptr<DbClient>> clients;
    for (int c = 0; c < kConnections; ++c) {
        clients.push_back(std::make_unique<DbClient>(port));
        ASSERT_TRUE(clients.back()->Auth(token));
    }
    for (int c = 0; c < kConnections; ++c)
        for (int i = 0; i < kWrites; ++i)
            clients[static_cast<std::size_t>(c)]->SendRaw(
                OJson({{"op", "set"},
                       {"id", 1000 + i},
                       {"path", "data/" + uid + "/k/c" + std::to_string(c) + "-" + std::to_string(i)},
                       {"value", i}})
                    .dump());
    // Answers come in order per connection: read them round-robin and kill once enough have come.
    std::vector<int> acked(kConnections, 0);
    int total = 0;
    for (int i = 0; i < kWrites && total < kKillAfter; ++i)
        for (int c = 0; c < kConnections && total < kKillAfter; ++c) {
            OJson answer = clients[static_cast<std::size_t>(c)]->AnswerTo(1000 + i);
            ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
            acked[static_cast<std::size_t>(c)] = i + 1;
            ++total;
        }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    fclose(out);
    clients.clear();

    ServerOptions options;
    options.dataDir = dir;
    options.log = [](std::string_view) {};
    std::string error;
    auto again = Server::Start(options, &error);
    ASSERT_TRUE(again) << error;
    auto stored = HttpRequest("GET", "127.0.0.1", again->Port(), "/db/data/" + uid + "/k.json", "",
                              {{"Authorization", "Bearer " + again->AdminToken()}});
    OJson k = OJson::parse(stored.body, nullptr, false);
    ASSERT_TRUE(k.is_object()) << stored.body;
    for (int c = 0; c < kConnections; ++c)
        for (int i = 0; i < acked[static_cast<std::size_t>(c)]; ++i)
            EXPECT_TRUE(k.contains("c" + std::to_string(c) + "-" + std::to_string(i)))
                << "acknowledged write " << c << "/" << i << " is in the file";
    again.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace mirelo::test
