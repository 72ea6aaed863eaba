// FireBaseManager: the start-up reads into GameManager and the value listeners of g, p, n and r.

#include <limits>

#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/Log.h"
#include "userdata/FireBaseManager.h"
#include "userdata/FireBaseManagerState.h"

using firebase_detail::FirstError;
using firebase_detail::State;
using services::DataSnapshot;
using services::Result;

namespace {

// Must equal the number of counted reads Init starts. A larger number would keep IsFinishedInit
// false for good; a smaller one would set it while reads are still on their way.
constexpr int kCountedReads = 7;

// The value as an int; absent gives `absent`; a present value that is not a decimal integer is
// logged and also gives `absent`, so one odd value never stalls the start-up.
int IntOr(const DataSnapshot& snapshot, int absent, std::string_view name) {
    if (!snapshot.Exists())
        return absent;
    const auto n = snapshot.AsInteger();
    // AsInteger can return more than an int holds, so the range is tested before the cast:
    // 3000000000 is logged and gives `absent` instead of a wrapped number.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
        engine::LogError("Unexpected " + std::string(name) + " value " + snapshot.Value().dump() +
                         ", taken as " + std::to_string(absent));
        return absent;
    }
    return static_cast<int>(*n);
}

// Unlike IntOr, a present value without a text form falls back to `absent` without a log entry.
std::string TextOr(const DataSnapshot& snapshot, const std::string& absent) {
    if (!snapshot.Exists())
        return absent;
    return snapshot.AsText().value_or(absent);
}

// Reads data/<uid>/<key> once; the completion applies the value while the same user is signed in.
// A counted read lowers the countdown of its own pass, also when it failed.
void Read(std::string_view key, std::string name, bool counted,
          std::function<void(const DataSnapshot&)> apply) {
    // A counted read that cannot start still lowers the countdown, within this very call. With
    // nobody signed in, all seven do so before Init returns, which leaves IsFinishedInit and
    // IsInitFailed both true.
    if (!FireBaseManager::user || !FireBaseManager::database) {
        engine::LogError("Cannot read " + name + ": no signed-in user or database");
        if (counted) {
            FireBaseManager::IsInitFailed = true;
            FireBaseManager::CheckInitProcesses();
        }
        return;
    }
    // The two stamps guard different things. A changed epoch drops the completion altogether, so
    // no value reaches another user. A changed pass drops only the countdown: after a second Init,
    // a late read of the first still applies its value but leaves the new count of 7 alone.
    const std::uint64_t epoch = State().userEpoch;
    const std::uint64_t pass = State().initPass;
    FireBaseManager::database->GetReference(FireBaseManager::UserPath(key))
        .GetValue(
            [epoch, pass, counted, name = std::move(name), apply = std::move(apply)](Result<DataSnapshot> r) {
                if (State().userEpoch != epoch)
                    return;
                const bool countsHere = counted && State().initPass == pass;
                if (r.IsDone()) {
                    // Applied before the countdown, so that by the time the last read turns
                    // IsFinishedInit true its value is already in GameManager.
                    apply(r.value);
                    if (countsHere) {
                        engine::Log(name + " initialized");
                        FireBaseManager::CheckInitProcesses();
                    }
                    return;
                }
                engine::LogError("Failed to get " + name + ": " + FirstError(r));
                if (countsHere) {
                    // Set before the countdown is raised, so whoever reacts to the last read
                    // already sees the failure.
                    FireBaseManager::IsInitFailed = true;
                    FireBaseManager::CheckInitProcesses();
                }
            });
}

// Needs a signed-in user and a database, which Init checks first. The epoch is captured at attach
// time, so an event still under way when the user changes never reaches the handler.
template <typename Handler>
services::ListenerId Listen(std::string_view key, Handler handler) {
    const std::uint64_t epoch = State().userEpoch;
    return FireBaseManager::database->GetReference(FireBaseManager::UserPath(key))
        .AddValueListener([epoch, handler](Result<DataSnapshot> r) {
            if (State().userEpoch == epoch)
                handler(r);
        });
}

// True means the handler must stop: args carries no value then, and the last known one stays in
// GameManager.
bool ListenerFailed(const Result<DataSnapshot>& args, std::string_view name) {
    if (args.IsDone())
        return false;
    engine::LogError("Listener of " + std::string(name) + " failed: " + firebase_detail::FirstError(args));
    return true;
}

