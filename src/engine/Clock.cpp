/*
 * Converts between instants and calendar fields. SystemClock leaves this to the C library and the
 * machine's zone, while SteppedClock adds its fixed offset and uses the integer arithmetic here,
 * so its results do not depend on the machine. DaysFromCivil and UtcFields are inverses and share
 * the same 400-year eras.
 */
#include "engine/Clock.h"

#include <cmath>

namespace engine {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // falls in era -1.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day within the March-based year, from 0: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5
    // = 306.
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

std::tm UtcFields(long long secs) {
    std::tm out{};
    long long days = secs / 86400;
    long long rem = secs % 86400;
    // Before 1970 the remainder is negative: -1 becomes day -1 with 86399 seconds left, 23:59:59
    // on 31 December 1969.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    out.tm_hour = static_cast<int>(rem / 3600);
    out.tm_min = static_cast<int>(rem % 3600 / 60);
    out.tm_sec = static_cast<int>(rem % 60);
    // Adding 11 keeps the sum positive for earlier days: day 0 gives 4, day -1 gives 10 % 7 = 3, a
    // Wednesday.
    out.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 0 to 9 are March to December and 10 and 11 are January and
    // February of the next civil year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    out.tm_year = static_cast<int>(y - 1900);
    out.tm_mon = static_cast<int>(m - 1);
    out.tm_mday = static_cast<int>(d);
    out.tm_yday = static_cast<int>(days - DaysFromCivil(static_cast<int>(y), 1, 1));
    out.tm_isdst = 0;
    return out;
}

}  // namespace

std::tm SystemClock::ToLocal(std::chrono::system_clock::time_point t) const {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
    localtime_r(&tt, &out);
    return out;
}

long SystemClock::UtcOffsetSeconds(std::chrono::system_clock::time_point t) const {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    return local.tm_gmtoff;
}

std::chrono::system_clock::time_point SteppedClock::Now() const {
    return now_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                      std::chrono::duration<double>(elapsed_));
}

std::tm SteppedClock::ToLocal(std::chrono::system_clock::time_point t) const {
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    auto floorSecs = secs;
    // The cast truncates toward zero, so half a second before 1970 gives 0; stepping back to -1
    // keeps the instant in its own second.
    if (std::chrono::system_clock::time_point(std::chrono::seconds(secs)) > t)
        --floorSecs;
    return UtcFields(floorSecs + offset_);
}

std::chrono::system_clock::time_point MakeTime(int year, int month, int day, int hour, int minute, int second,
                                               long utcOffsetSeconds) {
    // The offset is subtracted to reach UTC: 09:00 at offset 32400 is 00:00 UTC.
    const long long secs =
        DaysFromCivil(year, month, day) * 86400 + hour * 3600LL + minute * 60LL + second - utcOffsetSeconds;
    return std::chrono::system_clock::time_point(std::chrono::seconds(secs));
}

}  // namespace engine
