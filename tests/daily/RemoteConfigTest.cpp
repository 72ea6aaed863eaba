// The weekly remote configuration: the cache expiry up to the next local Sunday midnight, and the
// fetch, activation and copy into GameManager against the real server (set with its admin command's
// store call), unreachable, or with the services reporting themselves unavailable.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "server/Server.h"
#include "services/Backend.h"
#include "tests/daily/DailyTestSupport.h"
#include "tests/support/HeldPort.h"
#include "userdata/RemoteConfig.h"

namespace dailytest {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using TimePoint = std::chrono::system_clock::time_point;

// Offset in seconds east of UTC. It goes both into MakeTime, which turns a local date into an
// instant, and into the stepped clock, so the two agree on when local midnight falls.
constexpr long VIETNAM = 7 * 3600;

// A zone that moves its clocks at one instant: `before` seconds east of UTC until then, `after` from
// then on.
class ZoneChangeClock : public engine::Clock {
public:
    ZoneChangeClock(TimePoint change, long before, long after)
        : change_(change), before_(before), after_(after) {}
    // The tests pass the moment under test as an argument, so this clock itself stays at the
    // epoch.
    TimePoint Now() const override { return {}; }
    // The change instant already belongs to the new offset, since `t < change_` is false there.
    long UtcOffsetSeconds(TimePoint t) const override { return t < change_ ? before_ : after_; }
    std::tm ToLocal(TimePoint t) const override {
        // Adding the offset first lets a plain UTC breakdown yield local fields. With the autumn
        // case below, 00:59 UTC plus 7200 s reads 02:59, and one minute later 01:00 UTC plus 3600
        // s reads 02:00.
        const std::time_t local =
            std::chrono::system_clock::to_time_t(t) + static_cast<std::time_t>(UtcOffsetSeconds(t));
        std::tm tm{};
        // Not localtime_r: the offset is already added, and the zone of the machine running the
        // test must not come in.
        gmtime_r(&local, &tm);
        return tm;
    }

private:
    TimePoint change_;
    long before_, after_;
};

// One local moment in UTC+7 and the time left from it to the following Sunday at 00:00.
struct ExpiryCase {
    const char* name;
    int year, month, day, hour, minute;  // local time
    std::chrono::minutes expected;
};

TEST(RemoteConfigExpiryTest, EndsAtTheNextSundayMidnight) {
    // Wednesday 10:00 has 14 hours left of its own day, then Thursday, Friday and Saturday in
    // full: 3 * 24 + 14 = 86 hours. A moment exactly at Sunday midnight gets a whole week, not
    // zero. The February row counts the 29th, as 2028 is a leap year, and ends on Sunday 5 March.
    const ExpiryCase cases[] = {
        {"Wednesday", 2026, 12, 16, 10, 0, hours(3 * 24 + 14)},
        {"Sunday", 2026, 12, 20, 10, 0, hours(6 * 24 + 14)},
        {"SaturdayNight", 2026, 12, 19, 23, 0, hours(1)},
        {"SundayMidnight", 2026, 12, 20, 0, 0, hours(7 * 24)},
        {"ThursdayAcrossNewYear", 2026, 12, 31, 10, 0, hours(2 * 24 + 14)},
        {"LeapDayMonday", 2028, 2, 28, 12, 30, hours(5 * 24 + 11) + minutes(30)},
    };
    for (const ExpiryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock supplies the zone here. Its own time is the epoch, so an expiry counted from
        // the clock's time instead of from `now` would fail these rows.
        const engine::SteppedClock clock({}, VIETNAM);
        const TimePoint now = engine::MakeTime(c.year, c.month, c.day, c.hour, c.minute, 0, VIETNAM);
        EXPECT_EQ(RemoteConfig::CacheExpiration(clock, now), c.expected);
    }
}

TEST(RemoteConfigExpiryTest, DaylightSavingChangeStillEndsAtLocalMidnight) {
    struct Case {
        const char* name;
        // Given in UTC: 01:00 UTC is 02:00 local in the spring row and 03:00 local in the autumn
        // row, both read with the offset in force before the change.
        TimePoint change;
        long before, after;
        TimePoint now;
        TimePoint midnight;
    };
    // Both moments are 00:30 on the Sunday of the change, so the change lies inside the week that
    // is measured. By wall clock 167.5 hours remain; the true span is 166.5 hours in spring, when
    // an hour is skipped, and 168.5 in autumn, when one is repeated.
    const Case cases[] = {
        // Clocks go forward on Sunday 28 March 2027 at 02:00 (+1 → +2).
        {"Spring", engine::MakeTime(2027, 3, 28, 1, 0, 0, 0), 3600, 7200,
         engine::MakeTime(2027, 3, 28, 0, 30, 0, 3600), engine::MakeTime(2027, 4, 4, 0, 0, 0, 7200)},
        // Clocks go back on Sunday 31 October 2027 at 03:00 (+2 → +1).
        {"Autumn", engine::MakeTime(2027, 10, 31, 1, 0, 0, 0), 7200, 3600,
         engine::MakeTime(2027, 10, 31, 0, 30, 0, 7200), engine::MakeTime(2027, 11, 7, 0, 0, 0, 3600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZoneChangeClock clock(c.change, c.before, c.after);
        const auto expiry = RemoteConfig::CacheExpiration(clock, c.now);
        EXPECT_EQ(c.now + expiry, c.midnight);
        // Reads the end back through the zone's own conversion, a check that does not rest on the
        // midnight written in the table. In std::tm, weekday 0 is Sunday.
        const std::tm end = clock.ToLocal(c.now + expiry);
        EXPECT_EQ(end.tm_wday, 0);
        EXPECT_EQ(end.tm_hour, 0) << "local midnight, not an hour off";
    }
}

TEST(RemoteConfigExpiryTest, NextDateIsOneToSevenDaysLater) {
    struct Case {
        LocalDateTime from;
        // Counted from Sunday as 0, so 3 is Wednesday. From Wednesday the 16th, 4 lies one day
        // ahead (the 17th), 2 lies six days ahead (the 22nd), and 3 gives seven days, never zero.
        int weekday;
        int expectedDay;
    };
    // 16 December 2026 is a Wednesday.
    const Case cases[] = {
        {{2026, 12, 16, 10, 5, 0, 0}, 3, 23},  // same weekday: a week later
        {{2026, 12, 16, 10, 5, 0, 0}, 4, 17},
        {{2026, 12, 16, 10, 5, 0, 0}, 2, 22},
    };
    for (const Case& c : cases) {
        const LocalDateTime next = RemoteConfig::NextDate(c.from, c.weekday);
        EXPECT_EQ(next.day, c.expectedDay) << "weekday " << c.weekday;
        EXPECT_EQ(next.hour, 10) << "the time of day is kept";
        EXPECT_EQ(next.minute, 5);
    }
}

// A frame loop on a stepped clock and a Backend whose clients read that clock.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshDir("config");
        ResetRun(dir_ / "data");
        // An empty function means no test has replaced the dependency check. The hook is static,
        // so it has to be cleared around each test.
        RemoteConfig::CheckDependencies = {};
        scene_ = loop_.engine.Scenes().CreateScene("start");
        // ResetRun has just emptied the dictionary, so the word goes in after it. As the only
        // entry, 20001 is the one bonus word the tests can have accepted.
        auto word = std::make_shared<WordInstant>();
        word->ID = "20001";
        DataBaseManager::VocabDict.Insert(word->ID, word);
    }
    void TearDown() override {
        RemoteConfig::CheckDependencies = {};
        // The backend goes first, while the loop it posts to is still alive. The frame after it
        // runs completions that are already queued, before the statics are reset and the folder is
        // deleted.
        backend_.reset();
        loop_.StepFrames(1);
        ResetRun(dir_ / "data");
        std::filesystem::remove_all(dir_);
    }

    void StartBackend(const std::string& serverUrl = "") {
        services::BackendOptions o;
        o.serverUrl = serverUrl;
        o.dataDir = dir_;
        // Service completions go through the loop's queue, so they run inside a stepped frame on
        // the test's thread, and StepUntil wakes when one arrives.
        o.post = loop_.Post();
        o.passwordCost = mirelo::PasswordHashCost::Minimum;
        // The services read the stepped clock too, which is how SetTime ages the fetched values
        // without waiting.
        o.clockMs = [this] { return loop_.NowMs(); };
        std::string error;
        backend_ = services::Backend::Start(o, &error);
        ASSERT_TRUE(backend_) << error;
    }
    // `mirelo-server config set KEY VALUE --data <the running server's folder>`.
    void ConfigSet(const std::string& key, const std::string& value) {
        // Both strings are built before the fork: in a process with several threads, the child
        // should do no more than async-signal-safe work until it calls execl.
        const std::string bin = MIRELO_SERVER_BIN, data = (dir_ / "server").string();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            execl(bin.c_str(), bin.c_str(), "config", "set", key.c_str(), value.c_str(), "--data",
                  data.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit skips the parent's exit handlers and buffered
            // output, and the non-zero status makes the assertion below fail.
            _exit(127);
        }
        int status = 0;
        // Waiting for the command means the value is stored before the test takes its next step.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "config set " << key << " " << value;
    }
    // A new start-up screen object carrying the component; its fetch starts when it awakes.
    void CreateComponent() { scene_->CreateRoot("RemoteConfig")->AddComponent<RemoteConfig>(); }
    // The count covers everything since the capture was created, so waiting for a second fetch
    // means asking for 2, not 1.
    bool StepUntilLogged(const engine::LogCapture& log, const std::string& line, int count = 1) {
        return loop_.StepUntil([&] { return log.Count(line) >= count; });
    }
    int ServerFetches() { return backend_->GetRemoteConfig().ServerFetches(); }

    // Declared before backend_ and therefore destroyed after it, as the backend's callbacks hold a
    // pointer to this fixture and use the loop.
    Loop loop_{engine::MakeTime(2026, 12, 16, 10, 0, 0, VIETNAM), VIETNAM};
    std::filesystem::path dir_;
    std::unique_ptr<services::Backend> backend_;
    engine::Scene* scene_ = nullptr;
    const testsupport::HeldPort closedPort_;
};

TEST_F(RemoteConfigTest, SetValueArrivesOutsideTheExpiryOnly) {
    StartBackend();
    // The bonus word is copied only once the vocabulary is loaded, so this lets it through at
    // once.
    DataBaseManager::IsFinishedLoading = true;
    ConfigSet("bonusword_thisweek", "20001");
    ConfigSet("facebook_sharepage", "https://example.org/mirelo");
    ConfigSet("cur_app_version", "2.5");
    engine::LogCapture log;

    CreateComponent();  // Wednesday 10:00
    // The other two values are checked without further frames, so they must be in place by the
    // frame in which the version appears.
    ASSERT_TRUE(loop_.StepUntil([] { return GameManager::CurAppVersion == "2.5"; }));
    EXPECT_EQ(GameManager::WeeklyBonusWord, "20001");
    EXPECT_EQ(GameManager::FacebookPageURI, "https://example.org/mirelo");
    EXPECT_EQ(ServerFetches(), 1);

    // From here the server and the device disagree, so the version shows which of them answered.
    ConfigSet("cur_app_version", "2.6");
    loop_.SetTime(engine::MakeTime(2026, 12, 16, 12, 0, 0, VIETNAM));  // the values are 2 h old
    CreateComponent();
    // The success line is logged for a fetch answered on the device as well, hence the second
    // occurrence.
    ASSERT_TRUE(StepUntilLogged(log, "Fetch completed successfully!", 2));
    loop_.StepFrames(2);
    EXPECT_EQ(ServerFetches(), 1) << "a fetch inside the expiry is answered on the device";
    EXPECT_EQ(GameManager::CurAppVersion, "2.5");

    // The limit is worked out afresh at each request: 85 hours of age exceed the 1 hour left to
    // Sunday. The 86 hours that applied at the first fetch would still have covered them.
    loop_.SetTime(engine::MakeTime(2026, 12, 19, 23, 0, 0, VIETNAM));  // 3 d 13 h old, 1 h to Sunday
    CreateComponent();
    ASSERT_TRUE(loop_.StepUntil([] { return GameManager::CurAppVersion == "2.6"; }))
        << "the value set on the server arrived";
    EXPECT_EQ(ServerFetches(), 2);
}

// The device clock set back a week after a fetch: the kept values do not count as young, so a value
// set on the server since then arrives.
TEST_F(RemoteConfigTest, AClockMovedBackDoesNotKeepTheFetchedValues) {
    StartBackend();
    DataBaseManager::IsFinishedLoading = true;
    ConfigSet("cur_app_version", "2.5");
    CreateComponent();  // Wednesday 10:00
    ASSERT_TRUE(loop_.StepUntil([] { return GameManager::CurAppVersion == "2.5"; }));
    EXPECT_EQ(ServerFetches(), 1);

    ConfigSet("cur_app_version", "2.6");
    // The kept values now seem to come from the future, with an age of minus 168 hours. A bare
    // "age below expiry" test would take them as young.
    loop_.SetTime(engine::MakeTime(2026, 12, 9, 10, 0, 0, VIETNAM));  // a week back
    CreateComponent();
    ASSERT_TRUE(loop_.StepUntil([] { return GameManager::CurAppVersion == "2.6"; }))
        << "the value set on the server arrived";
    EXPECT_EQ(ServerFetches(), 2);
}

TEST_F(RemoteConfigTest, BonusWordIsTakenOnlyWhenTheVocabularyHoldsIt) {
    StartBackend();
    struct Case {
        const char* word;
        const char* expected;
    };
    // 18618 is the built-in word. 99999 is not in the dictionary and an empty value names no word,
    // so both leave it in place.
    const Case cases[] = {{"99999", "18618"}, {"", "18618"}, {"20001", "20001"}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        GameManager::Reset();
        DataBaseManager::IsFinishedLoading = false;
        ConfigSet("bonusword_thisweek", c.word);
        // A new version each round (3.0, 3.1, 3.2) signals that the fetch arrived, which a
        // rejected or held-back bonus word could not show.
        ConfigSet("cur_app_version", "3." + std::to_string(round));
        // A week later each round, so the kept values have expired.
        loop_.SetTime(engine::MakeTime(2026, 12, 16 + 7 * round, 10, 0, 0, VIETNAM));
        CreateComponent();
        const std::string version = "3." + std::to_string(round++);
        ASSERT_TRUE(loop_.StepUntil([&] { return GameManager::CurAppVersion == version; }));
        loop_.StepFrames(3);
        EXPECT_EQ(GameManager::WeeklyBonusWord, "18618") << "not before the vocabulary is loaded";
        DataBaseManager::IsFinishedLoading = true;
        // The component is still waiting for the vocabulary and takes its decision in these
        // frames, with no new fetch.
        loop_.StepFrames(3);
        EXPECT_EQ(GameManager::WeeklyBonusWord, c.expected);
    }
}

TEST_F(RemoteConfigTest, BuiltInValuesStayWhenNothingCanBeFetched) {
    struct Case {
        const char* name;
        bool serverDown;
        bool dependenciesUnavailable;
        const char* logged;
    };
    const Case cases[] = {
        {"ServerUnreachable", true, false, "Fetch encountered an error."},
        {"DependenciesUnavailable", false, true,
         "Could not resolve all remote configuration dependencies: UnavailableOther"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend_.reset();
        loop_.StepFrames(1);
        GameManager::Reset();
        // With the vocabulary loaded, a bonus word that stays built-in cannot be put down to the
        // wait for loading.
        DataBaseManager::IsFinishedLoading = true;
        RemoteConfig::CheckDependencies = {};
        if (c.serverDown) {
            // A port the test holds while nothing listens on it.
            const std::string url = "http://" + closedPort_.Listen();
            StartBackend(url);
        } else {
            // The server runs and holds other values, so built-in values that survive show that
            // the component stopped before fetching.
            StartBackend();
            ConfigSet("cur_app_version", "9.9");
            ConfigSet("bonusword_thisweek", "20001");
            RemoteConfig::CheckDependencies = [](services::Callback<services::DependencyStatus> done) {
                // The check itself succeeds and reports a bad status, answering within the call.
                // This is a different path from a check that fails.
                done(services::Result<services::DependencyStatus>::Ok(
                    services::DependencyStatus::UnavailableOther));
            };
        }
        engine::LogCapture log;
        CreateComponent();
        ASSERT_TRUE(StepUntilLogged(log, c.logged)) << "the outcome was logged";
        loop_.StepFrames(3);
        EXPECT_EQ(GameManager::WeeklyBonusWord, "18618");
        EXPECT_EQ(GameManager::CurAppVersion, "2.4");
        EXPECT_EQ(GameManager::FacebookPageURI, "");
        EXPECT_EQ(log.Count("Fetch completed successfully!"), 0);
        if (c.dependenciesUnavailable) {
            EXPECT_EQ(ServerFetches(), 0) << "no fetch without the services";
        }
    }
}

}  // namespace
}  // namespace dailytest