// A value as its text: a text as it is, anything else as its JSON.
std::string TextOf(const DataSnapshot& s) {
    // The replace handler matters: by default dump throws on invalid UTF-8, and here bad bytes
    // become replacement characters instead.
    if (auto text = s.AsText())
        return *text;
    return s.Value().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Keeps empty parts, so n separators give n + 1 parts: "a##b" gives "a", "" and "b", and a text
// without the separator comes back as one part.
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

}  // namespace

void FireBaseManager::ReadWorldData(const DataSnapshot& w) {
    if (!w.Exists())
        return;
    // Entries are merged by key: one that is missing from this snapshot keeps the text of an
    // earlier read.
    for (const DataSnapshot& child : w.Children()) {
        if (child.Key() == "t")
            for (const DataSnapshot& top : child.Children())
                TopPlayer()[top.Key()] = Split(TextOf(top), '#');
        WorldData()[child.Key()] = TextOf(child);
    }
}

// Stands apart from the counted g read of Init: it raises no countdown, and it sets the gold to 0
// even when g is absent.
void FireBaseManager::ReadGoldValue(const DataSnapshot& g) {
    int gold = 0;
    if (g.Exists()) {
        const auto n = g.AsInteger();
        if (n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
            gold = static_cast<int>(*n);
        else
            engine::LogError("Unexpected gold value " + TextOf(g) + ", taken as 0");
    }
    GameManager::SetGoldValue(gold);
}

void FireBaseManager::Init() {
    // The countdown handler is added only while the event has none. A second copy would lower
    // InitProcesses by two per read, ending the pass after four of the seven.
    if (CheckInitProcess().Count() == 0)
        CheckInitProcess().Add([] { CheckInitProcessesNumber(); });
    auto& state = State();
    // Count and flags are reset before the first read, since a read without a user or database
    // counts down at once; resetting later would undo those steps and leave the count stuck at 7.
    ++state.initPass;
    InitProcesses = kCountedReads;
    IsInitFailed = false;
    IsFinishedInit = false;

    GetGoldValue();
    GetPointValue();
    GetAllSlotsValue();
    GetRankValue();
    GetViewedVideosValue();
    GetSharedFacebookValue();
    GetPrivateMessage();

    if (!user || !database)
        return;
    // Attached once per signed-in user: a second Init re-reads but does not attach again, and a
    // listener that ended with an error is attached anew.
    if (state.listenersUid != user->uid) {
        DetachListeners();
        state.listenersUid = user->uid;
    }
    struct Entry {
        std::string_view key;
        void (*handler)(const Result<DataSnapshot>&);
    };
    // The position in this table is the index into state.listeners, so the order must stay the
    // same between calls of Init.
    const Entry entries[4] = {{FB_GOLD, &HandleGoldValueChanged},
                              {FB_POINT, &HandlePointValueChanged},
                              {FB_ALLSLOTS, &HandleAllSlotChanged},
                              {FB_USERRANK, &HandleUserRankChanged}};
    for (int i = 0; i < 4; ++i) {
        // A non-zero id marks a listener still attached; attaching a second would run the handler
        // twice per change.
        if (state.listeners[i] != 0)
            continue;
        const auto handler = entries[i].handler;
        state.listeners[i] = Listen(entries[i].key, [i, handler](const Result<DataSnapshot>& r) {
            // The database drops a listener after its error; forget it so the next Init re-attaches.
            if (!r.IsDone())
                State().listeners[i] = 0;
            handler(r);
        });
    }
}

// Runs CheckInitProcessesNumber through the handler Init added; other subscribers of the event are
// told of each ended read too.
void FireBaseManager::CheckInitProcesses() {
    CheckInitProcess().Raise();
}

// Failed reads count as well, so IsFinishedInit means that the reads have ended, not that they
// succeeded; IsInitFailed tells the difference.
void FireBaseManager::CheckInitProcessesNumber() {
    --InitProcesses;
    IsFinishedInit = InitProcesses <= 0;
}

void FireBaseManager::GetGoldValue() {
    Read(FB_GOLD, "Gold", true,
         [](const DataSnapshot& s) { GameManager::SetGoldValue(IntOr(s, 0, "gold")); });
}

void FireBaseManager::GetPointValue() {
    Read(FB_POINT, "Point", true,
         [](const DataSnapshot& s) { GameManager::SetPointValue(IntOr(s, 0, "point")); });
}

// A record without n gets the default number of slots, not 0, and so does a malformed value.
void FireBaseManager::GetAllSlotsValue() {
    Read(FB_ALLSLOTS, "All slots", true, [](const DataSnapshot& s) {
        GameManager::AllSlots = IntOr(s, GameManager::DEFAULT_UNLOCKED_CARDS, "slots");
    });
}

void FireBaseManager::GetRankValue() {
    Read(FB_USERRANK, "User rank", true,
         [](const DataSnapshot& s) { GameManager::UserRank = TextOr(s, "-1"); });
}

void FireBaseManager::GetViewedVideosValue() {
    Read(FB_VIDEOSVIEWED, "Viewed videos", true, [](const DataSnapshot& s) {
        if (!s.Exists()) {
            GameManager::ViewedVideos = 0;
            GameManager::ViewedVideosToday = 0;
            return;
        }
        const std::string text = s.AsText().value_or("");
        // With no dot the whole text is taken as the total: "12" gives 12 videos, date 0 and a log
        // entry, and today's count becomes 0.
        const std::size_t dot = text.find('.');
        const auto part = [](const std::string& t) {
            return services::dbtree::AsInteger(services::dbtree::Json(t));
        };
        const auto total = part(text.substr(0, dot));
        // 0 stands for "no date": such a value never counts as today.
        const std::int64_t date = dot == std::string::npos ? 0 : part(text.substr(dot + 1)).value_or(0);
        if (!total || dot == std::string::npos)
            engine::LogError("Unexpected viewed-videos value " + s.Value().dump());
        GameManager::ViewedVideos =
            total && *total >= 0 && *total <= std::numeric_limits<int>::max() ? static_cast<int>(*total) : 0;
        // A date later than the current stamp also counts as today, so x is read then too.
        if (date != 0 && date >= Helper::GetDateTimeStamp())
            GetViewedVideosTodayValue();
        else
            GameManager::ViewedVideosToday = 0;
    });
}

// Not counted: it starts from within the counted read of v, which ends first, so IsFinishedInit
// may turn true before ViewedVideosToday is filled in.
void FireBaseManager::GetViewedVideosTodayValue() {
    Read(FB_VIDEOSVIEWEDTODAY, "Viewed videos today", false,
         [](const DataSnapshot& s) { GameManager::ViewedVideosToday = IntOr(s, 0, "videos today"); });
}

// Only the presence of the key matters; its value is not looked at.
void FireBaseManager::GetSharedFacebookValue() {
    Read(FB_SHAREDFACEBOOK, "Shared Facebook", true,
         [](const DataSnapshot& s) { GameManager::SharedFacebook = s.Exists(); });
}

// A child missing from j leaves its field as it was. Any read mark other than the text "1" means
// unread.
void FireBaseManager::GetPrivateMessage() {
    Read(FB_PRIVATEMESSAGE, "Private message", true, [](const DataSnapshot& s) {
        for (const auto& child : s.Children()) {
            if (child.Key() == FB_PRIVATEMESSAGE_CONTENT)
                GameManager::PrivateMessage = child.AsText().value_or("");
            else if (child.Key() == FB_PRIVATEMESSAGE_READ)
                GameManager::IsPrivateMessageRead = child.AsText() == "1";
        }
    });
}

// A failed read writes nothing, because the lambda runs only for a completed one; a link date
// already there is therefore not overwritten after a connection error.
void FireBaseManager::CheckLinkAccountSucceedValue() {
    Read(FB_LINKACCOUNTSUCCEED, "Link account", false, [](const DataSnapshot& s) {
        if (!s.Exists() || TextOr(s, "").empty())
            UpdateLinkAccountSucceed(true);
    });
}

// After an error the gold stays as it is, whereas a removed g arrives as an absent value and sets
// it to 0.
void FireBaseManager::HandleGoldValueChanged(const Result<DataSnapshot>& args) {
    if (!ListenerFailed(args, "gold"))
        GameManager::SetGoldValue(IntOr(args.value, 0, "gold"));
}

void FireBaseManager::HandlePointValueChanged(const Result<DataSnapshot>& args) {
    if (!ListenerFailed(args, "point"))
        GameManager::SetPointValue(IntOr(args.value, 0, "point"));
}

// AllSlots feeds FreeSlots, so each event changes how many kanji the next unlock gets without
// paying.
void FireBaseManager::HandleAllSlotChanged(const Result<DataSnapshot>& args) {
    if (!ListenerFailed(args, "slots"))
        GameManager::AllSlots = IntOr(args.value, GameManager::DEFAULT_UNLOCKED_CARDS, "slots");
}

// A removed rank arrives as absent and becomes "-1", the same mark for no rank that GetRankValue
// uses.
void FireBaseManager::HandleUserRankChanged(const Result<DataSnapshot>& args) {
    if (!ListenerFailed(args, "rank"))
        GameManager::UserRank = TextOr(args.value, "-1");
}
