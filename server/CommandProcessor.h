// The server side of the user record: consumes the command keys a client writes under data/<uid> and
// maintains gold, points, rank, today's videos and the slot bound. The rules are listed in server/README.md.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

#include "server/Protocol.h"
#include "server/Store.h"
#include "server/Tree.h"

namespace mirelo {

// The economy lives in Protocol.h, shared with the app.
using protocol::DAILY_TASK_BONUS;
using protocol::DEFAULT_UNLOCKED_CARDS;
using protocol::GOLD_POINT_EXCHANGE;
using protocol::KANJI_PRICE;
using protocol::LINK_ACCOUNT_BONUS;
using protocol::MAX_GOLD_PRICE;
using protocol::MaxVideoViewsADay;
using protocol::MIN_EXCHANGE_POINTS;
using protocol::MIN_MATCH_INTERVAL_MS;
using protocol::RANK_POINT_STEPS;
using protocol::SHARE_BONUS;
using protocol::VIDEO_REWARD;
using protocol::WIN_POINTS;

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

    // True for the keys Process handles (protocol::kCommandKeys).
    static bool IsCommandKey(const std::string& key);
    // Runs inside the transaction of the client's write. value is the key's new value (null when removed).
    void Process(Store& store, Env& env, const std::string& uid, const std::string& key,
                 const tree::Json* value);
    // "<mode><tier>" from the points won per online mode, or "" when no mode has reached the first step.
    static std::string RankFromModePoints(const std::vector<std::int64_t>& modePoints);
};

}  // namespace mirelo
