// The Backend as the app starts it: the embedded server with its data in the app's folder and nothing
// else to set up. (The client suites run against the standalone program by its address.)
#include "engine/Files.h"
#include "tests/services/ServicesHarness.h"

namespace services::test {
namespace {

TEST(BackendTest, EmbeddedServerStartsInTheDataFolder) {
    Pump pump;
    auto dir = FreshDir("embedded");
    // The port of an earlier run, held by the test from here to the end so that no other test can take
    // it while the server is down.
    const testsupport::HeldPort held;
    ASSERT_GT(held.Port(), 0);
    std::filesystem::create_directories(dir / "server");
    std::ofstream(dir / "server" / "server.port") << held.Port();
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
    EXPECT_EQ(b->GetEndpoint().port, held.Port()) << "the earlier run's port is taken again";
    b.reset();
    pump.Drain();
    EXPECT_EQ(Backend::Current(), nullptr);

    // The next start keeps the port, so the links of mails sent earlier still work.
    EXPECT_EQ(std::atoi(engine::Files::ReadAll(dir / "server" / "server.port").value_or("").c_str()),
              held.Port());
    auto again = Backend::Start(o, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->GetEndpoint().port, held.Port());
    again.reset();
    pump.Drain();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace services::test
