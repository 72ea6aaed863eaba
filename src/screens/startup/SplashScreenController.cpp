/*
 * Runs the start-up as a chain of tasks that hand over through flags and static state. BeginPass
 * clears the flags, starts the waiting tasks and sends three reads; the hash read wakes
 * CacheCheckTask, and once the three parsed flags are up DatabaseTask loads the built-in content,
 * CloudTask starts the user's counted reads and RoutingTask calls Route. A failed read shows the
 * retry control and leaves its flag down, so the chain halts there until Retry stops the tasks and
 * begins a new pass. Completions compare pass numbers, because stopping the tasks does not take
 * them back.
 */
#include "screens/startup/SplashScreenController.h"

#include "localization/HiddenTranslator.h"

#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "screens/startup/FirstScreenController.h"
#include "screens/startup/ShowTranslated.h"
#include "screens/startup/StartupRules.h"
#include "services/Backend.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"
#include "userdata/UserCache.h"

using services::DataSnapshot;
using services::Result;

namespace {

// The message of the first database error among a failure's causes.
std::string FirstError(const Result<DataSnapshot>& r) {
    return r.errors.empty() ? std::string("no error given") : r.errors.front().message;
}

// A completion that runs only while the screen lives and its pass is still the current one.
template <typename F>
services::Callback<DataSnapshot> ForPass(SplashScreenController* screen, F apply) {
    engine::Ref<SplashScreenController> ref(screen);
    // The number is taken when the request is made, not when it completes: a read sent in pass 1
    // that answers after a retry finds Pass() at 2 and is dropped, so it cannot raise a flag of
    // the newer pass.
    const int pass = screen->Pass();
    return [ref, pass, apply](Result<DataSnapshot> r) {
        SplashScreenController* s = ref.Get();
        if (s && s->Pass() == pass && !s->GetObject()->IsDestroyed())
            apply(*s, r);
    };
}

services::Database* Db() {
    return FireBaseManager::database;
}

}  // namespace

// ---- Pipeline -----------------------------------------------------------------------------------

void SplashScreenController::Start() {
    BeginPass();
}

void SplashScreenController::BeginPass() {
    // Raised before anything else, so the requests below carry the new number and those still
    // under way from the last pass no longer match.
    ++pass_;
    hashSnapshot = {};
    waitToParseUserData = false;
    isFinishedParseWorldData = false;
    isFinishedParseUserGold = false;
    isFinishedParseUserData = false;
    failed_ = false;
    waitOver_ = false;
    ShowTranslated(textLoading, true);
    ShowTranslated(textError, false);
    ShowTranslated(textLongWait, false);
    ShowTranslated(buttonRetry, false);

    // These only wait on the flags cleared above, so they can start before the reads are sent.
    StartTask(CacheCheckTask());
    StartTask(DatabaseTask());
    StartTask(LongWaitTask());

    const services::User* current = FireBaseManager::auth ? FireBaseManager::auth->CurrentUser() : nullptr;
    if (!Db() || !current) {
        engine::LogError("The splash screen has no signed-in user or database");
        ShowError();
        return;
    }
    Db()->GetReference("w").GetValue(
        ForPass(this, [](SplashScreenController& s, const Result<DataSnapshot>& r) {
            if (!r.IsDone()) {
                engine::LogError("Failed to get world data: " + FirstError(r));
                s.ShowError();
                return;
            }
            FireBaseManager::ReadWorldData(r.value);
            s.isFinishedParseWorldData = true;
        }));

    FireBaseManager::SetUser(current);
    userID = current->uid;
    Db()->GetReference(FireBaseManager::UserPath("e")).SetValue(services::ServerTimestamp());
    Db()->GetReference(FireBaseManager::UserPath("h"))
        .GetValue(ForPass(this, [](SplashScreenController& s, const Result<DataSnapshot>& r) {
            if (!r.IsDone()) {
                engine::LogError("Failed to get user data: " + FirstError(r));
                s.ShowError();
                return;
            }
            // The snapshot is stored before the flag goes up, because CacheCheckTask hands it to
            // the cache check as soon as it sees the flag.
            s.hashSnapshot = r.value;
            s.waitToParseUserData = true;
        }));
    Db()->GetReference(FireBaseManager::UserPath(FireBaseManager::FB_GOLD))
        .GetValue(ForPass(this, [](SplashScreenController& s, const Result<DataSnapshot>& r) {
            if (!r.IsDone()) {
                engine::LogError("Failed to get gold value: " + FirstError(r));
                s.ShowError();
                return;
            }
            FireBaseManager::ReadGoldValue(r.value);
            s.isFinishedParseUserGold = true;
        }));
}

