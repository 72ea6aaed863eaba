#include "server/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace mirelo {

namespace {

// Tables:
//   tree(path PK, value)          one row per leaf of the JSON tree; path is '/'-joined keys, value JSON text
//   users(uid PK, email UNIQUE, email_verified, anonymous, created_ms)
//   credentials(provider, subject, uid)   provider "password" has subject = e-mail and a password hash
//   sessions(token_hash PK, uid, created_ms, expires_ms, signin_ms)
//   action_codes(code_hash PK, uid, mode, expires_ms, used)
//   command_log(uid, key, stamp, value, result, at_ms)   every command seen; (uid,key,stamp) once
//   user_state(uid PK, json)      the processor's own counters (paid slots, per-mode points, last days)
//   mail_outbox(id PK, file, to_masked, kind, at_ms)
//   config(key PK, value), settings(key PK, value)
//   push_messages(id PK, title, link, uid, at_ms)
//   failed_signins(scope, at_ms)  scope = "ip:<addr>" or "email:<sha256>"
//   anonymous_signups(address, at_ms)  the guest accounts made in the last minute, per client address
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS tree(path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS users(uid TEXT PRIMARY KEY, email TEXT UNIQUE,
  email_verified INTEGER NOT NULL DEFAULT 0, anonymous INTEGER NOT NULL, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS credentials(provider TEXT NOT NULL, subject TEXT NOT NULL, uid TEXT NOT NULL,
  password_hash TEXT, PRIMARY KEY(provider, subject));
CREATE INDEX IF NOT EXISTS credentials_uid ON credentials(uid);
CREATE TABLE IF NOT EXISTS sessions(token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL,
  created_ms INTEGER NOT NULL, expires_ms INTEGER NOT NULL, signin_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS action_codes(code_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, mode TEXT NOT NULL,
  expires_ms INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS command_log(uid TEXT NOT NULL, key TEXT NOT NULL, stamp TEXT NOT NULL, value TEXT,
  result TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS command_log_stamp ON command_log(uid, key, stamp);
CREATE TABLE IF NOT EXISTS user_state(uid TEXT PRIMARY KEY, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS mail_outbox(id INTEGER PRIMARY KEY, file TEXT NOT NULL, to_masked TEXT NOT NULL,
  kind TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS config(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS push_messages(id INTEGER PRIMARY KEY, title TEXT NOT NULL, link TEXT NOT NULL,
  uid TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS failed_signins(scope TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS failed_signins_scope ON failed_signins(scope, at_ms);
CREATE TABLE IF NOT EXISTS anonymous_signups(address TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS anonymous_signups_address ON anonymous_signups(address, at_ms);
)sql";

}  // namespace

Store::Stmt::Stmt(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
}

Store::Stmt::Stmt(sqlite3* db, sqlite3_stmt* kept, bool* inUse) : db_(db), stmt_(kept), inUse_(inUse) {
    *inUse_ = true;
}

Store::Stmt::~Stmt() {
    if (!inUse_) {
        sqlite3_finalize(stmt_);
        return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *inUse_ = false;
}

Store::Stmt& Store::Stmt::Bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Store::Stmt& Store::Stmt::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Store::Stmt& Store::Stmt::BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

bool Store::Stmt::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
}

std::string Store::Stmt::Text(int column) const {
    const unsigned char* p = sqlite3_column_text(stmt_, column);
    int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

std::int64_t Store::Stmt::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Store::Stmt::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

void Store::Stmt::Run() {
    while (Step()) {
    }
    // Ready for the next set of bindings.
    sqlite3_reset(stmt_);
}

Store::Store(const std::filesystem::path& file) {
    // Password hashes and sessions: the file is made 600 before SQLite opens it (also when the admin
    // command line is the first to touch the folder); SQLite gives its -wal and -shm the same mode.
    if (int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + file.string() + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec(kSchema);
}

Store::~Store() {
    for (auto& [sql, kept] : kept_)
        sqlite3_finalize(kept.stmt);
    sqlite3_close(db_);
}

Store::Stmt Store::Prepare(std::string_view sql) {
    auto it = kept_.find(sql);
    if (it == kept_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
        it = kept_.emplace(std::string(sql), Kept{stmt, false}).first;
    }
    // The same text in use further up the stack (a statement stepped while another runs): a fresh one.
    if (it->second.inUse)
        return Stmt(db_, sql);
    return Stmt(db_, it->second.stmt, &it->second.inUse);
}

void Store::Exec(std::string_view sql) {
    std::string s(sql);
    char* err = nullptr;
    if (sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("sqlite: " + msg);
    }
}

void Store::Rollback() {
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::optional<std::string> Store::GetSetting(std::string_view key) {
    auto st = Prepare("SELECT value FROM settings WHERE key=?");
    st.Bind(1, key);
    if (st.Step())
        return st.Text(0);
    return std::nullopt;
}

void Store::PutSetting(std::string_view key, std::string_view value) {
    Prepare("INSERT INTO settings(key,value) VALUES(?,?) ON CONFLICT(key) DO UPDATE SET value=excluded.value")
        .Bind(1, key)
        .Bind(2, value)
        .Run();
}

std::optional<std::string> Store::GetConfig(std::string_view key) {
    auto st = Prepare("SELECT value FROM config WHERE key=?");
    st.Bind(1, key);
    if (st.Step())
        return st.Text(0);
    return std::nullopt;
}

void Store::PutConfig(std::string_view key, std::string_view value) {
    Prepare("INSERT INTO config(key,value) VALUES(?,?) ON CONFLICT(key) DO UPDATE SET value=excluded.value")
        .Bind(1, key)
        .Bind(2, value)
        .Run();
}

}  // namespace mirelo
