// The server without its transport: database connections as ids with a send callback, HTTP requests as
// plain structs. Thread-safe: the front calls it from its network threads and from the auth workers.
//
// The writer: one thread of the core runs every database job (a frame, a REST or admin request, a close,
// the global node) in arrival order. The jobs that arrive while a batch is being synced form the next
// batch: one transaction, a savepoint per write (a write that fails rolls back alone), one sync. Whatever
// the jobs of a batch send (answers, value events, pushes, HTTP results) is held and handed to the peers
// only after that sync, so nothing a peer sees can be lost by a crash. Sign-ins and the other auth routes
// run on their caller's thread between batches (never inside one) and commit on their own. The Peer
// callbacks and the completions run on the writer or an auth worker: they hand over to their connection's
// own thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/Auth.h"
#include "server/CommandProcessor.h"
#include "server/Http.h"
#include "server/Server.h"
#include "server/Store.h"
#include "server/Tree.h"

namespace mirelo {

// Bytes queued for a peer and not yet written to its socket. One per connection and one per user; the core
// charges a frame to both when it hands it over, and the front releases the charge when the frame is
// written or dropped (see Charge).
struct Budget {
    std::atomic<std::size_t> bytes{0};
};

// What one frame holds of its budgets; released when the frame is destroyed (written, or dropped with its
// connection).
class Charge {
public:
    Charge() = default;
    Charge(std::shared_ptr<Budget> connection, std::shared_ptr<Budget> user, std::size_t bytes);
    Charge(Charge&& other) noexcept { *this = std::move(other); }
    Charge& operator=(Charge&& other) noexcept;
    Charge(const Charge&) = delete;
    Charge& operator=(const Charge&) = delete;
    ~Charge() { Release(); }

private:
    void Release();
    std::shared_ptr<Budget> connection_, user_;
    std::size_t bytes_ = 0;
};

// A text frame as head + shared + tail: a value event carries its listener id in head and the value text,
// serialised once for every listener of that node, in shared.
struct OutFrame {
    std::string head;
    std::shared_ptr<const std::string> shared;
    std::string tail;
    Charge charge;
    std::size_t Size() const { return head.size() + (shared ? shared->size() : 0) + tail.size(); }
};

class ServerCore {
public:
    struct Peer {
        std::function<void(OutFrame frame)> send;
        // Closes after the queued frames are written.
        std::function<void(int code, std::string reason)> close;
        // Closes the socket now and drops what is queued: the peer does not read.
        std::function<void()> abort;
    };
    // Who asks for a database operation: a signed-in user, or the admin (CLI, admin token, the server).
    struct Actor {
        std::string uid;
        bool admin = false;
    };

    // Opens the data folder. Throws std::runtime_error when it cannot.
    explicit ServerCore(const ServerOptions& options);
    ~ServerCore();
    ServerCore(const ServerCore&) = delete;
    ServerCore& operator=(const ServerCore&) = delete;
    void SetBaseUrl(const std::string& url);

    std::uint64_t Open(const std::string& peerAddress, Peer peer);
    void Close(std::uint64_t connection);
    // Never throws. The frame is parsed on the calling thread and handled by the writer, which then calls
    // done with whether the connection is authenticated after it (the front allows larger frames then and
    // reads the next frame: one frame of a connection at a time, so its frames keep their order).
    void OnFrame(std::uint64_t connection, std::string text, std::function<void(bool authenticated)> done);
    // Never throws. done gets the result once it may be sent (after the sync of what the request wrote).
    // The auth routes (/auth/, /idp/) run on the calling thread, which may wait for a password hash: call
    // them from a worker, not a network thread.
    void OnHttp(HttpReq req, std::function<void(HttpResult)> done);
    static bool IsAuthRoute(std::string_view target);
    // Finishes the jobs queued so far and stops the writer; later calls do nothing. The destructor calls
    // it; the front calls it once its network threads are gone.
    void Stop();
    // The client address of a request: the TCP peer, or the last address of the trusted proxy's header when
    // the server was told it is behind that proxy and the request comes from it.
    std::string ClientAddress(const std::string& peer,
                              const std::map<std::string, std::string>& headers) const;

    // The uid of a live session token (the rooms endpoint signs its connections in with it).
    std::optional<std::string> SessionUid(const std::string& token);

    // Both wait for the writer (never call them on it) and return once what they sent may be seen.
    int Push(const std::string& title, const std::string& link, const std::string& uid);
    void FlushWorld();
    // Queues the recomputation when something it depends on changed; does not wait.
    void FlushWorldIfDirty();
    const std::string& AdminToken() const { return adminToken_; }

private:
    // The database operations behind both transports; null on success. Called with mutex_ held.
    std::optional<tree::Error> Read(const Actor& actor, const tree::Path& path, std::string* json,
                                    bool* exists);
    std::optional<tree::Error> Write(const Actor& actor,
                                     const std::vector<std::pair<tree::Path, tree::Json>>& sets,
                                     std::size_t rawBytes);
    int PushLocked(const std::string& title, const std::string& link, const std::string& uid);
    void FlushWorldLocked();
    HttpResult HandleHttp(HttpReq& req);

