#pragma once
// A TCP relay on 127.0.0.1 that a test can stall: while stalled it still accepts connections and keeps
// every socket open, but passes no byte either way, like a server that hangs or a half-dead network.
// With no upstream it is a server that accepts and never answers. Unstalled, it relays byte for byte.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class StallingRelay {
public:
    // upstreamPort 0: nothing behind it (it stays stalled whatever Resume says).
    explicit StallingRelay(int upstreamPort, bool stalled = true)
        : upstream_(upstreamPort), stalled_(stalled) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 64);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Loop(); });
    }
    ~StallingRelay() {
        stop_ = true;
        thread_.join();
        for (auto& [client, server] : pairs_) {
            if (client >= 0)
                ::close(client);
            if (server >= 0)
                ::close(server);
        }
        ::close(listen_);
    }
    StallingRelay(const StallingRelay&) = delete;
    StallingRelay& operator=(const StallingRelay&) = delete;

    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns once the relay has stopped passing bytes: nothing sent after it gets through.
    void Stall() {
        stalled_ = true;
        const auto seen = rounds_.load();
        while (rounds_.load() < seen + 2)
            std::this_thread::yield();
    }
    void Resume() { stalled_ = false; }
    // Connections accepted so far (also while stalled).
    int Accepted() const { return accepted_; }

private:
    void Loop() {
        char buffer[16384];
        while (!stop_) {
            ++rounds_;
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            const bool relaying = !stalled_ && upstream_ != 0;
            if (relaying)
                for (auto& [client, server] : pairs_) {
                    // A closed pair stays in the list with -1s, which poll ignores.
                    fds.push_back({client, POLLIN, 0});
                    fds.push_back({server, POLLIN, 0});
                }
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    ++accepted_;
                    pairs_.push_back({client, Dial()});
                }
            }
            if (!relaying)
                continue;
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                auto& pair = pairs_[(i - 1) / 2];
                const int from = fds[i].fd;
                const int to = from == pair.first ? pair.second : pair.first;
                const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
                if (n <= 0 || to < 0) {
                    ::close(pair.first);
                    if (pair.second >= 0)
                        ::close(pair.second);
                    pair = {-1, -1};
                    break;  // the poll list named these descriptors: build it afresh
                }
                for (ssize_t sent = 0; sent < n;) {
                    const ssize_t m =
                        ::send(to, buffer + sent, static_cast<std::size_t>(n - sent), MSG_NOSIGNAL);
                    if (m <= 0)
                        break;
                    sent += m;
                }
            }
        }
    }

    int Dial() const {
        if (upstream_ == 0)
            return -1;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(upstream_));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    int upstream_;
    std::atomic<bool> stalled_;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::atomic<std::uint64_t> rounds_{0};  // loop iterations begun, for Stall
    int listen_ = -1;
    int port_ = 0;
    std::vector<std::pair<int, int>> pairs_;  // client, upstream (-1: none); only the loop touches it
    std::thread thread_;
};

}  // namespace testsupport
