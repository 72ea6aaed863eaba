// The Boost.Beast unit of the server: the HTTP + WebSocket front (the client of WsClient.h has the
// other one, NetClient.cpp). Network threads (a strand per session) read, parse and write for HTTP and
// /db, and the core's writer runs the database work; a few more threads carry /rooms (see RoomsHub); auth
// routes run on a small pool (password hashing is slow).
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "server/Protocol.h"
#include "server/Rooms.h"
#include "server/Server.h"
#include "server/ServerCore.h"

namespace mirelo {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
namespace p = mirelo::protocol;

namespace {

class WsSession : public std::enable_shared_from_this<WsSession> {
public:
    WsSession(tcp::socket socket, ServerCore& core) : ws_(std::move(socket)), core_(core) {}

    void Start(http::request<http::string_body> req) {
        ws_.read_message_max(p::kMaxUnauthenticatedFrameBytes);
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        beast::error_code ec;
        auto ep = beast::get_lowest_layer(ws_).socket().remote_endpoint(ec);
        std::map<std::string, std::string> headers;
        for (const auto& field : req) {
            std::string name(field.name_string());
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            headers[name] = std::string(field.value());
        }
        peer_ = core_.ClientAddress(ec ? std::string("?") : ep.address().to_string(), headers);
        auto self = shared_from_this();
        ws_.async_accept(req, [self](beast::error_code ec) {
            if (ec)
                return;
            std::weak_ptr<WsSession> weak = self;
            ServerCore::Peer peer;
            // The core calls these under its lock, from its writer or an auth worker: hand the frame over to
            // this connection's executor.
            peer.send = [weak](OutFrame frame) {
                if (auto s = weak.lock())
                    asio::post(s->ws_.get_executor(),
                               [s, f = std::make_shared<OutFrame>(std::move(frame))]() mutable {
                                   s->Queue(std::move(*f));
                               });
            };
            peer.close = [weak](int code, std::string reason) {
                if (auto s = weak.lock())
                    asio::post(s->ws_.get_executor(), [s, code, r = std::move(reason)]() mutable {
                        s->CloseWith(code, std::move(r));
                    });
            };
            peer.abort = [weak] {
                if (auto s = weak.lock())
                    asio::post(s->ws_.get_executor(), [s] { s->Abort(); });
            };
            self->id_ = self->core_.Open(self->peer_, std::move(peer));
            self->open_ = true;
            self->Read();
        });
    }

private:
    void Read() {
        auto self = shared_from_this();
        ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t) {
            if (ec)
                return self->Closed();
            std::string text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            // The next frame is read once the core has handled this one (its answer may still wait for the
            // sync): the frames of a connection stay in order, and the size limit below follows the sign-in.
            // The callback keeps the session alive meanwhile (no read is pending); the core always calls it.
            self->core_.OnFrame(self->id_, std::move(text), [self](bool authenticated) {
                asio::post(self->ws_.get_executor(), [self, authenticated] {
                    // Before a session a frame only carries a token: keep what a stranger can make us buffer
                    // small.
                    self->ws_.read_message_max(authenticated ? p::kMaxFrameBytes
                                                             : p::kMaxUnauthenticatedFrameBytes);
                    if (self->open_ && !self->closing_)
                        self->Read();
                });
            });
        });
    }

    void Closed() {
        if (!open_)
            return;
        open_ = false;
        core_.Close(id_);
    }

    void Queue(OutFrame frame) {
        if (!open_ || closing_)
            return;
        out_.push_back(std::move(frame));
        if (out_.size() == 1)
            Write();
    }

    void Write() {
        auto self = shared_from_this();
        const OutFrame& f = out_.front();
        std::array<asio::const_buffer, 3> parts = {asio::buffer(f.head),
                                                   f.shared ? asio::buffer(*f.shared) : asio::const_buffer(),
                                                   asio::buffer(f.tail)};
        ws_.text(true);
        ws_.async_write(parts, [self](beast::error_code ec, std::size_t) {
            if (ec) {
                self->out_.clear();
                return self->Closed();
            }
            self->out_.pop_front();
            if (!self->out_.empty())
                self->Write();
            else if (self->closing_)
                self->DoClose();
        });
    }

    void CloseWith(int code, std::string reason) {
        if (closing_)
            return;
        closing_ = true;
        closeCode_ = code;
        closeReason_ = std::move(reason);
        if (out_.empty())
            DoClose();
    }

