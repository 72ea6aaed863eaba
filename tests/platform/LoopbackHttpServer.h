/*
 * Serves canned HTTP answers to tests from a background thread. The constructor opens the
 * listening socket, learns the port and starts the thread; Serve then takes one connection at a
 * time, reads the request head, looks up the path and sends the stored text. Connections to
 * "/hang" are parked in a list instead, so they do not hold up the next client. The destructor
 * ends the accept loop and the parked connections before it joins the thread.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 (ephemeral port) for the web request tests. Each route is a
// canned answer; "/hang" accepts and never answers (until the server stops).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

// The routes are fixed at construction and merely read afterwards, so they need no lock. The list
// of parked sockets is touched by both threads and is guarded by the mutex while the server thread
// runs.
class LoopbackHttpServer {
public:
    // path -> full HTTP response (status line, headers, body)
    explicit LoopbackHttpServer(std::map<std::string, std::string> routes) : routes_(std::move(routes)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so tests can run side by side.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 16);
        // Asks for the address actually bound, as the chosen port is known to the kernel alone
        // until then.
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket, the port and the other members are ready for use by the
        // new thread.
        thread_ = std::thread([this] { Serve(); });
    }
    // The order counts. Shutting down the listening socket wakes a blocked accept, and that lets
    // Serve return; without it the join below would wait for ever.
    ~LoopbackHttpServer() {
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        {
            // Ends the parked connections, so a client still waiting on "/hang" sees the
            // connection close.
            std::lock_guard lock(mutex_);
            for (int fd : hanging_)
                ::shutdown(fd, SHUT_RDWR);
        }
        thread_.join();
        // No lock is needed here, since the joined thread can no longer add to the list.
        for (int fd : hanging_)
            ::close(fd);
    }
    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Builds a complete answer with a matching length, for example "Content-Length: 12" for the
    // body "no such page". Extra headers are pasted in as they are, so each must bring its own
    // "\r\n".
    static std::string Response(int status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.0 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
    }

private:
    void Serve() {
        for (;;) {
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            std::string request;
            char buf[4096];
            // A request may arrive in pieces, so reading goes on until the blank line that ends
            // the headers. A request body is not waited for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n <= 0)
                    break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            const auto sp1 = request.find(' ');
            const auto sp2 = request.find(' ', sp1 + 1);
            // "GET /a?x=1 HTTP/1.0" yields "/a?x=1", so the query is part of the route key. A line
            // without two blanks gives an empty path.
            const std::string path = sp1 == std::string::npos || sp2 == std::string::npos
                                         ? ""
                                         : request.substr(sp1 + 1, sp2 - sp1 - 1);
            if (path == "/hang") {
                std::lock_guard lock(mutex_);
                hanging_.push_back(fd);
                // Skips the close at the end of the loop: the socket stays open and is now owned
                // by the list.
                continue;
            }
            auto it = routes_.find(path);
            const std::string answer = it != routes_.end() ? it->second : Response(404, "no such page");
            for (std::size_t sent = 0; sent < answer.size();) {
                // A send may take just part of the answer, hence the running offset. MSG_NOSIGNAL
                // turns a vanished client into an error return; otherwise SIGPIPE could end the
                // whole test program.
                const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(fd);
        }
    }

    std::map<std::string, std::string> routes_;
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<int> hanging_;
};

}  // namespace engine::testing
