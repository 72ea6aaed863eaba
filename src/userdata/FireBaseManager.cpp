/*
 * Holds the signed-in user with the options, world data and listeners that go with the session,
 * and clears them when the user changes. SetUser is the centre of this: on a new uid it detaches
 * the listeners, resets the old user's state and only then stores the new user. Option values live
 * in one ordered map, and three of them are mirrored into DataBaseManager. Write builds its
 * database path from the current user, so it needs both a user and a database.
 */
#include "userdata/FireBaseManager.h"

#include <random>

#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/Log.h"
#include "localization/LanguageManager.h"
#include "userdata/FireBaseManagerState.h"
#include "userdata/GameStatus.h"

namespace firebase_detail {

// Built on the first call, so it can be used whatever the order in which static objects are
// initialised.
RunState& State() {
    static RunState state;
    return state;
}

}  // namespace firebase_detail

using firebase_detail::State;

namespace {

struct OptionDefault {
    Options option;
    const char* key;
    const char* value;  // null: the avatar, drawn once per run
};

// The fixed enumeration order of every option map.
constexpr OptionDefault kOptions[] = {
    {Options::SortKanji, "k", "2"},
    {Options::UserName, "u", ""},
    {Options::Avatar, "a", nullptr},
    {Options::MusicVolume, "m", "0.5"},
    {Options::SoundVolume, "v", "0.5"},
    {Options::KanjiMatchingLastScores, "b", "0"},
    {Options::KanjiMatchingBestScores, "c", "0"},
    {Options::Language, "l", ""},
    {Options::ClosedSuggestion, "s", "0"},
    {Options::NotificationTime, "n", nullptr},
    {Options::FinishedRanksKanji, "f", ""},
    {Options::HideLearntFlashCard, "h", "0"},
    {Options::HideAutomaticConfirmationKanjiBoard, "ha", "0"},
    {Options::IsTurnedOnWorldHint, "t", "1"},
    {Options::CurrentProgress, "pd", "0"},
    {Options::CurrentProgressGrade, "pg", "0"},
};

// Only values changes after construction; keys and options are the two directions of the same
// table and are filled once.
struct OptionStore {
    OrderedMap<Options, std::string> values;
    OrderedMap<Options, std::string> keys;
    OrderedMap<std::string, Options> options;
    std::string avatarDefault;

    OptionStore() {
        // The draw happens here and not in Fill, so a reset gives back the same avatar for the
        // rest of the run. Both bounds are included.
        std::random_device device;
        std::uniform_int_distribution<int> avatar(1, GameManager::MaxAvatarSprites);
        avatarDefault = std::to_string(avatar(device));
        for (const auto& o : kOptions) {
            keys.Insert(o.option, o.key);
            options.Insert(o.key, o.option);
        }
        Fill();
        // The content's plan reset writes its two options through us.
        DataBaseManager::OptionWriter = [](std::string_view key, std::string_view value) {
            // A key that is not in the table is ignored. The writer reaches Store() again, so it
            // may run only after this constructor has finished; calling it from here would
            // re-enter the initialisation of the static.
            if (const Options* option = FireBaseManager::FB_KEYS_OPTIONS().Find(key))
                FireBaseManager::UpdateOption(*option, std::string(value), true);
        };
    }

    // Two options have no fixed text: the avatar, and the notification time, which is what the
    // last line returns. Another option added with a null value would get the notification time
    // too.
    std::string DefaultOf(const OptionDefault& o) const {
        if (o.value)
            return o.value;
        if (o.option == Options::Avatar)
            return avatarDefault;
        return std::to_string(GameManager::DEFAULT_NOTIFICATION_TIME);
    }

