/*
 * Checks the startup rules as plain functions: the user name check, the avatar fallback, the
 * repair of stored options, the reminder time and the decision to ask for e-mail verification.
 * Each test walks a table of inputs and expected results, with no screen, engine or service
 * started. Stored options go in as text, so the tables include values that are not numbers at all.
 * The checks are EXPECTs, so one wrong row does not hide those after it.
 */
#include "screens/startup/StartupRules.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/Clock.h"

namespace {

// Length is judged on the text as typed, while the other rules look at the trimmed text. Nineteen
// letters and two blanks thus fail as too long, yet " Tester1 " passes although a blank inside a
// name is refused.
TEST(StartupRules, UserNameCheckNamesTheFirstBrokenRule) {
    struct Case {
        const char* typed;
        // Key of the broken rule; an empty string means the name is accepted.
        const char* key;
    } cases[] = {
        {"Tester1", ""},
        {" Tester1 ", ""},                                        // blanks around are trimmed
        {"abcdefghijklmnopqrs  ", "userinfo.validation.length"},  // 19 + 2 = 21 as typed
        {"abcdefghijklmnopqrst", ""},                             // exactly 20
        {"a b", "userinfo.validation.char"},
        {"Tên", "userinfo.validation.char"},  // a letter outside a-z
        {"x_y", "userinfo.validation.char"},
        {"", "userinfo.validation.empty"},
        {"   ", "userinfo.validation.empty"},
        {"ababababababababababababab", "userinfo.validation.length"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::CheckUserName(c.typed), c.key) << "\"" << c.typed << "\"";
    // The check returns only a key, so the trimmed name has to be fetched by a call of its own.
    EXPECT_EQ(startup::TrimName(" Tester1 "), "Tester1");
}

// Options count from 1 and buttons from 0, so "54" is button 53, the last of 54. Whatever does not
// name a button gives button 45, which is avatar 46. "7x" shows that a number followed by other
// text is refused as a whole.
TEST(StartupRules, AStoredAvatarWithoutAButtonFallsBackInsteadOfIndexingPastTheGrid) {
    struct Case {
        const char* option;
        int button;
    } cases[] = {
        {"1", 0},     {"54", 53},  {"0", 45}, {"-3", 45}, {"55", 45},
        {"9999", 45}, {"abc", 45}, {"", 45},  {"7x", 45},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::AvatarButtonFor(c.option, 54), c.button) << "Avatar \"" << c.option << "\"";
}

// One value is run through both repairs. Hours from -1 to 23 are kept and others become "9";
// grades from 0 to 5 are kept and others become "0". A leading blank, as in " 3", already counts
// as broken.
TEST(StartupRules, OptionsThatScreensIndexWithAreRepaired) {
    struct Case {
        const char* value;
        const char* hour;
        const char* grade;
    } cases[] = {
        {"9", "9", "0"},  {"0", "0", "0"}, {"23", "23", "0"}, {"-1", "-1", "0"},
        {"24", "9", "0"}, {"5", "5", "5"}, {"6", "6", "0"},   {"-2", "9", "0"},
        {"", "9", "0"},   {"x", "9", "0"}, {" 3", "9", "0"},  {"3", "3", "3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startup::ValidNotificationTime(c.value), c.hour)
            << "NotificationTime \"" << c.value << "\"";
        EXPECT_EQ(startup::ValidProgressGrade(c.value), c.grade)
            << "CurrentProgressGrade \"" << c.value << "\"";
    }
}

// The day is counted on the local calendar. In the second row 00:05 on 31 December at UTC+7 is
// still 17:05 on the 30th in UTC, so adding a day to the UTC date would give the 31st and not 1
// January. That row also shows that 09:00 of the same day is skipped although it still lies ahead.
TEST(StartupRules, TheReminderFiresTomorrowAtTheHourInLocalTime) {
    struct Case {
        int y, mo, d, h, mi;
        // Seconds ahead of UTC, negative to the west.
        long offset;
        int hour;
        int fy, fmo, fd;
    } cases[] = {
        {2026, 12, 26, 22, 30, 7 * 3600, 9, 2026, 12, 27},  // late evening
        {2026, 12, 31, 0, 5, 7 * 3600, 9, 2027, 1, 1},      // just after midnight, year end
        {2026, 2, 28, 12, 0, -5 * 3600, 0, 2026, 3, 1},     // west of UTC, hour 0
        {2028, 2, 28, 23, 59, 0, 23, 2028, 2, 29},          // leap day
    };
    for (const Case& c : cases) {
        const auto now = engine::MakeTime(c.y, c.mo, c.d, c.h, c.mi, 0, c.offset);
        EXPECT_EQ(startup::ReminderFireTime(now, c.offset, c.hour),
                  engine::MakeTime(c.fy, c.fmo, c.fd, c.hour, 0, 0, c.offset))
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
    }
}

// Guests and verified addresses are never asked. For the others either the flag is set, or the
// account has a password provider and was not linked here. A set flag outweighs the link, as the
// last row shows.
TEST(StartupRules, OnlyAnUnverifiedPasswordAccountMustVerify) {
    const auto user = [](bool anonymous, bool verified, std::vector<std::string> providers) {
        services::User u;
        u.uid = "u";
        u.isAnonymous = anonymous;
        u.isEmailVerified = verified;
        for (auto& p : providers)
            u.providers.push_back({p});
        return u;
    };
    struct Case {
        services::User user;
        bool flag;
        bool linked;
        bool verify;
        const char* what;
    } cases[] = {
        {user(false, false, {"password"}), false, false, true, "the flag was lost with a reinstall"},
        {user(false, false, {"password"}), true, false, true, "the flag and the account agree"},
        {user(false, true, {"password"}), true, false, false, "a verified address"},
        {user(true, false, {}), true, false, false, "a guest, whatever the flag says"},
        {user(false, false, {"google.com"}), false, false, false, "a provider account"},
        {user(false, false, {"google.com"}), true, false, true, "the local flag still counts"},
        {user(false, false, {"password"}), false, true, false, "a guest that linked an address here"},
        {user(false, false, {"password"}), true, true, true, "signed in again by e-mail after a link"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::NeedsEmailVerification(c.user, c.flag, c.linked), c.verify) << c.what;
}

}  // namespace