    // The peer stopped reading: what is queued for it is dropped (and its budget released) at once.
    void Abort() {
        closing_ = true;
        Closed();
        if (out_.size() > 1)
            out_.erase(out_.begin() + 1, out_.end());  // the first one is being written
        beast::error_code ec;
        beast::get_lowest_layer(ws_).socket().close(ec);
    }

    void DoClose() {
        auto self = shared_from_this();
        Closed();
        ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(closeCode_), closeReason_),
                        [self](beast::error_code) {});
    }

    websocket::stream<beast::tcp_stream> ws_;
    ServerCore& core_;
    beast::flat_buffer buffer_;
    std::deque<OutFrame> out_;
    std::uint64_t id_ = 0;
    std::string peer_;
    bool open_ = false;
    bool closing_ = false;
    int closeCode_ = 1000;
    std::string closeReason_;
};

// The rooms endpoint has network threads of its own (kRoomsThreads, each with its own io_context; a
// connection lives on one of them) and one RoomsCore behind one lock. Frames are read on the connection's
// thread and handed to the core under the lock; what the core sends is framed at once and appended to
// the receiver's outbox (in the core's order, since that happens under the lock), and the receiver's own
// thread writes everything its outbox holds in one socket write: frames queued while a write is under way
// or before the receiver's thread gets to it go out together.
constexpr unsigned kRoomsThreads = 4;

struct RoomsHub {
    explicit RoomsHub(RoomsCore::Options options) : core(std::move(options)) {}
    RoomsCore core;
    std::mutex lock;  // taken for every call into core; never held while waiting for the network
    std::vector<std::unique_ptr<asio::io_context>> threadsIoc;
    std::atomic<unsigned> nextThread{0};

    asio::io_context& PickThread() { return *threadsIoc[nextThread++ % threadsIoc.size()]; }
};

// A server-to-client WebSocket text frame: FIN + text opcode, the payload length, no mask.
void AppendTextFrame(std::string& out, std::string_view payload) {
    const std::size_t n = payload.size();
    out += static_cast<char>(0x81);
    if (n < 126) {
        out += static_cast<char>(n);
    } else if (n <= 0xFFFF) {
        out += static_cast<char>(126);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(n & 0xFF);
    } else {
        out += static_cast<char>(127);
        for (int shift = 56; shift >= 0; shift -= 8)
            out += static_cast<char>((n >> shift) & 0xFF);
    }
    out.append(payload);
}

// The socket under a /rooms WebSocket stream. The stream writes only its own frames through it (the
// handshake answer, pongs, the close frame), while the session writes its text frames, already framed,
// in batches (WriteFrames). Every write of either kind goes out whole and in turn, one socket write at
// a time, so the two never interleave inside a frame.
class RoomsSocket {
public:
    using executor_type = tcp::socket::executor_type;
    using next_layer_type = tcp::socket;

    explicit RoomsSocket(tcp::socket socket) : socket_(std::move(socket)) {}

    executor_type get_executor() noexcept { return socket_.get_executor(); }
    tcp::socket& next_layer() noexcept { return socket_; }

    template <class MutableBuffers, class Handler>
    auto async_read_some(const MutableBuffers& buffers, Handler&& handler) {
        return socket_.async_read_some(buffers, std::forward<Handler>(handler));
    }

    // The stream's writes: always written whole (a partial write would let a batch in between).
    template <class ConstBuffers, class Handler>
    void async_write_some(const ConstBuffers& buffers, Handler&& handler) {
        auto h = std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(handler));
        Enqueue([this, buffers, h] {
            asio::async_write(socket_, buffers, [this, h](beast::error_code ec, std::size_t n) {
                Done();
                std::move (*h)(ec, n);
            });
        });
    }

    // The session's frames; `bytes` must stay alive and unchanged until `done` runs.
    void WriteFrames(const std::string& bytes, std::function<void(beast::error_code)> done) {
        Enqueue([this, &bytes, done = std::move(done)] {
            asio::async_write(socket_, asio::buffer(bytes), [this, done](beast::error_code ec, std::size_t) {
                Done();
                done(ec);
            });
        });
    }

