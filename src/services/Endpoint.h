#pragma once
// Where the server is, and one JSON call over HTTP to it. Used on worker threads only: the call blocks.

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "server/WsClient.h"
#include "services/ServiceResult.h"

namespace services {

using Json = nlohmann::ordered_json;

struct Endpoint {
    std::string host = "127.0.0.1";
    int port = 0;
    // Shared by every client of one owner (the Backend): cancelling it ends their calls at once.
    std::shared_ptr<mirelo::NetCancel> cancel;
    mirelo::NetDeadlines deadlines;

    std::string BaseUrl() const { return "http://" + host + ":" + std::to_string(port); }
    // "http://host:port" or "ws://host:port" with an optional trailing path; nullopt for anything else
    // (https and wss need a TLS front this client does not have).
    static std::optional<Endpoint> Parse(const std::string& url, std::string* error);
};

struct HttpJsonAnswer {
    int status = 0;  // 0: no answer
    Json body;       // the parsed body (discarded when not JSON)
    // Set when the call failed: the server's {"error":{code,message}}, or "unavailable" without an answer.
    std::optional<ServiceError> error;
};

// method + target with a JSON body (none for GET); token adds "Authorization: Bearer".
HttpJsonAnswer HttpJson(const Endpoint& endpoint, const std::string& method, const std::string& target,
                        const Json& body, const std::string& token = "");

}  // namespace services
