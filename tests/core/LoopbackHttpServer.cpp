/*
 * Serves canned HTTP replies from one background thread that waits in poll on a wake pipe, the
 * listening socket and the open clients. The constructor finishes the sockets and the pipe before
 * it starts the thread, so the port is known and connections can queue as soon as it returns. The
 * destructor ends the loop through the pipe. The request count is atomic because the loop raises
 * it while a test reads it.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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
    // Port 0 lets the kernel pick a free port; getsockname reads the choice back, and ntohs turns
    // it from network to host byte order.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::string reply, bool silent)
    : reply_(std::move(reply)), silent_(silent) {
    listenFd_ = BindLoopback(&port_);
    if (::listen(listenFd_, 16) != 0)
        throw std::runtime_error("listen");
    if (::pipe(wakeFds_) != 0)
        throw std::runtime_error("pipe");
    thread_ = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    const char stop = 'x';
    (void)!::write(wakeFds_[1], &stop, 1);
    // The join comes before the closes because Run polls these descriptors until the byte on the
    // pipe wakes it.
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackHttpServer::Reply(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Whatever\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void LoopbackHttpServer::Run() {
    std::vector<int> clients;
    for (;;) {
        // Rebuilt on each pass: slot 0 is the pipe, slot 1 the listener, and clients start at slot
        // 2. A client accepted in this pass is first polled in the next one.
        std::vector<pollfd> fds{{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        for (int c : clients)
            fds.push_back({c, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            break;
        if (fds[0].revents != 0)
            break;
        if (fds[1].revents & POLLIN) {
            const int c = ::accept(listenFd_, nullptr, nullptr);
            if (c >= 0)
                clients.push_back(c);
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            const int c = fds[i].fd;
            char buf[2048];
            const ssize_t n = ::read(c, buf, sizeof buf);
            bool done = n <= 0;
            if (n > 0 &&
                std::string(buf, static_cast<std::size_t>(n)).find("\r\n\r\n") != std::string::npos) {
                // Counted before the send, so a client that holds its reply finds the request
                // already counted. A silent server leaves the connection open until the client
                // closes it or the server stops.
                ++requests_;
                if (!silent_) {
                    (void)!::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                    done = true;
                }
            }
            if (done) {
                ::close(c);
                // Erasing here doesn't disturb the walk, which goes over fds and not over clients.
                clients.erase(std::find(clients.begin(), clients.end(), c));
            }
        }
    }
    for (int c : clients)
        ::close(c);
}