private:
    void Enqueue(std::function<void()> write) {
        waiting_.push_back(std::move(write));
        if (!busy_)
            StartNext();
    }
    void StartNext() {
        busy_ = true;
        auto write = std::move(waiting_.front());
        waiting_.pop_front();
        write();
    }
    void Done() {
        busy_ = false;
        if (!waiting_.empty())
            StartNext();
    }

    tcp::socket socket_;
    std::deque<std::function<void()>> waiting_;
    bool busy_ = false;
};

// The stream's close hands the socket's teardown to Beast's own.
template <class Handler>
void async_teardown(beast::role_type role, RoomsSocket& socket, Handler&& handler) {
    websocket::async_teardown(role, socket.next_layer(), std::forward<Handler>(handler));
}

// A /rooms connection. Its thread reads frames and hands them to the core; the Peer callbacks run on
// whichever rooms thread holds the core's lock, so they only touch the outbox (under its own mutex)
// and post to this connection's thread; what would call back into the core (a peer over its queue
// limit) is posted as well, so the core is never re-entered.
class RoomsSession : public std::enable_shared_from_this<RoomsSession> {
public:
    RoomsSession(tcp::socket socket, RoomsHub& hub) : ws_(std::move(socket)), hub_(hub) {}

    void Start(http::request<http::string_body> req) {
        ws_.read_message_max(p::kRoomMaxFrameBytes);
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        auto self = shared_from_this();
        ws_.async_accept(req, [self](beast::error_code ec) {
            if (ec)
                return;
            std::weak_ptr<RoomsSession> weak = self;
            RoomsCore::Peer peer;
            peer.send = [weak](std::string frame) {
                if (auto s = weak.lock())
                    s->Queue(frame);
            };
            peer.close = [weak](int code, std::string reason) {
                if (auto s = weak.lock())
                    s->CloseWith(code, std::move(reason));
            };
            WithCore(self->hub_, [&](RoomsCore& core) { self->id_ = core.Open(std::move(peer)); });
            self->open_ = true;
            self->Read();
        });
    }

    // Every call into the core goes through here: under the lock, and the connections that got frames
    // are handed to their threads only after it is released, with one post per thread (a post to a
    // sleeping thread is a system call; made under the lock, it held up every other thread).
    template <class F>
    static void WithCore(RoomsHub& hub, F&& f) {
        {
            std::lock_guard<std::mutex> lock(hub.lock);
            f(hub.core);
        }
        auto& woken = Woken();
        while (!woken.empty()) {
            const auto executor = woken.front()->ws_.get_executor();
            const auto here = std::stable_partition(
                woken.begin(), woken.end(), [&](const auto& s) { return s->ws_.get_executor() == executor; });
            std::vector<std::shared_ptr<RoomsSession>> batch(std::make_move_iterator(woken.begin()),
                                                             std::make_move_iterator(here));
            woken.erase(woken.begin(), here);
            // Posted twice: the frames that the receiving thread itself handles next (a sender's write
            // and its call usually come in one read) join the same socket write.
            asio::post(executor, [executor, batch = std::move(batch)]() mutable {
                asio::post(executor, [batch = std::move(batch)] {
                    for (const auto& s : batch)
                        s->Flush();
                });
            });
        }
    }

private:
    // The connections this thread gave frames to while it held the core's lock.
    static std::vector<std::shared_ptr<RoomsSession>>& Woken() {
        static thread_local std::vector<std::shared_ptr<RoomsSession>> woken;
        return woken;
    }

