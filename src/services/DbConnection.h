#pragma once
// The database's WebSocket to the server, run on a thread of its own: connects, signs the connection
// in with the session token, reconnects with backoff, and hands every received frame to the main
// thread. It keeps no database state: the Database on the main thread decides what to send.
//
// Each successful sign-in starts a new generation; frames sent for an older generation are dropped, so a
// write or listen sent just before a drop is never delivered to a later connection by accident (the
// Database re-sends what is still open when it hears of the new generation).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/Endpoint.h"

namespace services {

struct ReconnectPolicy {
    std::chrono::milliseconds first{500};
    std::chrono::milliseconds max{8000};
};

class DbConnection {
public:
    // Called on the connection's thread; they post to the main thread themselves.
    struct Handlers {
        std::function<void(std::uint64_t generation, std::string uid)> opened;
        std::function<void(std::uint64_t generation, std::string frame)> frame;
        std::function<void(std::uint64_t generation)> closed;
        std::function<void(std::string token, ServiceError error)> authFailed;
        std::function<void()> tick;  // about every tickInterval while ticking is on
    };

    DbConnection(Endpoint endpoint, ReconnectPolicy policy, Handlers handlers);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // A new token drops the current connection and connects with it; empty stays disconnected.
    void SetToken(const std::string& token);
    void Send(std::uint64_t generation, std::string frame);
    void SetTicking(bool on);
    // Drops the connection now (it reconnects by itself after the first backoff step).
    void DropForTests();

    static constexpr std::chrono::milliseconds kTickInterval{100};

private:
    void Loop();
    bool WaitFor(std::chrono::milliseconds d);  // false when stopped or the token changed

    Endpoint endpoint_;
    ReconnectPolicy policy_;
    Handlers handlers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string token_;
    std::uint64_t tokenVersion_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<std::pair<std::uint64_t, std::string>> outbox_;
    bool ticking_ = false;
    bool drop_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace services
