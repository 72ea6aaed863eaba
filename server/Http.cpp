/*
 * Builds HTTP answers and converts text between its plain, HTML, form and URL forms. ErrorResult
 * takes its status from StatusForError and its body from JsonResult, so an error code alone
 * settles the status. The functions keep no state between calls.
 */
#include "server/Http.h"

#include "server/Protocol.h"

#include <cctype>

namespace mirelo {

namespace p = mirelo::protocol;

int StatusForError(std::string_view code) {
    if (code == p::kErrEmailInUse || code == p::kErrCredentialInUse || code == p::kErrProviderLinked)
        return 409;
    if (code == p::kErrInvalidCredential || code == p::kErrRequiresRecentLogin ||
        code == p::kErrUnauthenticated || code == p::kErrInvalidToken)
        return 401;
    if (code == p::kErrTooManyRequests)
        return 429;
    if (code == p::kErrPermissionDenied)
        return 403;
    if (code == p::kErrNotFound)
        return 404;
    if (code == p::kErrInternal)
        return 500;
    // Codes not listed above count as a bad request, so a new code that needs another status has
    // to be added here.
    return 400;
}

HttpResult JsonResult(const nlohmann::json& body, int status) {
    HttpResult r;
    r.status = status;
    // The replace handler puts a substitute character where a string is not valid UTF-8; the
    // default handler would throw.
    r.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return r;
}

HttpResult ErrorResult(std::string_view code, std::string_view message) {
    return JsonResult({{"error", {{"code", code}, {"message", message}}}}, StatusForError(code));
}

// Works in one pass, so the ampersands it adds are not escaped again. Escaping a text twice would
// show the entities to the reader.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Only title is escaped. bodyHtml goes in as markup, so plain text inside it has to pass through
// HtmlEscape beforehand.
HttpResult HtmlResult(std::string_view title, std::string_view bodyHtml, int status) {
    HttpResult r;
    r.status = status;
    r.contentType = "text/html; charset=utf-8";
    r.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
             "</title></head><body>" + std::string(bodyHtml) + "</body></html>";
    return r;
}

std::map<std::string, std::string> ParseForm(std::string_view text) {
    auto decode = [](std::string_view s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                // A plus means a space in form data. A percent sign without two hex digits stays
                // as it is: "a+%41%zz" becomes "a A%zz".
                out += ' ';
            } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit((unsigned char)s[i + 1]) &&
                       std::isxdigit((unsigned char)s[i + 2])) {
                out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    };
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view pair = text.substr(start, end - start);
        std::size_t eq = pair.find('=');
        // Pairs are split before decoding, so an encoded "&" or "=" stays part of its name or
        // value. For a repeated name the last value wins: "a=1&a=2" gives "2".
        if (!pair.empty()) {
            if (eq == std::string_view::npos)
                out[decode(pair)] = "";
            else
                out[decode(pair.substr(0, eq))] = decode(pair.substr(eq + 1));
        }
        start = end + 1;
    }
    return out;
}

std::string UrlEncode(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned because isalnum and the digit index need a value from 0 to 255. A space
    // becomes "%20", not a plus.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

}  // namespace mirelo
