#include "services/IdentityPage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cctype>

#include "engine/Browser.h"
#include "engine/Encoding.h"
#include "engine/Log.h"

namespace services {
namespace {

// The page the browser lands on: the token is in the fragment, which browsers never send, so the page
// passes it back as a query.
constexpr const char* kCallbackPage =
    "<!doctype html><meta charset=utf-8><title>Mirelo</title><body><p id=m>Signing in...</p><script>"
    "fetch(location.pathname.replace('/callback/','/token/"
    "')+'?'+location.hash.substring(1)).then(function(){document.getElementById('m').textContent="
    "'Signed in. You can close this window.';});</script></body>";

void Reply(int fd, const std::string& type, const std::string& body) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: " + type +
                       "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    std::string all = head + body;
    (void)!::send(fd, all.data(), all.size(), MSG_NOSIGNAL);
}

std::string QueryValue(const std::string& target, const std::string& name) {
    const auto q = target.find('?');
    if (q == std::string::npos)
        return std::string();
    std::string query = target.substr(q + 1);
    std::size_t pos = 0;
    while (pos <= query.size()) {
        const auto amp = query.find('&', pos);
        const std::string part = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        if (part.rfind(name + "=", 0) == 0)
            return part.substr(name.size() + 1);
        if (amp == std::string::npos)
            break;
        pos = amp + 1;
    }
    return std::string();
}

std::string RandomHex() {
    unsigned char raw[16] = {};
    RAND_bytes(raw, sizeof raw);
    return engine::HexEncode(std::string_view(reinterpret_cast<const char*>(raw), sizeof raw));
}

}  // namespace

IdentityPage::IdentityPage(Endpoint endpoint, PostFn post, SignInSettings settings)
    : endpoint_(std::move(endpoint)),
      post_(std::move(post)),
      settings_(std::move(settings)),
      worker_(std::make_unique<Worker>()) {}

IdentityPage::~IdentityPage() {
    stop_->store(true);
    worker_.reset();
}

void IdentityPage::Request(const std::string& provider, const std::string& nonce,
                           Callback<std::string> done) {
    worker_->Run([this, provider, nonce, done] {
        Result<std::string> result;
        if (!settings_.subject.empty()) {
            Json body{{"subject", settings_.subject}, {"email", settings_.email}};
            if (!nonce.empty())
                body["nonce"] = nonce;
            HttpJsonAnswer a = HttpJson(endpoint_, "POST", "/idp/" + provider, body);
            if (a.error)
                result = Result<std::string>::Fail({*a.error});
            else if (!a.body.is_object() || !a.body.contains("idToken") || !a.body["idToken"].is_string())
                result = Result<std::string>::Fail("internal", "the identity page gave no token");
            else
                result = Result<std::string>::Ok(a.body["idToken"].get<std::string>());
        } else {
            ServiceError error;
            std::string token = ViaBrowser(provider, nonce, &error);
            if (!token.empty())
                result = Result<std::string>::Ok(token);
            else if (error.code == "cancelled")
                result = Result<std::string>::Cancelled();
            else
                result = Result<std::string>::Fail({error});
        }
        lifetime_.Post(post_, [done, result] { done(result); });
    });
}

// Runs on the worker: opens the page and serves the loopback redirect until the token came back.
std::string IdentityPage::ViaBrowser(const std::string& provider, const std::string& nonce,
                                     ServiceError* error) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (listener >= 0)
            ::close(listener);
        *error = {"internal", "could not open the sign-in receiver on 127.0.0.1"};
        return std::string();
    }
    // A secret in the path: another program on this machine cannot hand us a token of its own choosing.
    const std::string secret = RandomHex();
    const std::string redirect =
        "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/callback/" + secret;
    std::string url =
        endpoint_.BaseUrl() + "/idp/" + provider + "?redirect_uri=" + engine::UrlEncode(redirect);
    if (!nonce.empty())
        url += "&nonce=" + engine::UrlEncode(nonce);
    if (!engine::Browser::Open(url)) {
        ::close(listener);
        *error = {"internal", "no browser could be opened for the sign-in"};
        return std::string();
    }
    const auto deadline = std::chrono::steady_clock::now() + settings_.browserTimeout;
    std::string token;
    while (token.empty() && !stop_->load() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0)
            continue;
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::string request;
        char buf[2048];
        pollfd c{fd, POLLIN, 0};
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 &&
               ::poll(&c, 1, 2000) > 0) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        const auto sp1 = request.find(' ');
        const auto sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
        const std::string target =
            sp2 == std::string::npos ? std::string() : request.substr(sp1 + 1, sp2 - sp1 - 1);
        const std::string path = target.substr(0, target.find('?'));
        if (path == "/token/" + secret) {
            token = QueryValue(target, "id_token");
            Reply(fd, "text/plain", "ok");
        } else if (path == "/callback/" + secret) {
            Reply(fd, "text/html; charset=utf-8", kCallbackPage);
        } else {
            Reply(fd, "text/plain", "unknown");
        }
        ::close(fd);
    }
    ::close(listener);
    if (token.empty())
        *error = {"cancelled", "the sign-in in the browser was not finished"};
    return token;
}

}  // namespace services
