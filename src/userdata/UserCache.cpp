/*
 * Keeps the user's data in step between memory, cache files and the cloud by running the same few
 * operations over a table of function pointers. Check compares each row's file with the cloud's
 * hash and falls back to Fetch, whose callback parses the answer, saves the file and counts down.
 * A CheckState shared by the callbacks of one check decides when the caller hears that everything
 * is in place. Apart from the options, readers build a whole new container and move it into the
 * target at the end, so a bad value never leaves half a list behind.
 */
#include "userdata/UserCache.h"

#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "content/DataBaseManager.h"
#include "engine/Log.h"
#include "services/DataSnapshot.h"
#include "services/Database.h"
#include "userdata/CacheJson.h"
#include "userdata/FireBaseManager.h"
#include "userdata/GameStatus.h"

using services::DataSnapshot;

namespace {

std::string TextOf(const DataSnapshot& s) {
    if (auto text = s.AsText())
        return *text;
    // Dumps compact JSON on one line. The replace handler puts a substitute character for invalid
    // UTF-8, where the default handler would throw.
    return s.Value().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ToInt(const DataSnapshot& s, int& out) {
    const auto n = s.AsInteger();
    // The range is checked before the cast: 2147483648, one above the largest 32-bit int, is
    // refused instead of being changed by the conversion. On false, out keeps its old value.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(*n);
    return true;
}

std::string NotAnInteger(const DataSnapshot& s) {
    return "the value of " + s.Path() + " is not an integer";
}

// ---- Cloud readers: the node as the cloud holds it (unknown option keys are skipped, options that
// are no text keep their JSON text, a bookmark is a key).

std::string OptionsFromCloud(const DataSnapshot& value) {
    // Options are set one at a time in the live map, so those the cloud does not hold keep what
    // the reset before the fetch gave them. Nothing here counts as an error, hence the empty
    // result.
    for (const DataSnapshot& child : value.Children())
        if (const Options* option = FireBaseManager::FB_KEYS_OPTIONS().Find(child.Key()))
            FireBaseManager::SetOptionValue(*option, TextOf(child));
    return {};
}

std::string KanjiListFromCloud(const DataSnapshot& value) {
    // Three levels deep: kanji, word, field with its integer. The first field that is no integer
    // ends the reading, and the target then stays empty as the fetch left it.
    UserKanjiData list;
    for (const DataSnapshot& kanji : value.Children()) {
        OrderedMap<std::string, OrderedMap<std::string, int>> words;
        for (const DataSnapshot& word : kanji.Children()) {
            OrderedMap<std::string, int> fields;
            for (const DataSnapshot& field : word.Children()) {
                int n = 0;
                if (!ToInt(field, n))
                    return NotAnInteger(field);
                fields.Insert(field.Key(), n);
            }
            words.Insert(word.Key(), std::move(fields));
        }
        list.Insert(kanji.Key(), std::move(words));
    }
    DataBaseManager::UserData_KanjiList = std::move(list);
    return {};
}

std::string ProgressSkippedFromCloud(const DataSnapshot& value) {
    // One level less than the kanji list: plan, then kanji with its integer. One bad integer
    // rejects the whole list.
    cachejson::SkippedMap skipped;
    for (const DataSnapshot& plan : value.Children()) {
        OrderedMap<std::string, int> kanjis;
        for (const DataSnapshot& kanji : plan.Children()) {
            int n = 0;
            if (!ToInt(kanji, n))
                return NotAnInteger(kanji);
            kanjis.Insert(kanji.Key(), n);
        }
        skipped.Insert(plan.Key(), std::move(kanjis));
    }
    DataBaseManager::UserData_ProgressSkippedKanjiList = std::move(skipped);
    return {};
}

std::string BookmarksFromCloud(const DataSnapshot& value) {
    std::vector<std::string> bookmarks;
    // Only the keys matter; the values stored under them are not read.
    for (const DataSnapshot& word : value.Children())
        bookmarks.push_back(word.Key());
    DataBaseManager::UserData_Bookmarks = std::move(bookmarks);
    return {};
}

// ---- File readers and writers (the forms of CacheJson.h).

bool OptionsFromFile(std::string_view text) {
    // The options need their own reader because the decoded dictionary is applied through
    // ParseUserOptions and not moved into a target.
    auto dict = cachejson::ReadOptions(text);
    if (dict)
        GameStatus::ParseUserOptions(*dict);
    return dict.has_value();
}

// Reader and target are template arguments, so each instance is a plain function whose address
// fits a row's fromFile pointer; a lambda with captures would not convert. The target is assigned
// only after a successful read.
template <typename T, std::optional<T> (*Read)(std::string_view), T& target>
bool FromFile(std::string_view text) {
    auto data = Read(text);
    if (data)
        target = std::move(*data);
    return data.has_value();
}

// The values of a row are matched to the fields of CachePart by position, so a new field needs its
// value at the same place in every row. Row order is also the order in which Check works.
const CachePart PARTS[] = {
    {CachePartId::Options, FireBaseManager::FB_OPTIONS, GameStatus::OPTIONS_FILE, "options",
     "Getting options data from the cloud", "Finished getting options data", "Created User Options jb file",
     &FireBaseManager::ResetUserOptions, &OptionsFromCloud, &OptionsFromFile,
     [] { return cachejson::WriteOptions(GameStatus::GetOptionsDict()); },
     &FireBaseManager::UpdateHashOption},
    {CachePartId::KanjiList, FireBaseManager::FB_KANJILIST, GameStatus::KANJILIST_FILE, "kanji list",
     "Getting kanji list from the cloud", "Finished getting kanji list", "Created Kanji List jb file",
     [] { DataBaseManager::UserData_KanjiList = {}; }, &KanjiListFromCloud,
     &FromFile<UserKanjiData, &cachejson::ReadKanjiList, DataBaseManager::UserData_KanjiList>,
     [] { return cachejson::WriteKanjiList(DataBaseManager::UserData_KanjiList); },
     &FireBaseManager::UpdateHashKanji},
    {CachePartId::ProgressSkipped, FireBaseManager::FB_PROGRESSSKIPPED, GameStatus::PSKANJILIST_FILE,
     "progress skipped list", "Getting progress skipped kanji list from the cloud",
     "Finished getting progress skipped kanji list data", "Created Progress skipped jb file",
     [] { DataBaseManager::UserData_ProgressSkippedKanjiList = {}; }, &ProgressSkippedFromCloud,
     &FromFile<cachejson::SkippedMap, &cachejson::ReadProgressSkipped,
               DataBaseManager::UserData_ProgressSkippedKanjiList>,
     [] { return cachejson::WriteProgressSkipped(DataBaseManager::UserData_ProgressSkippedKanjiList); },
     &FireBaseManager::UpdateHashProgressSkipped},
    {CachePartId::Bookmarks, FireBaseManager::FB_BOOKMARKS, GameStatus::BOOKMARKS_FILE, "bookmarks",
     "Getting bookmarks from the cloud", "Finished getting bookmards data", "Created Bookmarks jb file",
     [] { DataBaseManager::UserData_Bookmarks = {}; }, &BookmarksFromCloud,
     &FromFile<std::vector<std::string>, &cachejson::ReadTextList, DataBaseManager::UserData_Bookmarks>,
     [] { return cachejson::WriteTextList(DataBaseManager::UserData_Bookmarks); },
     &FireBaseManager::UpdateHashBookmarks},
};

// One start-up check: the fetches still out (plus one while parts are being started) and whether
// one failed.
struct CheckState {
    UserCache::CheckCallbacks callbacks;
    // Starts at 1 for Check itself, so that fetches answered early cannot bring the count to zero
    // while other parts are still being started.
    int outstanding = 1;
    // Stays set once a part has failed, which keeps done from being called for this check.
    bool failed = false;

    void PartDone() {
        if (--outstanding == 0 && !failed && callbacks.done)
            callbacks.done();
    }
};

// The target is emptied before the request, so a failed fetch leaves an empty part and not the
// data held before. The callback may run after Check has returned: it shares ownership of the
// state, and the row it refers to lies in a static table.
void Fetch(const CachePart& part, const std::shared_ptr<CheckState>& state) {
    engine::Log(std::string(part.fetchLog));
    part.clear();
    if (!FireBaseManager::database) {
        state->failed = true;
        if (state->callbacks.failed)
            state->callbacks.failed(part.what, "no database");
        return;
    }
    FireBaseManager::database->GetReference(FireBaseManager::UserPath(part.node))
        .GetValue([&part, state](services::Result<DataSnapshot> r) {
            // An answer for an abandoned check is dropped before anything is parsed or counted, so
            // it cannot overwrite what a newer check has stored.
            if (state->callbacks.isCurrent && !state->callbacks.isCurrent())
                return;
            std::string error;
            if (!r.IsDone())
                error = r.errors.empty() ? std::string("no error given") : r.errors.front().message;
            else
                error = part.fromCloud(r.value);
            if (!error.empty()) {
                state->failed = true;
                if (state->callbacks.failed)
                    state->callbacks.failed(part.what, error);
                // Leaves without PartDone: the count then never reaches zero, and the failed flag
                // rules out done as well.
                return;
            }
            // Writes the fetched data in the device's own file form and sends the hash of that
            // text, which is what the next start compares the file with.
            UserCache::Save(part);
            engine::Log(std::string(part.fetchedLog));
            state->PartDone();
        });
}

}  // namespace

std::span<const CachePart> UserCache::Parts() {
    return PARTS;
}

const CachePart& UserCache::Part(CachePartId id) {
    for (const CachePart& part : PARTS)
        if (part.id == id)
            return part;
    return PARTS[0];  // every id has its row
}

bool UserCache::Save(const CachePart& part) {
    const std::string text = part.toText();
    if (!GameStatus::WriteText(part.file, text))
        return false;
    // Sent only after the write has succeeded, and computed from the very text written, so the
    // cloud does not get a hash for a file that was not saved.
    part.sendHash(GameStatus::MD5Hash(text));
    engine::Log(std::string(part.savedLog));
    return true;
}

bool UserCache::Load(const CachePart& part, const std::string& hashCode) {
    const auto text = GameStatus::ReadText(part.file);
    // The hash is compared before anything is decoded, so a stale or missing file leaves the
    // target untouched.
    if (!text || GameStatus::MD5Hash(*text) != hashCode)
        return false;
    if (!part.fromFile(*text)) {
        engine::LogError("Damaged " + part.file + " (not the expected JSON), read as missing");
        return false;
    }
    return true;
}

int UserCache::Check(const DataSnapshot& hashes, CheckCallbacks callbacks) {
    engine::Log("Start parsing user data");
    auto state = std::make_shared<CheckState>();
    state->callbacks = std::move(callbacks);
    int fetches = 0;
    for (const CachePart& part : PARTS) {
        const std::string key(part.node);
        // A part is fetched when its hash is absent, is no text or does not match the file;
        // without any hash node that means all parts.
        if (hashes.Exists() && hashes.HasChild(key)) {
            const auto hash = hashes.Child(key).AsText();
            if (hash && Load(part, *hash))
                continue;
        }
        // Raised before the fetch starts, so its answer always finds itself counted. With two
        // fetches the count goes from 1 to 3; the call at the end makes it 2, and the two answers
        // bring it to 0.
        ++state->outstanding;
        ++fetches;
        Fetch(part, state);
    }
    // Loaded before Check gives up its own count, so both lists have been read by the time done
    // runs.
    GameStatus::LoadVocabCheckList();
    GameStatus::LoadLeantKanjiCheckList();
    // When every cache matched, this call brings the count to zero and done runs before Check
    // returns.
    state->PartDone();
    return fetches;
}
