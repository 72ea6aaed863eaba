// A WebSocket peer on a bare socket for the tests and benchmarks of the server: it sends masked text frames
// and reads only when told, so that the server's queue for it fills the way a peer that stopped reading
// fills it, and nothing it is sent lands in the memory of the process that runs it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace mirelo::test {

class RawWs {
public:
    explicit RawWs(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            return;
        std::string hello =
            "GET /db HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
        SendAll(hello);
        std::string reply;
        char c;
        while (reply.find("\r\n\r\n") == std::string::npos && Recv(&c, 1))
            reply += c;
    }
    ~RawWs() { ::close(fd_); }

    void Send(const std::string& text) {
        std::string f;
        f += static_cast<char>(0x81);
        if (text.size() < 126) {
            f += static_cast<char>(0x80 | text.size());
        } else if (text.size() < 65536) {
            f += static_cast<char>(0x80 | 126);
            f += static_cast<char>(text.size() >> 8);
            f += static_cast<char>(text.size() & 0xFF);
        } else {
            f += static_cast<char>(0x80 | 127);
            for (int i = 7; i >= 0; --i)
                f += static_cast<char>((static_cast<std::uint64_t>(text.size()) >> (8 * i)) & 0xFF);
        }
        const unsigned char mask[4] = {0x11, 0x22, 0x33, 0x44};
        f.append(reinterpret_cast<const char*>(mask), 4);
        for (std::size_t i = 0; i < text.size(); ++i)
            f += static_cast<char>(text[i] ^ mask[i % 4]);
        SendAll(f);
    }

    // Reads frames until stop(frame) holds (frames over 64 KB are skipped unread); false when the
    // connection ends or nothing comes for 20 s.
    bool ReadUntil(const std::function<bool(const std::string&)>& stop) {
        while (true) {
            unsigned char h[2];
            if (!Recv(h, 2))
                return false;
            std::uint64_t len = h[1] & 0x7F;
            if (len == 126 || len == 127) {
                unsigned char ext[8];
                int n = len == 126 ? 2 : 8;
                if (!Recv(ext, static_cast<std::size_t>(n)))
                    return false;
                len = 0;
                for (int i = 0; i < n; ++i)
                    len = (len << 8) | ext[i];
            }
            std::string payload;
            if (len <= 65536) {
                payload.resize(len);
                if (len && !Recv(payload.data(), len))
                    return false;
            } else {
                char sink[65536];
                for (std::uint64_t left = len; left > 0;) {
                    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof sink));
                    if (!Recv(sink, n))
                        return false;
                    left -= n;
                }
            }
            if ((h[0] & 0x0F) == 0x8)
                return false;  // close
            if (stop(payload))
                return true;
        }
    }

private:
    void SendAll(const std::string& s) {
        for (std::size_t done = 0; done < s.size();) {
            ssize_t n = ::send(fd_, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
    }
    bool Recv(void* out, std::size_t n) {
        auto* p = static_cast<char*>(out);
        for (std::size_t done = 0; done < n;) {
            pollfd pfd{fd_, POLLIN, 0};
            if (::poll(&pfd, 1, 20000) <= 0)
                return false;
            ssize_t got = ::recv(fd_, p + done, n - done, 0);
            if (got <= 0)
                return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }
    int fd_ = -1;
};

}  // namespace mirelo::test
