// Transport-neutral HTTP request and answer as the front hands them to the server core, with the helpers
// that build the JSON error answers of Protocol.h.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirelo {

struct HttpReq {
    std::string method;  // upper case
    std::string target;  // path and query as sent
    std::string body;
    std::string peer;                            // client address, for rate limits and logs
    std::map<std::string, std::string> headers;  // names in lower case
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct HttpResult {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

int StatusForError(std::string_view code);
HttpResult JsonResult(const nlohmann::json& body, int status = 200);
HttpResult ErrorResult(std::string_view code, std::string_view message);
HttpResult HtmlResult(std::string_view title, std::string_view bodyHtml, int status = 200);
std::string HtmlEscape(std::string_view text);
// Decodes application/x-www-form-urlencoded text (also a query string).
std::map<std::string, std::string> ParseForm(std::string_view text);
std::string UrlEncode(std::string_view text);

}  // namespace mirelo
