#include "services/Endpoint.h"

#include <charconv>

#include "server/WsClient.h"

namespace services {

std::optional<Endpoint> Endpoint::Parse(const std::string& url, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Endpoint> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    std::string rest;
    if (url.rfind("http://", 0) == 0) {
        rest = url.substr(7);
    } else if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else {
        return fail("only http:// and ws:// server addresses are supported: " + url);
    }
    rest = rest.substr(0, rest.find('/'));
    const auto colon = rest.rfind(':');
    Endpoint e;
    e.host = rest.substr(0, colon);
    if (colon == std::string::npos) {
        e.port = 80;
    } else {
        const std::string p = rest.substr(colon + 1);
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), e.port);
        if (ec != std::errc() || end != p.data() + p.size() || e.port <= 0 || e.port > 65535)
            return fail("bad port in server address: " + url);
    }
    if (e.host.empty())
        return fail("no host in server address: " + url);
    return e;
}

HttpJsonAnswer HttpJson(const Endpoint& endpoint, const std::string& method, const std::string& target,
                        const Json& body, const std::string& token) {
    std::map<std::string, std::string> headers{{"Content-Type", "application/json; charset=utf-8"}};
    if (!token.empty())
        headers["Authorization"] = "Bearer " + token;
    const std::string text =
        method == "GET" ? std::string() : body.dump(-1, ' ', false, Json::error_handler_t::replace);
    mirelo::HttpResponse r = mirelo::HttpRequest(method, endpoint.host, endpoint.port, target, text, headers, endpoint.cancel, endpoint.deadlines);
    HttpJsonAnswer a;
    a.status = r.status;
    if (r.status == 0) {
        a.error = ServiceError{kErrUnavailable, r.error.empty() ? "the server did not answer" : r.error};
        return a;
    }
    a.body = Json::parse(r.body, nullptr, false);
    if (a.body.is_discarded())
        a.body = Json();
    if (r.status < 200 || r.status >= 300) {
        ServiceError e{"internal", "HTTP " + std::to_string(r.status)};
        if (a.body.is_object() && a.body.contains("error") && a.body["error"].is_object()) {
            const Json& err = a.body["error"];
            if (err.contains("code") && err["code"].is_string())
                e.code = err["code"];
            if (err.contains("message") && err["message"].is_string())
                e.message = err["message"];
        }
        a.error = e;
    }
    return a;
}

}  // namespace services
