#pragma once
// The start-up component that brings this week's remote configuration into GameManager: the bonus
// word of the card game, the page the share button posts and the newest app version. Until its fetch
// has been activated, and whenever it fails, the built-in values of GameManager stay.
//
// Flow: Awake asks the services for their dependencies; when available, FetchData fetches with a
// cache expiry that ends at the next Sunday 00:00 local time (a fetch inside it is answered from the
// values kept on the device), FetchComplete activates and copies. The bonus word is taken only when
// it is a word of the vocabulary, checked once the loading pass has filled it.

#include <chrono>
#include <functional>
#include <string>

#include "core/Helper.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "services/Backend.h"
#include "services/ServiceResult.h"

class RemoteConfig : public engine::Component {
public:
    static inline const std::string KEY_BONUSWORD = "bonusword_thisweek";
    static inline const std::string KEY_FACEBOOK_SHAREPAGE = "facebook_sharepage";
    static inline const std::string KEY_CUR_APP_VERSION = "cur_app_version";

    // Unavailable until the dependency check has answered.
    services::DependencyStatus dependencyStatus = services::DependencyStatus::UnavailableOther;

    void Awake() override;
    std::string_view Kind() const override { return "RemoteConfig"; }

    // Computes the expiry and starts the fetch.
    void FetchData();
    // Runs FetchData at once, without the dependency check.
    void FetchDataNow() { FetchData(); }
    void FetchComplete(const services::Result<services::Unit>& fetchTask);

    // The first later date on `weekday` (0 Sunday .. 6 Saturday) at the same time of day: 1 to 7
    // days later, 7 when `from` already falls on that day.
    static LocalDateTime NextDate(const LocalDateTime& from, int weekday);
    // From `now` to the next Sunday 00:00 in the clock's local time (on a Sunday, the Sunday a week
    // later). Local midnight is found through the clock's UTC offset at that instant, so a change of
    // daylight saving time in between still ends the expiry at midnight.
    static std::chrono::milliseconds CacheExpiration(const engine::Clock& clock,
                                                     std::chrono::system_clock::time_point now);

    // The dependency check; tests replace it. The default asks services::Backend::Current() (none:
    // nothing is fetched and an error is logged), whose remote configuration client fetches.
    static inline std::function<void(services::Callback<services::DependencyStatus>)> CheckDependencies;

private:
    services::RemoteConfig* ServiceClient() const;
    void Activated(const services::Result<bool>& activation);
    // Takes `word` as the bonus word when the vocabulary holds it. Polled once a frame on the main
    // thread until the loading pass has filled the vocabulary, independently of this component,
    // which may go with its screen before then.
    static void TakeBonusWordWhenLoaded(std::string word);
};
