// The embeddable server: starts the HTTP + WebSocket front, the auth service, the user database and the
// command processor on one address, with its data in one folder. The app and the tests start it in-process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mirelo {

// Argon2id cost. Interactive is the production setting; Minimum exists so that tests that create many
// accounts under the sanitizers stay fast. It is never chosen by the command line.
enum class PasswordHashCost { Interactive, Minimum };

// The identity pages (/idp/<provider>) trust whatever subject is typed into them: anyone who reaches them
// signs in as anyone. The embedded server serves them to the app on loopback; a standalone server only when
// it is told to.
enum class IdentityPages { Served, Off };

struct ServerOptions {
    // "host:port"; port 0 picks a free port. Only loopback by default: a deployment puts a TLS proxy in
    // front and passes its own address here on purpose.
    std::string listen = "127.0.0.1:0";
    // Holds mirelo.sqlite (WAL), server.key, admin.token, server.port, server.lock and outbox/. Created when
    // missing. One server per folder: a second Start on a folder in use fails.
    std::filesystem::path dataDir;
    // Milliseconds since the epoch; the default reads the system clock. Tests inject a stepped clock.
    std::function<std::int64_t()> clock;
    PasswordHashCost passwordCost = PasswordHashCost::Interactive;
    // One line per call, without a newline; the default writes to stderr. Never given a secret. Called on the
    // server's own threads (network thread, auth workers), never two calls at once.
    std::function<void(std::string_view)> log;
    // How often the global node w is recomputed when something it depends on changed.
    int worldIntervalMs = 1000;
    IdentityPages identityPages = IdentityPages::Served;
    // Behind a reverse proxy: its address as the server sees it (e.g. "127.0.0.1"). Only requests from that
    // address have their client address taken from proxyHeader (its last entry); empty: the TCP peer is the
    // client, whatever the headers say.
    std::string trustedProxy;
    std::string proxyHeader = "X-Forwarded-For";
};

class Server {
public:
    // Opens the data folder, binds the address and starts serving on a thread of its own. On failure
    // returns null and puts the reason into *error (when given).
    static std::unique_ptr<Server> Start(const ServerOptions& options, std::string* error);

    virtual ~Server() = default;
    virtual int Port() const = 0;
    // "http://127.0.0.1:<port>"; the WebSocket endpoint is the same with ws:// and "/db".
    virtual std::string BaseUrl() const = 0;
    // Closes every connection and the database; idempotent. The destructor calls it.
    virtual void Stop() = 0;
    // The token that passes every database rule (also in dataDir/admin.token, mode 600).
    virtual std::string AdminToken() const = 0;
    // Sends a push message to every connected client (or the connections of uid) and keeps it for clients
    // that connect within a day. Returns how many connections got it.
    virtual int Push(const std::string& title, const std::string& link, const std::string& uid) = 0;
    // Recomputes the global node now instead of waiting for the next batch.
    virtual void FlushWorld() = 0;
};

}  // namespace mirelo
