// The Backend as the app starts it: the embedded server with its data in the app's folder and nothing
// else to set up, and the standalone server program reached by its address.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/services/ServicesHarness.h"

namespace services::test {
namespace {

TEST(BackendTest, EmbeddedServerStartsInTheDataFolder) {
    Pump pump;
    auto dir = FreshDir("embedded");
    BackendOptions o;
    o.dataDir = dir;
    o.post = pump.Post();
    o.passwordCost = mirelo::PasswordHashCost::Minimum;
    std::string error;
    auto b = Backend::Start(o, &error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(Backend::Current(), b.get());
    ASSERT_NE(b->EmbeddedServer(), nullptr);
    EXPECT_EQ(b->GetEndpoint().host, "127.0.0.1");
    EXPECT_TRUE(std::filesystem::exists(dir / "server" / "mirelo.sqlite"));
    b->GetDatabase().SetPersistenceEnabled(true);
    auto guest = pump.Wait<User>([&](Callback<User> cb) { b->GetAuth().SignInAnonymously(cb); });
    ASSERT_TRUE(guest.IsDone()) << guest.FailureText();
    auto write = pump.Wait<Unit>([&](Callback<Unit> cb) {
        b->GetDatabase().GetReference("data/" + guest.value.uid + "/n").SetValue(30, cb);
    });
    EXPECT_TRUE(write.IsDone()) << write.FailureText();
    auto deps =
        pump.Wait<DependencyStatus>([&](Callback<DependencyStatus> cb) { b->CheckAndFixDependencies(cb); });
    EXPECT_EQ(deps.value, DependencyStatus::Available);
    b.reset();
    pump.Drain();
    EXPECT_EQ(Backend::Current(), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(BackendTest, StandaloneServerProgramServesTheClients) {
    auto dir = FreshDir("standalone");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::string bin = MIRELO_SERVER_BIN, data = (dir / "server").string();
        execl(bin.c_str(), bin.c_str(), "serve", "--listen", "127.0.0.1:0", "--data", data.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char line[256] = {};
    ASSERT_TRUE(fgets(line, sizeof line, out)) << "the server reports its address";
    std::string text = line;
    const std::string url =
        text.substr(text.find("http://"), text.find_last_not_of("\r\n") - text.find("http://") + 1);

    {
        Pump pump;
        BackendOptions o;
        o.serverUrl = url;
        o.dataDir = dir / "app";
        o.post = pump.Post();
        std::string error;
        auto b = Backend::Start(o, &error);
        ASSERT_TRUE(b) << error;
        EXPECT_EQ(b->EmbeddedServer(), nullptr);
        b->GetDatabase().SetPersistenceEnabled(true);
        auto guest = pump.Wait<User>([&](Callback<User> cb) { b->GetAuth().SignInAnonymously(cb); });
        ASSERT_TRUE(guest.IsDone()) << guest.FailureText();
        const auto ref = b->GetDatabase().GetReference("data/" + guest.value.uid + "/o/u");
        auto write = pump.Wait<Unit>([&](Callback<Unit> cb) { ref.SetValue("Lan", cb); });
        ASSERT_TRUE(write.IsDone()) << write.FailureText();
        auto read = pump.Wait<DataSnapshot>([&](Callback<DataSnapshot> cb) { ref.GetValue(cb); });
        EXPECT_EQ(read.value.AsText(), "Lan");
        b.reset();
        pump.Drain();
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(out);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace services::test
