#pragma once
// One WebSocket to the server's /rooms endpoint for a client that lives on the main thread (the room
// client and the chat client each own one). The blocking connect runs on a thread of its own; after it
// the link is polled once a frame: Poll hands over the received frames in order and keeps the deadlines.
//
// Deadlines: the connect and the signing-in ("hello") have connectTimeout together; once open, the link
// sends a ping every kRoomHeartbeatMs and counts kRoomSilenceMs without any frame from the server as a
// dead link. Times come from the injected clock (ms; monotonic), so tests step them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/Endpoint.h"

namespace mirelo {
class WsClient;
}

namespace services {

enum class LinkDrop {
    ClientRequest,   // Close() was called
    ConnectFailed,   // no connection, or no answer to the sign-in in time
    ServerTimeout,   // the server fell silent
    ConnectionLost,  // the server closed the connection or it broke
    Refused,         // the server refused the sign-in (its error is given)
};

class RoomsLink {
public:
    struct Options {
        Endpoint endpoint;
        std::function<std::int64_t()> clock;  // ms; the steady clock when empty
        std::int64_t connectTimeoutMs = 10000;
    };
    struct Polled {
        bool ready = false;        // the sign-in was accepted during this poll
        std::string uid;           // with ready
        std::vector<Json> frames;  // everything else the server sent, in order
        std::optional<LinkDrop> dropped;
        ServiceError error;  // with Refused
    };

    explicit RoomsLink(Options options);
    ~RoomsLink();
    RoomsLink(const RoomsLink&) = delete;
    RoomsLink& operator=(const RoomsLink&) = delete;

    // Starts connecting; hello is sent as the first frame (its "op" and "id" are filled in). Drops a
    // connection that is open or on its way.
    void Connect(Json hello);
    void Close();
    bool IsReady() const { return state_ == State::Ready; }
    bool IsConnecting() const { return state_ == State::Connecting || state_ == State::SigningIn; }
    // Sends a frame of the signed-in connection; false when there is none.
    bool Send(const Json& frame);
    Polled Poll();

    std::int64_t RoundTripMs() const { return rttMs_; }
    int HeartbeatsAnswered() const { return heartbeatsAnswered_; }
    // The server's clock now, as estimated from the heartbeat answers.
    std::int64_t ServerTimeMs() const { return Now() + serverOffsetMs_; }
    std::int64_t Now() const { return clock_(); }

    // Makes the link dead without closing it: no more heartbeats or sends, and everything that arrives
    // is ignored, as when the network goes away under a connection.
    void FreezeForTests() { frozen_ = true; }

private:
    enum class State { Idle, Connecting, SigningIn, Ready };
    struct Attempt {
        std::mutex mutex;
        bool done = false;
        std::unique_ptr<mirelo::WsClient> ws;
    };
    void Reset();
    Polled Dropped(LinkDrop cause);

    Options options_;
    std::function<std::int64_t()> clock_;
    State state_ = State::Idle;
    std::shared_ptr<Attempt> attempt_;
    std::vector<std::thread> threads_;
    std::unique_ptr<mirelo::WsClient> ws_;
    Json hello_;
    std::int64_t deadline_ = 0;
    std::int64_t lastHeard_ = 0;
    std::int64_t lastPing_ = 0;
    std::int64_t nextPingId_ = -1;
    std::int64_t pingSentAt_ = 0;
    std::int64_t pingId_ = 0;
    std::int64_t rttMs_ = 0;
    std::int64_t serverOffsetMs_ = 0;
    int heartbeatsAnswered_ = 0;
    bool frozen_ = false;
};

}  // namespace services
