#pragma once
// The splash screen every signed-in user passes: reads the global node, stamps the record with
// the server time, has the user data check the four cached parts against their cloud hashes
// (UserCache fetches what is stale), runs the loading pass, starts the counted reads and
// listeners, and then routes: a new user chooses a level and fills in the first-run form, a
// returning user gets the next reminder planned and goes home (or to the kanji a tapped reminder
// named).
//
// Every failure shows the error text with a retry control that runs the whole pipeline again;
// completions of an abandoned pass are ignored (each carries the number of its pass).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "services/DataSnapshot.h"

class KanjiInstant;

class SplashScreenController : public engine::Component {
public:
    // Layout objects.
    engine::Object* textLoading = nullptr;
    engine::Object* textError = nullptr;
    engine::Object* textLongWait = nullptr;
    engine::Object* buttonRetry = nullptr;
    engine::Object* panelLevel = nullptr;
    engine::Object* panelInit = nullptr;
    engine::Object* panelLanguage = nullptr;

    static constexpr double LONG_WAIT_SECONDS = 5;
    static inline const std::string CHANNEL_ID = "mirelo_channel";

    // State of the current pass.
    std::string userID;
    services::DataSnapshot hashSnapshot;
    bool waitToParseUserData = false;
    bool isFinishedParseWorldData = false;
    bool isFinishedParseUserGold = false;
    bool isFinishedParseUserData = false;

    // The cache check of the four cloud-mirrored parts (runs once per hash read): the user data's
    // UserCache::Check does it; this screen only waits for it.
    void ParseUserData();

    // Level choice and language (the level panel's and language panel's buttons).
    void UpdateLanguage(const std::string& locale);
    void ChangeLanguage_vi() { UpdateLanguage("vi"); }
    void ChangeLanguage_en() { UpdateLanguage("en"); }
    void ChooseLevel(int level);
    void UnChooseLevel();

    // The reminder.
    std::shared_ptr<KanjiInstant> GetRandomKanji();
    void PlanNotification();

    // Runs the whole pipeline again (the retry control).
    void Retry();

    // How many cloud fetches of cached parts this screen started (all passes).
    int FetchesStarted() const { return fetchesStarted_; }
    int Pass() const { return static_cast<int>(pass_); }

    void Start() override;
    std::string_view Kind() const override { return "SplashScreenController"; }

    // The tapped reminder is acted on once per run.
    static inline bool notificationHandled = false;

private:
    void BeginPass();
    void ShowError();
    void EndWaiting();
    void PartsInPlace();
    void PartFailed(const std::string& what, const std::string& error);
    void ValidateOptions();
    void Route();
    engine::Task CacheCheckTask();
    engine::Task DatabaseTask();
    engine::Task CloudTask();
    engine::Task RoutingTask();
    engine::Task LongWaitTask();

    std::uint64_t pass_ = 0;
    bool failed_ = false;
    bool waitOver_ = false;  // the pass has routed: the wait texts have nothing more to say
    int fetchesStarted_ = 0;
};
