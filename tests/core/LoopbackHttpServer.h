#pragma once
// A one-thread HTTP server on 127.0.0.1 (ephemeral port) for probe tests: every request gets the
// same canned reply, or no reply at all (to exercise the client's time-out).

#include <atomic>
#include <string>
#include <thread>

class LoopbackHttpServer {
public:
    // reply: the raw bytes sent after a request's headers arrive; silent: accept, read, never answer.
    explicit LoopbackHttpServer(std::string reply, bool silent = false);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/status") const;
    int Requests() const { return requests_.load(); }

    // An HTTP/1.1 reply with this status and body.
    static std::string Reply(int status, const std::string& body);

private:
    void Run();

    std::string reply_;
    bool silent_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::thread thread_;
};