    void Read() {
        auto self = shared_from_this();
        ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t) {
            if (ec)
                return self->Closed();
            const auto data = self->buffer_.data();
            const std::string_view text(static_cast<const char*>(data.data()), data.size());
            if (self->open_)
                WithCore(self->hub_, [&](RoomsCore& core) { core.OnFrame(self->id_, text); });
            self->buffer_.consume(self->buffer_.size());
            if (self->open_ && !self->Closing())
                self->Read();
        });
    }

    // On this connection's thread.
    void Closed() {
        if (!open_)
            return;
        open_ = false;
        WithCore(hub_, [&](RoomsCore& core) { core.Close(id_); });
    }

    bool Closing() {
        std::lock_guard<std::mutex> lock(outMutex_);
        return closing_;
    }

    // From inside the core, on any rooms thread.
    void Queue(std::string_view frame) {
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(outMutex_);
            if (closing_)
                return;
            if (queuedBytes_ + frame.size() > kMaxQueuedBytes) {
                // A member that stopped reading: cut it off on its own thread, after the core is done.
                closing_ = true;
                pending_.clear();
                asio::post(ws_.get_executor(), [self = shared_from_this()] {
                    beast::error_code ec;
                    beast::get_lowest_layer(self->ws_).close(ec);
                    self->Closed();
                });
                return;
            }
            queuedBytes_ += frame.size();
            AppendTextFrame(pending_, frame);
            if (state_ == Out::Idle) {
                state_ = Out::Posted;
                post = true;
            }
        }
        if (post)
            Woken().push_back(shared_from_this());
    }

    // The core has already forgotten the connection when it asks for a close: what was queued before
    // goes out, then the close frame.
    void CloseWith(int code, std::string reason) {
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(outMutex_);
            if (closing_)
                return;
            closing_ = true;
            closeCode_ = code;
            closeReason_ = std::move(reason);
            if (state_ == Out::Idle) {
                state_ = Out::Posted;
                post = true;
            }
        }
        if (post)
            Woken().push_back(shared_from_this());
    }

    // On this connection's thread: writes the whole outbox in one go, then the close when asked for.
    void Flush() {
        bool close = false;
        {
            std::lock_guard<std::mutex> lock(outMutex_);
            if (state_ == Out::Writing)
                return;
            writing_.clear();
            writing_.swap(pending_);
            writingBytes_ = queuedBytes_;
            if (writing_.empty()) {
                state_ = Out::Idle;
                close = closing_ && !closeStarted_ && closeCode_ != 0;
                closeStarted_ = closeStarted_ || close;
            } else {
                state_ = Out::Writing;
            }
        }
        if (close)
            return DoClose();
        if (writing_.empty())
            return;
        ws_.next_layer().WriteFrames(writing_, [self = shared_from_this()](beast::error_code ec) {
            {
                std::lock_guard<std::mutex> lock(self->outMutex_);
                self->queuedBytes_ -= std::min(self->queuedBytes_, self->writingBytes_);
                self->state_ = Out::Posted;  // Flush takes what came meanwhile
            }
            if (ec) {
                {
                    std::lock_guard<std::mutex> lock(self->outMutex_);
                    self->closing_ = true;
                    self->pending_.clear();
                    self->state_ = Out::Idle;
                }
                return self->Closed();
            }
            self->Flush();
        });
    }

    void DoClose() {
        auto self = shared_from_this();
        Closed();
        ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(closeCode_), closeReason_),
                        [self](beast::error_code) {});
    }

    websocket::stream<RoomsSocket> ws_;
    RoomsHub& hub_;
    beast::flat_buffer buffer_;
    // A member that stops reading must not make the server hold its room's traffic without bound.
    static constexpr std::size_t kMaxQueuedBytes = 64 * p::kRoomMaxFrameBytes;
    // Outbox: taken by the core's callers on any rooms thread and by this connection's thread.
    enum class Out { Idle, Posted, Writing };
    std::mutex outMutex_;
    Out state_ = Out::Idle;
    std::string pending_;          // framed, not yet handed to the socket
    std::size_t queuedBytes_ = 0;  // payload bytes queued and not yet written
    bool closing_ = false;
    bool closeStarted_ = false;
    int closeCode_ = 0;
    std::string closeReason_;
    // This connection's thread only.
    std::string writing_;  // the batch being written
    std::size_t writingBytes_ = 0;
    std::uint64_t id_ = 0;
    bool open_ = false;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket socket, ServerCore& core, asio::thread_pool& authPool, RoomsHub& rooms)
        : stream_(std::move(socket)), core_(core), authPool_(authPool), rooms_(rooms) {}

    void Start() { Read(); }

