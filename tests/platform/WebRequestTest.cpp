/*
 * Fetches from a loopback server check WebRequest in both its forms: the blocking call, which
 * returns a WebResponse, and the object, which works in the background and hands each completion
 * to a function given at construction. In these tests that function is PostedQueue::Post, so a
 * callback runs only when the test thread calls RunWhenPosted. MakeServer supplies the same set of
 * replies to each test. The queue has to be declared before the WebRequest that posts to it, so
 * that it is destroyed after it.
 */
#include "engine/WebRequest.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/platform/TempDir.h"
#include "tests/support/HeldPort.h"
#include "tests/support/LoopbackHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Goes through a file because IMG_SavePNG writes to a path. If the file can't be read back the
// result is an empty string, and the fault shows only later, in the test that expects a picture.
std::string PngBytes(int w, int h) {
    testing::TempDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    IMG_SavePNG(s, (dir / "p.png").c_str());
    SDL_FreeSurface(s);
    return Files::ReadAll(dir / "p.png").value_or("");
}

// The path /hang, which two tests request, has no entry here: they rely on it staying unanswered.
LoopbackHttpServer MakeServer() {
    return LoopbackHttpServer({
        {"/hello", LoopbackHttpServer::Reply(200, "hi there")},
        {"/gone", LoopbackHttpServer::Reply(410, "gone")},
        {"/big", LoopbackHttpServer::Reply(200, std::string(100000, 'x'))},
        {"/to-file", LoopbackHttpServer::Reply(302, "", "Location: file:///etc/passwd\r\n")},
        {"/to-hello", LoopbackHttpServer::Reply(302, "", "Location: /hello\r\n")},
        {"/pic.png", LoopbackHttpServer::Reply(200, PngBytes(6, 4))},
    });
}

// Stands in for the frame loop's queue: completions are collected here and run by the test thread.
class PostedQueue {
public:
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(fn));
        // Wakes the waiter on each post; its predicate then decides whether enough completions
        // have arrived.
        cv_.notify_all();
    }
    // Waits (bounded) for n completions and runs them on this thread.
    bool RunWhenPosted(std::size_t n) {
        std::unique_lock lock(mutex_);
        // The count is a minimum: with n = 4 and five completions queued, all five run. On a
        // time-out nothing is run and the queue keeps what it holds.
        if (!cv_.wait_for(lock, 20s, [&] { return posted_.size() >= n; }))
            return false;
        // The batch is taken out under the lock and run after unlocking, so a completion may
        // itself call Post without deadlocking on the mutex. What it posts waits for the next
        // call.
        auto fns = std::move(posted_);
        // A moved-from deque is valid but its contents are unspecified, so it is emptied
        // explicitly.
        posted_.clear();
        lock.unlock();
        for (auto& fn : fns)
            fn();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> posted_;
};

TEST(WebRequest, BlockingGetReportsStatusBodyAndErrors) {
    LoopbackHttpServer server = MakeServer();
    const testsupport::HeldPort closed;  // held for the test: nothing listens, nothing else takes it
    WebRequestOptions quick;
    quick.timeout = 3s;
    struct Case {
        std::string url;
        long status;
        std::string body;
        bool error;
    } cases[] = {
        {server.Url("/hello"), 200, "hi there", false},
        {server.Url("/gone"), 410, "gone", false},
        {server.Url("/to-hello"), 200, "hi there", false},
        {server.Url("/to-file"), 0, "", true},
        {"http://" + closed.Listen() + "/", 0, "", true},
        {"file:///etc/hostname", 0, "", true},
        {"not a url", 0, "", true},
    };
    // An HTTP failure and a transport failure look different: /gone gives status 410 with its body
    // and no error, while the redirect to a file URL gives status 0 and an error, not the 302.
    // Ok() must be false for both.
    for (const auto& c : cases) {
        const WebResponse r = WebRequest::GetBlocking(c.url, quick);
        EXPECT_EQ(r.status, c.status) << c.url;
        EXPECT_EQ(r.body, c.body) << c.url;
        EXPECT_EQ(!r.error.empty(), c.error) << c.url << ": " << r.error;
        EXPECT_EQ(r.Ok(), c.status == 200 && !c.error) << c.url;
    }
}