    // ---- the writer (see the top of this file); all of it under mutex_
    // Queues a job for the writer; false once stopping (the job is dropped).
    bool Submit(std::function<void()> job);
    void WriterLoop();
    // Runs sent after the sync of the current batch (lost instead when that sync failed); at once when no
    // batch is being run.
    void Later(std::function<void()> sent, std::function<void()> lost = {});
    // The batch's transaction, begun by its first write.
    void EnsureBatch();
    void RecoverStore();
    // Threads other than the writer wait here before they use the store: never during a batch's sync.
    void AwaitStore(std::unique_lock<std::mutex>& lock);

    struct Listener {
        tree::Path path;
        // Of the last value sent: the text itself is not kept per listener.
        std::size_t lastHash = 0;
        std::size_t lastSize = 0;
    };
    struct Connection {
        std::uint64_t id = 0;
        std::string peerAddress;
        Peer peer;
        bool authenticated = false;
        std::string uid;
        std::string tokenHash;
        std::map<std::int64_t, Listener> listeners;
        int badFrames = 0;
        std::shared_ptr<Budget> budget = std::make_shared<Budget>();
        std::shared_ptr<Budget> userBudget;  // while authenticated
    };
    struct UserLoad {
        int connections = 0;
        int listeners = 0;
        std::shared_ptr<Budget> budget = std::make_shared<Budget>();
    };
    // StoredAnswer: the answer of a write, which turns into an "internal" failure when its batch's sync
    // fails.
    enum class Kind { Answer, StoredAnswer, Event, Control };

    // Charges and hands over a frame; false (nothing sent) when an answer or event would pass the budget
    // of the connection or its user. Control frames (cancel, error) are small and always sent.
    bool Send(Connection& c, OutFrame frame, Kind kind, std::function<void()> lost = {});
    void SendText(Connection& c, std::string text, Kind kind, std::function<void()> lost = {});
    void CloseForBadFrames(Connection& c);
    void SignIn(Connection& c, const Auth::Session& s);
    void SignOutConnection(Connection& c);
    void CancelListener(Connection& c, std::int64_t listener, std::string_view code,
                        std::string_view message);
    // A frame as the network thread read it: parsed, or why not.
    struct Parsed {
        bool ok = false;
        tree::Json msg;
        tree::Error error;
        std::size_t bytes = 0;  // of the frame's text
    };
    void HandleFrame(std::uint64_t connId, Connection& c, const Parsed& parsed);
    std::optional<tree::Error> CheckOptions(const tree::Path& path, const tree::Json& value) const;

    void LoadTree();
    void ApplyOne(const tree::Path& path, const tree::Json& value, std::vector<tree::Path>* changed);
    void Notify(const std::vector<tree::Path>& changed, const std::vector<tree::Path>& forced);
    bool CanRead(const Actor& actor, const tree::Path& path) const;
    bool CanWrite(const Actor& actor, const tree::Path& path) const;
    void Answer(Connection& c, std::int64_t id, const std::string& extra, Kind kind = Kind::Answer);
    void Fail(Connection& c, std::int64_t id, std::string_view code, std::string_view message);
    void BadFrame(std::uint64_t connId, Connection& c, std::string_view code, std::string_view message);
    void SendNewestPush(Connection& c);
    HttpResult Rest(const HttpReq& req, const std::string& path);
    std::optional<Actor> ActorFromBearer(const HttpReq& req);

    ServerOptions options_;
    std::function<std::int64_t()> clock_;
    std::function<void(std::string_view)> log_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Auth> auth_;
    CommandProcessor processor_;
    tree::Json root_ = tree::Json::object();
    std::string adminToken_;
    std::unordered_map<std::uint64_t, Connection> connections_;
    std::unordered_map<std::string, UserLoad> users_;
    std::uint64_t nextConnection_ = 1;
    bool worldDirty_ = true;
    // Every public call holds it: the network threads, the writer and the auth workers share the core. Auth
    // releases it while it hashes a password (see Auth::Context::unlocked); the writer while it syncs.
    std::mutex mutex_;
    int lockFd_ = -1;

    struct Held {
        std::function<void()> sent, lost;
    };
    std::deque<std::function<void()>> jobs_;
    std::condition_variable jobsReady_, storeFree_, writerTurn_;
    int storeWaiters_ = 0;  // threads in AwaitStore: the writer lets them in between two batches
    bool stopping_ = false;
    bool holding_ = false;     // a batch's jobs are running or its sync is: sends are held
    bool committing_ = false;  // the writer syncs without mutex_: nobody else touches the store
    bool inBatch_ = false;     // the batch's transaction is open
    bool batchLost_ = false;   // SQLite dropped the batch's transaction after an error
    std::vector<Held> held_;
    std::vector<tree::Path> batchChanged_;
    std::thread writer_;
};

}  // namespace mirelo
