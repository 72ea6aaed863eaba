#pragma once
// The database client's SQLite file in the user's data folder (WAL mode): the ordered queue of writes
// not yet acknowledged by the server, and the values last seen, so that both survive a restart.
//
// Tables:
//   pending(seq INTEGER PRIMARY KEY  order of the writes, oldest first,
//           uid TEXT                 the user whose session made the write (sent only with that session),
//           kind TEXT                "set", "update" or "remove",
//           path TEXT                the written path,
//           value TEXT)              JSON: the value (set), the children object (update), null (remove)
//   cache(path TEXT PRIMARY KEY      a path whose whole value is known,
//         value TEXT)                JSON of that value, null when known to be absent

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace services {

class OfflineStore {
public:
    struct Write {
        std::int64_t seq = 0;
        std::string uid, kind, path, value;
    };
    struct Entry {
        std::string path, value;
    };

    // Opens (creating) the file; Ok() says whether that worked.
    explicit OfflineStore(const std::filesystem::path& file);
    ~OfflineStore();
    OfflineStore(const OfflineStore&) = delete;
    OfflineStore& operator=(const OfflineStore&) = delete;
    bool Ok() const { return db_ != nullptr; }

    std::int64_t Append(const std::string& uid, const std::string& kind, const std::string& path,
                        const std::string& value);
    void Remove(std::int64_t seq);
    std::vector<Write> Pending(const std::string& uid);
    // Replaces the cached entries at and under path with one entry.
    void PutCache(const std::string& path, const std::string& value);
    std::vector<Entry> Cache();

private:
    void Exec(const char* sql);
    sqlite3* db_ = nullptr;
};

}  // namespace services
