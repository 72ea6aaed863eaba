// The Boost.Beast unit of the server: the HTTP + WebSocket front (the client of WsClient.h has the
// other one, NetClient.cpp). Network threads (a strand per session) read, parse and write; the core's writer
// runs the database work; auth routes run on a small pool (password hashing is slow); the rooms run on a
// thread of their own.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <array>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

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

// A /rooms connection: frames go to the rooms core, which answers through the Peer callbacks. The core and
// every session run on the one network thread, so a send queues its frame at once (no hand-over); what
// would call back into the core (a peer over its queue limit) is posted, so the core is never re-entered.
class RoomsSession : public std::enable_shared_from_this<RoomsSession> {
public:
    RoomsSession(tcp::socket socket, RoomsCore& core) : ws_(std::move(socket)), core_(core) {}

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
                    s->Queue(std::move(frame));
            };
            peer.close = [weak](int code, std::string reason) {
                if (auto s = weak.lock())
                    s->CloseWith(code, std::move(reason));
            };
            self->id_ = self->core_.Open(std::move(peer));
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
            if (self->open_)
                self->core_.OnFrame(self->id_, text);
            if (self->open_ && !self->closing_)
                self->Read();
        });
    }

    void Closed() {
        if (!open_)
            return;
        open_ = false;
        core_.Close(id_);
    }

    void Queue(std::string frame) {
        if (!open_ || closing_)
            return;
        if (outBytes_ + frame.size() > kMaxQueuedBytes) {
            // Called from inside the core: tell it after it has finished.
            closing_ = true;
            beast::error_code ec;
            beast::get_lowest_layer(ws_).socket().close(ec);
            asio::post(ws_.get_executor(), [self = shared_from_this()] { self->Closed(); });
            return;
        }
        outBytes_ += frame.size();
        out_.push_back(std::move(frame));
        if (out_.size() == 1)
            Write();
    }

    // Completions come from the executor, never from inside the core, so they may call it.
    void Write() {
        auto self = shared_from_this();
        ws_.text(true);
        ws_.async_write(asio::buffer(out_.front()), [self](beast::error_code ec, std::size_t) {
            if (ec)
                return self->Closed();
            self->outBytes_ -= self->out_.front().size();
            self->out_.pop_front();
            if (!self->out_.empty())
                self->Write();
            else if (self->closing_)
                self->DoClose();
        });
    }

    // The core has already forgotten the connection when it asks for a close.
    void CloseWith(int code, std::string reason) {
        if (closing_)
            return;
        closing_ = true;
        open_ = false;
        closeCode_ = code;
        closeReason_ = std::move(reason);
        if (out_.empty())
            DoClose();
    }

    void DoClose() {
        auto self = shared_from_this();
        Closed();
        ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(closeCode_), closeReason_),
                        [self](beast::error_code) {});
    }

    websocket::stream<beast::tcp_stream> ws_;
    RoomsCore& core_;
    beast::flat_buffer buffer_;
    // A member that stops reading must not make the server hold its room's traffic without bound.
    static constexpr std::size_t kMaxQueuedBytes = 64 * p::kRoomMaxFrameBytes;
    std::deque<std::string> out_;
    std::size_t outBytes_ = 0;
    std::uint64_t id_ = 0;
    bool open_ = false;
    bool closing_ = false;
    int closeCode_ = 1000;
    std::string closeReason_;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket socket, ServerCore& core, asio::thread_pool& authPool, RoomsCore& rooms,
                asio::io_context& roomsIoc)
        : stream_(std::move(socket)), core_(core), authPool_(authPool), rooms_(rooms), roomsIoc_(roomsIoc) {}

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
                stream_.expires_never();
                // The rooms core and its sessions live on the one rooms thread: the socket moves there.
                tcp::socket socket = stream_.release_socket();
                beast::error_code ec;
                auto protocol = socket.local_endpoint(ec).protocol();
                auto handle = socket.release(ec);
                if (ec)
                    return;
                auto session =
                    std::make_shared<RoomsSession>(tcp::socket(roomsIoc_, protocol, handle), rooms_);
                asio::post(roomsIoc_,
                           [session, req = std::move(req)]() mutable { session->Start(std::move(req)); });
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
    RoomsCore& rooms_;
    asio::io_context& roomsIoc_;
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
          roomsTimer_(roomsIoc_) {}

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
        // Sessions run on strands of the network threads; the database work itself is the core's writer. A
        // frame costs the network side little next to a hand-over between threads: measured with 50 users
        // on 15 cores (bench/DatabaseLoadBench.cpp), one network thread beat four, and four beat seven.
        unsigned threads = std::clamp(std::thread::hardware_concurrency() / 8, 1u, 2u);
        for (unsigned i = 0; i < threads; ++i)
            threads_.emplace_back([this] { ioc_.run(); });
        roomsThread_ = std::thread([this] { roomsIoc_.run(); });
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
        roomsIoc_.stop();
        for (auto& t : threads_)
            if (t.joinable())
                t.join();
        if (roomsThread_.joinable())
            roomsThread_.join();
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
                std::make_shared<HttpSession>(std::move(socket), core_, authPool_, rooms_, roomsIoc_)
                    ->Start();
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
            rooms_.Tick();
            ArmRoomsTimer();
        });
    }

    ServerOptions options_;
    ServerCore core_;
    RoomsCore rooms_;
    asio::io_context ioc_;
    // The rooms core runs on one thread of its own (its sessions queue frames without a hand-over).
    asio::io_context roomsIoc_{1};
    tcp::acceptor acceptor_;
    asio::steady_timer worldTimer_;
    asio::steady_timer roomsTimer_;
    asio::thread_pool authPool_{2};
    std::vector<std::thread> threads_;
    std::thread roomsThread_;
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
