#include "server/CommandProcessor.h"

#include "server/Protocol.h"

#include <ctime>
#include <set>

namespace mirelo {

using tree::Json;
using tree::Path;

int DateStamp(std::int64_t ms) {
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

namespace {

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

// A value's text form: commands arrive as text, but a number and its decimal text mean the same.
std::string TextOf(const Json* v) {
    if (!v)
        return {};
    if (v->is_string())
        return v->get<std::string>();
    if (v->is_number_integer() || v->is_number_unsigned())
        return v->dump();
    return {};
}

bool ParseInt(const std::string& s, std::int64_t* out) {
    if (s.empty() || s.size() > 18)
        return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size())
        return false;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = s[0] == '-' ? -v : v;
    return true;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = s.find(sep, start);
        parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

bool IsStamp(const std::string& s) {
    return s.size() == 17 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The client writes its local date; every date within a day of the server's is "today" somewhere.
bool IsToday(std::int64_t date, std::int64_t nowMs) {
    return date == DateStamp(nowMs - kDayMs) || date == DateStamp(nowMs) || date == DateStamp(nowMs + kDayMs);
}

struct State {
    Json j;
    std::int64_t Int(const char* key) const {
        auto it = j.find(key);
        return it != j.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
    }
    void Set(const char* key, std::int64_t v) { j[key] = v; }
};

// The days of a counter (videos, exchange, daily bonus). Clients write their local date, and time zones
// differ, so the date alone cannot be trusted to advance: a counter starts a new day only when the date is
// later than the one it counts and kMinDayMs of server time have passed since that day began counting.
// Walking the date forward then gains nothing; a real user's dates come at least a day apart anyway.
struct Day {
    const char* dateKey;
    const char* sinceKey;
};
constexpr Day kVideoDay = {"videoDay", "videoDayMs"};
constexpr Day kExchangeDay = {"exchangeDay", "exchangeDayMs"};
constexpr Day kDailyDay = {"dailyDay", "dailyDayMs"};

bool CanStartDay(const State& s, const Day& day, std::int64_t date, std::int64_t nowMs) {
    if (date <= s.Int(day.dateKey))
        return false;
    return !s.j.contains(day.sinceKey) || nowMs - s.Int(day.sinceKey) >= protocol::kMinDayMs;
}

void StartDay(State& s, const Day& day, std::int64_t date, std::int64_t nowMs) {
    s.Set(day.dateKey, date);
    s.Set(day.sinceKey, nowMs);
}

State Load(Store& store, const std::string& uid) {
    auto st = store.Prepare("SELECT json FROM user_state WHERE uid=?");
    st.Bind(1, uid);
    State s;
    if (st.Step())
        s.j = Json::parse(st.Text(0), nullptr, false);
    if (!s.j.is_object())
        s.j = Json::object();
    if (!s.j.contains("modePoints") || !s.j["modePoints"].is_array() || s.j["modePoints"].size() != 6)
        s.j["modePoints"] = Json::array({0, 0, 0, 0, 0, 0});
    return s;
}

void Save(Store& store, const std::string& uid, const State& s) {
    store
        .Prepare(
            "INSERT INTO user_state(uid,json) VALUES(?,?) ON CONFLICT(uid) DO UPDATE SET json=excluded.json")
        .Bind(1, uid)
        .Bind(2, s.j.dump())
        .Run();
}

bool StampSeen(Store& store, const std::string& uid, const std::string& key, const std::string& stamp) {
    auto st = store.Prepare("SELECT 1 FROM command_log WHERE uid=? AND key=? AND stamp=?");
    st.Bind(1, uid).Bind(2, key).Bind(3, stamp);
    return st.Step();
}

}  // namespace

bool CommandProcessor::IsCommandKey(const std::string& key) {
    static const std::set<std::string> keys = {"f", "v", "t", "d", "s", "pl", "w", "q", "n"};
    return keys.count(key) != 0;
}

std::string CommandProcessor::RankFromModePoints(const std::vector<std::int64_t>& modePoints) {
    // Mode 0 (all grades) carries the highest title and mode 5 (N5) the lowest, so the best title reached
    // wins; the second digit is the sub-level reached in that mode.
    for (std::size_t mode = 0; mode < modePoints.size(); ++mode) {
        std::int64_t pts = modePoints[mode];
        if (pts < RANK_POINT_STEPS[0])
            continue;
        int tier = pts >= RANK_POINT_STEPS[2] ? 3 : pts >= RANK_POINT_STEPS[1] ? 2 : 1;
        return std::to_string(mode) + std::to_string(tier);
    }
    return {};
}

void CommandProcessor::Process(Store& store, Env& env, const std::string& uid, const std::string& key,
                               const Json* value) {
    const Path base = {"data", uid};
    auto path = [&](const std::string& k) {
        Path p = base;
        p.push_back(k);
        return p;
    };
    auto intAt = [&](const std::string& k) {
        std::int64_t v = 0;
        ParseInt(TextOf(env.get(path(k))), &v);
        return v;
    };
    std::string text = TextOf(value);
    std::string stamp;
    std::string result = "ok";
    State state = Load(store, uid);
    std::int64_t now = env.nowMs;
    auto addGold = [&](std::int64_t amount) { env.set(path("g"), Json(intAt("g") + amount)); };

    if (key == "f") {
        auto parts = Split(text, '.');
        std::int64_t price = 0;
        if (parts.size() != 2 || !ParseInt(parts[0], &price) || price <= 0 || price > MAX_GOLD_PRICE ||
            !IsStamp(parts[1])) {
            result = "malformed";
        } else {
            stamp = parts[1];
            if (StampSeen(store, uid, key, stamp))
                result = "stamp used";
            else if (intAt("g") < price)
                result = "not enough gold";
            else {
                addGold(-price);
                state.Set("paidSlots", state.Int("paidSlots") + price / KANJI_PRICE);
            }
        }
        // The client lowered its gold ahead of the write: send it the real value back.
        if (result != "ok")
            env.refresh(path("g"));
    } else if (key == "v") {
        auto parts = Split(text, '.');
        std::int64_t total = 0, date = 0;
        if (parts.size() != 2 || !ParseInt(parts[0], &total) || !ParseInt(parts[1], &date)) {
            result = "malformed";
        } else {
            std::int64_t previous = state.Int("videoTotal");
            state.Set("videoTotal", total);
            // Only a later day starts a new count: going back to an earlier date would reset it.
            bool earlierDay = date < state.Int("videoDay");
            if (IsToday(date, now) && CanStartDay(state, kVideoDay, date, now)) {
                StartDay(state, kVideoDay, date, now);
                state.Set("videoToday", 0);
            }
            if (total != previous + 1)
                result = "total did not rise by one";
            else if (earlierDay || !IsToday(date, now))
                result = "not today";
            else if (state.Int("videoToday") >= MaxVideoViewsADay)
                result = "daily limit reached";
            else {
                state.Set("videoToday", state.Int("videoToday") + 1);
                state.Set("videoSlots", state.Int("videoSlots") + 1);
                env.set(path("x"), Json(state.Int("videoToday")));
                addGold(VIDEO_REWARD);
            }
        }
    } else if (key == "t") {
        std::int64_t date = 0;
        std::int64_t points = intAt("p");
        if (!ParseInt(text, &date))
            result = "malformed";
        else if (!IsToday(date, now))
            result = "not today";
        else if (!CanStartDay(state, kExchangeDay, date, now))
            result = "already exchanged today";
        else if (points < MIN_EXCHANGE_POINTS)
            result = "not enough points";
        else {
            std::int64_t gold = points / GOLD_POINT_EXCHANGE;
            StartDay(state, kExchangeDay, date, now);
            env.set(path("p"), Json(points - gold * GOLD_POINT_EXCHANGE));
            addGold(gold);
        }
    } else if (key == "d") {
        auto parts = Split(text, '-');
        std::int64_t date = 0;
        if (parts.size() != 2 || !ParseInt(parts[0], &date))
            result = "malformed";
        else if (parts[1] != "11111")
            result = "tasks not finished";
        else if (!IsToday(date, now))
            result = "not today";
        else if (!CanStartDay(state, kDailyDay, date, now))
            result = "already credited today";
        else {
            StartDay(state, kDailyDay, date, now);
            addGold(DAILY_TASK_BONUS);
        }
    } else if (key == "s") {
        if (text.empty())
            result = "removed";
        else if (state.Int("shared") != 0)
            result = "already rewarded";
        else {
            state.Set("shared", 1);
            addGold(SHARE_BONUS);
        }
    } else if (key == "pl") {
        if (text.empty())
            result = "empty";
        else if (env.isAnonymous(uid))
            result = "guest account";
        else if (state.Int("linked") != 0)
            result = "already rewarded";
        else {
            state.Set("linked", 1);
            addGold(LINK_ACCOUNT_BONUS);
        }
    } else if (key == "w" || key == "q") {
        auto parts = Split(text, '.');
        std::int64_t mode = 0, points = 0;
        bool ok = key == "w" ? parts.size() == 3 && ParseInt(parts[0], &mode) && mode >= 0 && mode <= 5 &&
                                   ParseInt(parts[1], &points) && IsStamp(parts[2])
                             : parts.size() == 2 && ParseInt(parts[0], &points) && IsStamp(parts[1]);
        const char* lastKey = key == "w" ? "lastWinMs" : "lastPointMs";
        if (!ok)
            result = "malformed";
        else {
            stamp = parts.back();
            if (points < 1 || points > 3)
                result = "points are not a finishing place's";
            else if (StampSeen(store, uid, key, stamp))
                result = "stamp used";
            else if (state.j.contains(lastKey) && now - state.Int(lastKey) < MIN_MATCH_INTERVAL_MS)
                result = "less than a minute after the last match";
            else {
                state.Set(lastKey, now);
                if (key == "q") {
                    env.set(path("p"), Json(intAt("p") + points));
                } else {
                    std::vector<std::int64_t> modes = state.j["modePoints"].get<std::vector<std::int64_t>>();
                    modes[static_cast<std::size_t>(mode)] += points;
                    state.j["modePoints"] = modes;
                    std::string rank = RankFromModePoints(modes);
                    if (!rank.empty() && TextOf(env.get(path("r"))) != rank)
                        env.set(path("r"), Json(rank));
                }
            }
        }
    } else if (key == "n") {
        std::int64_t slots = 0;
        std::int64_t bound = DEFAULT_UNLOCKED_CARDS + state.Int("paidSlots") + state.Int("videoSlots");
        if (!value)
            result = "removed";
        else if (!ParseInt(text, &slots)) {
            result = "malformed";
            env.set(path("n"), Json(bound));
        } else if (slots > bound) {
            result = "above the bound";
            env.set(path("n"), Json(bound));
        }
    } else {
        return;
    }

    Save(store, uid, state);
    store.Prepare("INSERT INTO command_log(uid,key,stamp,value,result,at_ms) VALUES(?,?,?,?,?,?)")
        .Bind(1, uid)
        .Bind(2, key)
        .Bind(3, stamp)
        .Bind(4, text.substr(0, 256))
        .Bind(5, result)
        .Bind(6, now)
        .Run();
    if (result != "ok")
        env.log("command " + key + " of " + uid + " refused: " + result);
}

}  // namespace mirelo
