// Command stamps: one clock reading each, and never the same stamp twice in a run.

#include <gtest/gtest.h>

#include "userdata/CommandStamp.h"

namespace {

// Next takes the clock reading if it is later than the previous stamp, and otherwise the previous
// stamp plus one millisecond. That step follows the calendar: 20261231235959999 becomes
// 20270101000000000, not a number ending in 60 seconds.
TEST(CommandStampTest, NextStampIsLaterThanThePreviousOne) {
    struct Case {
        LocalDateTime now;
        const char* previous;
        const char* stamp;
        const char* why;
    };
    const Case cases[] = {
        {{2026, 12, 18, 10, 5, 7, 42}, "", "20261218100507042", "the clock as it reads"},
        {{2026, 12, 18, 10, 5, 7, 42}, "20261218100507041", "20261218100507042", "the clock moved on"},
        {{2026, 12, 18, 10, 5, 7, 42}, "20261218100507042", "20261218100507043", "same millisecond"},
        {{2026, 12, 31, 23, 59, 59, 999},
         "20261231235959999",
         "20270101000000000",
         "carries into a new year"},
        {{2028, 2, 28, 23, 59, 59, 999}, "20280228235959999", "20280229000000000", "leap day"},
        {{2026, 12, 18, 10, 0, 0, 0}, "20261218100000500", "20261218100000501", "the clock went back"},
        {{2026, 12, 18, 10, 0, 0, 0}, "garbage", "20261218100000000", "an unreadable previous stamp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandstamp::Next(c.now, c.previous), c.stamp) << c.why;
}

// Fifty stamps taken in a tight loop can easily share a millisecond, which is where the step past
// the previous stamp matters. All have 17 digits, so comparing them as text compares them as
// times.
TEST(CommandStampTest, TakenStampsOfOneRunAreDistinct) {
    std::string last;
    for (int i = 0; i < 50; ++i) {
        const std::string stamp = commandstamp::Take();
        ASSERT_EQ(stamp.size(), 17u);
        EXPECT_GT(stamp, last);
        last = stamp;
    }
}

}  // namespace