// Changes only what is visible; the tasks of the pass keep waiting until Retry stops them.
void SplashScreenController::ShowError() {
    ShowTranslated(textError, true);
    ShowTranslated(textLoading, false);
    ShowTranslated(buttonRetry, true);
}

void SplashScreenController::Retry() {
    engine::Log("Retrying the start-up");
    // Without this the old DatabaseTask would still be polling the shared flags and would load the
    // content a second time next to the new one.
    StopAllTasks();
    BeginPass();
}

engine::Task SplashScreenController::CacheCheckTask() {
    for (;;) {
        if (waitToParseUserData) {
            // Cleared before the call, so one hash read leads to one check; the loop then idles
            // until a new read raises it.
            waitToParseUserData = false;
            ParseUserData();
        }
        co_await engine::NextFrame();
    }
}

engine::Task SplashScreenController::LongWaitTask() {
    co_await engine::Seconds(LONG_WAIT_SECONDS);
    if (waitOver_)
        co_return;
    // Only an account link is known to take long on purpose; any other wait gets the general text.
    if (auto* label = textLongWait ? textLongWait->GetComponent<engine::Text>() : nullptr) {
        label->text = FireBaseManager::IsLinkingAccount ? "splashscreen.loading.linking"
                                                        : "splashscreen.loading.longwait";
        // On a later pass this label may already have been translated, and the translator does its
        // work once; clearing its mark makes ShowTranslated below translate the key just assigned.
        if (auto* translator = textLongWait->GetComponent<HiddenTranslator>())
            translator->isTraslated = false;
    }
    ShowTranslated(textLongWait, true);
}

void SplashScreenController::EndWaiting() {
    // Left on, both would stay active under the level panel and the form, and the long-wait text
    // would still turn up there at 5 s.
    waitOver_ = true;
    ShowTranslated(textLoading, false);
    ShowTranslated(textLongWait, false);
}

engine::Task SplashScreenController::DatabaseTask() {
    // The three answers may arrive in any order, so the flags are polled together each frame; a
    // failed read never raises its own and holds the load back.
    while (!(isFinishedParseUserData && isFinishedParseWorldData && isFinishedParseUserGold))
        co_await engine::NextFrame();
    engine::Log("Start ProcessDB");
    LoadDataBaseParams params;
    params.Options = DataBaseManager::Options;
    // The whole pass runs inside StartTask, so its outcome is known right after.
    StartTask(DataBaseManager::LoadDataBaseTask(params));
    if (!DataBaseManager::LoadError.empty()) {
        engine::LogError("The built-in content did not load: " + DataBaseManager::LoadError);
        ShowError();
        co_return;
    }
    StartTask(CloudTask());
}

engine::Task SplashScreenController::CloudTask() {
    while (!DataBaseManager::IsFinishedLoading)
        co_await engine::NextFrame();
    engine::Log("Start ProcessFireBase");
    // The flag is static and may still be true from an earlier pass; cleared before Init, it
    // cannot let RoutingTask through too early.
    FireBaseManager::IsFinishedInit = false;
    FireBaseManager::Init();
    StartTask(RoutingTask());
}

engine::Task SplashScreenController::RoutingTask() {
    while (!FireBaseManager::IsFinishedInit)
        co_await engine::NextFrame();
    if (FireBaseManager::IsInitFailed) {
        // The counted reads complete also when one failed; without this the user would wait forever.
        ShowError();
        co_return;
    }
    engine::Log("Start ProcessInside");
    FireBaseManager::Init();
    Route();
}