private:
    void Read() {
        parser_.emplace();
        parser_->body_limit(p::kMaxFrameBytes);
        stream_.expires_after(std::chrono::seconds(60));
        auto self = shared_from_this();
        http::async_read(stream_, buffer_, *parser_, [self](beast::error_code ec, std::size_t) {
            if (ec) {
                if (ec == http::error::body_limit) {
                    self->Respond(ErrorResult(p::kErrLimitExceeded, "body larger than 16 MB"), false);
                    return;
                }
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                return;
            }
            self->Handle(self->parser_->release());
        });
    }

    void Handle(http::request<http::string_body> req) {
        if (websocket::is_upgrade(req)) {
            std::string target(req.target());
            if (target == "/db") {
                stream_.expires_never();
                std::make_shared<WsSession>(stream_.release_socket(), core_)->Start(std::move(req));
                return;
            }
            if (target == p::kRoomsRoute) {
                // The connection moves to one of the rooms threads for good.
                stream_.expires_never();
                tcp::socket socket = stream_.release_socket();
                beast::error_code ec;
                const auto protocol = socket.local_endpoint(ec).protocol();
                if (ec)
                    return;
                const auto handle = socket.release(ec);
                if (ec)
                    return;
                asio::io_context& thread = rooms_.PickThread();
                auto moved = std::make_shared<tcp::socket>(thread);
                moved->assign(protocol, handle, ec);
                if (ec) {
                    ::close(handle);
                    return;
                }
                asio::post(thread, [&hub = rooms_, moved, req = std::move(req)]() mutable {
                    std::make_shared<RoomsSession>(std::move(*moved), hub)->Start(std::move(req));
                });
                return;
            }
            Respond(ErrorResult(p::kErrNotFound, "no WebSocket endpoint here"), false);
            return;
        }
        HttpReq r;
        r.method = std::string(req.method_string());
        r.target = std::string(req.target());
        r.body = std::move(req.body());
        beast::error_code ec;
        auto ep = stream_.socket().remote_endpoint(ec);
        r.peer = ec ? std::string("?") : ep.address().to_string();
        for (const auto& field : req) {
            std::string name(field.name_string());
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            r.headers[name] = std::string(field.value());
        }
        bool keepAlive = req.keep_alive();
        auto self = shared_from_this();
        auto respond = [self, keepAlive](HttpResult result) {
            asio::post(self->stream_.get_executor(),
                       [self, result = std::move(result), keepAlive] { self->Respond(result, keepAlive); });
        };
        if (ServerCore::IsAuthRoute(r.target)) {
            // Password hashing takes its time: keep it off the network threads.
            asio::post(authPool_, [self, r = std::move(r), respond]() mutable {
                self->core_.OnHttp(std::move(r), respond);
            });
            return;
        }
        core_.OnHttp(std::move(r), respond);
    }

    void Respond(const HttpResult& result, bool keepAlive) {
        auto res = std::make_shared<http::response<http::string_body>>();
        res->version(11);
        res->result(static_cast<unsigned>(result.status));
        res->set(http::field::server, "mirelo-server");
        res->set(http::field::content_type, result.contentType);
        res->set(http::field::cache_control, "no-store");
        for (const auto& [k, v] : result.headers)
            res->set(k, v);
        res->body() = result.body;
        res->keep_alive(keepAlive);
        res->prepare_payload();
        auto self = shared_from_this();
        http::async_write(stream_, *res, [self, res](beast::error_code ec, std::size_t) {
            if (ec)
                return;
            if (!res->keep_alive()) {
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                return;
            }
            self->Read();
        });
    }

    beast::tcp_stream stream_;
    ServerCore& core_;
    asio::thread_pool& authPool_;
    RoomsHub& rooms_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

