// FireBaseManager: option, word-level, bookmark and hash writes, and the command keys and counters.

#include <algorithm>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/Log.h"
#include "userdata/CommandStamp.h"
#include "userdata/FireBaseManager.h"
#include "userdata/FireBaseManagerState.h"
#include "userdata/GameStatus.h"

using firebase_detail::FirstError;
using firebase_detail::State;
using services::Result;
using services::Unit;
using Json = services::dbtree::Json;

// ---- Options, word levels, bookmarks, hashes -----------------------------------------------------

void FireBaseManager::UpdateOption(Options option, const std::string& value, bool needToSave) {
    // The local value changes first, so it is in force before the database answers. An option
    // without a key in FB_OPTIONS_KEYS stays local and sends nothing.
    SetOptionValue(option, value);
    if (const std::string* key = FB_OPTIONS_KEYS().Find(option))
        Write(std::string(FB_OPTIONS) + "/" + *key, Json(value));
    // Options.jb holds the options together, so a caller changing several in a row can pass false
    // until the last one.
    if (needToSave)
        GameStatus::SaveUserOptions();
}

// Raises the word's level by one for each call. Returns -1 when the kanji is not in the user's
// list, 1 when the word is at MAX_WORD_LEVEL, reached now or earlier, and 0 otherwise.
int FireBaseManager::UpdatePairLevel(const std::string& kanji, const std::string& wordID) {
    auto* words = DataBaseManager::UserData_KanjiList.Find(kanji);
    if (!words)
        return -1;
    auto* entry = words->Find(wordID);
    // A finished word returns before anything is changed or written, so its stamp stays as it was
    // and it cannot raise the kanji's own level a second time.
    if (entry) {
        const int* level = entry->Find("l");
        if (level && *level == GameManager::MAX_WORD_LEVEL)
            return 1;
    }
    const int stamp = Helper::GetDateTimeHourStamp();
    int result = 0;
    if (entry) {
        // One field at a time through operator[]: inserting a missing field may move the other.
        (*entry)["m"] = stamp;
        // A level equal to the maximum has already returned, so the cap matters for a stored level
        // above it: that comes down to the maximum here and counts as finished.
        const int raised = std::min((*entry)["l"] + 1, GameManager::MAX_WORD_LEVEL);
        (*entry)["l"] = raised;
        result = raised == GameManager::MAX_WORD_LEVEL ? 1 : 0;
    } else {
        OrderedMap<std::string, int> fields;
        fields.Insert("l", 1);
        fields.Insert("m", stamp);
        words->Insert(wordID, std::move(fields));
        // The entry was null in this branch. Looking it up again lets the code below read both
        // fields from the stored map, whichever branch ran.
        entry = words->Find(wordID);
    }
    const int level = *entry->Find("l");
    // Reached at the maximum only by the call that brings the word there, so each finished word
    // adds one to the level of the kanji's record.
    if (level == GameManager::MAX_WORD_LEVEL) {
        if (const auto* record = DataBaseManager::KanjiDict.Find(kanji); record && *record)
            (*record)->SetLevel((*record)->Level() + 1);
    }
    const std::string base = std::string(FB_KANJILIST) + "/" + kanji + "/" + wordID;
    Write(base + "/l", Json(level));
    Write(base + "/m", Json(*entry->Find("m")));
    // Must follow the changes to the map, since the cache text is made from it. The save also
    // sends the new hash to h/k.
    GameStatus::SaveKanjiList();
    return result;
}

void FireBaseManager::AddBookmarks(const std::vector<std::string>& bookmarks) {
    auto& list = DataBaseManager::UserData_Bookmarks;
    Json update = Json::object();
    for (const auto& id : bookmarks) {
        // Each new id joins the list before the next one is checked, so an id given twice in the
        // argument is added once, like one that was bookmarked before.
        if (std::find(list.begin(), list.end(), id) != list.end())
            continue;
        update[id] = "";
        list.push_back(id);
    }
    if (update.empty() || !user || !database)
        return;
    // One update carries the new ids together and leaves the other children of the bookmarks node
    // alone, which setting the whole node would not.
    database->GetReference(UserPath(FB_BOOKMARKS)).UpdateChildren(update);
    GameStatus::SaveBookmarks();
}

void FireBaseManager::RemoveBookmarks(const std::vector<std::string>& bookmarks) {
    auto& list = DataBaseManager::UserData_Bookmarks;
    Json update = Json::object();
    for (const auto& id : bookmarks) {
        const auto it = std::find(list.begin(), list.end(), id);
        if (it == list.end())
            continue;
        // A null child in an update deletes that key in the database.
        update[id] = nullptr;
        // Erases one entry for each id, which is enough because AddBookmarks puts no id in twice.
        list.erase(it);
    }
    if (update.empty() || !user || !database)
        return;
    database->GetReference(UserPath(FB_BOOKMARKS)).UpdateChildren(update);
    GameStatus::SaveBookmarks();
}

void FireBaseManager::UpdateHashOption(const std::string& hashValue) {
    Write("h/o", Json(hashValue));
}

void FireBaseManager::UpdateHashKanji(const std::string& hashValue) {
    // Counted before the hash is sent, so the count rises even when that write fails. It tells a
    // failed kanji write that the cache was saved in the meantime.
    ++State().kanjiCacheSaves;
    Write("h/k", Json(hashValue));
}

void FireBaseManager::UpdateHashBookmarks(const std::string& hashValue) {
    Write("h/i", Json(hashValue));
}

void FireBaseManager::UpdateHashProgressSkipped(const std::string& hashValue) {
    Write("h/ks", Json(hashValue));
}

