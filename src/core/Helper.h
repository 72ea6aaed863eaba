#pragma once
// Small shared functions: easing curves, Japanese-text tests by character range, a ratio, the
// flight of an object along a curve back into its pool, the local-time stamps of the cloud record,
// and the blocking connectivity probe.
//
// Text tests count UTF-16 code units, the unit their ranges are defined in: a character outside the
// basic plane is two units, neither of them in any of the ranges. Texts come in as UTF-8.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Task.h"

namespace engine {
class Clock;
class Object;
}  // namespace engine

// One reading of the local clock, broken down (local time zone, Gregorian calendar).
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Helper {
public:
    Helper() = delete;

    // ---- Easing (quartic); t is not clamped, so values outside 0..duration extend the curve ----
    static float GetEaseInValue(float t, float start, float change, float duration);
    static float GetEaseOutValue(float t, float start, float change, float duration);
    static float GetEaseValue(float t, float start, float change, float duration);

    // ---- Japanese text ------------------------------------------------------------------------
    // Every unit is kana (U+3040..U+30FF) or kanji (U+4E00..U+9FBF); the empty text is true.
    static bool IsJapaneseText(std::string_view text);
    // Every unit is katakana (U+30A0..U+30FF); the empty text is true.
    static bool IsKatakanaText(std::string_view text);
    // At least one unit is katakana.
    static bool HasKatakanaText(std::string_view text);
    static bool IsKanjiChar(char16_t unit);
    static int CountKanji(std::string_view text);

    // value / total as a ratio (not a percentage); 0 when either is 0.
    static float GetPercentage(int value, int total);

    // ---- Time stamps, each from one reading of the clock ---------------------------------------
    static int GetDateTimeStamp();           // yyyyMMdd
    static int GetDateTimeHourStamp();       // yyyyMMddHH
    static std::string GetDateTimeString();  // "yyyyMMddHHmmssfff", 17 digits
    static int GetDateTimeStamp(const LocalDateTime& t);
    static int GetDateTimeHourStamp(const LocalDateTime& t);
    static std::string GetDateTimeString(const LocalDateTime& t);

    // One reading of the running engine's clock (the system clock when no engine runs). Main
    // thread only, like the engine itself.
    static LocalDateTime Now();
    // An instant broken down in the clock's local time zone, milliseconds included.
    static LocalDateTime ToLocal(const engine::Clock& clock, std::chrono::system_clock::time_point when);

    // ---- Flight along a curve ------------------------------------------------------------------
    // A timed task for the caller to start: flies `object` from where it stands (relative to its
    // parent) towards `target` along the quadratic curve through `control`, `speed` curve lengths
    // per second, then after 0.5 s hides it and pushes it onto `pool` (a stack of hidden objects,
    // back = top) unless the pool already holds it. A speed of 0 or less ends the flight at once.
    // An object destroyed meanwhile ends the task.
    static engine::Task MoveTowardsCurve(engine::Object* object, engine::Vec3 target, float speed,
                                         engine::Vec2 control, std::vector<engine::Object*>& pool);

    // ---- Connectivity probe -------------------------------------------------------------------
    struct ProbeSettings {
        std::string url;     // empty: no page configured, the probe answers false
        std::string marker;  // must lie within the page's first 80 characters
        std::chrono::milliseconds timeout{2000};
    };
    // Blocks the caller for at most the time-out, so the app calls it on a worker thread (with
    // settings copied on the main thread). True only when the page answers 200..298 and its first
    // 80 characters contain the marker.
    static bool CheckInternetConnection();
    static bool CheckInternetConnection(const ProbeSettings& settings);
    // GET: the first 80 UTF-16 units of the body as UTF-8, or "" on any failure or on a status
    // outside 200..298 (299 included). At most a few hundred bytes are read.
    static std::string GetHtmlFromUri(const std::string& address);
    static std::string GetHtmlFromUri(const std::string& address, std::chrono::milliseconds timeout);

    // Set by the app from its flags (the status page of our server by default).
    static void SetProbeSettings(ProbeSettings settings);
    static const ProbeSettings& GetProbeSettings();
};
