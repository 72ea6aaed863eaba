// Status probe, remote configuration and push messages.
#include "server/Protocol.h"
#include "tests/server/ServerHarness.h"

namespace mirelo::test {
namespace {

TEST_F(ServerTest, StatusCarriesTheProbeMarkerNearItsStart) {
    // The marker must lie wholly within the first 80 characters; one cut off at the end would not
    // be found.
    auto r = Http("GET", "/status");
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.text.substr(0, 80).find(protocol::kStatusMarker), std::string::npos) << r.text.substr(0, 80);
}

TEST_F(ServerTest, ASecondServerOnTheSameFolderIsRefused) {
    ServerOptions options;
    // The fixture's own server is already running on dir_, so this start competes with a live one.
    options.dataDir = dir_;
    options.log = [](std::string_view) {};
    std::string error;
    EXPECT_FALSE(Server::Start(options, &error)) << "two in-memory trees would overwrite each other's writes";
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
}

// A port out of range would otherwise wrap to another port silently.
TEST(ServerStart, RefusesListenAddressesItCannotTakeAsWritten) {
    // In 16 bits 70000 would wrap to 4464 and -1 to 65535, while a parser that stops at the first
    // letter would read "80x" as 80.
    for (const char* listen : {"127.0.0.1:70000", "127.0.0.1:80x", "127.0.0.1:-1", "not-an-address:8080"}) {
        // A fresh folder for each address rules out the refusal for a folder in use, leaving the
        // address as the cause.
        auto dir = FreshDir("listen");
        ServerOptions options;
        options.dataDir = dir;
        options.listen = listen;
        options.log = [](std::string_view) {};
        std::string error;
        EXPECT_FALSE(Server::Start(options, &error)) << listen;
        EXPECT_NE(error.find(listen), std::string::npos) << "the error names the address: " << error;
        std::filesystem::remove_all(dir);
    }
}

TEST_F(ServerTest, ConfigAnswersTheThreeKeysWithDefaults) {
    auto r = Http("GET", "/config");
    ASSERT_EQ(r.status, 200);
    // Compared as text, so the order of the keys is part of what is checked.
    EXPECT_EQ(r.text, R"({"bonusword_thisweek":"18618","facebook_sharepage":"","cur_app_version":"2.4"})");
}

TEST_F(ServerTest, PushReachesConnectedClientsAndLaterOnesWithinADay) {
    Account a = Guest();
    Account b = Guest();
    auto early = Connect(a.token);
    auto other = Connect(b.token);
    // Push returns the number of connections reached. An empty last argument addresses everyone,
    // here one connection each for a and b.
    EXPECT_EQ(server_->Push("New words", "https://example.invalid/w", ""), 2);
    auto got = early->NextFrame();
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)["event"], "push");
    EXPECT_EQ((*got)["title"], "New words");
    EXPECT_EQ((*got)["link"], "https://example.invalid/w");

    EXPECT_EQ(server_->Push("Only for you", "", a.uid), 1)
        << "a push to one user reaches only its connections";

    auto late = Connect();
    late->Auth(b.token);
    // The newest push overall went to a alone, so b must get the older one meant for everyone.
    auto kept = late->NextFrame();
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["title"], "New words") << "the newest message for this user, kept for a day";

    Step(25LL * 3600 * 1000);
    auto tooLate = Connect();
    tooLate->Auth(b.token);
    // The ping marks the end of the wait: a kept message would arrive before its answer and be
    // among the events taken next. Taking events without it could miss a late one.
    OJson next = tooLate->Call({{"op", "ping"}});
    EXPECT_TRUE(tooLate->TakeEvents().empty()) << "a message older than a day is not sent again";
    EXPECT_EQ(next["ok"], true);
}

}  // namespace
}  // namespace mirelo::test
