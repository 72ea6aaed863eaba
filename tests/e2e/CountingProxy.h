/*
 * Listens on a free loopback port and connects each accepted client to the real server on
 * upstream_. Accept runs on its own thread and starts two Pump threads for a connection, one for
 * each direction. The client-side pump passes its bytes on first and then hands a copy to
 * ReadFrames, which adds the text frames to frames_. Tests read that list through Frames and Reads
 * while the pumps run, so mutex_ guards it.
 */
#pragma once
// A byte-for-byte TCP relay on 127.0.0.1 in front of the server that also reads the database
// WebSocket's client frames, so a test can count the reads the server was asked for. Client
// frames are masked (RFC 6455): each is unmasked here only to look at it; what is relayed is
// untouched.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class CountingProxy {
public:
    explicit CountingProxy(int upstreamPort) : upstream_(upstreamPort) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads back which one it
        // was.
        a.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 16);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // The thread starts last because Accept uses listen_ at once and relies on the members
        // being set up.
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~CountingProxy() {
        stopping_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        // Once the acceptor has ended, nothing adds to fds_ or pumps_ any more, so both lists can
        // be walked to the end.
        acceptor_.join();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (int fd : fds_)
                ::shutdown(fd, SHUT_RDWR);
        }
        // The lock is released before these joins, since a pump may still need mutex_ to store a
        // frame. The descriptors are closed only after the joins, so no pump can use a number that
        // has been given out again.
        for (auto& t : pumps_)
            t.join();
        for (int fd : fds_)
            ::close(fd);
    }
    CountingProxy(const CountingProxy&) = delete;
    CountingProxy& operator=(const CountingProxy&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The text of every database frame the clients sent, in order.
    std::vector<std::string> Frames() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return frames_;
    }
    // How many "get" ops asked for exactly this path.
    int Reads(const std::string& path) const {
        // The closing quote in the pattern makes the path exact: "data/u/o" does not count a read
        // of "data/u/o/m". Each matching frame adds 1.
        int n = 0;
        for (const auto& f : Frames())
            n += f.find("\"op\":\"get\"") != std::string::npos &&
                 f.find("\"path\":\"" + path + "\"") != std::string::npos;
        return n;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        frames_.clear();
    }

private:
    void Accept() {
        for (;;) {
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client < 0 || stopping_)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<std::uint16_t>(upstream_));
            if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(server);
                ::close(client);
                // With no server to reach, the client's connection is dropped and the loop waits
                // for the next one.
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            fds_.push_back(client);
            fds_.push_back(server);
            pumps_.emplace_back([this, client, server] { Pump(client, server, true); });
            pumps_.emplace_back([this, client, server] { Pump(server, client, false); });
        }
    }

    void Pump(int from, int to, bool fromClient) {
        std::string seen;  // client bytes not yet understood
        bool headerDone = false, websocket = false;
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            // send may take fewer bytes than it was given, so the rest is sent in further rounds.
            for (ssize_t sent = 0; sent < n;) {
                const ssize_t s = ::send(to, buffer + sent, static_cast<std::size_t>(n - sent), MSG_NOSIGNAL);
                if (s <= 0)
                    return Close(from, to);
                sent += s;
            }
            if (!fromClient || (headerDone && !websocket))
                continue;
            seen.append(buffer, static_cast<std::size_t>(n));
            if (!headerDone) {
                const std::size_t end = seen.find("\r\n\r\n");
                if (end == std::string::npos)
                    continue;
                headerDone = true;
                // The first request alone decides whether this connection is the database
                // WebSocket.
                websocket = seen.rfind("GET /db", 0) == 0;
                // Bytes after the header stay in seen, as the first frame can arrive together with
                // it.
                seen.erase(0, end + 4);
            }
            if (websocket)
                ReadFrames(seen);
        }
        Close(from, to);
    }

    // Takes each complete frame off the front of bytes and leaves an incomplete one for the next
    // call, when more has arrived.
    void ReadFrames(std::string& bytes) {
        for (;;) {
            if (bytes.size() < 2)
                return;
            const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
            std::size_t at = 2;
            std::uint64_t length = byte(1) & 0x7F;
            if (length == 126) {
                if (bytes.size() < 4)
                    return;
                // A length field of 126 means that the next two bytes hold the length, high byte
                // first: 0x01 0x2C gives 300.
                length = (std::uint64_t{byte(2)} << 8) | byte(3);
                at = 4;
            } else if (length == 127) {
                if (bytes.size() < 10)
                    return;
                length = 0;
                for (int i = 0; i < 8; ++i)
                    length = (length << 8) | byte(2 + i);
                at = 10;
            }
            const bool masked = byte(1) & 0x80;
            const std::size_t maskAt = at;
            if (masked)
                at += 4;
            if (bytes.size() < at + length)
                return;
            std::string payload = bytes.substr(at, length);
            if (masked)
                for (std::size_t i = 0; i < payload.size(); ++i)
                    payload[i] = static_cast<char>(payload[i] ^ bytes[maskAt + i % 4]);
            // Opcode 1 is a text frame; frames with another opcode, such as ping or close, are
            // removed without being recorded.
            if ((byte(0) & 0x0F) == 1) {
                std::lock_guard<std::mutex> lock(mutex_);
                frames_.push_back(payload);
            }
            bytes.erase(0, at + length);
        }
    }

    // Shutting down both sockets wakes the pump of the other direction too. Closing them is left
    // to the destructor.
    void Close(int from, int to) {
        ::shutdown(from, SHUT_RDWR);
        ::shutdown(to, SHUT_RDWR);
    }

    int upstream_;
    int port_ = 0;
    int listen_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<int> fds_;
    std::vector<std::thread> pumps_;
    std::vector<std::string> frames_;
};

}  // namespace e2e
