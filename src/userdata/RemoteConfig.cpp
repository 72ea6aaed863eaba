/*
 * Brings remote values into GameManager through a chain of asynchronous steps, each started by the
 * callback of the one before: dependency check, fetch, activation, copy. The callbacks hold an
 * engine::Ref and do nothing once it no longer yields the component. The service client is looked
 * up anew at each step, so a backend that has gone in between ends the chain quietly or with a log
 * line. The bonus word leaves the chain at its end and waits in a static function, posted from
 * frame to frame until the vocabulary is loaded.
 */
#include "userdata/RemoteConfig.h"

#include <cstdio>
#include <utility>

#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using Clock = std::chrono::system_clock;

// The number weekday::c_encoding() gives for Sunday, so it can be compared with it directly in
// NextDate.
constexpr int SUNDAY = 0;

// Drops the time of day. A sys_days value counts days, so adding to it carries over month ends,
// year ends and leap days.
std::chrono::sys_days CivilDay(const LocalDateTime& t) {
    return std::chrono::sys_days{std::chrono::year{t.year} /
                                 std::chrono::month{static_cast<unsigned>(t.month)} /
                                 std::chrono::day{static_cast<unsigned>(t.day)}};
}

// Falls back to the system clock when the component has no engine. That clock is static because
// the function returns a reference, which must stay valid after the call.
const engine::Clock& ClockOf(engine::Engine* engine) {
    static const engine::SystemClock systemClock;
    if (engine != nullptr)
        return engine->GetClock();
    return systemClock;
}

std::string DependencyStatusName(services::DependencyStatus status) {
    return status == services::DependencyStatus::Available ? "Available" : "UnavailableOther";
}

std::string LocalTimeText(const engine::Clock& clock, std::int64_t msSinceEpoch) {
    const LocalDateTime t =
        Helper::ToLocal(clock, Clock::time_point(std::chrono::milliseconds(msSinceEpoch)));
    // A four-digit year needs 19 characters and the terminator; snprintf cuts off whatever would
    // not fit.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// Without an engine the function is dropped after logging, so the word it carried is not taken
// later either.
void PostNextFrame(std::function<void()> fn) {
    if (engine::Engine* engine = engine::Engine::Current())
        engine->Post(std::move(fn));
    else
        engine::LogError(
            "Remote configuration: no frame loop to wait for the vocabulary; the bonus word stays");
}

}  // namespace

LocalDateTime RemoteConfig::NextDate(const LocalDateTime& from, int weekday) {
    const std::chrono::sys_days day = CivilDay(from);
    const int current = static_cast<int>(std::chrono::weekday{day}.c_encoding());
    // The inner remainder runs from -6 to 6, since C++ keeps the sign; adding 7 and taking it
    // again gives 0 to 6. From a Wednesday (3) to Sunday (0) it is -3, then 4 days. A result of 0
    // means the same weekday and becomes a full week.
    int add = ((weekday - current) % 7 + 7) % 7;
    if (add == 0)
        add = 7;
    const std::chrono::year_month_day next{day + std::chrono::days{add}};
    // The copy keeps the time of day; just the three date fields are replaced.
    LocalDateTime out = from;
    out.year = static_cast<int>(next.year());
    out.month = static_cast<int>(static_cast<unsigned>(next.month()));
    out.day = static_cast<int>(static_cast<unsigned>(next.day()));
    return out;
}

std::chrono::milliseconds RemoteConfig::CacheExpiration(const engine::Clock& clock, Clock::time_point now) {
    LocalDateTime sunday = NextDate(Helper::ToLocal(clock, now), SUNDAY);
    sunday.hour = sunday.minute = sunday.second = sunday.millisecond = 0;
    // Midnight as if it were UTC, less the zone's offset at midnight itself: the offset of `now`
    // is only the first guess, since daylight saving may begin or end before Sunday.
    const Clock::time_point civil = CivilDay(sunday);
    // With an offset of +2 hours now, Sunday 00:00 is first taken as Saturday 22:00 UTC. If the
    // zone has gone back to +1 by then, the first pass of the loop reads 3600 seconds and gives
    // 23:00 UTC, and the second pass confirms it. Each pass starts again from the civil midnight,
    // so corrections do not add up.
    Clock::time_point at = civil - std::chrono::seconds(clock.UtcOffsetSeconds(now));
    for (int i = 0; i < 2; ++i)
        at = civil - std::chrono::seconds(clock.UtcOffsetSeconds(at));
    return std::chrono::duration_cast<std::chrono::milliseconds>(at - now);
}

services::RemoteConfig* RemoteConfig::ServiceClient() const {
    services::Backend* backend = services::Backend::Current();
    return backend != nullptr ? &backend->GetRemoteConfig() : nullptr;
}

