// The start-up reads and the value listeners, against the real server.

#include <gtest/gtest.h>

#include "CloudTestSupport.h"

namespace {

using namespace userdata_test;

// These tests write values into a user's node as admin, run Init, and check what the local statics
// hold afterwards. They also count the attached listeners and the events these raise, over a
// second Init and over a change of user. To prove that an event did not come, a test writes the
// unwanted change first and then a marker through Sentinel; once the marker has arrived, anything
// earlier would have been seen.
class StartupReadsTest : public CloudTest {
protected:
    // Waits for a point value set by the admin as a marker: every event sent before it has arrived.
    void Sentinel(int points) {
        // The points must differ from the value held now, or the wait ends at once and proves
        // nothing.
        AdminSet("data/" + Uid() + "/p", points);
        ASSERT_TRUE(pump_.Until([&] { return GameManager::PointValue() == points; }));
    }
};

TEST_F(StartupReadsTest, NewGuestReadsAsDefaults) {
    SignIn();
    // Kept for comparison: a user without stored options must come out of Init with the same ones.
    const auto options = FireBaseManager::UserOptions();
    // Values other than the defaults are planted first, so a read that skipped a missing node
    // would leave them visible.
    GameManager::SetGoldValue(99);
    GameManager::AllSlots = 3;
    GameManager::UserRank = "x";
    GameManager::ViewedVideos = 5;
    GameManager::ViewedVideosToday = 5;
    InitAndWait();
    EXPECT_FALSE(FireBaseManager::IsInitFailed);
    EXPECT_EQ(GameManager::GoldValue(), 0);
    EXPECT_EQ(GameManager::PointValue(), 0);
    EXPECT_EQ(GameManager::UserRank, "-1");
    EXPECT_EQ(GameManager::AllSlots, 30);
    EXPECT_EQ(GameManager::ViewedVideos, 0);
    EXPECT_EQ(GameManager::ViewedVideosToday, 0);
    EXPECT_FALSE(GameManager::SharedFacebook);
    EXPECT_EQ(GameManager::PrivateMessage, "");
    EXPECT_FALSE(GameManager::IsPrivateMessageRead);
    EXPECT_EQ(FireBaseManager::UserOptions(), options);
    EXPECT_EQ(FireBaseManager::AttachedListenerCount(), 4u);
}

TEST_F(StartupReadsTest, StoredValuesAreReadTolerantly) {
    SignIn();
    const std::string user = "data/" + Uid();
    // The view count carries a date after the dot, and x counts only when that date is today. The
    // stamp less one need not be a real date; it only has to differ from today.
    const int today = Helper::GetDateTimeStamp();
    AdminSet(user + "/s", 20261201);  // first: the server rewards a share with gold
    AdminSet(user + "/g", "17");      // decimal text counts as a number
    AdminSet(user + "/p", "lots");
    AdminSet(user + "/n", 28);
    AdminSet(user + "/r", "12");
    AdminSet(user + "/j", Json::parse(R"({"c":"hello","r":"0"})"));
    AdminSet(user + "/x", 4);
    struct Case {
        std::string v;
        int total, today;
        const char* why;
    };
    const Case cases[] = {
        {"12." + std::to_string(today - 1), 12, 0, "yesterday's views: x is not read"},
        {"12." + std::to_string(today), 12, 4, "today's views: x is read"},
        {"12.0", 12, 0, "no date"},
        {"12", 12, 0, "no date part at all"},
    };
    for (const auto& c : cases) {
        AdminSet(user + "/v", c.v);
        // -1 marks the value as not read yet. The wait below ends when it changes, so a result
        // left from the case before cannot pass for the new one.
        GameManager::ViewedVideosToday = -1;
        InitAndWait();
        ASSERT_TRUE(pump_.Until([] { return GameManager::ViewedVideosToday != -1; })) << c.why;
        EXPECT_EQ(GameManager::ViewedVideos, c.total) << c.why;
        EXPECT_EQ(GameManager::ViewedVideosToday, c.today) << c.why;
    }
    EXPECT_FALSE(FireBaseManager::IsInitFailed);
    EXPECT_EQ(GameManager::GoldValue(), 17);
    EXPECT_EQ(GameManager::PointValue(), 0) << "a value that is no number takes the default";
    EXPECT_EQ(GameManager::AllSlots, 28);
    EXPECT_EQ(GameManager::UserRank, "12");
    EXPECT_TRUE(GameManager::SharedFacebook);
    EXPECT_EQ(GameManager::PrivateMessage, "hello");
    EXPECT_FALSE(GameManager::IsPrivateMessageRead) << "only \"1\" marks the message read";
}

TEST_F(StartupReadsTest, ASecondInitReadsAgainWithoutASecondListener) {
    SignIn();
    InitAndWait();
    InitAndWait();
    EXPECT_EQ(FireBaseManager::AttachedListenerCount(), 4u);
    int raised = 0;
    // Subscribed after both Init calls, so only the change made below is counted. A second
    // listener on the same node would raise the event twice.
    auto sub = GameManager::OnUpdateGold().Subscribe([&] { ++raised; });
    AdminSet("data/" + Uid() + "/g", 9);
    Sentinel(4);
    EXPECT_EQ(GameManager::GoldValue(), 9);
    EXPECT_EQ(raised, 1) << "one gold listener per user, however often Init runs";
}

TEST_F(StartupReadsTest, AnotherUsersValuesNeverReachTheNewUser) {
    SignIn();
    const std::string first = Uid();
    InitAndWait();
    // Leaves traces of the first user in statics that belong to an account, to be looked for after
    // the next sign-in.
    FireBaseManager::IsEmailTypeAccount = true;
    GameManager::IsFinishTutorial = true;
    GameManager::DailyTasksStep = "20261218-11111";
    GameManager::IsLinkAccountSucceeded = true;
    DataBaseManager::UserData_Bookmarks = {"1"};
    FireBaseManager::SetOptionValue(Options::UserName, "first");

    FireBaseManager::SignOut();
    EXPECT_EQ(FireBaseManager::AttachedListenerCount(), 0u) << "signing out detaches the listeners";
    SignIn();
    ASSERT_NE(Uid(), first);
    // Checked before Init runs for the new user, so the clean values must come from the change of
    // user and not from reading the new user's nodes.
    EXPECT_FALSE(FireBaseManager::IsEmailTypeAccount) << "the account type is the first user's";
    EXPECT_FALSE(GameManager::IsFinishTutorial);
    EXPECT_EQ(GameManager::DailyTasksStep, "");
    EXPECT_FALSE(GameManager::IsLinkAccountSucceeded);
    EXPECT_TRUE(DataBaseManager::UserData_Bookmarks.empty());
    EXPECT_EQ(FireBaseManager::GetOption(Options::UserName), "");
    InitAndWait();

    std::vector<int> gold;
    auto sub = GameManager::OnUpdateGold().Subscribe([&] { gold.push_back(GameManager::GoldValue()); });
    // The first user's change is sent before the new user's. A listener left behind would put 50
    // ahead of the 3 in the list.
    AdminSet("data/" + first + "/g", 50);
    AdminSet("data/" + Uid() + "/g", 3);
    Sentinel(2);
    EXPECT_EQ(gold, std::vector<int>{3}) << "the first user's gold change never arrives";
}

TEST_F(StartupReadsTest, FailedReadsStillCompleteThePass) {
    SignIn();
    // Changed after sign-in and before Init, so that the reads go to a node this user may not see.
    FireBaseManager::user->uid = "someoneElse";  // the server refuses these reads
    InitAndWait();
    EXPECT_TRUE(FireBaseManager::IsInitFailed) << "the splash screen can show its error";
    // A refused read must be counted off like a successful one, or start-up would wait for it
    // without end.
    EXPECT_LE(FireBaseManager::InitProcesses, 0);
}

}  // namespace
