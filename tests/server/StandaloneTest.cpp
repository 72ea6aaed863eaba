// The standalone program: acknowledged writes survive kill -9, and the admin commands work on a live data
// folder.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/server/ServerHarness.h"

namespace mirelo::test {
namespace {

// Runs the server program as a child process and checks what it leaves in, or reads from, a data
// folder. RunProgram puts the child's stdout on a pipe. ReadAll drains that pipe and reaps the
// child, which suits commands that end by themselves, while the serve test reads one line and
// later kills and reaps the child itself. Two tests then open the same folder with a Server in the
// test process once the child is gone; the last one runs commands while the fixture's server is
// using the folder.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

// Runs mirelo-server with args; its stdout is readable through out.
Child RunProgram(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        std::string bin = MIRELO_SERVER_BIN;
        argv.push_back(bin.data());
        // execv takes mutable char pointers, so the arguments are copied into strings that live
        // until the call. The loop binds by reference because pointers into per-iteration copies
        // would dangle.
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the atexit handlers and stdio buffers copied
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    // The parent has to drop its write end: a pipe reports end of file only when all copies of
    // that end are closed, so ReadAll would otherwise wait forever.
    close(fds[1]);
    return {pid, fdopen(fds[0], "r")};
}

// Drains the pipe before waiting, since a child blocked on a full pipe would never exit. The exit
// status is collected but not returned, so callers judge a command by its text alone.
std::string ReadAll(Child c) {
    std::string out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, c.out))
        out.append(buf, n);
    fclose(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return out;
}

TEST(StandaloneServer, AcknowledgedWritesSurviveKillNine) {
    auto dir = FreshDir("durable");
    // Port 0 lets the system pick a free port, which is then known only from the line the server
    // prints.
    Child server = RunProgram({"serve", "--listen", "127.0.0.1:0", "--data", dir.string()});
    ASSERT_GT(server.pid, 0);
    char line[256] = {};
    ASSERT_TRUE(fgets(line, sizeof line, server.out)) << "the server reports its address";
    std::string text = line;
    int port = std::stoi(text.substr(text.rfind(':') + 1));

    auto guest = HttpRequest("POST", "127.0.0.1", port, "/auth/anonymous", "{}");
    OJson account = OJson::parse(guest.body, nullptr, false);
    ASSERT_EQ(guest.status, 200) << guest.error;
    std::string token = account["token"], uid = account["user"]["uid"];
    DbClient db(port);
    ASSERT_TRUE(db.Auth(token));
    const int kWrites = 200;
    // Call returns only with the answer to its own id, so all 200 writes are acknowledged when the
    // loop ends.
    for (int i = 0; i < kWrites; ++i) {
        OJson answer =
            db.Call({{"op", "set"}, {"path", "data/" + uid + "/i/" + std::to_string(i)}, {"value", ""}});
        ASSERT_EQ(answer.value("ok", false), true) << i;
    }
    // SIGKILL cannot be caught, so no shutdown code gets to save anything. The wait makes sure the
    // process is gone before the folder is opened again.
    kill(server.pid, SIGKILL);
    int status = 0;
    waitpid(server.pid, &status, 0);
    fclose(server.out);

    ServerOptions options;
    options.dataDir = dir;
    options.log = [](std::string_view) {};
    std::string error;
    auto again = Server::Start(options, &error);
    ASSERT_TRUE(again) << error;
    DbClient after(again->Port());
    ASSERT_TRUE(after.Auth(token)) << "the session survives too";
    OJson bookmarks = after.Call({{"op", "get"}, {"path", "data/" + uid + "/i"}})["value"];
    EXPECT_EQ(bookmarks.size(), static_cast<std::size_t>(kWrites)) << "every acknowledged write is there";
    again.reset();
    std::filesystem::remove_all(dir);
}

// The database holds password hashes and sessions: owner-only however the folder was first used.
TEST(StandaloneServer, AdminCommandFirstInAFolderLeavesTheDatabaseOwnerOnly) {
    auto dir = FreshDir("cli-first");
    // Under umask 022 a file requested as 0666 comes out as 0644, so a mode of 0600 can't be owed
    // to the caller's umask. The child inherits the mask, and it is restored once the command has
    // ended.
    const mode_t old = ::umask(022);
    ReadAll(RunProgram({"config", "set", "cur_app_version", "2.6", "--data", dir.string()}));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "mirelo.sqlite").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ServerOptions options;
    options.dataDir = dir;
    options.log = [](std::string_view) {};
    std::string error;
    auto server = Server::Start(options, &error);
    ASSERT_TRUE(server) << error;
    EXPECT_NE(HttpRequest("GET", "127.0.0.1", server->Port(), "/config", "").body.find("2.6"),
              std::string::npos)
        << "the server takes the folder the command line made";
    server.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(ServerTest, AdminCommandsWorkOnALiveDataFolder) {
    std::string data = dir_.string();
    EXPECT_NE(ReadAll(RunProgram({"config", "set", "cur_app_version", "2.5", "--data", data})).find("2.5"),
              std::string::npos);
    EXPECT_EQ(Http("GET", "/config").body["cur_app_version"], "2.5")
        << "the running server reads the new value";
    EXPECT_NE(ReadAll(RunProgram({"config", "get", "cur_app_version", "--data", data})).find("2.5"),
              std::string::npos);

    Account a = SignUp("cli@mail.test");
    auto db = Connect(a.token);
    // The client connected above is the one receiver that "delivered to 1" counts, so Connect has
    // to come before the push.
    std::string pushed = ReadAll(
        RunProgram({"push", "--title", "Hello", "--link", "https://example.invalid", "--data", data}));
    EXPECT_NE(pushed.find("delivered to 1"), std::string::npos) << pushed;
    auto event = db->NextFrame();
    ASSERT_TRUE(event);
    EXPECT_EQ((*event)["title"], "Hello");

    std::string shown = ReadAll(RunProgram({"user", "show", a.uid, "--data", data}));
    EXPECT_NE(shown.find("\"password\""), std::string::npos) << shown;
    EXPECT_EQ(ReadAll(RunProgram({"user", "show", "../../etc", "--data", data})).size(), 0u)
        << "ids are checked";
    // The fixture sets the world interval to an hour, so the node is flushed by hand before the
    // command reads it.
    server_->FlushWorld();
    EXPECT_NE(ReadAll(RunProgram({"world", "--data", data})).find("\"k1\""), std::string::npos);
    Post("/auth/verify/send", OJson::object(), a.token);
    EXPECT_NE(ReadAll(RunProgram({"outbox", "--data", data})).find("c***@mail.test"), std::string::npos);
}

}  // namespace
}  // namespace mirelo::test
