// The local reminder: one planned notification after planning twice, kept across restarts, shown at its
// time, and the notification that opened the app.
#include <gtest/gtest.h>

#include "tests/services/ServicesHarness.h"

namespace services::test {
namespace {

// Each Open() stands for one start of the app: the directory stays the same within a test, so
// whatever a later instance knows came from the file.
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = FreshDir("notify"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::unique_ptr<Notifications> Open() {
        // The clock is a function that reads now_ at each call, so a test moves time by changing
        // now_ and never sleeps.
        auto n = std::make_unique<Notifications>(dir_ / "notifications.json", [this] { return now_; });
        n->show = [this](const LocalNotification& shown) { shownTitles_.push_back(shown.title); };
        return n;
    }
    // What the reminder planning does at every start: cancel, register, plan one.
    static void Plan(Notifications& n, const std::string& kanji, std::int64_t at) {
        // Cancelling first is what keeps the plan at one entry: the reminder planned at an earlier
        // start is dropped before the new one is added.
        n.CancelAll();
        n.RegisterChannel({"mirelo_channel", "Mirelo Channel", "Kanji suggestion notifications", 4});
        LocalNotification r;
        r.title = kanji + " - Don't forget to keep learning this Kanji";
        r.text = "Level: 2/7 - N5.";
        r.data = kanji;
        r.fireAtMs = at;
        EXPECT_NE(n.Schedule(r, "mirelo_channel"), 0);
    }

    std::filesystem::path dir_;
    std::int64_t now_ = 1797588000000LL;
    std::vector<std::string> shownTitles_;
};

TEST_F(NotificationsTest, PlanningTwiceLeavesOneAcrossRestarts) {
    {
        // The inner scope destroys the first instance before the second opens the file, as a real
        // restart would.
        auto n = Open();
        Plan(*n, "日", now_ + 3600000);
    }
    auto n = Open();
    Plan(*n, "月", now_ + 7200000);
    ASSERT_EQ(n->Planned().size(), 1u);
    EXPECT_EQ(n->Planned()[0].data, "月");
    EXPECT_EQ(n->Channels().size(), 1u) << "registering the channel again changes nothing";
}

TEST_F(NotificationsTest, ShownAtItsTimeOnlyOnce) {
    auto n = Open();
    Plan(*n, "日", now_ + 1000);
    n->Update();
    EXPECT_TRUE(shownTitles_.empty()) << "not before its time";
    // The time now equals fireAtMs exactly, so a notification is due at its time and not only
    // after it. The second Update must not show it again.
    now_ += 1000;
    n->Update();
    n->Update();
    EXPECT_EQ(shownTitles_.size(), 1u);
    EXPECT_TRUE(n->Planned().empty());
}

TEST_F(NotificationsTest, OpenedFromTheNotificationHandsItsDataToTheApp) {
    {
        auto n = Open();
        Plan(*n, "火", now_ + 3600000);
    }
    auto started = Open();
    EXPECT_FALSE(started->GetLastIntent().has_value()) << "a normal start has no opening notification";
    // Nothing has been shown yet, so the opening data is that of the notification still planned.
    ASSERT_TRUE(started->OpenFromNotification());
    ASSERT_TRUE(started->GetLastIntent().has_value());
    EXPECT_EQ(started->GetLastIntent()->data, "火");

    // After it was shown (and so left the plan) a tap still opens with it.
    now_ += 3600000;
    started->Update();
    // A new instance is used, so the shown notification must have been kept in the file and not
    // only in memory.
    auto later = Open();
    ASSERT_TRUE(later->OpenFromNotification());
    EXPECT_EQ(later->GetLastIntent()->data, "火");
}

TEST_F(NotificationsTest, UnknownChannelOrUnreadableFilePlansNothing) {
    auto n = Open();
    EXPECT_EQ(n->Schedule(LocalNotification{}, "nope"), 0);
    EXPECT_TRUE(n->Planned().empty());
    // The instance is gone before the file is overwritten, so it cannot write its own state over
    // the broken text. The temporary stream closes at the end of its statement, before the file is
    // opened again.
    n.reset();
    std::ofstream(dir_ / "notifications.json") << "{not json";
    auto broken = Open();
    EXPECT_TRUE(broken->Planned().empty());
    EXPECT_FALSE(broken->OpenFromNotification());
}

}  // namespace
}  // namespace services::test