class ServerImpl final : public Server {
public:
    explicit ServerImpl(const ServerOptions& options)
        : options_(options),
          core_(options),
          rooms_(RoomsCore::Options{options.clock,
                                    [this](const std::string& token) { return core_.SessionUid(token); },
                                    options.log}),
          acceptor_(ioc_),
          worldTimer_(ioc_),
          roomsTimer_(ioc_) {
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kRoomsThreads);
        for (unsigned i = 0; i < threads; ++i)
            rooms_.threadsIoc.push_back(std::make_unique<asio::io_context>(1));
    }

    bool Listen(std::string* error) {
        std::string host = options_.listen;
        std::string port = "0";
        if (auto colon = host.rfind(':'); colon != std::string::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        beast::error_code ec;
        auto address = asio::ip::make_address(host, ec);
        if (ec) {
            *error = "bad listen address " + options_.listen;
            return false;
        }
        int portNumber = 0;
        auto [end, pec] = std::from_chars(port.data(), port.data() + port.size(), portNumber);
        if (pec != std::errc() || end != port.data() + port.size() || portNumber < 0 || portNumber > 65535) {
            *error = "bad port in " + options_.listen;
            return false;
        }
        tcp::endpoint ep(address, static_cast<unsigned short>(portNumber));
        acceptor_.open(ep.protocol(), ec);
        if (!ec)
            acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec)
            acceptor_.bind(ep, ec);
        if (!ec)
            acceptor_.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            *error = "cannot listen on " + options_.listen + ": " + ec.message();
            return false;
        }
        port_ = acceptor_.local_endpoint().port();
        std::string shownHost = address.is_v6() ? "[" + host + "]" : host;
        baseUrl_ = "http://" + shownHost + ":" + std::to_string(port_);
        core_.SetBaseUrl(baseUrl_);
        std::ofstream(options_.dataDir / "server.port") << port_ << "\n";
        Accept();
        ArmWorldTimer();
        ArmRoomsTimer();
        for (auto& ioc : rooms_.threadsIoc) {
            roomsWork_.emplace_back(asio::make_work_guard(*ioc));
            roomsThreads_.emplace_back([&ioc = *ioc] { ioc.run(); });
        }
        // Sessions run on strands of the network threads; the database work itself is the core's writer. A
        // frame costs the network side little next to a hand-over between threads: measured with 50 users
        // on 15 cores (bench/DatabaseLoadBench.cpp), one network thread beat four, and four beat seven.
        unsigned threads = std::clamp(std::thread::hardware_concurrency() / 8, 1u, 2u);
        for (unsigned i = 0; i < threads; ++i)
            threads_.emplace_back([this] { ioc_.run(); });
        return true;
    }

    ~ServerImpl() override { Stop(); }

    int Port() const override { return port_; }
    std::string BaseUrl() const override { return baseUrl_; }
    std::string AdminToken() const override { return core_.AdminToken(); }

    void Stop() override {
        if (stopped_.exchange(true))
            return;
        ioc_.stop();
        for (auto& t : threads_)
            if (t.joinable())
                t.join();
        for (auto& ioc : rooms_.threadsIoc)
            ioc->stop();
        for (auto& t : roomsThreads_)
            t.join();
        roomsThreads_.clear();
        authPool_.stop();
        authPool_.join();
        // What the writer still holds is handed to sessions that are gone: harmless, and nothing is lost
        // (it was stored, or is stored now).
        core_.Stop();
    }

    int Push(const std::string& title, const std::string& link, const std::string& uid) override {
        return stopped_ ? 0 : core_.Push(title, link, uid);
    }

    void FlushWorld() override {
        if (!stopped_)
            core_.FlushWorld();
    }

private:
    void Accept() {
        acceptor_.async_accept(asio::make_strand(ioc_), [this](beast::error_code ec, tcp::socket socket) {
            if (!ec) {
                socket.set_option(tcp::no_delay(true), ec);
                std::make_shared<HttpSession>(std::move(socket), core_, authPool_, rooms_)->Start();
            }
            if (acceptor_.is_open())
                Accept();
        });
    }

    void ArmWorldTimer() {
        worldTimer_.expires_after(std::chrono::milliseconds(std::max(options_.worldIntervalMs, 10)));
        worldTimer_.async_wait([this](beast::error_code ec) {
            if (ec)
                return;
            try {
                core_.FlushWorldIfDirty();
            } catch (...) {
            }
            ArmWorldTimer();
        });
    }

    // The rooms' heartbeat and idle rooms are checked this often (their limits are seconds).
    void ArmRoomsTimer() {
        roomsTimer_.expires_after(std::chrono::milliseconds(50));
        roomsTimer_.async_wait([this](beast::error_code ec) {
            if (ec)
                return;
            RoomsSession::WithCore(rooms_, [](RoomsCore& core) { core.Tick(); });
            ArmRoomsTimer();
        });
    }

    ServerOptions options_;
    ServerCore core_;
    RoomsHub rooms_;  // outlives every io_context below: their sessions name it
    asio::io_context ioc_;
    tcp::acceptor acceptor_;
    asio::steady_timer worldTimer_;
    asio::steady_timer roomsTimer_;
    asio::thread_pool authPool_{2};
    std::vector<std::thread> threads_;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> roomsWork_;
    std::vector<std::thread> roomsThreads_;
    std::atomic<bool> stopped_{false};
    int port_ = 0;
    std::string baseUrl_;
};

}  // namespace

std::unique_ptr<Server> Server::Start(const ServerOptions& options, std::string* error) {
    std::string local;
    if (!error)
        error = &local;
    try {
        auto server = std::make_unique<ServerImpl>(options);
        if (!server->Listen(error))
            return nullptr;
        return server;
    } catch (const std::exception& e) {
        *error = e.what();
        return nullptr;
    }
}

}  // namespace mirelo
