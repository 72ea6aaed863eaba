#pragma once
// The realtime database client: references by path; read once, set, update children, remove, value
// listeners; and offline persistence. Every write applies locally at once (listeners see it), is queued
// in order (in a SQLite file when persistence is on) and is sent when connected; its completion comes
// when the server acknowledged or refused it. Values seen are cached, so reads and listeners answer
// from the cache while offline; a read of a path never seen fails after the read time-out.
//
// Main thread only, except that the connection's thread posts to it. See DbConnection for the wire.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "services/DataSnapshot.h"
#include "services/DbConnection.h"
#include "services/Endpoint.h"
#include "services/Lifetime.h"
#include "services/OfflineStore.h"
#include "services/ServiceResult.h"

namespace services {

class Database;
using ListenerId = std::uint64_t;
using ValueHandler = std::function<void(Result<DataSnapshot>)>;

// The placeholder that the server replaces with its clock (ms since the epoch) when it stores a write.
dbtree::Json ServerTimestamp();

class DatabaseReference {
public:
    DatabaseReference() = default;
    DatabaseReference(Database* db, std::string path) : db_(db), path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    DatabaseReference Child(const std::string& relativePath) const;

    void GetValue(Callback<DataSnapshot> done) const;
    // A null value removes. The completions are optional.
    void SetValue(const dbtree::Json& value, Callback<Unit> done = {}) const;
    // children: key or relative path ("a/b") → value; null deletes that child; unlisted children stay.
    void UpdateChildren(const dbtree::Json& children, Callback<Unit> done = {}) const;
    void RemoveValue(Callback<Unit> done = {}) const;
    // Runs once with the current value when known, then after every change, or once with an error
    // (after which it is removed).
    ListenerId AddValueListener(ValueHandler handler) const;
    void RemoveValueListener(ListenerId id) const;

private:
    Database* db_ = nullptr;
    std::string path_;
};

struct DatabaseOptions {
    // The offline store; used once SetPersistenceEnabled(true) is called.
    std::filesystem::path storeFile;
    // How long a read waits for a connection when the cache cannot answer it.
    std::chrono::milliseconds readTimeout{10000};
    ReconnectPolicy reconnect;
    // ms since the epoch, for the local value of the server-time placeholder.
    std::function<std::int64_t()> clock;
};

class Database {
public:
    Database(Endpoint endpoint, PostFn post, DatabaseOptions options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Must come before the first read, write or listener; later calls are refused (logged, false).
    bool SetPersistenceEnabled(bool on);
    DatabaseReference GetReference(const std::string& path = "") { return DatabaseReference(this, path); }

    // The signed-in session (from the auth client); empty token: signed out, disconnected.
    void SetSession(const std::string& token, const std::string& uid);
    bool IsConnected() const { return connected_; }
    // How completions reach the main thread; other work of the user data's that runs on a worker
    // completes the same way.
    const PostFn& Post() const { return post_; }
    std::size_t PendingWriteCount() const { return pending_.size(); }

    engine::Event<bool> ConnectionChanged;
    // A push message from the server: title, link.
    engine::Event<std::string, std::string> PushReceived;

    // The reference's operations.
    void Get(const std::string& path, Callback<DataSnapshot> done);
    void Write(const std::string& kind, const std::string& path, const dbtree::Json& value,
               Callback<Unit> done);
    ListenerId Listen(const std::string& path, ValueHandler handler);
    void Unlisten(ListenerId id);

    void DropConnectionForTests();

private:
    using Keys = std::vector<std::string>;
    struct PendingWrite {
        std::int64_t seq = 0;       // local order
        std::int64_t storeSeq = 0;  // row in the offline store (0: not stored)
        std::string kind;           // set, update, remove
        Keys keys;
        std::string path;
        dbtree::Json value;
        Callback<Unit> done;
        std::int64_t opId = 0;  // in flight on the current connection
    };
    struct Read {
        Keys keys;
        std::string path;
        Callback<DataSnapshot> done;
        std::chrono::steady_clock::time_point deadline;
        std::int64_t opId = 0;
    };
    struct Listener {
        Keys keys;
        std::string path;
        ValueHandler handler;
        std::int64_t serverId = 0;  // the listen op's id on the current connection
        bool delivered = false;
        std::string lastDump;
        // The server's last value event on the current connection (it outranks our guess of a write).
        std::optional<dbtree::Json> lastServer;
    };
    struct InFlight {
        enum class Kind { Read, Write, Listen, Unlisten } kind;
        std::uint64_t ref = 0;  // read id, write seq or listener id
    };

    void Use();
    void OnOpened(std::uint64_t generation, const std::string& uid);
    void OnFrame(std::uint64_t generation, const std::string& text);
    void OnClosed(std::uint64_t generation);
    void OnTick();
    void OnAnswer(const dbtree::Json& msg);
    void OnEvent(const dbtree::Json& msg);
    std::int64_t SendOp(dbtree::Json op, InFlight what);
    void SendWrite(PendingWrite& w);
    void SendRead(std::uint64_t id, Read& r);
    void SendListen(std::uint64_t id, Listener& l);
    void AnswerRead(std::uint64_t id, std::optional<Result<DataSnapshot>> result);

    std::optional<dbtree::Json> Visible(const Keys& keys) const;
    bool ServerKnows(const Keys& keys) const;
    void ApplyServer(const Keys& keys, const dbtree::Json& value);
    void ApplyAcked(const PendingWrite& w);
    void RefreshListeners();
    void ScheduleRefresh();
    void ReloadPending();
    void UpdateTicking();
    std::int64_t Now() const;

    Endpoint endpoint_;
    PostFn post_;
    DatabaseOptions options_;
    bool used_ = false;
    bool persistence_ = false;
    std::unique_ptr<OfflineStore> store_;
    std::string token_, uid_;

    // What the server said, by path: a path in complete_ has its whole value in serverTree_.
    dbtree::Json serverTree_;
    std::set<std::string> complete_;
    std::deque<PendingWrite> pending_;
    std::map<std::uint64_t, Read> reads_;
    std::map<ListenerId, Listener> listeners_;
    std::map<std::int64_t, InFlight> inFlight_;
    std::int64_t nextSeq_ = 1;
    std::uint64_t nextRead_ = 1;
    ListenerId nextListener_ = 1;
    std::int64_t nextOp_ = 1;
    bool connected_ = false;
    std::uint64_t generation_ = 0;
    bool refreshScheduled_ = false;

    Lifetime lifetime_;
    std::unique_ptr<DbConnection> connection_;
};

}  // namespace services