// ---- Commands and counters -------------------------------------------------------------------------

void FireBaseManager::UseGold(int price) {
    if (price <= 0)
        return;
    // Sends the price and a stamp joined by a dot, so a price of 50 starts the text with "50.".
    // The local gold is not changed here.
    Write(FB_USEGOLD, Json(std::to_string(price) + "." + commandstamp::Take()));
}

void FireBaseManager::AddSlot(int extraAmount) {
    GameManager::AllSlots += extraAmount;
    // Sends the new total, not the amount added: with 10 slots and 2 extra, the value written is
    // 12.
    Write(FB_ALLSLOTS, Json(GameManager::AllSlots));
}

void FireBaseManager::UpdateVideoViewed() {
    if (GameManager::ViewedVideosToday >= GameManager::MaxVideoViewsADay)
        return;
    // Both counters rise before the write, so another call made while it is pending is checked
    // against the daily limit with this view included.
    ++GameManager::ViewedVideosToday;
    ++GameManager::ViewedVideos;
    const std::uint64_t epoch = State().userEpoch;
    Write(FB_VIDEOSVIEWED,
          Json(std::to_string(GameManager::ViewedVideos) + "." + std::to_string(Helper::GetDateTimeStamp())),
          [epoch](Result<Unit> r) {
              // After a change of user the counters are no longer those this write raised, so they
              // are not lowered.
              if (State().userEpoch != epoch)
                  return;
              if (r.IsDone()) {
                  engine::Log("Succesfully updated viewed videos");
                  return;
              }
              engine::LogError("Failed to update viewed videos: " + FirstError(r));
              // Taking one off, instead of restoring the earlier values, keeps other views that
              // were counted while this write was pending.
              --GameManager::ViewedVideosToday;
              --GameManager::ViewedVideos;
          });
}

void FireBaseManager::UpdateWinTimesPoint(int level, int points) {
    Write(FB_WINTIMESCOMMAND,
          Json(std::to_string(level) + "." + std::to_string(points) + "." + commandstamp::Take()));
}

void FireBaseManager::UpdatePoint(int rank) {
    // The rank is a zero-based index into WIN_POINTS; a rank outside it sends neither command.
    if (rank < 0 || rank >= static_cast<int>(GameManager::WIN_POINTS.size()))
        return;
    const auto& modes = KanjiBoardGameManager::MultiPlayerMode;
    const auto it = std::find(modes.begin(), modes.end(), KanjiBoardGameManager::GameMode);
    // The level is the position of the current game mode in MultiPlayerMode. For a mode not listed
    // there it is -1, and both commands are still sent with the points for the rank.
    const int level = it == modes.end() ? -1 : static_cast<int>(it - modes.begin());
    const int points = GameManager::WIN_POINTS[static_cast<std::size_t>(rank)];
    UpdateWinTimesPoint(level, points);
    Write(FB_POINTADDCOMMAND, Json(std::to_string(points) + "." + commandstamp::Take()));
}

void FireBaseManager::ExchangePoint() {
    Write(FB_POINTEXCHANGECOMMAND, Json(Helper::GetDateTimeStamp()));
}

void FireBaseManager::UpdateDailyTasks() {
    // With no step held locally there is nothing to send, and the stored one is not overwritten by
    // an empty text.
    if (GameManager::DailyTasksStep.empty())
        return;
    Write(FB_DAILYTASKS, Json(GameManager::DailyTasksStep));
}

void FireBaseManager::UpdateSharedFacebook() {
    const std::uint64_t epoch = State().userEpoch;
    Write(FB_SHAREDFACEBOOK, Json(Helper::GetDateTimeStamp()), [epoch](Result<Unit> r) {
        if (State().userEpoch != epoch)
            return;
        if (!r.IsDone()) {
            engine::LogError("Failed to update shared Facebook: " + FirstError(r));
            return;
        }
        // Set only once the write is done, so a failed write leaves the flag as it was.
        GameManager::SharedFacebook = true;
        engine::Log("Succesfully updated shared Facebook");
    });
}

void FireBaseManager::UpdateLinkAccountSucceed(bool showNotification) {
    auto& state = State();
    // IsLinkAccountSucceeded turns true only in the completion, so linkWriteInFlight is what stops
    // a second call while the first write is pending.
    if (!user || user->isAnonymous || GameManager::IsLinkAccountSucceeded || state.linkWriteInFlight)
        return;
    const std::uint64_t epoch = state.userEpoch;
    state.linkWriteInFlight = true;
    Write(FB_LINKACCOUNTSUCCEED, Json(std::to_string(Helper::GetDateTimeStamp())),
          [epoch, showNotification](Result<Unit> r) {
              // By now linkWriteInFlight may stand for a write of the next user, so an older
              // completion must leave it alone.
              if (State().userEpoch != epoch)
                  return;
              // Cleared before the result is checked, so that after a failure a later call can try
              // again.
              State().linkWriteInFlight = false;
              if (!r.IsDone()) {
                  engine::LogError("Failed to update link account: " + FirstError(r));
                  return;
              }
              engine::Log("Succesfully updated link account");
              UpdatedLinkAccountSucceed().Raise();
              GameManager::IsLinkAccountSucceeded = true;
              // Has to come after the flag is set, because StatusText reads it.
              GameStatus::SaveStatus();
              if (showNotification)
                  Toast("share.linkaccountsuccess");
          });
}

void FireBaseManager::UpdateReadPrivateMessage() {
    GameManager::IsPrivateMessageRead = true;
    Write(std::string(FB_PRIVATEMESSAGE) + "/" + std::string(FB_PRIVATEMESSAGE_READ), Json("1"));
}
