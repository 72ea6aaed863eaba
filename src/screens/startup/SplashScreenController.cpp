#include "screens/startup/SplashScreenController.h"

#include <limits>

#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "screens/startup/FirstScreenController.h"
#include "screens/startup/ShowTranslated.h"
#include "screens/startup/StartupRules.h"
#include "services/Backend.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

using services::DataSnapshot;
using services::Result;

namespace {

// The message of the first database error among a failure's causes.
std::string FirstError(const Result<DataSnapshot>& r) {
    return r.errors.empty() ? std::string("no error given") : r.errors.front().message;
}

std::string TextOf(const DataSnapshot& s) {
    if (auto text = s.AsText())
        return *text;
    return s.Value().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

bool ToInt(const DataSnapshot& s, int& out) {
    const auto n = s.AsInteger();
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(*n);
    return true;
}

// A completion that runs only while the screen lives and its pass is still the current one.
template <typename F>
services::Callback<DataSnapshot> ForPass(SplashScreenController* screen, F apply) {
    engine::Ref<SplashScreenController> ref(screen);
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
    ++pass_;
    hashSnapshot = {};
    waitToParseUserData = false;
    isFinishedParseWorldData = false;
    isFinishedParseUserGold = false;
    isFinishedParseUserData = false;
    outstanding_ = 0;
    failed_ = false;
    waitOver_ = false;
    ShowTranslated(textLoading, true);
    ShowTranslated(textError, false);
    ShowTranslated(textLongWait, false);
    ShowTranslated(buttonRetry, false);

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
            if (r.value.Exists()) {
                for (const DataSnapshot& child : r.value.Children()) {
                    if (child.Key() == "t")
                        for (const DataSnapshot& top : child.Children())
                            FireBaseManager::TopPlayer()[top.Key()] = Split(TextOf(top), '#');
                    FireBaseManager::WorldData()[child.Key()] = TextOf(child);
                }
            }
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
            int gold = 0;
            if (r.value.Exists() && !ToInt(r.value, gold)) {
                engine::LogError("Unexpected gold value " + TextOf(r.value) + ", taken as 0");
                gold = 0;
            }
            GameManager::SetGoldValue(gold);
            s.isFinishedParseUserGold = true;
        }));
}

void SplashScreenController::ShowError() {
    ShowTranslated(textError, true);
    ShowTranslated(textLoading, false);
    ShowTranslated(buttonRetry, true);
}

void SplashScreenController::Retry() {
    engine::Log("Retrying the start-up");
    StopAllTasks();
    BeginPass();
}

engine::Task SplashScreenController::CacheCheckTask() {
    for (;;) {
        if (waitToParseUserData) {
            waitToParseUserData = false;
            ParseUserData();
        }
        co_await engine::NextFrame();
    }
}

