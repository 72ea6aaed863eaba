#pragma once
// A one-thread HTTP server on 127.0.0.1 (ephemeral port) for the tests of the web clients: every
// request gets one canned reply, or the reply of its path from a table of routes; a server can also
// accept and read without ever answering, to exercise a client's time-out.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    enum class Answer { Reply, Silent };

    // Every request gets `reply` (raw bytes sent once its headers have arrived); Silent: accept,
    // read, never answer.
    explicit LoopbackHttpServer(std::string reply, Answer answer = Answer::Reply);
    // A request gets the reply of its path (others a 404); the path "/hang" is never answered.
    explicit LoopbackHttpServer(std::map<std::string, std::string> routes);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/status") const;
    // Requests whose headers arrived.
    int Requests() const { return requests_.load(); }
    // The targets (path and query) of the requests so far, in arrival order.
    std::vector<std::string> Paths() const;

    // An HTTP/1.1 reply with this status, extra header lines (each ending in "\r\n") and body.
    static std::string Reply(int status, const std::string& body, const std::string& extraHeaders = "");
    // A port on 127.0.0.1 that nothing listens on (bound, then closed).
    static int ClosedPort();

private:
    void Start();
    void Run();
    // The bytes to send for a request, or nullptr to leave it unanswered.
    const std::string* AnswerFor(const std::string& request);

    std::string reply_;
    Answer answer_ = Answer::Reply;
    std::map<std::string, std::string> routes_;
    bool routed_ = false;
    std::string notFound_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> requests_{0};
    mutable std::mutex pathsMutex_;
    std::vector<std::string> paths_;
    std::thread thread_;
};
