/*
 * Turns a command key that a client has written into checked changes of gold, points, rank and
 * slots. Process finds the handler for the key, loads the user's counters, runs the handler, then
 * saves the counters and adds a command_log row. Handlers reach the user's node through Env, keep
 * their own counters in State and leave their verdict in result, where "ok" means accepted.
 * StampSeen searches the rows of earlier calls, so a repeated command is recognised only while its
 * row is kept.
 */
#include "server/CommandProcessor.h"

#include "server/Protocol.h"

#include <algorithm>
#include <ctime>

namespace mirelo {

using tree::Json;
using tree::Path;

// tm_year counts from 1900 and tm_mon from 0: 5 March 2024 is held as 124, 2 and 5 and gives
// 20240305. A later day is a larger number, which the date comparisons below rely on.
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

// At most 18 characters keeps v below 10^18, so the arithmetic cannot overflow 64 bits. On failure
// *out keeps its old value; IntAt depends on that to fall back to 0.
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

// Empty parts are kept: "5." gives "5" and an empty text, and an empty s gives one empty part.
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
    // A missing or non-integer value reads as 0, so a new user's counters need no setup.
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

// Repeating the current date or going back opens no day, however much time has passed. Without a
// sinceKey no start has been recorded, so there is no wait to check.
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
    // Parsing is told not to throw: text that is not JSON gives a discarded value, which the next
    // check replaces with an empty object.
    if (st.Step())
        s.j = Json::parse(st.Text(0), nullptr, false);
    if (!s.j.is_object())
        s.j = Json::object();
    // MatchResult indexes this array by mode without checking its size, so a wrong shape is
    // replaced by zeros here.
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

// Process adds the log row after the handler has run, so a command does not find its own stamp.
// Refused commands leave rows too: a stamp refused for lack of gold is used up for that key.
bool StampSeen(Store& store, const std::string& uid, const std::string& key, const std::string& stamp) {
    auto st = store.Prepare("SELECT 1 FROM command_log WHERE uid=? AND key=? AND stamp=?");
    st.Bind(1, uid).Bind(2, key).Bind(3, stamp);
    return st.Step();
}

}  // namespace

bool CommandProcessor::IsCommandKey(const std::string& key) {
    return std::find(protocol::kCommandKeys.begin(), protocol::kCommandKeys.end(), key) !=
           protocol::kCommandKeys.end();
}

std::string CommandProcessor::RankFromModePoints(const std::vector<std::int64_t>& modePoints) {
    // Mode 0 (all grades) carries the highest title and mode 5 (N5) the lowest, so the best title reached
    // wins; the second digit is the sub-level reached in that mode.
    for (std::size_t mode = 0; mode < modePoints.size(); ++mode) {
        std::int64_t pts = modePoints[mode];
        if (pts < RANK_POINT_STEPS[0])
            continue;
        // Tested from the highest step down. With modes 0 and 1 below the first step and mode 2
        // between the second and third, the loop skips two modes and returns "22".
        int tier = pts >= RANK_POINT_STEPS[2] ? 3 : pts >= RANK_POINT_STEPS[1] ? 2 : 1;
        return std::to_string(mode) + std::to_string(tier);
    }
    return {};
}

namespace {

// What a command handler works with: the user's node through env, the processor's own counters in state,
// and the outcome it leaves in result (and the stamp it used, for the log).
struct Command {
    // Process fills these fields by position, so their order must match its braces. The references
    // last only as long as that call.
    Store& store;
    CommandProcessor::Env& env;
    const std::string& uid;
    const std::string& key;
    const Json* value;
    std::string text;
    State state;
    std::int64_t now;
    std::string stamp;
    std::string result = "ok";

