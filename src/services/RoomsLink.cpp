#include "services/RoomsLink.h"

#include "server/Protocol.h"
#include "server/WsClient.h"

namespace services {

namespace p = mirelo::protocol;

namespace {
// Ids of the link's own frames: the sign-in is 0, heartbeats count down from -1, so the clients' own
// ids (1, 2, ...) never meet them.
constexpr std::int64_t kHelloId = 0;
}  // namespace

RoomsLink::RoomsLink(Options options) : options_(std::move(options)), clock_(options_.clock) {
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
}

RoomsLink::~RoomsLink() {
    Reset();
    for (auto& t : threads_)
        t.join();
}

void RoomsLink::Reset() {
    if (ws_)
        ws_->Close();
    ws_.reset();
    attempt_.reset();
    state_ = State::Idle;
    frozen_ = false;
}

void RoomsLink::Connect(Json hello) {
    Reset();
    // Finished connect threads are joined here; a hung one is left to its own deadline-free end and
    // joined when the link goes.
    hello["op"] = "hello";
    hello["id"] = kHelloId;
    hello_ = std::move(hello);
    state_ = State::Connecting;
    deadline_ = Now() + options_.connectTimeoutMs;
    auto attempt = std::make_shared<Attempt>();
    attempt_ = attempt;
    threads_.emplace_back([attempt, endpoint = options_.endpoint] {
        std::string error;
        // The link keeps its own heartbeat and notices server silence itself; the connect and the
        // upgrade keep their deadlines, so this thread always ends.
        mirelo::NetDeadlines deadlines = endpoint.deadlines;
        deadlines.idle = std::chrono::milliseconds(0);
        auto ws = mirelo::WsClient::Connect(endpoint.host, endpoint.port, std::string(p::kRoomsRoute), &error,
                                            endpoint.cancel, deadlines);
        std::lock_guard<std::mutex> lock(attempt->mutex);
        attempt->ws = std::move(ws);
        attempt->done = true;
    });
}

void RoomsLink::Close() {
    Reset();
}

bool RoomsLink::Send(const Json& frame) {
    if (state_ != State::Ready || frozen_ || !ws_)
        return false;
    return ws_->Send(frame.dump(-1, ' ', false, Json::error_handler_t::replace));
}

RoomsLink::Polled RoomsLink::Dropped(LinkDrop cause) {
    Reset();
    Polled out;
    out.dropped = cause;
    return out;
}

RoomsLink::Polled RoomsLink::Poll() {
    Polled out;
    const std::int64_t now = Now();
    if (state_ == State::Connecting) {
        std::unique_ptr<mirelo::WsClient> ws;
        bool done = false;
        {
            std::lock_guard<std::mutex> lock(attempt_->mutex);
            done = attempt_->done;
            ws = std::move(attempt_->ws);
        }
        if (!done)
            return now >= deadline_ ? Dropped(LinkDrop::ConnectFailed) : out;
        if (!ws)
            return Dropped(LinkDrop::ConnectFailed);
        ws_ = std::move(ws);
        ws_->Send(hello_.dump(-1, ' ', false, Json::error_handler_t::replace));
        state_ = State::SigningIn;
    }
    if (state_ == State::Idle)
        return out;
    // Drain what has arrived; a frozen link reads and forgets, like a network that lost it.
    for (;;) {
        auto text = ws_->Receive(std::chrono::milliseconds(0));
        if (!text)
            break;
        if (frozen_)
            continue;
        lastHeard_ = now;
        Json msg = Json::parse(*text, nullptr, false);
        if (!msg.is_object())
            continue;
        auto id = msg.find("id");
        if (id != msg.end() && id->is_number_integer()) {
            const std::int64_t n = id->get<std::int64_t>();
            if (n == kHelloId && state_ == State::SigningIn) {
                if (msg.value("ok", false)) {
                    state_ = State::Ready;
                    out.ready = true;
                    out.uid = msg.value("uid", std::string());
                    if (msg.contains("time") && msg["time"].is_number_integer())
                        serverOffsetMs_ = msg["time"].get<std::int64_t>() - now;
                    lastPing_ = now;
                    continue;
                }
                Polled refused = Dropped(LinkDrop::Refused);
                refused.error = {"unauthenticated", "the server refused the sign-in"};
                if (msg.contains("error") && msg["error"].is_object()) {
                    refused.error.code = msg["error"].value("code", refused.error.code);
                    refused.error.message = msg["error"].value("message", refused.error.message);
                }
                refused.frames = std::move(out.frames);
                return refused;
            }
            if (n < 0) {
                if (n == pingId_) {
                    rttMs_ = now - pingSentAt_;
                    ++heartbeatsAnswered_;
                    if (msg.contains("time") && msg["time"].is_number_integer())
                        serverOffsetMs_ = msg["time"].get<std::int64_t>() + rttMs_ / 2 - now;
                }
                continue;
            }
        }
        out.frames.push_back(std::move(msg));
    }
    if (!ws_->IsOpen() && !frozen_) {
        Polled lost =
            Dropped(state_ == State::SigningIn ? LinkDrop::ConnectFailed : LinkDrop::ConnectionLost);
        lost.frames = std::move(out.frames);
        return lost;
    }
    if (state_ == State::SigningIn) {
        if (now >= deadline_)
            return Dropped(LinkDrop::ConnectFailed);
        return out;
    }
    if (now - lastHeard_ >= p::kRoomSilenceMs) {
        Polled silent = Dropped(LinkDrop::ServerTimeout);
        silent.frames = std::move(out.frames);
        return silent;
    }
    if (!frozen_ && now - lastPing_ >= p::kRoomHeartbeatMs) {
        lastPing_ = now;
        pingId_ = nextPingId_--;
        pingSentAt_ = now;
        ws_->Send(Json{{"op", "ping"}, {"id", pingId_}}.dump());
    }
    return out;
}

}  // namespace services
