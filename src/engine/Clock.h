#pragma once
// Wall-clock time for the app (dates, daily resets, the clock label), injectable so tests run on a
// stepped clock: SystemClock reads the machine's clock and time zone; SteppedClock starts at a given
// instant in a fixed UTC offset and moves only when the frame loop advances it.

#include <chrono>
#include <ctime>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
    // Broken-down local time of an instant (tm_year since 1900, tm_mon 0-based, as std::tm).
    virtual std::tm ToLocal(std::chrono::system_clock::time_point t) const = 0;
    // Local time minus UTC at that instant, in seconds.
    virtual long UtcOffsetSeconds(std::chrono::system_clock::time_point t) const = 0;
    // Called by the frame loop with each frame's unscaled seconds.
    virtual void Advance(double /*seconds*/) {}

    std::tm LocalNow() const { return ToLocal(Now()); }
};

class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
    std::tm ToLocal(std::chrono::system_clock::time_point t) const override;
    long UtcOffsetSeconds(std::chrono::system_clock::time_point t) const override;
};

class SteppedClock : public Clock {
public:
    // Starts at `start`, in a zone `utcOffsetSeconds` east of UTC (no daylight saving).
    explicit SteppedClock(std::chrono::system_clock::time_point start = {}, long utcOffsetSeconds = 0)
        : now_(start), offset_(utcOffsetSeconds) {}
    std::chrono::system_clock::time_point Now() const override;
    std::tm ToLocal(std::chrono::system_clock::time_point t) const override;
    long UtcOffsetSeconds(std::chrono::system_clock::time_point) const override { return offset_; }
    void Advance(double seconds) override { elapsed_ += seconds; }
    void Set(std::chrono::system_clock::time_point t) {
        now_ = t;
        elapsed_ = 0;
    }

private:
    std::chrono::system_clock::time_point now_;
    double elapsed_ = 0;  // kept apart so that many small steps do not round away
    long offset_;
};

// Local civil time -> instant for a given UTC offset (a helper for tests and fixtures).
std::chrono::system_clock::time_point MakeTime(int year, int month, int day, int hour = 0, int minute = 0,
                                               int second = 0, long utcOffsetSeconds = 0);

}  // namespace engine
