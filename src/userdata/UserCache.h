#pragma once
// The four parts of the user's cloud record that the device caches (options, kanji list, skipped
// kanji, bookmarks), as one table, and the operations on them: save a part's cache file (sending
// its hash), load it when it matches a hash, and the start-up check that loads every part whose
// cache matches the cloud's hash and fetches, parses, stores and saves the others.
//
// Each row: the cloud node under data/<uid>/ (also the key of its hash under h/), the cache file,
// the readers of the cloud value and of the file text into the part's target in DataBaseManager or
// FireBaseManager, the writer of the file text and the hash sender. GameStatus's save/load pairs are
// these operations on its rows. Main thread only.

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace services {
class DataSnapshot;
}

enum class CachePartId { Options, KanjiList, ProgressSkipped, Bookmarks };

struct CachePart {
    CachePartId id;
    std::string_view node;    // cloud node and hash key
    const std::string& file;  // cache file of the user's folder
    std::string_view what;    // in errors
    // Log lines (kept as they were: logs are read by people and tests): the fetch starts, the
    // fetch has stored the part, the cache file was written.
    std::string_view fetchLog, fetchedLog, savedLog;
    void (*clear)();  // the target empty, before a fetch
    // The cloud value (absent reads as empty) into the target; "" or what is wrong with it.
    std::string (*fromCloud)(const services::DataSnapshot& value);
    // The file text into the target; false (target unchanged) for a text not of the part's form.
    bool (*fromFile)(std::string_view text);
    std::string (*toText)();                    // the target's file text
    void (*sendHash)(const std::string& hash);  // the MD5 of the saved text to h/<node>
};

class UserCache {
public:
    UserCache() = delete;

    static std::span<const CachePart> Parts();
    static const CachePart& Part(CachePartId id);

    // Writes the part's file from its target and sends the file's hash; false when the file could
    // not be written (nothing sent then).
    static bool Save(const CachePart& part);
    // Reads the part's file into its target when it exists, decodes and has the MD5 `hashCode`.
    static bool Load(const CachePart& part, const std::string& hashCode);

    // How the start-up check reports back. Completions come on the main thread; `isCurrent` is
    // asked before each one is applied, and a fetch whose caller has gone away (a retry started a
    // new check) is dropped without touching the target.
    struct CheckCallbacks {
        std::function<bool()> isCurrent;
        // Once per failed fetch: the part's `what` and the error.
        std::function<void(std::string_view what, const std::string& error)> failed;
        // Once, when every part is in place and no fetch failed.
        std::function<void()> done;
    };
    // For every part: loads the cache when `hashes` (the cloud's h node) has a matching hash, else
    // fetches the cloud node, parses it into the target and saves the cache. Then loads the two
    // check lists. Returns how many fetches it started.
    static int Check(const services::DataSnapshot& hashes, CheckCallbacks callbacks);
};
