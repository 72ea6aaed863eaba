// Remote config against the real server: a value set with the server's admin command arrives after
// fetch + activate, a fetch inside the expiration stays local, values persist, failures keep defaults.
#include <cstdlib>

#include "tests/services/ServicesHarness.h"

namespace services::test {
namespace {

class RemoteConfigClientTest : public ServicesTest {
protected:
    std::unique_ptr<RemoteConfig> Client() {
        auto c = std::make_unique<RemoteConfig>(Endpoint{"127.0.0.1", port_, nullptr, {}}, pump_.Post(), dir_ / "rc.json",
                                                [this] { return now_; });
        c->SetDefaults({{"bonusword_thisweek", "18618"}, {"cur_app_version", "2.4"}});
        return c;
    }
    bool Fetch(RemoteConfig& c, std::chrono::milliseconds expiration) {
        auto r = pump_.Wait<Unit>([&](Callback<Unit> cb) { c.FetchAsync(expiration, cb); });
        return r.IsDone();
    }
    void Activate(RemoteConfig& c) {
        pump_.Wait<bool>([&](Callback<bool> cb) { c.ActivateAsync(cb); });
    }
    std::int64_t now_ = 1797588000000LL;
};

TEST_F(RemoteConfigClientTest, AdminValueArrivesAfterFetchAndActivate) {
    const std::string cmd = std::string(MIRELO_SERVER_BIN) + " config set bonusword_thisweek 4242 --data '" +
                            (dir_ / "server").string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto c = Client();
    EXPECT_EQ(c->GetValue("bonusword_thisweek"), "18618") << "the default answers before any fetch";
    ASSERT_TRUE(Fetch(*c, std::chrono::hours(24)));
    EXPECT_EQ(c->GetValue("bonusword_thisweek"), "18618") << "fetched values wait for the activation";
    Activate(*c);
    EXPECT_EQ(c->GetValue("bonusword_thisweek"), "4242");
    EXPECT_EQ(c->Info().lastFetchStatus, ConfigInfo::FetchStatus::Success);

    c.reset();
    auto again = Client();
    EXPECT_EQ(again->GetValue("bonusword_thisweek"), "4242") << "activated values survive a restart";
}

TEST_F(RemoteConfigClientTest, FetchInsideTheExpirationDoesNotAskTheServer) {
    auto c = Client();
    ASSERT_TRUE(Fetch(*c, std::chrono::hours(2)));
    StopServer();
    now_ += 3600 * 1000;
    EXPECT_TRUE(Fetch(*c, std::chrono::hours(2))) << "an hour later the kept values are young enough";
    EXPECT_EQ(c->ServerFetches(), 1);
    now_ += 2 * 3600 * 1000;
    EXPECT_FALSE(Fetch(*c, std::chrono::hours(2))) << "past the expiration it asks the (stopped) server";
    EXPECT_EQ(c->Info().lastFetchStatus, ConfigInfo::FetchStatus::Failure);
    EXPECT_EQ(c->Info().lastFetchFailureReason, ConfigInfo::FailureReason::Error);
}

// A device clock moved back behind the last fetch cannot tell how old the kept values are: the
// server is asked, or values kept from "later" would stay young for as long as the clock lags.
TEST_F(RemoteConfigClientTest, ClockMovedBackBehindTheLastFetchAsksTheServer) {
    const std::int64_t day = 24 * 3600 * 1000LL;
    struct Case {
        const char* what;
        std::int64_t moved;
        int serverFetches;
    } cases[] = {
        {"an hour later", 3600 * 1000LL, 1},
        {"a second back", -1000, 2},
        {"a month back", -30 * day, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "rc.json");
        auto client = Client();
        ASSERT_TRUE(Fetch(*client, std::chrono::hours(24 * 7)));
        now_ += c.moved;
        EXPECT_TRUE(Fetch(*client, std::chrono::hours(24 * 7)));
        EXPECT_EQ(client->ServerFetches(), c.serverFetches);
    }
}

TEST_F(RemoteConfigClientTest, UnavailableServiceFailsAndDefaultsStay) {
    StopServer();
    auto c = Client();
    EXPECT_FALSE(Fetch(*c, std::chrono::hours(1)));
    Activate(*c);
    EXPECT_EQ(c->GetValue("cur_app_version"), "2.4");
    EXPECT_EQ(c->GetValue("facebook_sharepage"), "") << "a key without default or value reads empty";
}

}  // namespace
}  // namespace services::test
