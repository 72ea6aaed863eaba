// The server's SQLite file (WAL, synchronous FULL so that a committed write survives a crash): a thin
// wrapper with prepared statements, plus the schema of every table the server keeps.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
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
    };

    // Opens (creating when needed) the file and its tables. Throws std::runtime_error on failure.
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void Exec(std::string_view sql);
    Stmt Prepare(std::string_view sql) { return Stmt(db_, sql); }
    void Begin() { Exec("BEGIN IMMEDIATE"); }
    void Commit() { Exec("COMMIT"); }
    void Rollback();

    // The small key/value tables (server settings and remote configuration).
    std::optional<std::string> GetSetting(std::string_view key);
    void PutSetting(std::string_view key, std::string_view value);
    std::optional<std::string> GetConfig(std::string_view key);
    void PutConfig(std::string_view key, std::string_view value);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace mirelo
