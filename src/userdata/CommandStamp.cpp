/*
 * Produces strictly rising stamps by working on time points rather than on the text. Next reads
 * the previous stamp back into milliseconds, compares it with the clock and formats the later
 * result, so adding one carries through every field: after 20231231235959999 comes
 * 20240101000000000. Take feeds each result back in as the next call's previous stamp.
 */
#include "userdata/CommandStamp.h"

#include <chrono>

namespace commandstamp {

namespace {

using Millis = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

// Calendar arithmetic only: the fields are the local time already, no time zone is applied.
Millis ToMillis(const LocalDateTime& t) {
    using namespace std::chrono;
    const sys_days day =
        year{t.year} / month{static_cast<unsigned>(t.month)} / std::chrono::day{static_cast<unsigned>(t.day)};
    return Millis(day.time_since_epoch()) + hours{t.hour} + minutes{t.minute} + seconds{t.second} +
           milliseconds{t.millisecond};
}

LocalDateTime FromMillis(Millis tp) {
    using namespace std::chrono;
    // Rounding down, not towards zero, keeps the time of day from going negative for dates before
    // 1970.
    const auto day = floor<days>(tp);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> time{tp - day};
    LocalDateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(time.hours().count());
    t.minute = static_cast<int>(time.minutes().count());
    t.second = static_cast<int>(time.seconds().count());
    t.millisecond = static_cast<int>(time.subseconds().count());
    return t;
}

std::optional<LocalDateTime> Parse(const std::string& stamp) {
    // With the digit check below, this ensures that stoi sees only short runs of digits and cannot
    // throw. The empty stamp leaves here too.
    if (stamp.size() != 17)
        return std::nullopt;
    for (const char c : stamp)
        if (c < '0' || c > '9')
            return std::nullopt;
    const auto num = [&](std::size_t at, std::size_t n) { return std::stoi(stamp.substr(at, n)); };
    LocalDateTime t;
    t.year = num(0, 4);
    t.month = num(4, 2);
    t.day = num(6, 2);
    t.hour = num(8, 2);
    t.minute = num(10, 2);
    t.second = num(12, 2);
    t.millisecond = num(14, 3);
    return t;
}

}  // namespace

std::string Next(const LocalDateTime& now, const std::string& previous) {
    Millis at = ToMillis(now);
    if (const auto last = Parse(previous)) {
        const Millis lastAt = ToMillis(*last);
        // Covers a clock set back as well as one standing still: with the last stamp at 500 ms and
        // the clock at 498, the result is 501. An unreadable previous stamp leaves the clock
        // reading as it is.
        if (at <= lastAt)
            at = lastAt + std::chrono::milliseconds(1);
    }
    return Helper::GetDateTimeString(FromMillis(at));
}

std::string Take() {
    static std::string last;
    last = Next(Helper::Now(), last);
    return last;
}

}  // namespace commandstamp
