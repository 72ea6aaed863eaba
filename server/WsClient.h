// A small blocking WebSocket and HTTP client for loopback peers (tests, the admin CLI and the app's service
// clients). No Boost type leaks through this header; the implementation is the Beast unit NetClient.cpp.
//
// Nothing here waits forever: connecting, the WebSocket upgrade and every HTTP exchange run against the
// deadlines below, an open WebSocket pings a silent peer and gives it up (see kWsIdleTimeout), and a
// NetCancel ends every call registered with it at once (the app's shutdown).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace mirelo {

// TCP connect, including the name look-up.
inline constexpr std::chrono::milliseconds kConnectTimeout{5000};
// One HTTP request and its whole response, from the first byte written to the last byte read.
inline constexpr std::chrono::milliseconds kHttpTimeout{15000};
// The WebSocket upgrade request and its answer.
inline constexpr std::chrono::milliseconds kWsHandshakeTimeout{5000};
// An open WebSocket that has received nothing for half of this sends a ping; when the whole of it passes
// with nothing received (not even the pong), the connection is closed as dead.
inline constexpr std::chrono::milliseconds kWsIdleTimeout{10000};

// Cancels every call registered with it, from any thread. Once cancelled it stays so: later calls fail at
// once with "cancelled". Shared by the clients of one owner (the app's services), so shutting that owner
// down never waits on the network.
class NetCancel {
public:
    // Runs `cancel` on Cancel(). 0 when already cancelled (the call must not start).
    std::uint64_t Register(std::function<void()> cancel);
    // After it returns, the callback of `id` is not running and will not run.
    void Unregister(std::uint64_t id);
    void Cancel();
    bool Cancelled() const;

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::uint64_t next_ = 1;
    std::map<std::uint64_t, std::function<void()>> calls_;
};

// The deadlines of one client; the defaults are the documented constants above (tests change them).
// idle 0: no keep-alive pings, a silent peer is waited for (tools and tests that send huge frames).
struct NetDeadlines {
    std::chrono::milliseconds connect = kConnectTimeout;
    std::chrono::milliseconds exchange = kHttpTimeout;
    std::chrono::milliseconds handshake = kWsHandshakeTimeout;
    std::chrono::milliseconds idle = kWsIdleTimeout;
};

class WsClient {
public:
    // Connects to ws://host:port<target> and completes the handshake within deadlines.connect +
    // deadlines.handshake. Null and *error on failure or when `cancel` fires.
    static std::unique_ptr<WsClient> Connect(const std::string& host, int port, const std::string& target,
                                             std::string* error,
                                             const std::shared_ptr<NetCancel>& cancel = nullptr,
                                             NetDeadlines deadlines = {});
    virtual ~WsClient() = default;
    // Sends one text frame; false when the connection is closed. Thread-safe.
    virtual bool Send(const std::string& text) = 0;
    // The next received text frame, waiting at most `timeout`; nullopt when none came or the connection
    // closed (see IsOpen). Frames are kept in arrival order.
    virtual std::optional<std::string> Receive(std::chrono::milliseconds timeout) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
};

struct HttpResponse {
    int status = 0;  // 0 when the request failed before an answer
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string error;
};

// One request over a fresh connection to http://host:port<target>, within `deadlines`; status 0 with
// error "timed out" or "cancelled" when a deadline passed or `cancel` fired.
HttpResponse HttpRequest(const std::string& method, const std::string& host, int port,
                         const std::string& target, const std::string& body,
                         const std::map<std::string, std::string>& headers = {},
                         const std::shared_ptr<NetCancel>& cancel = nullptr, NetDeadlines deadlines = {});

}  // namespace mirelo