    // Clearing and then inserting in table order restores the enumeration order along with the
    // values.
    void Fill() {
        values.clear();
        for (const auto& o : kOptions)
            values.Insert(o.option, DefaultOf(o));
    }
};

OptionStore& Store() {
    static OptionStore store;
    return store;
}

// Starts with every key present: "b", "k1" to "k5" and "w1" to "w5" at "0", and six top entries,
// "0" to "5", each with two empty strings.
struct WorldStore {
    OrderedMap<std::string, std::string> world;
    OrderedMap<std::string, std::vector<std::string>> top;
    WorldStore() { Fill(); }
    void Fill() {
        world.clear();
        top.clear();
        world.Insert("b", "0");
        for (int i = 1; i <= 5; ++i)
            world.Insert("k" + std::to_string(i), "0");
        for (int i = 1; i <= 5; ++i)
            world.Insert("w" + std::to_string(i), "0");
        for (int i = 0; i <= 5; ++i)
            top.Insert(std::to_string(i), {"", ""});
    }
};

WorldStore& World() {
    static WorldStore store;
    return store;
}

// Copies the options that DataBaseManager keeps for itself; the others have no second copy. Code
// that changes a value through the reference from UserOptions() bypasses this, so changes should
// go through SetOptionValue.
void SyncContentOption(Options option, const std::string& value) {
    switch (option) {
        case Options::Language:
            DataBaseManager::Options.Language = value;
            break;
        case Options::CurrentProgress:
            DataBaseManager::Options.CurrentProgress = value;
            break;
        case Options::CurrentProgressGrade:
            DataBaseManager::Options.CurrentProgressGrade = value;
            break;
        default:
            break;
    }
}

}  // namespace

// ---- Options -------------------------------------------------------------------------------------

OrderedMap<Options, std::string>& FireBaseManager::UserOptions() {
    return Store().values;
}
const OrderedMap<Options, std::string>& FireBaseManager::FB_OPTIONS_KEYS() {
    return Store().keys;
}
const OrderedMap<std::string, Options>& FireBaseManager::FB_KEYS_OPTIONS() {
    return Store().options;
}

// An option without an entry reads as an empty string, the same as one whose value is empty.
std::string FireBaseManager::GetOption(Options option) {
    const std::string* value = UserOptions().Find(option);
    return value ? *value : std::string();
}

void FireBaseManager::SetOptionValue(Options option, const std::string& value) {
    // Replacing keeps the entry where it is, so the enumeration order never changes.
    UserOptions()[option] = value;
    SyncContentOption(option, value);
}

void FireBaseManager::ResetUserOptions() {
    // Fill writes straight into the map, so the loop below has to bring DataBaseManager's copies
    // into line.
    Store().Fill();
    for (const auto& [option, value] : UserOptions())
        SyncContentOption(option, value);
}

// ---- Other state ---------------------------------------------------------------------------------

OrderedMap<std::string, std::string>& FireBaseManager::WorldData() {
    return World().world;
}
OrderedMap<std::string, std::vector<std::string>>& FireBaseManager::TopPlayer() {
    return World().top;
}

engine::Event<>& FireBaseManager::CheckInitProcess() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& FireBaseManager::UpdatedLinkAccountSucceed() {
    static engine::Event<> event;
    return event;
}

// ---- User and session ----------------------------------------------------------------------------

std::string FireBaseManager::UserPath(std::string_view key) {
    // Without a user there is no path; the empty result is not a usable location, which is why
    // Write tests for the user first.
    if (!user)
        return {};
    return "data/" + user->uid + "/" + std::string(key);
}

// An id of 0 marks a free slot, so calling this twice is harmless. The slots are cleared even when
// there is no database to remove the listeners from.
void FireBaseManager::DetachListeners() {
    auto& state = State();
    for (auto& id : state.listeners) {
        if (id != 0 && database)
            database->GetReference().RemoveValueListener(id);
        id = 0;
    }
    state.listenersUid.clear();
}

std::size_t FireBaseManager::AttachedListenerCount() {
    std::size_t n = 0;
    for (const auto id : State().listeners)
        n += id != 0 ? 1 : 0;
    return n;
}

