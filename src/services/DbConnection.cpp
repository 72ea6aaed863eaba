#include "services/DbConnection.h"

#include "engine/Log.h"
#include "server/WsClient.h"

namespace services {

DbConnection::DbConnection(Endpoint endpoint, ReconnectPolicy policy, Handlers handlers)
    : endpoint_(std::move(endpoint)),
      policy_(policy),
      handlers_(std::move(handlers)),
      thread_([this] { Loop(); }) {}

DbConnection::~DbConnection() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DbConnection::SetToken(const std::string& token) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (token == token_)
            return;
        token_ = token;
        ++tokenVersion_;
    }
    wake_.notify_all();
}

void DbConnection::Send(std::uint64_t generation, std::string frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (generation == generation_)
        outbox_.emplace_back(generation, std::move(frame));
}

void DbConnection::SetTicking(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    ticking_ = on;
}

void DbConnection::DropForTests() {
    std::lock_guard<std::mutex> lock(mutex_);
    drop_ = true;
}

bool DbConnection::WaitFor(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t version = tokenVersion_;
    const auto until = std::chrono::steady_clock::now() + d;
    auto lastTick = std::chrono::steady_clock::now();
    while (!stop_ && version == tokenVersion_) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until)
            return true;
        if (ticking_ && now - lastTick >= kTickInterval) {
            lastTick = now;
            lock.unlock();
            handlers_.tick();
            lock.lock();
            continue;
        }
        wake_.wait_for(lock, std::min<std::chrono::steady_clock::duration>(until - now, kTickInterval));
    }
    return false;
}

void DbConnection::Loop() {
    auto backoff = policy_.first;
    for (;;) {
        std::string token;
        std::uint64_t version = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (stop_)
                return;
            token = token_;
            version = tokenVersion_;
        }
        if (token.empty()) {
            WaitFor(std::chrono::hours(1));
            continue;
        }
        std::string error;
        auto ws = mirelo::WsClient::Connect(endpoint_.host, endpoint_.port, "/db", &error, endpoint_.cancel, endpoint_.deadlines);
        std::string uid;
        bool authRefused = false;
        if (ws) {
            Json auth{{"op", "auth"}, {"id", 0}, {"token", token}};
            ws->Send(auth.dump());
            // The answer to the sign-in; a push message may come first and is handed on after it.
            std::vector<std::string> early;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            auto stopping = [this] {
                std::lock_guard<std::mutex> lock(mutex_);
                return stop_;
            };
            while (ws->IsOpen() && std::chrono::steady_clock::now() < deadline && !stopping()) {
                auto frame = ws->Receive(std::chrono::milliseconds(200));
                if (!frame)
                    continue;
                Json msg = Json::parse(*frame, nullptr, false);
                if (msg.is_object() && msg.contains("id") && msg["id"] == 0) {
                    if (msg.value("ok", false)) {
                        uid = msg.value("uid", std::string());
                    } else {
                        authRefused = true;
                        ServiceError e{"unauthenticated", "the server refused the session"};
                        if (msg.contains("error") && msg["error"].is_object()) {
                            e.code = msg["error"].value("code", e.code);
                            e.message = msg["error"].value("message", e.message);
                        }
                        handlers_.authFailed(token, e);
                    }
                    break;
                }
                early.push_back(*frame);
            }
            if (!uid.empty()) {
                std::uint64_t generation = 0;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    generation = ++generation_;
                    outbox_.clear();
                    drop_ = false;
                }
                backoff = policy_.first;
                handlers_.opened(generation, uid);
                for (auto& f : early)
                    handlers_.frame(generation, std::move(f));
                auto lastTick = std::chrono::steady_clock::now();
                for (;;) {
                    std::vector<std::pair<std::uint64_t, std::string>> out;
                    bool tick = false;
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        if (stop_ || drop_ || version != tokenVersion_)
                            break;
                        out.swap(outbox_);
                        const auto now = std::chrono::steady_clock::now();
                        if (ticking_ && now - lastTick >= kTickInterval) {
                            tick = true;
                            lastTick = now;
                        }
                    }
                    if (tick)
                        handlers_.tick();
                    for (auto& [g, f] : out)
                        if (g == generation && !ws->Send(f))
                            break;
                    if (!ws->IsOpen())
                        break;
                    auto frame = ws->Receive(std::chrono::milliseconds(20));
                    if (frame)
                        handlers_.frame(generation, std::move(*frame));
                    else if (!ws->IsOpen())
                        break;
                }
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    ++generation_;  // nothing more is queued for the closed connection
                    outbox_.clear();
                }
                ws->Close();
                handlers_.closed(generation);
                // A server that takes the session and then drops the connection must not be hammered:
                // wait the first backoff step, unless the close came from a new token.
                bool sameToken = false;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    sameToken = version == tokenVersion_;
                }
                if (sameToken) {
                    WaitFor(backoff);
                    backoff = std::min(backoff * 2, policy_.max);
                }
                continue;
            }
            ws->Close();
        }
        if (authRefused) {
            // The token will not become good by retrying: wait for a new one.
            while (WaitFor(std::chrono::hours(1))) {
            }
            continue;
        }
        WaitFor(backoff);
        backoff = std::min(backoff * 2, policy_.max);
    }
}

}  // namespace services
