#pragma once
// The one gateway between the app and the signed-in user's cloud record data/<uid> (and the global
// node w): the key constants, the option store, the start-up reads and value listeners, option,
// word-level, bookmark and hash writes, the command keys and counters, and kanji unlock and lock.
//
// Sections: keys · options · other state · user and session · start-up reads and listeners ·
// option, word-level, bookmark and hash writes · commands and counters · kanji unlock and lock.
//
// Threading: main thread only. The database and auth clients deliver every completion on the main
// thread, so the completions below write app state without locks.
//
// The record (data/<uid>), key by key; "server" keys are maintained by the server and read-only here:
//   e      server-time placeholder, written once per start
//   h/o h/k h/i h/ks   text: MD5 (32 lowercase hex digits) of the options, kanji-list, bookmarks and
//          progress-skipped cache texts, written after each save of that cache
//   o/<option key>     text, one child per option
//   k/<kanji>          0 (unlocked, no words) or {"<word id>": {"l": level, "m": yyyyMMddHH}, ...}
//   ks/<plan>/<kanji>  integer, server: the kanji is skipped in that plan
//   i/<word id>        "" per bookmarked word
//   g      integer, server: gold          f   "price.<17-digit stamp>": take that much gold
//   p      integer, server: points        r   text, server: rank badge id (absent: none)
//   w      "mode.points.stamp": a won online match        q   "points.stamp": points of a finish
//   t      integer date stamp: exchange points for gold
//   v      "total.yyyyMMdd": rewarded videos watched      x   integer, server: videos today
//   n      integer: kanji slots           s   integer date stamp of the share (present: shared)
//   j/c    text, server: private message  j/r "1" once read
//   d      "yyyyMMdd-fffff": daily-task step              pl  date text of the first non-guest sign-in

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/KanjiInstant.h"
#include "content/OrderedMap.h"
#include "engine/Event.h"
#include "services/Auth.h"
#include "services/DataSnapshot.h"
#include "services/Database.h"
#include "userdata/Options.h"

// What a kanji unlock or lock came to; screens show their message from it.
enum class KanjiUpdateOutcome {
    Updated,        // written to the cloud; memory, cache, gold and slots follow
    NotEnoughGold,  // refused before any write; nothing changed
    NoConnection,   // refused (no connection for a paid unlock) or the write failed; rolled back
    NothingToDo,    // every listed kanji already had the asked state; nothing sent
};

class FireBaseManager {
public:
    FireBaseManager() = delete;

    // ---- Keys of the user node ----------------------------------------------------------------
    static constexpr std::string_view FB_BOOKMARKS = "i";
    static constexpr std::string_view FB_OPTIONS = "o";
    static constexpr std::string_view FB_KANJILIST = "k";
    static constexpr std::string_view FB_PROGRESSSKIPPED = "ks";
    static constexpr std::string_view FB_GOLD = "g";
    static constexpr std::string_view FB_USEGOLD = "f";
    static constexpr std::string_view FB_POINT = "p";
    static constexpr std::string_view FB_USERRANK = "r";
    static constexpr std::string_view FB_WINTIMESCOMMAND = "w";
    static constexpr std::string_view FB_POINTADDCOMMAND = "q";
    static constexpr std::string_view FB_POINTEXCHANGECOMMAND = "t";
    static constexpr std::string_view FB_VIDEOSVIEWED = "v";
    static constexpr std::string_view FB_VIDEOSVIEWEDTODAY = "x";
    static constexpr std::string_view FB_ALLSLOTS = "n";
    static constexpr std::string_view FB_SHAREDFACEBOOK = "s";
    static constexpr std::string_view FB_PRIVATEMESSAGE = "j";
    static constexpr std::string_view FB_PRIVATEMESSAGE_CONTENT = "c";
    static constexpr std::string_view FB_PRIVATEMESSAGE_READ = "r";
    static constexpr std::string_view FB_DAILYTASKS = "d";
    static constexpr std::string_view FB_LINKACCOUNTSUCCEED = "pl";