engine::Task SplashScreenController::LongWaitTask() {
    co_await engine::Seconds(LONG_WAIT_SECONDS);
    if (!waitOver_)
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
    if (FireBaseManager::GetOption(Options::UserName).empty()) {
        // A language saved by an earlier start that quit on the level choice stays, unless the
        // first screen asked again in this run.
        const std::string saved = FireBaseManager::GetOption(Options::Language);
        const bool askedNow = FirstScreenController::languageChosenThisRun;
        UpdateLanguage(!askedNow && !saved.empty() ? saved
                                                   : GameManager::GetLocale(GameManager::GameLanguageInit));
        return;
    }
    if (!DataBaseManager::UserData_KanjiList.empty() &&
        FireBaseManager::GetOption(Options::NotificationTime) != "-1")
        PlanNotification();

    GameManager::IsExittingGame_Bottom = true;
    GameManager::IsExittingGame_Top = true;
    services::Backend* backend = services::Backend::Current();
    if (backend && !notificationHandled) {
        notificationHandled = true;
        const auto& intent = backend->GetNotifications().GetLastIntent();
        if (intent && !intent->data.empty()) {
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
    engine::Log("Start parsing user data");
    outstanding_ = 1;
    failed_ = false;
    struct Part {
        const char* key;
        bool (*load)(const std::string&);
        void (SplashScreenController::*fetch)();
    };
    const Part parts[] = {
        {"o", &GameStatus::LoadUserOptions, &SplashScreenController::ParseUserOptions},
        {"k", &GameStatus::LoadKanjiList, &SplashScreenController::ParseUserData_KanjiList},
        {"ks", &GameStatus::LoadProgressSkippedKanjiList,
         &SplashScreenController::ParseUserData_ProgressSkippedKanjiList},
        {"i", &GameStatus::LoadBookmarks, &SplashScreenController::ParseUserData_Bookmarks},
    };
    for (const Part& part : parts) {
        const bool hasHash = hashSnapshot.Exists() && hashSnapshot.HasChild(part.key);
        if (hasHash) {
            const auto hash = hashSnapshot.Child(part.key).AsText();
            if (hash && part.load(*hash))
                continue;
        }
        ++outstanding_;
        ++fetchesStarted_;
        (this->*part.fetch)();
    }
    GameStatus::LoadVocabCheckList();
    GameStatus::LoadLeantKanjiCheckList();
    PartFetched();
}

void SplashScreenController::PartFetched() {
    if (--outstanding_ == 0 && !failed_) {
        ValidateOptions();
        isFinishedParseUserData = true;
        engine::Log("Finished parsing user data");
    }
}

void SplashScreenController::PartFailed(const std::string& what, const std::string& error) {
    engine::LogError("Failed to get user data (" + what + "): " + error);
    failed_ = true;
    ShowError();
}

void SplashScreenController::ValidateOptions() {
    // Other screens index with these two; a stored value out of range must not reach them.
    const std::string hour = FireBaseManager::GetOption(Options::NotificationTime);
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

void SplashScreenController::ParseUserOptions() {
    engine::Log("Getting options data from the cloud");
    FireBaseManager::ResetUserOptions();
    Db()->GetReference(FireBaseManager::UserPath(FireBaseManager::FB_OPTIONS))
        .GetValue(ForPass(this, [](SplashScreenController& s, const Result<DataSnapshot>& r) {
            if (!r.IsDone())
                return s.PartFailed("options", FirstError(r));
            for (const DataSnapshot& child : r.value.Children())
                if (const Options* option = FireBaseManager::FB_KEYS_OPTIONS().Find(child.Key()))
                    FireBaseManager::SetOptionValue(*option, TextOf(child));
            GameStatus::SaveUserOptions();
            engine::Log("Finished getting options data");
            s.PartFetched();
        }));
}

void SplashScreenController::ParseUserData_KanjiList() {
    engine::Log("Getting kanji list from the cloud");
    DataBaseManager::UserData_KanjiList = {};
    Db()->GetReference(FireBaseManager::UserPath(FireBaseManager::FB_KANJILIST))
        .GetValue(ForPass(this, [](SplashScreenController& s, const Result<DataSnapshot>& r) {
            if (!r.IsDone())
                return s.PartFailed("kanji list", FirstError(r));
            UserKanjiData list;
            for (const DataSnapshot& kanji : r.value.Children()) {
                OrderedMap<std::string, OrderedMap<std::string, int>> words;
                for (const DataSnapshot& word : kanji.Children()) {
                    OrderedMap<std::string, int> fields;
                    for (const DataSnapshot& field : word.Children()) {
                        int value = 0;
                        if (!ToInt(field, value))
                            return s.PartFailed("kanji list",
                                                "the value of " + field.Path() + " is not an integer");
                        fields.Insert(field.Key(), value);
                    }
                    words.Insert(word.Key(), std::move(fields));
                }
                list.Insert(kanji.Key(), std::move(words));
            }
            DataBaseManager::UserData_KanjiList = std::move(list);
            GameStatus::SaveKanjiList();
            engine::Log("Finished getting kanji list");
            s.PartFetched();
        }));
}

void SplashScreenController::ParseUserData_ProgressSkippedKanjiList() {
    engine::Log("Getting progress skipped kanji list from the cloud");
    DataBaseManager::UserData_ProgressSkippedKanjiList = {};
    Db()->GetReference(FireBaseManager::UserPath("ks"))
        .GetValue(ForPass(this, [](SplashScreenController& s, const Result<DataSnapshot>& r) {
            if (!r.IsDone())
                return s.PartFailed("progress skipped list", FirstError(r));
            OrderedMap<std::string, OrderedMap<std::string, int>> skipped;
            for (const DataSnapshot& plan : r.value.Children()) {
                OrderedMap<std::string, int> kanjis;
                for (const DataSnapshot& kanji : plan.Children()) {
                    int value = 0;
                    if (!ToInt(kanji, value))
                        return s.PartFailed("progress skipped list",
                                            "the value of " + kanji.Path() + " is not an integer");
                    kanjis.Insert(kanji.Key(), value);
                }
                skipped.Insert(plan.Key(), std::move(kanjis));
            }
            DataBaseManager::UserData_ProgressSkippedKanjiList = std::move(skipped);
            GameStatus::SaveProgressSkippedKanjiList();
            engine::Log("Finished getting progress skipped kanji list data");
            s.PartFetched();
        }));
}

void SplashScreenController::ParseUserData_Bookmarks() {
    engine::Log("Getting bookmarks from the cloud");
    DataBaseManager::UserData_Bookmarks = {};
    Db()->GetReference(FireBaseManager::UserPath(FireBaseManager::FB_BOOKMARKS))
        .GetValue(ForPass(this, [](SplashScreenController& s, const Result<DataSnapshot>& r) {
            if (!r.IsDone())
                return s.PartFailed("bookmarks", FirstError(r));
            std::vector<std::string> bookmarks;
            for (const DataSnapshot& word : r.value.Children())
                bookmarks.push_back(word.Key());
            DataBaseManager::UserData_Bookmarks = std::move(bookmarks);
            GameStatus::SaveBookmarks();
            engine::Log("Finished getting bookmards data");
            s.PartFetched();
        }));
}

// ---- Level choice and reminder ----------------------------------------------------------------

void SplashScreenController::UpdateLanguage(const std::string& locale) {
    // Saved at once, so a restart on the level choice still knows the language.
    FireBaseManager::UpdateOption(Options::Language, locale, true);
    GameManager::GameLanguage = GameManager::GetLanguage(locale);
    if (FireBaseManager::GetOption(Options::UserName).empty())
        ShowTranslated(panelLevel, true);
}

void SplashScreenController::ChooseLevel(int level) {
    FireBaseManager::UnlockAllKanji(KanjiInstant::GradeType, "[" + std::to_string(level) + "]", true);
    ShowTranslated(panelInit, true);
}

void SplashScreenController::UnChooseLevel() {
    ShowTranslated(panelInit, true);
}

std::shared_ptr<KanjiInstant> SplashScreenController::GetRandomKanji() {
    // Only kanji the table holds: a cloud list may name one a later table dropped.
    std::vector<KanjiRef> held;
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
    notifications.CancelAll();
    notifications.RegisterChannel({CHANNEL_ID, "Mirelo Channel", "Kanji suggestion notifications", 4});
    const std::shared_ptr<KanjiInstant> kanji = GetRandomKanji();
    if (!kanji)
        return;
    engine::Clock& clock = GetEngine()->GetClock();
    const auto now = clock.Now();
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
    reminder.fireAtMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(fire.time_since_epoch()).count();
    notifications.Schedule(std::move(reminder), CHANNEL_ID);
}