// Puts the session back to its starting values but leaves the user member alone; SetUser and
// ResetForTests deal with that. A new per-user field needs a line here, or its value carries over
// to the next account.
void FireBaseManager::ResetUserState() {
    auto& state = State();
    // These two are raised, not zeroed, so a number noted before the reset no longer equals the
    // current one.
    ++state.userEpoch;
    ++state.initPass;
    state.pendingSlots = 0;
    state.linkWriteInFlight = false;

    // Line 1 of the status file: a user without a status file must not inherit the previous
    // user's account type, which would send an unverified provider account to the e-mail check.
    IsEmailTypeAccount = false;
    GameManager::IsFinishTutorial = false;
    GameManager::IsOpenFCGFirstTime = true;
    GameManager::IsOpenKMGFirstTime = true;
    GameManager::IsOpenKBGFirstTime = true;
    GameManager::IsOpenKBGFirstTimeOld = true;
    GameManager::DailyTasksStep.clear();
    GameManager::IsLinkAccountSucceeded = false;
    GameManager::ViewedReleaseOverview.clear();

    GameManager::SetGoldValue(0);
    GameManager::SetPointValue(0);
    GameManager::AllSlots = GameManager::DEFAULT_UNLOCKED_CARDS;
    GameManager::UserRank = "-1";
    GameManager::ViewedVideos = 0;
    GameManager::ViewedVideosToday = 0;
    GameManager::SharedFacebook = true;
    GameManager::PrivateMessage.clear();
    GameManager::IsPrivateMessageRead = false;
    GameManager::PointExchangeTimeStamp = 0;

    DataBaseManager::UserData_KanjiList = {};
    DataBaseManager::UserData_ProgressSkippedKanjiList = {};
    DataBaseManager::UserData_Bookmarks = {};
    DataBaseManager::UserData_VocabCheck = {};
    DataBaseManager::UserData_LeantKanjiCheck = {};
    // Goes through the option reset rather than the map alone, so the language and progress copies
    // in DataBaseManager return to their defaults as well.
    ResetUserOptions();

    IsFinishedInit = false;
    InitProcesses = 0;
    IsInitFailed = false;
}

void FireBaseManager::SetUser(const services::User* signedIn) {
    const std::optional<std::string> oldUid = user ? std::optional<std::string>(user->uid) : std::nullopt;
    const std::optional<std::string> newUid =
        signedIn ? std::optional<std::string>(signedIn->uid) : std::nullopt;
    // The same uid again only refreshes the stored user and keeps listeners and state. Having no
    // user counts as a value of its own, so signing in and signing out are both changes.
    if (oldUid != newUid) {
        DetachListeners();
        // A first sign-in has no old user, so whatever was set before it is kept; going from one
        // user to another, or to none, resets.
        if (oldUid)
            ResetUserState();
    }
    // Stored last: while the listeners are detached and the state is reset, user still names the
    // old account.
    if (signedIn)
        user = *signedIn;
    else
        user.reset();
}

// The local state is cleared even when there is no auth client. With nobody signed in, SetUser
// finds no change and resets nothing.
void FireBaseManager::SignOut() {
    if (auth)
        auth->SignOut();
    SetUser(nullptr);
}

void FireBaseManager::Toast(std::string_view textKey) {
    const std::string text = LanguageManager::GetText(textKey);
    // ShowToast takes precedence and ShellToast is used only when it is unset; with neither, the
    // text is dropped.
    if (ShowToast) {
        ShowToast(text);
        return;
    }
    if (ShellToast)
        ShellToast(text);
}

// True means only that the write was handed to the database; its outcome comes through done. When
// it cannot start, done is called with the failure before this returns false, so a caller that
// handles both would see the same failure twice.
bool FireBaseManager::Write(std::string_view key, const services::dbtree::Json& value,
                            services::Callback<services::Unit> done) {
    if (!user || !database) {
        engine::LogError("Cannot write " + std::string(key) + ": no signed-in user or database");
        if (done)
            done(services::Result<services::Unit>::Fail("unavailable", "no signed-in user or database"));
        return false;
    }
    database->GetReference(UserPath(key)).SetValue(value, std::move(done));
    return true;
}

void FireBaseManager::ResetForTests() {
    DetachListeners();
    // Cleared directly instead of through SetUser, which would skip the reset when nobody is
    // signed in; here the state is reset in either case.
    user.reset();
    ResetUserState();
    IsEmailTypeAccount = false;
    IsLinkingAccount = false;
    GameStatus::storageFailureShown = false;
    // The events are static and outlive a test, so handlers left on them would still be called in
    // the next one.
    CheckInitProcess().Clear();
    UpdatedLinkAccountSucceed().Clear();
    World().Fill();
    ShowToast = nullptr;
    HasConnection = nullptr;
}