    // ---- Options ------------------------------------------------------------------------------
    // All three enumerate SortKanji..IsTurnedOnWorldHint, then CurrentProgress, then
    // CurrentProgressGrade: kept, since the options cache is written (and hashed) in this order.
    static OrderedMap<Options, std::string>& UserOptions();
    static const OrderedMap<Options, std::string>& FB_OPTIONS_KEYS();
    static const OrderedMap<std::string, Options>& FB_KEYS_OPTIONS();
    // The option's text ("" for an option that is somehow missing).
    static std::string GetOption(Options option);
    // Sets the option in memory only, keeping DataBaseManager::Options in step (no cloud write).
    static void SetOptionValue(Options option, const std::string& value);
    // Every option back to its default (the avatar drawn at first use is kept).
    static void ResetUserOptions();

    // ---- Other state --------------------------------------------------------------------------
    // The global node w: "b", "k1".."k5", "w1".."w5" as texts; the top players "0".."5", each two
    // texts "badge-label".
    static OrderedMap<std::string, std::string>& WorldData();
    static OrderedMap<std::string, std::vector<std::string>>& TopPlayer();
    // The splash screen's reads: the global node w into WorldData and TopPlayer (absent: nothing
    // changes), and the gold value g into GameManager (absent or not an int: 0, the latter logged).
    static void ReadWorldData(const services::DataSnapshot& w);
    static void ReadGoldValue(const services::DataSnapshot& g);
    static inline bool IsEmailTypeAccount = false;
    static inline bool IsLinkingAccount = false;
    static inline bool IsFinishedInit = false;
    static inline int InitProcesses = 0;
    // Set when a counted start-up read of the current pass failed; the pass still completes, so
    // the splash screen can show its error text instead of waiting forever.
    static inline bool IsInitFailed = false;
    static engine::Event<>& CheckInitProcess();
    // Raised once the link date pl has been written.
    static engine::Event<>& UpdatedLinkAccountSucceed();

    // ---- User and session ---------------------------------------------------------------------
    static inline services::Auth* auth = nullptr;
    static inline services::Database* database = nullptr;
    // The signed-in user as last set; every path uses its uid.
    static inline std::optional<services::User> user;
    // Takes the signed-in user (null: signed out). When the uid changes, or on sign-out, the
    // previous user's listeners are detached and the user state (status flags, user collections,
    // options, mirrored cloud values) goes back to its initial values, so nothing of one user
    // reaches another.
    static void SetUser(const services::User* signedIn);
    // Signs out of the auth service and detaches the listeners.
    static void SignOut();
    // "data/<uid>/<key>"; "" when nobody is signed in.
    static std::string UserPath(std::string_view key);
    // How the app shows a toast; tests replace it. Without it the toast of the shell shows the
    // text: the shell sits above the user data, so its toast puts itself in ShellToast as it loads.
    static inline std::function<void(const std::string&)> ShowToast;
    static inline std::function<void(const std::string&)> ShellToast;
    static void Toast(std::string_view textKey);
    // Whether a paid unlock may go ahead (tests); without it Helper::CheckInternetConnection asks
    // on a worker thread and the answer comes back on the main thread.
    static inline std::function<bool()> HasConnection;
    // The same question for a screen: the answer comes through `done` on the main thread.
    static void CheckConnection(std::function<void(bool)> done);

    // ---- Start-up reads and listeners -----------------------------------------------------------
    // Seven counted reads into GameManager, and (once per signed-in user) the g, p, n, r listeners.
    static void Init();
    static void GetGoldValue();
    static void GetPointValue();
    static void GetAllSlotsValue();
    static void GetRankValue();
    static void GetViewedVideosValue();
    static void GetViewedVideosTodayValue();
    static void GetSharedFacebookValue();
    static void GetPrivateMessage();
    static void CheckLinkAccountSucceedValue();
    static void CheckInitProcesses();
    static void CheckInitProcessesNumber();
    static void HandleGoldValueChanged(const services::Result<services::DataSnapshot>& args);
    static void HandlePointValueChanged(const services::Result<services::DataSnapshot>& args);
    static void HandleAllSlotChanged(const services::Result<services::DataSnapshot>& args);
    static void HandleUserRankChanged(const services::Result<services::DataSnapshot>& args);
    // How many value listeners are attached now (at most four).
    static std::size_t AttachedListenerCount();

