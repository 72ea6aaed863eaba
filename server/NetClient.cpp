// The client Beast unit: the loopback WebSocket and HTTP client of WsClient.h. Every operation runs
// asynchronously on an io_context of its own, so a deadline or a NetCancel can end it from outside
// (a blocking read could not be interrupted).
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

#include "server/Protocol.h"
#include "server/WsClient.h"

namespace mirelo {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
namespace p = mirelo::protocol;

// Returns 0 once cancellation has happened, which CancelScope reads as "do not start", so a live
// registration must never be given the id 0.
std::uint64_t NetCancel::Register(std::function<void()> cancel) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cancelled_)
        return 0;
    const std::uint64_t id = next_++;
    calls_.emplace(id, std::move(cancel));
    return id;
}

// Waits while Cancel is running its callbacks. An id that Cancel has already cleared is simply not
// found.
void NetCancel::Unregister(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.erase(id);
}

void NetCancel::Cancel() {
    // The callbacks run under the lock so that Unregister, once returned, guarantees that none of them
    // is still touching its call; they only stop an io_context and wake waiters, never block.
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before the callbacks run and never reset here, so a Register that was waiting for the
    // lock is refused. The mutex is not recursive: a callback that calls back into this NetCancel
    // would deadlock.
    cancelled_ = true;
    for (auto& [id, call] : calls_)
        call();
    calls_.clear();
}

bool NetCancel::Cancelled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

namespace {

// Registration with a NetCancel for the life of one call.
class CancelScope {
public:
    CancelScope(const std::shared_ptr<NetCancel>& cancel, std::function<void()> onCancel) : cancel_(cancel) {
        if (cancel_)
            id_ = cancel_->Register(std::move(onCancel));
    }
    ~CancelScope() { Release(); }
    // A copy would unregister the same id a second time, while the original still relies on it.
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

    // False when the owner was already cancelled: the call must not start.
    bool Admitted() const { return !cancel_ || id_ != 0; }
    // May be called early and again by the destructor, because id_ falls back to 0. With a
    // NetCancel present, Admitted turns false afterwards, so ask it first.
    void Release() {
        if (cancel_ && id_ != 0)
            cancel_->Unregister(id_);
        id_ = 0;
    }

private:
    std::shared_ptr<NetCancel> cancel_;
    std::uint64_t id_ = 0;
};

// Cancellation is tested first because stopping the io_context delivers no error to the handlers:
// ec may still be empty and its message would then report success.
std::string Describe(const beast::error_code& ec, bool cancelled) {
    if (cancelled)
        return "cancelled";
    if (ec == beast::error::timeout || ec == asio::error::timed_out)
        return "timed out";
    return ec.message();
}

// After Connect, the socket, buffer_ and out_ are used on thread_ alone, reached from other
// threads through asio::post. Received messages cross to the caller through in_ under mutex_.
class WsClientImpl final : public WsClient {
public:
    WsClientImpl() : ws_(ioc_) {}
    ~WsClientImpl() override {
        scope_.reset();  // no cancel callback runs past this point
        Close();
    }

