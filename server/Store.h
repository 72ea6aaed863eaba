// The server's SQLite file (WAL, synchronous FULL so that a committed write survives a crash): a thin
// wrapper with prepared statements, plus the schema of every table the server keeps. Statements are
// prepared once per SQL text and kept: Prepare hands out the kept one when it is free.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

class Store {
public:
    class Stmt {
    public:
        Stmt(sqlite3* db, std::string_view sql);
        // A kept statement: reset and unbound when this handle ends, so that it never holds a read
        // transaction open between uses; *inUse guards against a second handle while this one lives.
        Stmt(sqlite3* db, sqlite3_stmt* kept, bool* inUse);
        ~Stmt();
        Stmt(const Stmt&) = delete;
        Stmt& operator=(const Stmt&) = delete;
        Stmt& Bind(int index, std::string_view text);
        Stmt& Bind(int index, std::int64_t value);
        Stmt& BindNull(int index);
        // True while a row is available.
        bool Step();
        std::string Text(int column) const;
        std::int64_t Int(int column) const;
        bool IsNull(int column) const;
        void Run();  // steps to the end; throws on error

    private:
        sqlite3* db_ = nullptr;
        sqlite3_stmt* stmt_ = nullptr;
        bool* inUse_ = nullptr;  // kept statements only
    };

    // Opens (creating when needed) the file and its tables. Throws std::runtime_error on failure.
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void Exec(std::string_view sql);
    // Not thread-safe: the server calls the store from one thread at a time.
    Stmt Prepare(std::string_view sql);
    void Begin() { Prepare("BEGIN IMMEDIATE").Run(); }
    void Commit() { Prepare("COMMIT").Run(); }
    void Rollback();
    bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

    // The small key/value tables (server settings and remote configuration).
    std::optional<std::string> GetSetting(std::string_view key);
    void PutSetting(std::string_view key, std::string_view value);
    std::optional<std::string> GetConfig(std::string_view key);
    void PutConfig(std::string_view key, std::string_view value);

private:
    struct Kept {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    sqlite3* db_ = nullptr;
    // Node-based: a handle points at its entry's flag.
    std::map<std::string, Kept, std::less<>> kept_;
};

}  // namespace mirelo
