#pragma once
// The remote configuration client: fetch (accepting values fetched earlier while younger than the
// given expiration), activate, and values by key. Fetched and active values are kept in a file of the
// data folder, so they survive a restart; until a fetch has been activated the defaults answer.
//
// File (JSON object): "fetchedAtMs": int, ms since the epoch of the last successful fetch;
//                     "fetched": {key: text} from that fetch; "active": {key: text} activated values.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/Endpoint.h"
#include "services/Lifetime.h"
#include "services/ServiceResult.h"
#include "services/Worker.h"

namespace services {

struct ConfigInfo {
    enum class FetchStatus { NoFetchYet, Success, Failure, Pending };
    enum class FailureReason { None, Error, Throttled };
    FetchStatus lastFetchStatus = FetchStatus::NoFetchYet;
    FailureReason lastFetchFailureReason = FailureReason::None;
    std::int64_t throttledEndTimeMs = 0;  // our server never throttles; kept for the callers' log line
    std::int64_t fetchTimeMs = 0;
};

class RemoteConfig {
public:
    // clockMs: ms since the epoch (tests pass a stepped clock); null reads the system clock.
    RemoteConfig(Endpoint endpoint, PostFn post, std::filesystem::path file,
                 std::function<std::int64_t()> clockMs = {});
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    void SetDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }
    // Kept values answer only while 0 <= their age < cacheExpiration, by the clock: a clock set back
    // behind the last fetch asks the server, so stale values never outlive one expiration.
    void FetchAsync(std::chrono::milliseconds cacheExpiration, Callback<Unit> done);
    // Makes the last fetched values the active ones; true when that changed anything.
    void ActivateAsync(Callback<bool> done);
    // The active value, else the default, else the empty text.
    std::string GetValue(const std::string& key) const;
    const ConfigInfo& Info() const { return info_; }
    // How many fetches went to the server (not answered from the kept values).
    int ServerFetches() const { return serverFetches_; }

private:
    std::int64_t Now() const;
    void Save() const;

    Endpoint endpoint_;
    PostFn post_;
    std::filesystem::path file_;
    std::function<std::int64_t()> clock_;
    std::map<std::string, std::string> defaults_, fetched_, active_;
    std::int64_t fetchedAtMs_ = 0;
    bool hasFetched_ = false;
    ConfigInfo info_;
    int serverFetches_ = 0;
    Lifetime lifetime_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace services
