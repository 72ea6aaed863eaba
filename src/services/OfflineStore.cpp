#include "services/OfflineStore.h"

#include "engine/Log.h"

namespace services {
namespace {

// One prepared statement for one call; finalised on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& Bind(int i, const std::string& text) {
        sqlite3_bind_text(st_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    bool Step() { return st_ && sqlite3_step(st_) == SQLITE_ROW; }
    bool Run() { return st_ && sqlite3_step(st_) == SQLITE_DONE; }
    std::string Text(int col) {
        const unsigned char* t = sqlite3_column_text(st_, col);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<std::size_t>(sqlite3_column_bytes(st_, col)))
                 : std::string();
    }
    std::int64_t Int(int col) { return sqlite3_column_int64(st_, col); }

private:
    sqlite3_stmt* st_ = nullptr;
};

}  // namespace

OfflineStore::OfflineStore(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        engine::LogError("database: cannot open the offline store " + file.string() + ": " +
                         (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec(
        "CREATE TABLE IF NOT EXISTS pending(seq INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL, "
        "kind TEXT NOT NULL, path TEXT NOT NULL, value TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS cache(path TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

OfflineStore::~OfflineStore() {
    if (db_)
        sqlite3_close(db_);
}

void OfflineStore::Exec(const char* sql) {
    if (!db_)
        return;
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        engine::LogError(std::string("database: offline store: ") + (err ? err : "error"));
        sqlite3_free(err);
    }
}

std::int64_t OfflineStore::Append(const std::string& uid, const std::string& kind, const std::string& path,
                                  const std::string& value) {
    if (!db_)
        return 0;
    Statement st(db_, "INSERT INTO pending(uid, kind, path, value) VALUES(?1, ?2, ?3, ?4)");
    if (!st.Bind(1, uid).Bind(2, kind).Bind(3, path).Bind(4, value).Run()) {
        engine::LogError(std::string("database: could not queue a write: ") + sqlite3_errmsg(db_));
        return 0;
    }
    return sqlite3_last_insert_rowid(db_);
}

void OfflineStore::Remove(std::int64_t seq) {
    if (!db_)
        return;
    Statement(db_, "DELETE FROM pending WHERE seq=?1").Bind(1, seq).Run();
}

std::vector<OfflineStore::Write> OfflineStore::Pending(const std::string& uid) {
    std::vector<Write> out;
    if (!db_)
        return out;
    Statement st(db_, "SELECT seq, uid, kind, path, value FROM pending WHERE uid=?1 ORDER BY seq");
    st.Bind(1, uid);
    while (st.Step())
        out.push_back({st.Int(0), st.Text(1), st.Text(2), st.Text(3), st.Text(4)});
    return out;
}

void OfflineStore::PutCache(const std::string& path, const std::string& value) {
    if (!db_)
        return;
    Exec("BEGIN");
    if (path.empty()) {
        Exec("DELETE FROM cache");
    } else {
        // Keys hold no '/' and '0' follows '/', so [path + "/", path + "0") is exactly the subtree.
        Statement(db_, "DELETE FROM cache WHERE path>=?1 AND path<?2")
            .Bind(1, path + "/")
            .Bind(2, path + "0")
            .Run();
    }
    Statement(db_, "INSERT OR REPLACE INTO cache(path, value) VALUES(?1, ?2)")
        .Bind(1, path)
        .Bind(2, value)
        .Run();
    Exec("COMMIT");
}

std::vector<OfflineStore::Entry> OfflineStore::Cache() {
    std::vector<Entry> out;
    if (!db_)
        return out;
    Statement st(db_, "SELECT path, value FROM cache ORDER BY path");
    while (st.Step())
        out.push_back({st.Text(0), st.Text(1)});
    return out;
}

}  // namespace services
