#include "core/Helper.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/Clock.h"
#include "engine/Engine.h"

namespace {

// Decodes UTF-8 into UTF-16 units and hands each unit to `unit`, which returns false to stop.
// A malformed byte becomes U+FFFD, which lies in no range of ours.
template <typename Fn>
void ForEachUtf16Unit(std::string_view text, Fn unit) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= text.size();
            char32_t value = b0 & (0x7F >> len);
            for (std::size_t k = 1; ok && k < len; ++k) {
                const auto b = static_cast<unsigned char>(text[i + k]);
                if ((b & 0xC0) != 0x80)
                    ok = false;
                value = (value << 6) | (b & 0x3F);
            }
            if (ok) {
                cp = value;
            } else {
                len = 1;
            }
        }
        i += len;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            const char32_t v = cp - 0x10000;
            if (!unit(static_cast<char16_t>(0xD800 + (v >> 10))))
                return;
            if (!unit(static_cast<char16_t>(0xDC00 + (v & 0x3FF))))
                return;
        } else {
            if (!unit(static_cast<char16_t>(cp > 0xFFFF ? 0xFFFD : cp)))
                return;
        }
    }
}

bool IsKana(char16_t u) {
    return u >= 0x3040 && u <= 0x30FF;
}
bool IsKatakana(char16_t u) {
    return u >= 0x30A0 && u <= 0x30FF;
}

Helper::ProbeSettings& ProbeSlot() {
    // Our own server's status page carries this marker; the app fills in its address.
    static Helper::ProbeSettings settings{"", "mirelo-server: ok", std::chrono::milliseconds(2000)};
    return settings;
}

// Keeps the first 80 UTF-16 units of what the page sent. 80 units are at most 240 bytes of UTF-8
// (a pair of units is one 4-byte sequence), so a few more bytes than that always suffice.
constexpr std::size_t kProbeUnits = 80;
constexpr std::size_t kProbeBytes = 256;

struct ProbeBody {
    std::string bytes;
};

size_t WriteProbeBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<ProbeBody*>(user);
    const std::size_t n = size * count;
    const std::size_t room = kProbeBytes - body->bytes.size();
    body->bytes.append(data, n < room ? n : room);
    // Returning less than n ends the transfer: the rest of the page is never read.
    return body->bytes.size() >= kProbeBytes ? 0 : n;
}

// The first `units` UTF-16 units of a UTF-8 text, as UTF-8. A pair of units cut in half is
// dropped (it has no UTF-8 form), as is an incomplete sequence at the end of a cut-off read.
std::string FirstUnits(std::string_view text, std::size_t units) {
    std::string out;
    std::size_t taken = 0;
    std::size_t i = 0;
    while (i < text.size() && taken < units) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t len = b0 < 0x80             ? 1
                          : (b0 & 0xE0) == 0xC0 ? 2
                          : (b0 & 0xF0) == 0xE0 ? 3
                          : (b0 & 0xF8) == 0xF0 ? 4
                                                : 1;
        if (i + len > text.size())
            break;
        const std::size_t cost = len == 4 ? 2 : 1;
        if (taken + cost > units)
            break;
        out.append(text.substr(i, len));
        taken += cost;
        i += len;
    }
    return out;
}

void EnsureCurlInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

float Helper::GetEaseInValue(float t, float start, float change, float duration) {
    const double u = static_cast<double>(t) / static_cast<double>(duration);
    return static_cast<float>(static_cast<double>(start) + static_cast<double>(change) * u * u * u * u);
}

float Helper::GetEaseOutValue(float t, float start, float change, float duration) {
    const double v = static_cast<double>(t) / static_cast<double>(duration) - 1.0;
    return static_cast<float>(static_cast<double>(start) -
                              static_cast<double>(change) * (v * v * v * v - 1.0));
}

float Helper::GetEaseValue(float t, float start, float change, float duration) {
    const double s = static_cast<double>(t) / (static_cast<double>(duration) / 2.0);
    const double half = static_cast<double>(change) / 2.0;
    if (s < 1.0)
        return static_cast<float>(static_cast<double>(start) + half * s * s * s * s);
    const double w = s - 2.0;
    return static_cast<float>(static_cast<double>(start) - half * (w * w * w * w - 2.0));
}

bool Helper::IsJapaneseText(std::string_view text) {
    bool all = true;
    ForEachUtf16Unit(text, [&](char16_t u) {
        all = IsKana(u) || IsKanjiChar(u);
        return all;
    });
    return all;
}

bool Helper::IsKatakanaText(std::string_view text) {
    bool all = true;
    ForEachUtf16Unit(text, [&](char16_t u) {
        all = IsKatakana(u);
        return all;
    });
    return all;
}

bool Helper::HasKatakanaText(std::string_view text) {
    bool any = false;
    ForEachUtf16Unit(text, [&](char16_t u) {
        any = IsKatakana(u);
        return !any;
    });
    return any;
}