void SplashScreenController::Route() {
    EndWaiting();
    // An empty user name marks a new user, who stays on this screen: UpdateLanguage opens the
    // level panel and no screen switch follows.
    if (FireBaseManager::GetOption(Options::UserName).empty()) {
        // A language saved by an earlier start that quit on the level choice stays, unless the
        // first screen asked again in this run.
        const std::string saved = FireBaseManager::GetOption(Options::Language);
        const bool askedNow = FirstScreenController::languageChosenThisRun;
        // With "vi" saved and no question asked in this run, "vi" stays; if the first screen did
        // ask, or nothing is saved, the locale of GameLanguageInit is used and saved.
        UpdateLanguage(!askedNow && !saved.empty() ? saved
                                                   : GameManager::GetLocale(GameManager::GameLanguageInit));
        return;
    }
    // The text comparison with "-1" is enough because ValidateOptions has already rewritten the
    // stored hour in its plain decimal form.
    if (!DataBaseManager::UserData_KanjiList.empty() &&
        FireBaseManager::GetOption(Options::NotificationTime) != "-1")
        PlanNotification();

    GameManager::IsExittingGame_Bottom = true;
    GameManager::IsExittingGame_Top = true;
    services::Backend* backend = services::Backend::Current();
    if (backend && !notificationHandled) {
        // Set before the intent is examined and kept in a static, so a later visit to the splash
        // screen goes to the world map even though the intent may still be there. New users return
        // above, which leaves it unset for them.
        notificationHandled = true;
        const auto& intent = backend->GetNotifications().GetLastIntent();
        if (intent && !intent->data.empty()) {
            // The data is the kanji that PlanNotification put into the reminder. One the table
            // does not hold, or holds as null, falls through to the world map.
            if (const KanjiRef* kanji = DataBaseManager::KanjiDict.Find(intent->data); kanji && *kanji) {
                GameManager::KanjiToShow = *kanji;
                GameManager::KanjiToShowList = {*kanji};
                StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiList, true));
                return;
            }
        }
    }
    StartTask(ScreenManager::SwitchToScreen(ScreenName::WorldMap, true));
}

// ---- Cache check --------------------------------------------------------------------------------

void SplashScreenController::ParseUserData() {
    failed_ = false;
    engine::Ref<SplashScreenController> ref(this);
    const int pass = Pass();
    // The same test as in ForPass, shared by the check itself and by the done callback below.
    const auto current = [ref, pass] {
        SplashScreenController* s = ref.Get();
        return s && s->Pass() == pass && !s->GetObject()->IsDestroyed();
    };
    UserCache::CheckCallbacks callbacks;
    callbacks.isCurrent = current;
    callbacks.failed = [ref](std::string_view what, const std::string& error) {
        ref.Get()->PartFailed(std::string(what), error);
    };
    callbacks.done = [ref, current] {
        // A late finish of an older check would otherwise raise isFinishedParseUserData for the
        // new pass, and DatabaseTask could go on before that pass has its own parts.
        if (current())
            ref.Get()->PartsInPlace();
    };
    // Check returns how many fetches it started; the sum runs over all passes and is not reset by
    // BeginPass.
    fetchesStarted_ += UserCache::Check(hashSnapshot, std::move(callbacks));
}

void SplashScreenController::PartsInPlace() {
    // Must come before the flag: once it is up, DatabaseTask may go on to the steps that read
    // these options.
    ValidateOptions();
    isFinishedParseUserData = true;
    engine::Log("Finished parsing user data");
}

void SplashScreenController::PartFailed(const std::string& what, const std::string& error) {
    engine::LogError("Failed to get user data (" + what + "): " + error);
    // isFinishedParseUserData stays false, so the pass cannot get past DatabaseTask.
    failed_ = true;
    ShowError();
}

