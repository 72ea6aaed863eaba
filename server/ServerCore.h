// The server without its transport: database connections as ids with a send callback, HTTP requests as
// plain structs. Thread-safe: the front calls it from its network thread and from the auth workers; the
// Peer callbacks may therefore run on either and must hand the frame to their own connection's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
    // Never throws. Answers whether the connection is authenticated after the frame (the front allows
    // larger frames then).
    bool OnFrame(std::uint64_t connection, std::string_view text);
    // Never throws.
    HttpResult OnHttp(HttpReq req);
    // The client address of a request: the TCP peer, or the last address of the trusted proxy's header when
    // the server was told it is behind that proxy and the request comes from it.
    std::string ClientAddress(const std::string& peer,
                              const std::map<std::string, std::string>& headers) const;

    // The uid of a live session token (the rooms endpoint signs its connections in with it).
    std::optional<std::string> SessionUid(const std::string& token);

    int Push(const std::string& title, const std::string& link, const std::string& uid);
    void FlushWorld();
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

    struct Listener {
        tree::Path path;
        // Of the last value sent: the text itself is not kept per listener.
        std::size_t lastHash = 0;
        std::size_t lastSize = 0;
    };
    struct Connection {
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
    enum class Kind { Answer, Event, Control };

    // Charges and hands over a frame; false (nothing sent) when an answer or event would pass the budget
    // of the connection or its user. Control frames (cancel, error) are small and always sent.
    bool Send(Connection& c, OutFrame frame, Kind kind);
    void SendText(Connection& c, std::string text, Kind kind);
    void SignIn(Connection& c, const Auth::Session& s);
    void SignOutConnection(Connection& c);
    void CancelListener(Connection& c, std::int64_t listener, std::string_view code,
                        std::string_view message);
    void HandleFrame(std::uint64_t connId, Connection& c, std::string_view text);
    std::optional<tree::Error> CheckOptions(const tree::Path& path, const tree::Json& value) const;

    void LoadTree();
    void ApplyOne(const tree::Path& path, const tree::Json& value, std::vector<tree::Path>* changed);
    void Notify(const std::vector<tree::Path>& changed, const std::vector<tree::Path>& forced);
    bool CanRead(const Actor& actor, const tree::Path& path) const;
    bool CanWrite(const Actor& actor, const tree::Path& path) const;
    void Answer(Connection& c, std::int64_t id, const std::string& extra);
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
    // Every public call holds it: the network thread and the auth workers share the core. Auth releases it
    // while it hashes a password (see Auth::Context::unlocked).
    std::mutex mutex_;
    int lockFd_ = -1;
};

}  // namespace mirelo
