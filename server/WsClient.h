// A small blocking WebSocket and HTTP client for loopback peers (tests, the admin CLI and the app's service
// clients). No Boost type leaks through this header; the implementation lives in the server's Beast unit.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mirelo {

class WsClient {
public:
    // Connects to ws://host:port<target> and completes the handshake. Null and *error on failure.
    static std::unique_ptr<WsClient> Connect(const std::string& host, int port, const std::string& target,
                                             std::string* error);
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

// One request over a fresh connection to http://host:port<target>.
HttpResponse HttpRequest(const std::string& method, const std::string& host, int port,
                         const std::string& target, const std::string& body,
                         const std::map<std::string, std::string>& headers = {});

}  // namespace mirelo