TEST(WebRequest, TimeOutAndSizeCapFail) {
    LoopbackHttpServer server = MakeServer();
    WebRequestOptions options;
    options.timeout = 300ms;
    const WebResponse hung = WebRequest::GetBlocking(server.Url("/hang"), options);
    EXPECT_EQ(hung.status, 0);
    EXPECT_FALSE(hung.error.empty()) << "a server that never answers ends in a time-out error";

    // The time limit is raised again so that /big fails by its size, 100000 bytes against a cap of
    // 1000, and not by running out of time.
    options.timeout = 3s;
    options.maxBytes = 1000;
    const WebResponse big = WebRequest::GetBlocking(server.Url("/big"), options);
    EXPECT_FALSE(big.Ok());
    EXPECT_NE(big.error.find("longer than"), std::string::npos) << big.error;
    // The part received before the cap was hit is not handed out.
    EXPECT_TRUE(big.body.empty());
}

TEST(WebRequest, CompletionsArePostedToTheMainThread) {
    LoopbackHttpServer server = MakeServer();
    PostedQueue queue;
    WebRequest web([&](std::function<void()> fn) { queue.Post(std::move(fn)); });
    const auto mainThread = std::this_thread::get_id();
    WebResponse text, failed;
    std::shared_ptr<Sprite> picture, notPicture;
    WebResponse notPictureResponse;
    // A plain int is enough, as the callbacks run one after another inside RunWhenPosted. Each
    // adds 1 only on the test thread, so a callback run elsewhere would leave the sum below 4.
    int onMain = 0;
    WebRequestOptions options;
    options.timeout = 5s;
    web.Get(server.Url("/hello"), options, [&](WebResponse r) {
        onMain += std::this_thread::get_id() == mainThread;
        text = std::move(r);
    });
    web.Get(server.Url("/gone"), options, [&](WebResponse r) {
        onMain += std::this_thread::get_id() == mainThread;
        failed = std::move(r);
    });
    web.GetSprite(server.Url("/pic.png"), options, [&](WebResponse, std::shared_ptr<Sprite> s) {
        onMain += std::this_thread::get_id() == mainThread;
        picture = std::move(s);
    });
    web.GetSprite(server.Url("/hello"), options, [&](WebResponse r, std::shared_ptr<Sprite> s) {
        onMain += std::this_thread::get_id() == mainThread;
        notPicture = std::move(s);
        notPictureResponse = std::move(r);
    });
    LogCapture log;
    // Four requests make four completions: the 410 and the undecodable picture are posted as well.
    ASSERT_TRUE(queue.RunWhenPosted(4));
    EXPECT_EQ(onMain, 4);
    EXPECT_EQ(text.body, "hi there");
    EXPECT_EQ(failed.status, 410);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 6);
    EXPECT_EQ(notPicture, nullptr);
    // The server answered /hello with 200, so this error comes from decoding the body, not from
    // the transfer.
    EXPECT_EQ(notPictureResponse.error, "not a picture");
}

TEST(WebRequest, DestroyingAbortsRunningRequestsWithoutPosting) {
    LoopbackHttpServer server = MakeServer();
    PostedQueue queue;
    bool called = false;
    {
        WebRequest web([&](std::function<void()> fn) { queue.Post(std::move(fn)); });
        WebRequestOptions options;
        options.timeout = 60s;
        web.Get(server.Url("/hang"), options, [&](WebResponse) { called = true; });
        EXPECT_EQ(web.Running(), 1u);
    }  // must return promptly, not after the minute of time-out
    // With n = 0 the predicate holds at once, so this doesn't wait; it runs whatever was posted
    // before the destructor returned. Had the aborted request posted its completion by then,
    // called would now be true.
    queue.RunWhenPosted(0);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