void RemoteConfig::Awake() {
    const engine::Ref<RemoteConfig> self(this);
    // Shared by the replaceable check and the backend's own one, so both lead to the same decision
    // about fetching.
    auto answered = [self](services::Result<services::DependencyStatus> result) {
        RemoteConfig* config = self.Get();
        if (config == nullptr)
            return;
        // A cancelled or failed check carries no usable status and counts as unavailable.
        config->dependencyStatus =
            result.IsDone() ? result.value : services::DependencyStatus::UnavailableOther;
        if (config->dependencyStatus == services::DependencyStatus::Available)
            config->FetchData();
        else
            engine::LogError("Could not resolve all remote configuration dependencies: " +
                             DependencyStatusName(config->dependencyStatus));
    };
    // Tested before the backend is looked up, so a replacement check also runs where no backend
    // exists.
    if (CheckDependencies) {
        CheckDependencies(std::move(answered));
        return;
    }
    services::Backend* backend = services::Backend::Current();
    if (backend == nullptr) {
        engine::LogError("Could not resolve all remote configuration dependencies: no hosted services");
        return;
    }
    backend->CheckAndFixDependencies(std::move(answered));
}

// Sets the defaults before starting the fetch. They are read from GameManager at this moment, so a
// repeated call offers the values an earlier fetch has put there.
void RemoteConfig::FetchData() {
    services::RemoteConfig* client = ServiceClient();
    if (client == nullptr) {
        engine::LogError("Remote configuration: no client to fetch with");
        return;
    }
    const engine::Clock& clock = ClockOf(GetEngine());
    const std::chrono::milliseconds expiry = CacheExpiration(clock, clock.Now());
    // A key the service does not hold answers the built-in value rather than an empty text.
    client->SetDefaults({{KEY_BONUSWORD, GameManager::WeeklyBonusWord},
                         {KEY_FACEBOOK_SHAREPAGE, GameManager::FacebookPageURI},
                         {KEY_CUR_APP_VERSION, GameManager::CurAppVersion}});
    engine::Log("Fetching data...");
    const engine::Ref<RemoteConfig> self(this);
    client->FetchAsync(expiry, [self](services::Result<services::Unit> result) {
        if (RemoteConfig* config = self.Get())
            config->FetchComplete(result);
    });
}

// The outcome of the task is only logged here. What happens next is decided by the client's own
// last fetch status, and only Success leads on to activation.
void RemoteConfig::FetchComplete(const services::Result<services::Unit>& fetchTask) {
    if (fetchTask.IsCancelled()) {
        engine::Log("Fetch canceled.");
    } else if (fetchTask.IsFailed()) {
        engine::LogError("Fetch encountered an error.");
        engine::LogError(fetchTask.FailureText());
    } else {
        engine::Log("Fetch completed successfully!");
    }
    services::RemoteConfig* client = ServiceClient();
    if (client == nullptr)
        return;
    const services::ConfigInfo& info = client->Info();
    switch (info.lastFetchStatus) {
        case services::ConfigInfo::FetchStatus::Success: {
            const engine::Ref<RemoteConfig> self(this);
            // Fetched values are answered by GetValue only after activation, so the copying waits
            // for this callback.
            client->ActivateAsync([self](services::Result<bool> activation) {
                if (RemoteConfig* config = self.Get())
                    config->Activated(activation);
            });
            break;
        }
        case services::ConfigInfo::FetchStatus::Failure:
            if (info.lastFetchFailureReason == services::ConfigInfo::FailureReason::Throttled)
                engine::Log("Fetch throttled until " +
                            LocalTimeText(ClockOf(GetEngine()), info.throttledEndTimeMs));
            else
                engine::LogError("Fetch failed for unknown reason");
            break;
        case services::ConfigInfo::FetchStatus::Pending:
            engine::Log("Latest Fetch call still pending.");
            break;
        case services::ConfigInfo::FetchStatus::NoFetchYet:
            engine::LogError("Fetch failed for unknown reason");
            break;
    }
}

void RemoteConfig::Activated(const services::Result<bool>& activation) {
    services::RemoteConfig* client = ServiceClient();
    if (client == nullptr)
        return;
    // Tests that the task completed, not the bool it carries, so a completed activation with the
    // value false also goes on to read the bonus word. A failed one holds back the bonus word
    // alone: the two values below are copied in either case, from whatever the client answers
    // then.
    if (activation.IsDone())
        TakeBonusWordWhenLoaded(client->GetValue(KEY_BONUSWORD));
    else
        engine::LogError("Remote configuration: activation failed, the bonus word stays " +
                         GameManager::WeeklyBonusWord + ": " + activation.FailureText());
    GameManager::FacebookPageURI = client->GetValue(KEY_FACEBOOK_SHAREPAGE);
    GameManager::CurAppVersion = client->GetValue(KEY_CUR_APP_VERSION);
}

// Takes the word by value because it must outlive the callback that delivered it; each waiting
// frame moves it on into the next posted function.
void RemoteConfig::TakeBonusWordWhenLoaded(std::string word) {
    if (!DataBaseManager::IsFinishedLoading) {
        // A function posted while the queue runs waits for the next frame: one check a frame.
        PostNextFrame([word = std::move(word)]() mutable { TakeBonusWordWhenLoaded(std::move(word)); });
        return;
    }
    // The word must be a key of VocabDict. The check makes sense only after loading, since a
    // vocabulary still being filled could reject a good word.
    if (!DataBaseManager::VocabDict.contains(word)) {
        engine::LogError("Remote configuration: the bonus word \"" + word +
                         "\" is not a word of the vocabulary; it stays " + GameManager::WeeklyBonusWord);
        return;
    }
    GameManager::WeeklyBonusWord = std::move(word);
}
