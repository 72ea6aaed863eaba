#include "services/RemoteConfig.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace services {

RemoteConfig::RemoteConfig(Endpoint endpoint, PostFn post, std::filesystem::path file,
                           std::function<std::int64_t()> clockMs)
    : endpoint_(std::move(endpoint)),
      post_(std::move(post)),
      file_(std::move(file)),
      clock_(std::move(clockMs)),
      worker_(std::make_unique<Worker>()) {
    if (file_.empty())
        return;
    auto text = engine::Files::ReadAll(file_);
    if (!text)
        return;
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        engine::LogError("remote config: the kept values are unreadable; using the defaults");
        return;
    }
    auto readMap = [](const Json& o, std::map<std::string, std::string>& into) {
        if (!o.is_object())
            return;
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.value().is_string())
                into[it.key()] = it.value().get<std::string>();
    };
    if (j.contains("fetched")) {
        readMap(j["fetched"], fetched_);
        hasFetched_ = true;
    }
    if (j.contains("active"))
        readMap(j["active"], active_);
    fetchedAtMs_ = j.value("fetchedAtMs", std::int64_t{0});
}

RemoteConfig::~RemoteConfig() {
    worker_.reset();
}

std::int64_t RemoteConfig::Now() const {
    if (clock_)
        return clock_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void RemoteConfig::Save() const {
    if (file_.empty())
        return;
    Json j{{"fetchedAtMs", fetchedAtMs_}, {"fetched", Json(fetched_)}, {"active", Json(active_)}};
    std::string error;
    if (!engine::Files::WriteAtomic(file_, j.dump(-1, ' ', false, Json::error_handler_t::replace), &error))
        engine::LogError("remote config: could not keep the fetched values: " + error);
}

void RemoteConfig::FetchAsync(std::chrono::milliseconds cacheExpiration, Callback<Unit> done) {
    const std::int64_t now = Now();
    if (hasFetched_ && now >= fetchedAtMs_ && now - fetchedAtMs_ < cacheExpiration.count()) {
        info_.lastFetchStatus = ConfigInfo::FetchStatus::Success;
        info_.lastFetchFailureReason = ConfigInfo::FailureReason::None;
        lifetime_.Post(post_, [done] {
            if (done)
                done(Result<Unit>::Ok({}));
        });
        return;
    }
    info_.lastFetchStatus = ConfigInfo::FetchStatus::Pending;
    ++serverFetches_;
    worker_->Run([this, done] {
        HttpJsonAnswer a = HttpJson(endpoint_, "GET", "/config", Json());
        lifetime_.Post(post_, [this, a = std::move(a), done] {
            if (!a.error && !a.body.is_object()) {
                info_.lastFetchStatus = ConfigInfo::FetchStatus::Failure;
                info_.lastFetchFailureReason = ConfigInfo::FailureReason::Error;
                if (done)
                    done(Result<Unit>::Fail("internal", "the configuration is not a JSON object"));
                return;
            }
            if (a.error) {
                info_.lastFetchStatus = ConfigInfo::FetchStatus::Failure;
                info_.lastFetchFailureReason = ConfigInfo::FailureReason::Error;
                if (done)
                    done(Result<Unit>::Fail({*a.error}));
                return;
            }
            fetched_.clear();
            for (auto it = a.body.begin(); it != a.body.end(); ++it)
                if (auto text = it.value().is_string()
                                    ? std::optional<std::string>(it.value().get<std::string>())
                                    : std::nullopt)
                    fetched_[it.key()] = *text;
            hasFetched_ = true;
            fetchedAtMs_ = Now();
            info_.lastFetchStatus = ConfigInfo::FetchStatus::Success;
            info_.lastFetchFailureReason = ConfigInfo::FailureReason::None;
            info_.fetchTimeMs = fetchedAtMs_;
            Save();
            if (done)
                done(Result<Unit>::Ok({}));
        });
    });
}

void RemoteConfig::ActivateAsync(Callback<bool> done) {
    const bool changed = hasFetched_ && fetched_ != active_;
    if (changed) {
        active_ = fetched_;
        Save();
    }
    lifetime_.Post(post_, [done, changed] {
        if (done)
            done(Result<bool>::Ok(changed));
    });
}

std::string RemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end())
        return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end())
        return it->second;
    return std::string();
}

}  // namespace services
