/*
 * Holds the start-up decisions that need no screen: whether an account must verify its address,
 * whether a typed name will do, which stored option values are usable, and what the reminder says
 * and when it fires. The option checks never report an error but answer with a usable value,
 * falling back to a default, so callers compare the result with the input to notice a bad one.
 */
#include "screens/startup/StartupRules.h"

#include <charconv>
#include <cstdint>

#include "content/KanjiInstant.h"
#include "core/GameManager.h"
#include "localization/LanguageManager.h"

namespace startup {

namespace {

bool IsBlank(char c) {
    // The range covers tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The whole text as a decimal integer, or false (no sign but '-', no blanks, no other characters).
bool ParseInt(std::string_view text, int& out) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both tests are needed: ec catches overflow and text without digits, ptr catches a tail, as
    // in "7x".
    return ec == std::errc() && ptr == end;
}

std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The search resumes behind the inserted value, so a value that itself contains the placeholder is
// not expanded again and cannot loop forever.
std::string Replace(std::string text, std::string_view placeholder, std::string_view value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

}  // namespace

bool NeedsEmailVerification(const services::User& user, bool isEmailTypeAccount, bool linkRecorded) {
    if (user.isAnonymous || user.isEmailVerified)
        return false;
    // Stands before the link test on purpose of order: an email-type account has to verify even
    // when a link is recorded, while for other accounts the link settles it before the providers
    // are looked at.
    if (isEmailTypeAccount)
        return true;
    if (linkRecorded)
        return false;
    for (const auto& entry : user.providers)
        if (entry.providerId == "password")
            return true;
    return false;
}

std::string TrimName(std::string_view typed) {
    std::size_t first = 0, last = typed.size();
    while (first < last && IsBlank(typed[first]))
        ++first;
    while (last > first && IsBlank(typed[last - 1]))
        --last;
    return std::string(typed.substr(first, last - first));
}

// Returns the text key of the first problem found, or an empty string when the name passes. A name
// of blanks alone counts as empty, and a blank between letters fails the character test.
std::string CheckUserName(std::string_view typed) {
    const std::string trimmed = TrimName(typed);
    if (trimmed.empty())
        return "userinfo.validation.empty";
    if (CodePoints(typed) > 20)
        return "userinfo.validation.length";
    for (const char c : trimmed)
        if (!IsAsciiLetterOrDigit(c))
            return "userinfo.validation.char";
    return {};
}

int AvatarButtonFor(std::string_view avatarOption, int buttonCount) {
    int n = 0;
    if (!ParseInt(avatarOption, n) || n <= 0 || n > buttonCount)
        return FALLBACK_AVATAR_BUTTON;
    // Options count from 1 and buttons from 0: with 27 buttons "27" gives 26, while "0", "28" and
    // unreadable text give the fallback.
    return n - 1;
}

std::string ValidNotificationTime(std::string_view value) {
    int hour = 0;
    // -1 is kept as a valid value, the one for which Route plans no reminder.
    if (ParseInt(value, hour) && (hour == -1 || (hour >= 0 && hour <= 23)))
        return std::to_string(hour);
    return std::to_string(GameManager::DEFAULT_NOTIFICATION_TIME);
}

std::string ValidProgressGrade(std::string_view value) {
    int grade = 0;
    if (ParseInt(value, grade) && grade >= 0 && grade <= 5)
        return std::to_string(grade);
    return "0";
}

std::string ReminderTitle(const KanjiInstant& kanji) {
    return Replace(LanguageManager::GetText("android.notification.title"), "{0}", kanji.Kanji());
}

std::string ReminderText(const KanjiInstant& kanji) {
    return LanguageManager::GetText("share.level") + ": " + std::to_string(kanji.Level()) + "/" +
           std::to_string(kanji.MaxLevel()) + " - N" + kanji.SValues().Text(KanjiInstant::GradeType) + ". " +
           kanji.Reading() + ". " + kanji.Meaning();
}

std::chrono::system_clock::time_point ReminderFireTime(std::chrono::system_clock::time_point now,
                                                       long utcOffsetSeconds, int hour) {
    using namespace std::chrono;
    constexpr std::int64_t DAY = 24 * 3600;
    const std::int64_t local = duration_cast<seconds>(now.time_since_epoch()).count() + utcOffsetSeconds;
    // Floor division, so instants before 1970 still land on their own day.
    const std::int64_t today = local >= 0 ? local / DAY : -((-local + DAY - 1) / DAY);
    // The reminder falls on the next local day, even if the hour is still to come today. With an
    // offset of 25200 and hour 8, 72000 s after the epoch is 97200 local, day 1; fireLocal is 2 *
    // 86400 + 28800 = 201600, which gives 176400 in UTC.
    const std::int64_t fireLocal = (today + 1) * DAY + static_cast<std::int64_t>(hour) * 3600;
    return system_clock::time_point(seconds(fireLocal - utcOffsetSeconds));
}

}  // namespace startup