    Path At(std::string_view k) const { return {"data", uid, std::string(k)}; }
    std::int64_t IntAt(std::string_view k) const {
        std::int64_t v = 0;
        ParseInt(TextOf(env.get(At(k))), &v);
        return v;
    }
    void AddGold(std::int64_t amount) { env.set(At("g"), Json(IntAt("g") + amount)); }
};

// Expects price.stamp. The stamp is looked up before the gold, so a repeated command charges
// nothing, and it is noted before the verdict so that a refusal is logged with it.
void UseGold(Command& c) {
    auto parts = Split(c.text, '.');
    std::int64_t price = 0;
    if (parts.size() != 2 || !ParseInt(parts[0], &price) || price <= 0 || price > MAX_GOLD_PRICE ||
        !IsStamp(parts[1])) {
        c.result = "malformed";
    } else {
        c.stamp = parts[1];
        if (StampSeen(c.store, c.uid, c.key, c.stamp))
            c.result = "stamp used";
        else if (c.IntAt("g") < price)
            c.result = "not enough gold";
        else {
            c.AddGold(-price);
            // Whole units only: a price of two and a half times KANJI_PRICE adds 2 to paidSlots.
            c.state.Set("paidSlots", c.state.Int("paidSlots") + price / KANJI_PRICE);
        }
    }
    // The client lowered its gold ahead of the write: send it the real value back.
    if (c.result != "ok")
        c.env.refresh(c.At("g"));
}

void VideoViewed(Command& c) {
    auto parts = Split(c.text, '.');
    std::int64_t total = 0, date = 0;
    if (parts.size() != 2 || !ParseInt(parts[0], &total) || !ParseInt(parts[1], &date)) {
        c.result = "malformed";
        return;
    }
    State& st = c.state;
    std::int64_t previous = st.Int("videoTotal");
    // Stored even when the view is refused below, and the next command is measured against it:
    // after 7, a write of 9 is refused, but a following 10 passes the total check.
    st.Set("videoTotal", total);
    // Only a later day starts a new count: going back to an earlier date would reset it.
    bool earlierDay = date < st.Int("videoDay");
    // A later date that comes too soon opens no new day but is not refused for it: the view counts
    // against the day already open and its limit.
    if (IsToday(date, c.now) && CanStartDay(st, kVideoDay, date, c.now)) {
        StartDay(st, kVideoDay, date, c.now);
        st.Set("videoToday", 0);
    }
    if (total != previous + 1)
        c.result = "total did not rise by one";
    else if (earlierDay || !IsToday(date, c.now))
        c.result = "not today";
    else if (st.Int("videoToday") >= MaxVideoViewsADay)
        c.result = "daily limit reached";
    else {
        st.Set("videoToday", st.Int("videoToday") + 1);
        st.Set("videoSlots", st.Int("videoSlots") + 1);
        c.env.set(c.At("x"), Json(st.Int("videoToday")));
        c.AddGold(VIDEO_REWARD);
    }
}

void PointExchange(Command& c) {
    std::int64_t date = 0;
    std::int64_t points = c.IntAt("p");
    if (!ParseInt(c.text, &date))
        c.result = "malformed";
    else if (!IsToday(date, c.now))
        c.result = "not today";
    else if (!CanStartDay(c.state, kExchangeDay, date, c.now))
        c.result = "already exchanged today";
    else if (points < MIN_EXCHANGE_POINTS)
        c.result = "not enough points";
    else {
        // If GOLD_POINT_EXCHANGE were 100, 250 points would give 2 gold and leave 50. The day
        // starts only on success, so a refusal for too few points does not use up the exchange.
        std::int64_t gold = points / GOLD_POINT_EXCHANGE;
        StartDay(c.state, kExchangeDay, date, c.now);
        c.env.set(c.At("p"), Json(points - gold * GOLD_POINT_EXCHANGE));
        c.AddGold(gold);
    }
}

// Expects date-11111. The dash is the separator, so a date with a minus sign splits into three
// parts and is malformed.
void DailyTasks(Command& c) {
    auto parts = Split(c.text, '-');
    std::int64_t date = 0;
    if (parts.size() != 2 || !ParseInt(parts[0], &date))
        c.result = "malformed";
    else if (parts[1] != "11111")
        c.result = "tasks not finished";
    else if (!IsToday(date, c.now))
        c.result = "not today";
    else if (!CanStartDay(c.state, kDailyDay, date, c.now))
        c.result = "already credited today";
    else {
        StartDay(c.state, kDailyDay, date, c.now);
        c.AddGold(DAILY_TASK_BONUS);
    }
}

// The flag sits in the state, so removing the key and writing it again brings no second bonus.
void SharedFacebook(Command& c) {
    if (c.text.empty())
        c.result = "removed";
    else if (c.state.Int("shared") != 0)
        c.result = "already rewarded";
    else {
        c.state.Set("shared", 1);
        c.AddGold(SHARE_BONUS);
    }
}

// A guest is refused before the flag is set, so the bonus can still be earned once the account is
// not anonymous.
void LinkAccount(Command& c) {
    if (c.text.empty())
        c.result = "empty";
    else if (c.env.isAnonymous(c.uid))
        c.result = "guest account";
    else if (c.state.Int("linked") != 0)
        c.result = "already rewarded";
    else {
        c.state.Set("linked", 1);
        c.AddGold(LINK_ACCOUNT_BONUS);
    }
}

// "q" (points for a finishing place) and "w" (a win in an online mode) share their checks.
void MatchResult(Command& c) {
    bool win = c.key == protocol::kCmdWinTimes;
    auto parts = Split(c.text, '.');
    std::int64_t mode = 0, points = 0;
    bool ok = win ? parts.size() == 3 && ParseInt(parts[0], &mode) && mode >= 0 &&
                        mode < protocol::ONLINE_MODES && ParseInt(parts[1], &points) && IsStamp(parts[2])
                  : parts.size() == 2 && ParseInt(parts[0], &points) && IsStamp(parts[1]);
    // Wins and finishing points keep separate times, so the two commands of one match do not block
    // each other. Only an accepted command moves the time; a refusal does not lengthen the wait.
    const char* lastKey = win ? "lastWinMs" : "lastPointMs";
    if (!ok) {
        c.result = "malformed";
        return;
    }
    c.stamp = parts.back();
    if (std::find(WIN_POINTS.begin(), WIN_POINTS.end(), points) == WIN_POINTS.end())
        c.result = "points are not a finishing place's";
    else if (StampSeen(c.store, c.uid, c.key, c.stamp))
        c.result = "stamp used";
    else if (c.state.j.contains(lastKey) && c.now - c.state.Int(lastKey) < MIN_MATCH_INTERVAL_MS)
        c.result = "less than a minute after the last match";
    else {
        c.state.Set(lastKey, c.now);
        if (!win) {
            c.env.set(c.At("p"), Json(c.IntAt("p") + points));
            return;
        }
        std::vector<std::int64_t> modes = c.state.j["modePoints"].get<std::vector<std::int64_t>>();
        modes[static_cast<std::size_t>(mode)] += points;
        c.state.j["modePoints"] = modes;
        std::string rank = CommandProcessor::RankFromModePoints(modes);
        if (!rank.empty() && TextOf(c.env.get(c.At("r"))) != rank)
            c.env.set(c.At("r"), Json(rank));
    }
}

void AllSlots(Command& c) {
    std::int64_t slots = 0;
    // With 50 free cards, 3 paid slots and 2 from videos the bound is 55: a client's 56 is set
    // back to 55, while 55 itself stays as written.
    std::int64_t bound = DEFAULT_UNLOCKED_CARDS + c.state.Int("paidSlots") + c.state.Int("videoSlots");
    if (!c.value)
        c.result = "removed";
    else if (!ParseInt(c.text, &slots)) {
        c.result = "malformed";
        c.env.set(c.At("n"), Json(bound));
    } else if (slots > bound) {
        c.result = "above the bound";
        c.env.set(c.At("n"), Json(bound));
    }
}

struct Handler {
    std::string_view key;
    void (*run)(Command&);
};
// Process ignores a key without an entry here and logs nothing, so a new command needs a row here
// as well as in kCommandKeys.
constexpr Handler kHandlers[] = {
    {protocol::kCmdUseGold, UseGold},
    {protocol::kCmdVideoViewed, VideoViewed},
    {protocol::kCmdPointExchange, PointExchange},
    {protocol::kCmdDailyTasks, DailyTasks},
    {protocol::kCmdSharedFacebook, SharedFacebook},
    {protocol::kCmdLinkAccount, LinkAccount},
    {protocol::kCmdPointAdd, MatchResult},
    {protocol::kCmdWinTimes, MatchResult},
    {protocol::kCmdAllSlots, AllSlots},
};

}  // namespace

void CommandProcessor::Process(Store& store, Env& env, const std::string& uid, const std::string& key,
                               const Json* value) {
    const Handler* handler = nullptr;
    for (const auto& h : kHandlers)
        if (h.key == key)
            handler = &h;
    if (!handler)
        return;
    Command c{store, env, uid, key, value, TextOf(value), Load(store, uid), env.nowMs, {}, "ok"};
    handler->run(c);
    // Saved after a refusal too, because VideoViewed changes its total and day before it decides.
    Save(store, uid, c.state);
    store.Prepare("INSERT INTO command_log(uid,key,stamp,value,result,at_ms) VALUES(?,?,?,?,?,?)")
        .Bind(1, uid)
        .Bind(2, key)
        .Bind(3, c.stamp)
        .Bind(4, c.text.substr(0, 256))
        .Bind(5, c.result)
        .Bind(6, c.now)
        .Run();
    if (c.result != "ok")
        env.log("command " + key + " of " + uid + " refused: " + c.result);
}

}  // namespace mirelo
