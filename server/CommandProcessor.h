// The server side of the user record: consumes the command keys a client writes under data/<uid> and
// maintains gold, points, rank, today's videos and the slot bound. The rules are listed in server/README.md.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

#include "server/Store.h"
#include "server/Tree.h"

namespace mirelo {

// The numbers the app's texts and constants promise.
inline constexpr int KANJI_PRICE = 5;
inline constexpr int DEFAULT_UNLOCKED_CARDS = 30;
inline constexpr int MaxVideoViewsADay = 10;
inline constexpr int GOLD_POINT_EXCHANGE = 10;
inline constexpr int MIN_EXCHANGE_POINTS = 50;
inline constexpr int DAILY_TASK_BONUS = 10;
inline constexpr int LINK_ACCOUNT_BONUS = 100;
inline constexpr int SHARE_BONUS = 10;
inline constexpr int VIDEO_REWARD = KANJI_PRICE;
inline constexpr int RANK_POINT_STEPS[3] = {9, 120, 300};
inline constexpr std::int64_t MIN_MATCH_INTERVAL_MS = 60 * 1000;
inline constexpr int MAX_GOLD_PRICE = 1000000;

// yyyyMMdd of a moment in the server's local time.
int DateStamp(std::int64_t ms);

class CommandProcessor {
public:
    // How the processor reads and writes the user's node; writes go through the server so that they are
    // stored in the same transaction and reach the listeners.
    struct Env {
        std::function<const tree::Json*(const tree::Path&)> get;
        std::function<void(const tree::Path&, tree::Json)> set;
        // Sends the current value to the listeners of path although it did not change.
        std::function<void(const tree::Path&)> refresh;
        std::function<bool(const std::string& uid)> isAnonymous;
        std::function<void(std::string_view)> log;
        std::int64_t nowMs = 0;
    };

    // True for the keys Process handles.
    static bool IsCommandKey(const std::string& key);
    // Runs inside the transaction of the client's write. value is the key's new value (null when removed).
    void Process(Store& store, Env& env, const std::string& uid, const std::string& key,
                 const tree::Json* value);
    // "<mode><tier>" from the points won per online mode, or "" when no mode has reached the first step.
    static std::string RankFromModePoints(const std::vector<std::int64_t>& modePoints);
};

}  // namespace mirelo