void SplashScreenController::ValidateOptions() {
    // Other screens index with these two; a stored value out of range must not reach them.
    const std::string hour = FireBaseManager::GetOption(Options::NotificationTime);
    // Rewrites also a value that is in range but oddly written: "07" comes back as "7", differs
    // from the stored text and is replaced.
    if (const std::string valid = startup::ValidNotificationTime(hour); valid != hour) {
        engine::LogError("Unexpected NotificationTime \"" + hour + "\", taken as " + valid);
        FireBaseManager::SetOptionValue(Options::NotificationTime, valid);
    }
    const std::string grade = FireBaseManager::GetOption(Options::CurrentProgressGrade);
    if (const std::string valid = startup::ValidProgressGrade(grade); valid != grade) {
        engine::LogError("Unexpected CurrentProgressGrade \"" + grade + "\", taken as " + valid);
        FireBaseManager::SetOptionValue(Options::CurrentProgressGrade, valid);
    }
}

// ---- Level choice and reminder ----------------------------------------------------------------

void SplashScreenController::UpdateLanguage(const std::string& locale) {
    // Saved at once, so a restart on the level choice still knows the language.
    FireBaseManager::UpdateOption(Options::Language, locale, true);
    // Set before the level panel is shown, because ShowTranslated translates the labels on the
    // spot.
    GameManager::GameLanguage = GameManager::GetLanguage(locale);
    // Only a user without a name still has a level to choose; for others the call just changes the
    // language.
    if (FireBaseManager::GetOption(Options::UserName).empty())
        ShowTranslated(panelLevel, true);
}

void SplashScreenController::ChooseLevel(int level) {
    // The grade goes in as a bracketed list, so level 3 is passed as "[3]".
    FireBaseManager::UnlockAllKanji(KanjiInstant::GradeType, "[" + std::to_string(level) + "]", true);
    ShowTranslated(panelInit, true);
}

// Moves on to the form without unlocking anything.
void SplashScreenController::UnChooseLevel() {
    ShowTranslated(panelInit, true);
}

// Gives null when the user has no kanji that the table holds; callers must check for it.
std::shared_ptr<KanjiInstant> SplashScreenController::GetRandomKanji() {
    // Only kanji the table holds: a cloud list may name one a later table dropped.
    std::vector<KanjiRef> held;
    // Find may miss and give null, or find an entry that is itself null; both are left out, so a
    // picked record can be dereferenced.
    for (const auto& [kanji, words] : DataBaseManager::UserData_KanjiList)
        if (const KanjiRef* record = DataBaseManager::KanjiDict.Find(kanji); record && *record)
            held.push_back(*record);
    if (held.empty())
        return nullptr;
    const int index = GetEngine()->GetRandom("reminder").Range(0, static_cast<int>(held.size()));
    return held[static_cast<std::size_t>(index)];
}

void SplashScreenController::PlanNotification() {
    services::Backend* backend = services::Backend::Current();
    if (!backend)
        return;
    services::Notifications& notifications = backend->GetNotifications();
    // Comes first, so planning again replaces the earlier reminder instead of adding one, and none
    // is left over when no kanji is found below.
    notifications.CancelAll();
    notifications.RegisterChannel({CHANNEL_ID, "Mirelo Channel", "Kanji suggestion notifications", 4});
    const std::shared_ptr<KanjiInstant> kanji = GetRandomKanji();
    if (!kanji)
        return;
    engine::Clock& clock = GetEngine()->GetClock();
    const auto now = clock.Now();
    // ValidNotificationTime lets -1 through, so callers have to rule it out first, as Route does;
    // taken as an hour it would mean 23:00 of the current day.
    int hour = GameManager::DEFAULT_NOTIFICATION_TIME;
    try {
        hour =
            std::stoi(startup::ValidNotificationTime(FireBaseManager::GetOption(Options::NotificationTime)));
    } catch (...) {
    }
    const auto fire = startup::ReminderFireTime(now, clock.UtcOffsetSeconds(now), hour);
    services::LocalNotification reminder;
    reminder.title = startup::ReminderTitle(*kanji);
    reminder.text = startup::ReminderText(*kanji);
    reminder.data = kanji->Kanji();
    // The schedule takes milliseconds since the epoch in UTC; the local offset has already been
    // taken out by ReminderFireTime.
    reminder.fireAtMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(fire.time_since_epoch()).count();
    notifications.Schedule(std::move(reminder), CHANNEL_ID);
}
