// The server without its transport: database connections as ids with a send callback, HTTP requests as
// plain structs. Thread-safe: the front calls it from its network thread and from the auth workers; the
// Peer callbacks may therefore run on either and must hand the frame to their own connection's thread.
#pragma once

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

class ServerCore {
public:
    struct Peer {
        std::function<void(std::string frame)> send;
        std::function<void(int code, std::string reason)> close;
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
    void OnFrame(std::uint64_t connection, std::string_view text);
    HttpResult OnHttp(const HttpReq& req);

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
        std::string last;
    };
    struct Connection {
        std::string peerAddress;
        Peer peer;
        bool authenticated = false;
        std::string uid;
        std::string tokenHash;
        std::map<std::int64_t, Listener> listeners;
        int badFrames = 0;
    };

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
    std::uint64_t nextConnection_ = 1;
    bool worldDirty_ = true;
    // Every public call holds it: the network thread and the auth workers share the core. Auth releases it
    // while it hashes a password (see Auth::Context::unlocked).
    std::mutex mutex_;
    int lockFd_ = -1;
};

}  // namespace mirelo