    bool Connect(const std::string& host, int port, const std::string& target, std::string* error,
                 const std::shared_ptr<NetCancel>& cancel, const NetDeadlines& deadlines) {
        // Registered before any network work so that a cancel can end every phase. cancelled_ is
        // set before the stop, which lets the check after restart() notice a stop that was wiped
        // out.
        scope_ = std::make_unique<CancelScope>(cancel, [this] {
            cancelled_ = true;
            ioc_.stop();
            {
                // open_ is atomic, yet it changes under the mutex: otherwise the change and its
                // notify could fall between Receive's test and its wait, and Receive would sleep
                // out its whole timeout.
                std::lock_guard<std::mutex> lock(mutex_);
                open_ = false;
            }
            cv_.notify_all();
        });
        auto fail = [&](const std::string& why) {
            if (error)
                *error = why;
            return false;
        };
        if (!scope_->Admitted())
            return fail("cancelled");

        tcp::resolver resolver(ioc_);
        beast::error_code failure;
        bool connected = false;
        const std::string hostPort = host + ":" + std::to_string(port);
        auto& lowest = beast::get_lowest_layer(ws_);
        // The name look-up has no timer of its own (loopback addresses are numeric); this one covers it.
        asio::steady_timer guard(ioc_, deadlines.connect + deadlines.handshake);
        guard.async_wait([&](beast::error_code ec) {
            if (!ec) {
                // Recorded before the cancels, whose handlers then report an aborted operation.
                // They keep the first failure, so the caller reads "timed out".
                failure = beast::error::timeout;
                resolver.cancel();
                lowest.cancel();
            }
        });
        // The handlers capture locals by reference. That holds because they run only inside the
        // ioc_.run() below, on this thread, before the function returns.
        resolver.async_resolve(
            host, std::to_string(port), [&](beast::error_code ec, tcp::resolver::results_type results) {
                if (ec) {
                    failure = failure ? failure : ec;
                    guard.cancel();
                    return;
                }
                lowest.expires_after(deadlines.connect);
                lowest.async_connect(results, [&](beast::error_code ec, const tcp::endpoint&) {
                    if (ec) {
                        failure = failure ? failure : ec;
                        guard.cancel();
                        return;
                    }
                    lowest.socket().set_option(tcp::no_delay(true));
                    // The WebSocket's own timers take over from the stream's (they must not both run).
                    lowest.expires_never();
                    websocket::stream_base::timeout t{};
                    t.handshake_timeout = deadlines.handshake;
                    // An idle time above zero makes Beast ping a quiet peer and fail the read if
                    // nothing comes back. Zero or less turns this off, and silence alone never
                    // ends the connection.
                    if (deadlines.idle.count() > 0) {
                        t.idle_timeout = deadlines.idle;
                        t.keep_alive_pings = true;
                    } else {
                        t.idle_timeout = websocket::stream_base::none();
                        t.keep_alive_pings = false;
                    }
                    ws_.set_option(t);
                    // Twice 16 MiB, so 32 MiB. A larger message fails the read, which marks the
                    // client closed.
                    ws_.read_message_max(p::kMaxFrameBytes * 2);
                    ws_.async_handshake(hostPort, target, [&](beast::error_code ec) {
                        // Cancelled on success and failure alike: a pending timer counts as work
                        // and would hold run() until it expired.
                        guard.cancel();
                        if (ec) {
                            failure = failure ? failure : ec;
                            return;
                        }
                        connected = true;
                    });
                });
            });
        ioc_.run();
        if (!connected || cancelled_)
            return fail(Describe(failure, cancelled_));
        // A run() that ends for lack of work leaves the context stopped. Without the restart, the
        // run() on the thread would return at once.
        ioc_.restart();
        open_ = true;
        // Keeps the thread's run() going after a failed read, so that it ends through Close or a
        // cancel.
        work_.emplace(asio::make_work_guard(ioc_));
        // Started before the thread exists, so two threads never use the stream at once.
        Read();
        thread_ = std::thread([this] { ioc_.run(); });
        if (cancelled_) {
            // Cancelled between the handshake and the restart, which cleared that stop.
            ioc_.stop();
            open_ = false;
        }
        return true;
    }

    // True means queued, not delivered. The text is copied into the handler, so the caller's
    // string may go away.
    bool Send(const std::string& text) override {
        if (!open_)
            return false;
        asio::post(ioc_, [this, text] {
            out_.push_back(text);
            // Beast allows one write at a time. With A, B and C sent quickly, A makes the size 1
            // and starts writing; B and C only queue, and each completed write starts the next.
            if (out_.size() == 1)
                Write();
        });
        return true;
    }

    // Messages that arrived before a close are still handed out, oldest first. An empty result
    // means a timeout, or a closed connection with nothing left; IsOpen helps tell them apart.
    std::optional<std::string> Receive(std::chrono::milliseconds timeout) override {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, timeout, [this] { return !in_.empty() || !open_; });
        if (in_.empty())
            return std::nullopt;
        std::string s = std::move(in_.front());
        in_.pop_front();
        return s;
    }

    bool IsOpen() const override { return open_; }

    void Close() override {
        if (closed_.exchange(true))
            return;
        // Posted so that the socket is closed on the thread that uses it. This ends the TCP
        // connection without a WebSocket close frame and does not wait for queued texts. After a
        // failed Connect there is no thread, and the handler never runs.
        asio::post(ioc_, [this] {
            beast::error_code ec;
            auto& socket = beast::get_lowest_layer(ws_).socket();
            socket.shutdown(tcp::socket::shutdown_both, ec);
            socket.close(ec);
        });
        // Released after the post, which itself counts as work, so run() performs the close before
        // it ends and the join can return.
        work_.reset();
        if (thread_.joinable())
            thread_.join();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = false;
        }
        cv_.notify_all();
    }