bool Helper::IsKanjiChar(char16_t unit) {
    return unit >= 0x4E00 && unit <= 0x9FBF;
}

int Helper::CountKanji(std::string_view text) {
    int count = 0;
    ForEachUtf16Unit(text, [&](char16_t u) {
        if (IsKanjiChar(u))
            ++count;
        return true;
    });
    return count;
}

float Helper::GetPercentage(int value, int total) {
    if (value == 0 || total == 0)
        return 0.0f;
    return static_cast<float>(value) / static_cast<float>(total);
}

int Helper::GetDateTimeStamp(const LocalDateTime& t) {
    return t.year * 10000 + t.month * 100 + t.day;
}

int Helper::GetDateTimeHourStamp(const LocalDateTime& t) {
    return t.year * 1000000 + t.month * 10000 + t.day * 100 + t.hour;
}

std::string Helper::GetDateTimeString(const LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return buf;
}

int Helper::GetDateTimeStamp() {
    return GetDateTimeStamp(Now());
}
int Helper::GetDateTimeHourStamp() {
    return GetDateTimeHourStamp(Now());
}
std::string Helper::GetDateTimeString() {
    return GetDateTimeString(Now());
}

LocalDateTime Helper::Now() {
    static const engine::SystemClock systemClock;
    engine::Engine* running = engine::Engine::Current();
    if (running != nullptr) {
        const engine::Clock& clock = running->GetClock();
        return ToLocal(clock, clock.Now());
    }
    return ToLocal(systemClock, systemClock.Now());
}

LocalDateTime Helper::ToLocal(const engine::Clock& clock, std::chrono::system_clock::time_point when) {
    const auto sinceEpoch = when.time_since_epoch();
    const auto secs = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - secs).count();
    const std::tm tm = clock.ToLocal(when);
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.millisecond = static_cast<int>(ms);
    return t;
}

engine::Task Helper::MoveTowardsCurve(engine::Object* object, engine::Vec3 target, float speed,
                                      engine::Vec2 control, std::vector<engine::Object*>& pool) {
    engine::Ref<engine::Object> flying(object);
    const auto gone = [&] { return !flying || flying->IsDestroyed(); };
    if (gone())
        co_return;
    const engine::Vec3 start = object->LocalPosition();
    const auto distanceTo = [&](engine::Vec3 p) {
        const double dx = static_cast<double>(p.x) - target.x;
        const double dy = static_cast<double>(p.y) - target.y;
        const double dz = static_cast<double>(p.z) - target.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    float b = 0.0f;
    double previous = 1e19;
    // With no speed the curve parameter would never move and the flight would never end.
    while (speed > 0.0f && distanceTo(flying->LocalPosition()) > 0.1) {
        b += flying->GetEngine()->GetTime().deltaTime * speed;
        if (b >= 1.0f)
            b = 0.0f;
        const float u = 1.0f - b;
        const engine::Vec3 next{u * u * start.x + 2 * b * u * control.x + b * b * target.x,
                                u * u * start.y + 2 * b * u * control.y + b * b * target.y, target.z};
        const double d = distanceTo(next);
        // Past the target (or wrapped back to the start): the flight is over.
        if (d > previous)
            break;
        flying->SetLocalPosition(next);
        previous = d;
        co_await engine::NextFrame();
        if (gone())
            co_return;
    }
    if (std::find(pool.begin(), pool.end(), flying.Get()) != pool.end())
        co_return;
    co_await engine::Seconds(0.5);
    if (gone())
        co_return;
    pool.push_back(flying.Get());
    flying->SetActive(false);
    co_await engine::NextFrame();
}

void Helper::SetProbeSettings(ProbeSettings settings) {
    ProbeSlot() = std::move(settings);
}

const Helper::ProbeSettings& Helper::GetProbeSettings() {
    return ProbeSlot();
}

bool Helper::CheckInternetConnection() {
    return CheckInternetConnection(GetProbeSettings());
}

bool Helper::CheckInternetConnection(const ProbeSettings& settings) {
    if (settings.url.empty() || settings.marker.empty())
        return false;
    const std::string head = GetHtmlFromUri(settings.url, settings.timeout);
    return !head.empty() && head.find(settings.marker) != std::string::npos;
}

std::string Helper::GetHtmlFromUri(const std::string& address) {
    return GetHtmlFromUri(address, GetProbeSettings().timeout);
}

std::string Helper::GetHtmlFromUri(const std::string& address, std::chrono::milliseconds timeout) {
    EnsureCurlInit();
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return "";
    ProbeBody body;
    const long timeoutMs = static_cast<long>(timeout.count());
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Only web addresses: the probe address is a setting, never a local file or another scheme.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A configured page that moved (http to https, a new path) still answers: the status that
    // counts is the one after the redirects, which stay on web addresses too.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteProbeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // A write error is our own early stop after enough of the body; anything else failed.
    if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && body.bytes.size() >= kProbeBytes))
        return "";
    if (status < 200 || status > 298)
        return "";
    return FirstUnits(body.bytes, kProbeUnits);
}