    // ---- Option, word-level, bookmark and hash writes ---------------------------------------
    static void UpdateOption(Options option, const std::string& value, bool needToSave);
    // −1: the kanji is locked (nothing changes); 0: recorded, not yet at the top level; 1: at the
    // top level (nothing written when it already was).
    static int UpdatePairLevel(const std::string& kanji, const std::string& wordID);
    static void AddBookmarks(const std::vector<std::string>& bookmarks);
    static void RemoveBookmarks(const std::vector<std::string>& bookmarks);
    static void UpdateHashOption(const std::string& hashValue);
    static void UpdateHashKanji(const std::string& hashValue);
    static void UpdateHashBookmarks(const std::string& hashValue);
    static void UpdateHashProgressSkipped(const std::string& hashValue);

    // ---- Commands and counters ----------------------------------------------------------------
    static void UseGold(int price);
    static void AddSlot(int extraAmount);
    static void UpdateVideoViewed();
    static void UpdateWinTimesPoint(int level, int points);
    static void UpdatePoint(int rank);
    static void ExchangePoint();
    static void UpdateDailyTasks();
    static void UpdateSharedFacebook();
    static void UpdateLinkAccountSucceed(bool showNotification);
    static void UpdateReadPrivateMessage();

    // ---- Kanji unlock and lock ----------------------------------------------------------------
    using KanjiRef = std::shared_ptr<KanjiInstant>;
    using KanjiList = std::vector<KanjiRef>;
    // Called once with the final outcome: at once for a refusal or nothing to do, else when the
    // cloud write has completed.
    using KanjiDone = std::function<void(KanjiUpdateOutcome)>;

    static KanjiUpdateOutcome UnlockKanji(const KanjiRef& kanjiInstant, bool fromWatchAds,
                                          KanjiDone done = {});
    static KanjiUpdateOutcome UnlockKanjiBash(const KanjiList& kanjiInstants, bool fromWatchAds,
                                              KanjiDone done = {});
    static KanjiUpdateOutcome ResetKanji(const KanjiRef& kanjiInstant, KanjiDone done = {});
    // The tutorial's first kanji, confirmed in its price dialog: unlocked without a gold command
    // and without a slot, since the gold a new user sees there is not in the cloud record.
    static KanjiUpdateOutcome GrantTutorialKanji(const KanjiRef& kanjiInstant, KanjiDone done = {});
    static KanjiUpdateOutcome ResetKanjiBash(const KanjiList& kanjiInstants, KanjiDone done = {});
    // −9999: every candidate is unlocked; 0: no room and no gold for one; positive: unlock at once
    // for free; negative c: −c kanji can be bought beyond the free slots.
    static int CheckUnlockAllKanji(int type, const std::string& filterValues);
    static KanjiList UnlockAllKanji(int type, const std::string& filterValues, bool isInit,
                                    KanjiDone done = {});
    static KanjiList ResetAllKanji(int type, const std::string& filterValues);
    static void ResetAll();
    // Returns the immediate outcome; Updated means the update is on its way (a paid one checks the
    // connection first, holding its price and slots meanwhile); done tells the end.
    static KanjiUpdateOutcome UpdateKanjiBash(const KanjiList& kanjiInstants, bool isUnlock,
                                              bool fromWatchAds, KanjiDone done = {});
    // AllSlots plus the slots of paid or video unlocks whose write has not completed yet, minus the
    // kanji held.
    static int FreeSlots();

    // Everything above back to its state at start (tests).
    static void ResetForTests();

private:
    static void DetachListeners();
    static void ResetUserState();
    static bool Write(std::string_view key, const services::dbtree::Json& value,
                      services::Callback<services::Unit> done = {});
};
