#pragma once
// HTTP(S) GETs of the open web (news feeds, pictures, the connectivity probe) with libcurl. An
// asynchronous request runs on a worker thread and posts its completion to the main thread; its
// callback therefore runs on the main thread, at the start of a frame. Only http and https are
// fetched (also across redirects), with a time-out and a size cap on the body.

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Painter.h"

namespace engine {

class MainThreadQueue;

struct WebResponse {
    long status = 0;  // HTTP status; 0 when no answer arrived
    std::string body;
    std::string error;  // empty when an answer arrived (whatever its status)
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct WebRequestOptions {
    std::chrono::milliseconds timeout{10000};  // for the whole request
    std::size_t maxBytes = 32u << 20;          // longer bodies fail with an error
    std::vector<std::string> headers;          // "Name: value"
};

class WebRequest {
public:
    using Post = std::function<void(std::function<void()>)>;

    explicit WebRequest(Post post);
    explicit WebRequest(MainThreadQueue& queue);
    // Aborts the requests still running and waits for their threads; their callbacks are not posted.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    void Get(std::string url, WebRequestOptions options, std::function<void(WebResponse)> done);
    // The body decoded as a picture (on the main thread); sprite is null when the request failed or the
    // bytes are no picture (then response.error says which).
    void GetSprite(std::string url, WebRequestOptions options,
                   std::function<void(WebResponse, std::shared_ptr<Sprite>)> done);

    // On the calling thread, for the few callers that must wait (the connectivity probe).
    static WebResponse GetBlocking(const std::string& url, const WebRequestOptions& options = {});

    std::size_t Running() const;

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> finished{false};
    };
    void Start(std::function<void(const std::atomic<bool>& cancelled)> job);
    void Reap();

    Post post_;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    mutable std::mutex mutex_;
    std::list<Worker> workers_;
};

}  // namespace engine
