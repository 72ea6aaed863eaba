// The Backend as the app starts it: the embedded server with its data in the app's folder and nothing
// else to set up. (The client suites run against the standalone program by its address.)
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
    const int port = b->GetEndpoint().port;
    b.reset();
    pump.Drain();
    EXPECT_EQ(Backend::Current(), nullptr);

    // The next start keeps the port when it is free, so the links of mails sent earlier still work.
    auto again = Backend::Start(o, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->GetEndpoint().port, port);
    again.reset();
    pump.Drain();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace services::test