private:
    void Read() {
        ws_.async_read(buffer_, [this](beast::error_code ec, std::size_t) {
            if (ec) {
                // A close, a reset, or the idle timeout on a peer that stopped answering pings.
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    open_ = false;
                }
                cv_.notify_all();
                return;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                in_.push_back(beast::buffers_to_string(buffer_.data()));
            }
            // Without this the next message would be appended to the old one: "ab" then "cd" would
            // arrive as "abcd".
            buffer_.consume(buffer_.size());
            cv_.notify_all();
            Read();
        });
    }

    void Write() {
        ws_.text(true);
        // The buffer only refers to the front text, so that text stays queued until the write
        // completes. Appending to a deque does not move it.
        ws_.async_write(asio::buffer(out_.front()), [this](beast::error_code ec, std::size_t) {
            if (ec) {
                out_.clear();
                return;
            }
            out_.pop_front();
            if (!out_.empty())
                Write();
        });
    }

    // Declared first, and so destroyed last, because the stream and the work guard depend on it.
    asio::io_context ioc_;
    websocket::stream<beast::tcp_stream> ws_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    beast::flat_buffer buffer_;
    std::deque<std::string> out_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::string> in_;
    std::atomic<bool> open_{false};
    std::atomic<bool> closed_{false};
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<CancelScope> scope_;
};

}  // namespace

std::unique_ptr<WsClient> WsClient::Connect(const std::string& host, int port, const std::string& target,
                                            std::string* error, const std::shared_ptr<NetCancel>& cancel,
                                            NetDeadlines deadlines) {
    auto client = std::make_unique<WsClientImpl>();
    if (!client->Connect(host, port, target, error, cancel, deadlines))
        return nullptr;
    return client;
}

HttpResponse HttpRequest(const std::string& method, const std::string& host, int port,
                         const std::string& target, const std::string& body,
                         const std::map<std::string, std::string>& headers,
                         const std::shared_ptr<NetCancel>& cancel, NetDeadlines deadlines) {
    HttpResponse out;
    asio::io_context ioc;
    std::atomic<bool> cancelled{false};
    // Declared after the flag and the context it captures, so it unregisters before either is
    // destroyed.
    CancelScope scope(cancel, [&] {
        cancelled = true;
        ioc.stop();
    });
    if (!scope.Admitted()) {
        out.error = "cancelled";
        return out;
    }
    // The match is case-sensitive: "GET" is known, "get" is refused before any connection is made.
    const auto verb = http::string_to_verb(method);
    if (verb == http::verb::unknown) {
        out.error = "unknown HTTP method " + method;
        return out;
    }
    http::request<http::string_body> req(verb, target, 11);
    req.set(http::field::host, host + ":" + std::to_string(port));
    bool hasType = false;
    for (const auto& [k, v] : headers) {
        // set replaces, so a caller's own Host header wins over the one above.
        req.set(k, v);
        if (beast::iequals(k, "content-type"))
            hasType = true;
    }
    if (!hasType && !body.empty())
        req.set(http::field::content_type, "application/json");
    req.body() = body;
    // Derives Content-Length from the body, so it must follow the body assignment.
    req.prepare_payload();

    tcp::resolver resolver(ioc);
    beast::tcp_stream stream(ioc);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(p::kMaxFrameBytes * 2);
    beast::error_code failure;
    bool done = false;
    asio::steady_timer guard(ioc, deadlines.connect + deadlines.exchange);
    guard.async_wait([&](beast::error_code ec) {
        if (!ec) {
            failure = beast::error::timeout;
            resolver.cancel();
            stream.cancel();
        }
    });
    auto stop = [&](beast::error_code ec) {
        failure = failure ? failure : ec;
        guard.cancel();
    };
    resolver.async_resolve(
        host, std::to_string(port), [&](beast::error_code ec, tcp::resolver::results_type results) {
            if (ec)
                return stop(ec);
            stream.expires_after(deadlines.connect);
            stream.async_connect(results, [&](beast::error_code ec, const tcp::endpoint&) {
                if (ec)
                    return stop(ec);
                // One deadline spans both the write and the read, as it is not renewed between
                // them.
                stream.expires_after(deadlines.exchange);
                http::async_write(stream, req, [&](beast::error_code ec, std::size_t) {
                    if (ec)
                        return stop(ec);
                    http::async_read(stream, buffer, parser, [&](beast::error_code ec, std::size_t) {
                        if (ec)
                            return stop(ec);
                        guard.cancel();
                        done = true;
                    });
                });
            });
        });
    ioc.run();
    // No callback can change the flag after this, so the test and the error text below agree. A
    // cancel that came before it discards even a complete answer.
    scope.Release();
    if (!done || cancelled) {
        out.error = Describe(failure, cancelled);
        return out;
    }
    auto res = parser.release();
    out.status = static_cast<int>(res.result_int());
    out.body = std::move(res.body());
    for (const auto& field : res) {
        std::string name(field.name_string());
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Look names up in lower case: "X-Exists" is stored as "x-exists". Of repeated fields the
        // last one stays.
        out.headers[name] = std::string(field.value());
    }
    beast::error_code ec;
    // The answer is already complete, so an error here, such as a peer that closed first, is
    // ignored.
    stream.socket().shutdown(tcp::socket::shutdown_both, ec);
    return out;
}

}  // namespace mirelo
