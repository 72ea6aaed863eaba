/*
 * Performs HTTP GETs with libcurl, on the calling thread or on one worker thread per request. Get
 * and GetSprite pass a job to Start; the job runs Perform and hands the completion to post_. The
 * workers share one cancel flag, which OnProgress polls during a transfer, and workers_ is guarded
 * by mutex_. The destructor raises the flag and joins the threads, which is why jobs may use the
 * object through this.
 */
#include "engine/WebRequest.h"

#include <curl/curl.h>

#include "engine/MainThreadQueue.h"
#include "engine/Resources.h"

namespace engine {
namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes;
    bool tooLong = false;
    const std::atomic<bool>* cancelled;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Tested before the append, so the body never exceeds maxBytes: with a cap of 100 and 90 held,
    // 10 more bytes are taken and 11 end the transfer.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLong = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// A nonzero return makes curl give up with CURLE_ABORTED_BY_CALLBACK. curl also calls this while
// no data flows, so a stalled transfer can be cancelled. The flag is null for GetBlocking.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    return t->cancelled && t->cancelled->load() ? 1 : 0;
}

void GlobalInit() {
    // curl_global_init is not thread-safe: run it once before any worker uses curl.
    static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)rc;
}

WebResponse Perform(const std::string& url, const WebRequestOptions& options,
                    const std::atomic<bool>* cancelled) {
    GlobalInit();
    WebResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a request";
        return response;
    }
    // curl keeps raw pointers to this and to errorText, so both must stay alive until the transfer
    // is over.
    Transfer transfer{{}, options.maxBytes, false, cancelled};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& h : options.headers)
        headers = curl_slist_append(headers, h.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Signals cannot be used for time-outs on worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The app's own server on loopback is never reached through a proxy.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mirelo/2.4");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // curl calls OnProgress only with this switched off; otherwise a cancel would go unnoticed
    // during the transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    if (headers)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // An HTTP error status still counts as success here: a 404 keeps its status and body with
    // error empty, and Ok() rejects it by status.
    if (rc == CURLE_OK) {
        response.status = status;
        response.body = std::move(transfer.body);
    } else {
        response.status = 0;
        // Tested first because curl reports this case only as a write error, which would not name
        // the limit.
        if (transfer.tooLong)
            response.error = "response longer than " + std::to_string(options.maxBytes) + " bytes";
        else if (rc == CURLE_ABORTED_BY_CALLBACK)
            response.error = "cancelled";
        else
            response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace

WebRequest::WebRequest(Post post) : post_(std::move(post)) {
    GlobalInit();
}

WebRequest::WebRequest(MainThreadQueue& queue)
    : WebRequest([&queue](std::function<void()> fn) { queue.Post(std::move(fn)); }) {}

WebRequest::~WebRequest() {
    // Raised before the joins so that running transfers abort instead of being waited out.
    cancelled_->store(true);
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        // A swap keeps each Worker at its address, which its thread still writes to, and lets the
        // joins run without the mutex.
        workers.swap(workers_);
    }
    for (auto& w : workers)
        if (w.thread.joinable())
            w.thread.join();
}

WebResponse WebRequest::GetBlocking(const std::string& url, const WebRequestOptions& options) {
    return Perform(url, options, nullptr);
}

std::size_t WebRequest::Running() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& w : workers_)
        n += !w.finished.load();
    return n;
}

// Workers set finished as their last step, so the join has next to nothing to wait for. Ended
// threads stay listed until the next Start or the destructor.
void WebRequest::Reap() {
    std::lock_guard lock(mutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished.load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void WebRequest::Start(std::function<void(const std::atomic<bool>&)> job) {
    // Reap locks the mutex itself, so it must run before the lock below.
    Reap();
    std::lock_guard lock(mutex_);
    // The thread keeps a reference to this element; list nodes do not move when others are added
    // or erased.
    Worker& worker = workers_.emplace_back();
    worker.thread = std::thread([job = std::move(job), cancelled = cancelled_, &worker] {
        job(*cancelled);
        worker.finished.store(true);
    });
}

void WebRequest::Get(std::string url, WebRequestOptions options, std::function<void(WebResponse)> done) {
    Start([this, url = std::move(url), options = std::move(options),
           done = std::move(done)](const std::atomic<bool>& cancelled) mutable {
        WebResponse response = Perform(url, options, &cancelled);
        // Catches a cancel that came after the transfer had already ended.
        if (cancelled.load())
            return;
        // The posted function holds no pointer to this object, so it can still run after the
        // object is gone.
        post_([done = std::move(done), response = std::move(response)]() mutable {
            done(std::move(response));
        });
    });
}

void WebRequest::GetSprite(std::string url, WebRequestOptions options,
                           std::function<void(WebResponse, std::shared_ptr<Sprite>)> done) {
    Start([this, url = std::move(url), options = std::move(options),
           done = std::move(done)](const std::atomic<bool>& cancelled) mutable {
        WebResponse response = Perform(url, options, &cancelled);
        if (cancelled.load())
            return;
        // Decoded on the main thread: SDL keeps its error text per thread and never frees it for
        // threads it did not start.
        post_([done = std::move(done), response = std::move(response), url = std::move(url)]() mutable {
            std::shared_ptr<Sprite> sprite;
            // A failed request is not decoded, so its own error text is kept.
            if (response.Ok()) {
                sprite = Resources::SpriteFromBytes(response.body, url);
                if (!sprite)
                    response.error = "not a picture";
            }
            done(std::move(response), std::move(sprite));
        });
    });
}

}  // namespace engine
