/*
 * Serves canned HTTP replies on a loopback socket from one background thread. The constructors fix
 * the replies and call Start, which opens the socket and a wake pipe and then launches Run. Run
 * polls the pipe, the listener and the open connections, gathers bytes per connection, and asks
 * AnswerFor what to send once a request's headers are complete. The reply strings stay unchanged
 * while the thread runs, so only the path list needs the mutex and the request count is atomic.
 * The destructor wakes the thread through the pipe and joins it.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

int BindLoopback(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    // Port 0 in the bind lets the kernel choose a free port; getsockname has read the choice back
    // into addr.
    return fd;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::string reply, Answer answer)
    : reply_(std::move(reply)), answer_(answer) {
    Start();
}

// The 404 is built once here so that AnswerFor can hand out a pointer to it, as it does for a
// route.
LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, std::string> routes)
    : routes_(std::move(routes)), routed_(true), notFound_(Reply(404, "no such page")) {
    Start();
}

void LoopbackHttpServer::Start() {
    listenFd_ = BindLoopback(&port_);
    if (::listen(listenFd_, 16) != 0)
        throw std::runtime_error("listen");
    // The pipe must exist before the thread starts, because Run puts its read end in the first
    // poll.
    if (::pipe(wakeFds_) != 0)
        throw std::runtime_error("pipe");
    thread_ = std::thread([this] { Run(); });
}

// Run polls without a time limit, so the byte in the pipe is what ends it. The descriptors are
// closed only after the join, since the thread uses them until then.
LoopbackHttpServer::~LoopbackHttpServer() {
    const char stop = 'x';
    (void)!::write(wakeFds_[1], &stop, 1);
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

int LoopbackHttpServer::ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 9;  // discard: nothing listens on it on a test machine
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 9;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Content-Length counts the body's bytes, and "Connection: close" matches Run, which closes a
// connection after answering it.
std::string LoopbackHttpServer::Reply(int status, const std::string& body, const std::string& extraHeaders) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Whatever\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           extraHeaders + "Connection: close\r\n\r\n" + body;
}

std::vector<std::string> LoopbackHttpServer::Paths() const {
    std::lock_guard lock(pathsMutex_);
    return paths_;
}

// For "GET /status HTTP/1.1" the spaces are at 3 and 11, so substr(4, 7) gives "/status". A query
// stays part of the key: "/a?x=1" does not match a route "/a". A request line without two spaces
// gives an empty path.
const std::string* LoopbackHttpServer::AnswerFor(const std::string& request) {
    const auto sp1 = request.find(' ');
    const auto sp2 = sp1 == std::string::npos ? std::string::npos : request.find(' ', sp1 + 1);
    const std::string path = sp2 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
    {
        std::lock_guard lock(pathsMutex_);
        paths_.push_back(path);
    }
    if (!routed_)
        return answer_ == Answer::Silent ? nullptr : &reply_;
    if (path == "/hang")
        return nullptr;
    const auto it = routes_.find(path);
    return it != routes_.end() ? &it->second : &notFound_;
}

void LoopbackHttpServer::Run() {
    // Each open connection with what it has sent so far; unanswered ones stay open until the stop.
    std::map<int, std::string> clients;
    for (;;) {
        // Rebuilt each round: slots 0 and 1 are fixed and clients start at 2. A connection
        // accepted below is first polled in the next round.
        std::vector<pollfd> fds{{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        for (const auto& [c, received] : clients)
            fds.push_back({c, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            break;
        if (fds[0].revents != 0)
            break;
        if (fds[1].revents & POLLIN) {
            const int c = ::accept(listenFd_, nullptr, nullptr);
            if (c >= 0)
                clients[c];
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            const int c = fds[i].fd;
            std::string& received = clients[c];
            char buf[4096];
            const ssize_t n = ::read(c, buf, sizeof buf);
            bool done = n <= 0;
            // Taken before the append, so a request is answered and counted once, in the read that
            // completes its headers. The search covers all bytes so far, so a blank line split
            // between two reads is still found.
            const bool complete = received.find("\r\n\r\n") != std::string::npos;
            if (n > 0)
                received.append(buf, static_cast<std::size_t>(n));
            if (n > 0 && !complete && received.find("\r\n\r\n") != std::string::npos) {
                ++requests_;
                if (const std::string* answer = AnswerFor(received)) {
                    // One send may take only part of a long reply, so the rest is offered again.
                    // MSG_NOSIGNAL turns a vanished client into an error return instead of a
                    // SIGPIPE that would end the test program.
                    for (std::size_t sent = 0; sent < answer->size();) {
                        const ssize_t m =
                            ::send(c, answer->data() + sent, answer->size() - sent, MSG_NOSIGNAL);
                        if (m <= 0)
                            break;
                        sent += static_cast<std::size_t>(m);
                    }
                    done = true;
                }
            }
            if (done) {
                ::close(c);
                clients.erase(c);
            }
        }
    }
    for (const auto& [c, received] : clients)
        ::close(c);
}
