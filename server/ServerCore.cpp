#include "server/ServerCore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>

#include "server/Crypto.h"
#include "server/Protocol.h"

namespace mirelo {

namespace p = mirelo::protocol;
using tree::Json;
using tree::Path;

namespace {

// Reads a secret file of the data folder, or makes one (mode 600) on first start.
std::string SecretFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string value;
    if (in && std::getline(in, value) && value.size() >= 32)
        return value;
    value = crypto::RandomHex(32);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << value << "\n";
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
    }
    ::chmod(tmp.c_str(), 0600);
    std::filesystem::rename(tmp, file);
    return value;
}

std::string UrlDecode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit((unsigned char)s[i + 1]) &&
            std::isxdigit((unsigned char)s[i + 2])) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

const std::set<std::string>& MaintainedKeys() {
    static const std::set<std::string> keys = {"g", "p", "r", "x", "ks"};
    return keys;
}

std::string ErrorJson(std::string_view code, std::string_view message) {
    return Json({{"code", code}, {"message", message}}).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

ServerCore::ServerCore(const ServerOptions& options) : options_(options) {
    clock_ = options.clock ? options.clock : [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    log_ = options.log ? options.log : [](std::string_view line) { std::cerr << line << std::endl; };
    if (options.dataDir.empty())
        throw std::runtime_error("no data folder given");
    if (!crypto::Init())
        throw std::runtime_error("libsodium cannot start");
    // Sessions, password hashes and the signing key live here: owner only (a folder given that already
    // exists keeps its mode; the secret files are 600 in any case).
    if (std::filesystem::create_directories(options.dataDir))
        std::filesystem::permissions(options.dataDir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    // The tree is held in memory: a second server on the same folder would overwrite the first one's writes.
    std::filesystem::path lockFile = options.dataDir / "server.lock";
    lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (lockFd_ >= 0)
            ::close(lockFd_);
        lockFd_ = -1;
        throw std::runtime_error("the data folder " + options.dataDir.string() +
                                 " is in use by another server");
    }
    store_ = std::make_unique<Store>(options.dataDir / "mirelo.sqlite");
    std::string key = SecretFile(options.dataDir / "server.key");
    adminToken_ = SecretFile(options.dataDir / "admin.token");
    Auth::Context ctx;
    ctx.store = store_.get();
    ctx.clock = clock_;
    ctx.log = log_;
    ctx.signingKey = key;
    ctx.outboxDir = options.dataDir / "outbox";
    ctx.cost = options.passwordCost;
    ctx.unlocked = [this](const std::function<void()>& work) {
        mutex_.unlock();
        try {
            work();
        } catch (...) {
            mutex_.lock();
            throw;
        }
        mutex_.lock();
    };
    auth_ = std::make_unique<Auth>(ctx);
    auth_->onSessionRevoked = [this](const std::string& hash) {
        for (auto& [id, c] : connections_) {
            if (!c.authenticated || c.tokenHash != hash)
                continue;
            for (auto& [lid, l] : c.listeners)
                c.peer.send("{\"event\":\"cancel\",\"listener\":" + std::to_string(lid) +
                            ",\"error\":" + ErrorJson(p::kErrUnauthenticated, "signed out") + "}");
            c.listeners.clear();
            c.authenticated = false;
            c.uid.clear();
        }
    };
    LoadTree();
}

ServerCore::~ServerCore() {
    auth_.reset();
    store_.reset();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void ServerCore::SetBaseUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    auth_->SetBaseUrl(url);
}

void ServerCore::LoadTree() {
    root_ = Json::object();
    auto st = store_->Prepare("SELECT path, value FROM tree");
    Path path;
    tree::Error err;
    while (st.Step()) {
        Json v = Json::parse(st.Text(1), nullptr, false);
        if (v.is_discarded() || !tree::ParsePath(st.Text(0), &path, &err) || path.empty()) {
            log_("database: skipped an unreadable row at " + st.Text(0).substr(0, 100));
            continue;
        }
        tree::SetAt(root_, path, std::move(v));
    }
}

// ---- rules ------------------------------------------------------------------------------------------------

bool ServerCore::CanRead(const Actor& actor, const Path& path) const {
    if (actor.admin)
        return true;
    if (actor.uid.empty())
        return false;
    if (!path.empty() && path[0] == "w")
        return true;
    return path.size() >= 2 && path[0] == "data" && path[1] == actor.uid;
}

bool ServerCore::CanWrite(const Actor& actor, const Path& path) const {
    if (actor.admin)
        return true;
    if (actor.uid.empty() || path.size() < 3 || path[0] != "data" || path[1] != actor.uid)
        return false;
    if (MaintainedKeys().count(path[2]))
        return false;
    if (path[2] == "j" && (path.size() == 3 || path[3] == "c"))
        return false;
    return true;
}

// ---- database ---------------------------------------------------------------------------------------------

std::optional<tree::Error> ServerCore::Read(const Actor& actor, const Path& path, std::string* json,
                                            bool* exists) {
    if (!CanRead(actor, path))
        return tree::Error{std::string(p::kErrPermissionDenied),
                           "no read access to /" + tree::JoinPath(path)};
    const Json* node = tree::Find(root_, path);
    *exists = node != nullptr;
    *json = node ? tree::Dump(*node) : "null";
    return std::nullopt;
}

void ServerCore::ApplyOne(const Path& path, const Json& value, std::vector<Path>* changed) {
    std::string text = tree::JoinPath(path);
    if (text.empty()) {
        store_->Exec("DELETE FROM tree");
    } else {
        // Two statements so that both use the primary key: the node itself, then the range of its
        // descendants ('0' follows '/').
        store_->Prepare("DELETE FROM tree WHERE path=?").Bind(1, text).Run();
        store_->Prepare("DELETE FROM tree WHERE path>=? AND path<?")
            .Bind(1, text + "/")
            .Bind(2, text + "0")
            .Run();
        std::string prefix;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            prefix += (i ? "/" : "") + path[i];
            store_->Prepare("DELETE FROM tree WHERE path=?").Bind(1, prefix).Run();
        }
    }
    auto insert = store_->Prepare("INSERT OR REPLACE INTO tree(path,value) VALUES(?,?)");
    tree::ForEachLeaf(value, text, [&](const std::string& leafPath, const Json& leaf) {
        insert.Bind(1, leafPath).Bind(2, leaf.dump(-1, ' ', false, Json::error_handler_t::replace));
        insert.Run();
    });
    tree::SetAt(root_, path, value);
    changed->push_back(path);
    bool underData = !path.empty() && path[0] == "data";
    if (path.empty() ||
        (underData && (path.size() <= 2 || path[2] == "o" || path[2] == "p" || path[2] == "r")))
        worldDirty_ = true;
}

std::optional<tree::Error> ServerCore::Write(const Actor& actor,
                                             const std::vector<std::pair<Path, Json>>& sets,
                                             std::size_t rawBytes) {
    std::int64_t now = clock_();
    std::vector<std::pair<Path, Json>> normalized;
    normalized.reserve(sets.size());
    for (const auto& [path, raw] : sets) {
        if (!CanWrite(actor, path))
            return tree::Error{std::string(p::kErrPermissionDenied),
                               "no write access to /" + tree::JoinPath(path)};
        if (rawBytes > p::kMaxValueBytes &&
            raw.dump(-1, ' ', false, Json::error_handler_t::replace).size() > p::kMaxValueBytes)
            return tree::Error{std::string(p::kErrLimitExceeded), "value larger than 10 MB"};
        Json value;
        tree::Error err;
        if (!tree::Normalize(raw, static_cast<int>(path.size()), now, &value, &err))
            return err;
        if (path.empty() && !value.is_null() && !value.is_object())
            return tree::Error{std::string(p::kErrInvalidArgument), "the root holds only children"};
        normalized.emplace_back(path, std::move(value));
    }
    std::vector<Path> changed, forced;
    try {
        store_->Begin();
        for (const auto& [path, value] : normalized)
            ApplyOne(path, value, &changed);
        // Commands are answered in the same transaction, so an acknowledged command has its effect stored.
        std::vector<std::pair<std::string, std::string>> commands;
        for (const auto& [path, value] : normalized) {
            if (path.size() >= 3 && path[0] == "data" && CommandProcessor::IsCommandKey(path[2])) {
                auto cmd = std::make_pair(path[1], path[2]);
                if (std::find(commands.begin(), commands.end(), cmd) == commands.end())
                    commands.push_back(cmd);
            }
        }
        if (!commands.empty()) {
            CommandProcessor::Env env;
            env.get = [this](const Path& path) { return tree::Find(root_, path); };
            env.set = [this, &changed](const Path& path, Json value) { ApplyOne(path, value, &changed); };
            env.refresh = [&forced](const Path& path) { forced.push_back(path); };
            env.isAnonymous = [this](const std::string& uid) { return auth_->IsAnonymous(uid); };
            env.log = log_;
            env.nowMs = now;
            for (const auto& [uid, key] : commands)
                processor_.Process(*store_, env, uid, key, tree::Find(root_, Path{"data", uid, key}));
        }
        store_->Commit();
    } catch (const std::exception& e) {
        store_->Rollback();
        LoadTree();
        log_(std::string("database: write failed: ") + e.what());
        return tree::Error{std::string(p::kErrInternal), "the write could not be stored"};
    }
    Notify(changed, forced);
    return std::nullopt;
}

void ServerCore::Notify(const std::vector<Path>& changed, const std::vector<Path>& forced) {
    for (auto& [id, c] : connections_) {
        for (auto& [lid, l] : c.listeners) {
            bool force = std::any_of(forced.begin(), forced.end(),
                                     [&](const Path& f) { return tree::Related(f, l.path); });
            bool touched = force || std::any_of(changed.begin(), changed.end(),
                                                [&](const Path& ch) { return tree::Related(ch, l.path); });
            if (!touched)
                continue;
            const Json* node = tree::Find(root_, l.path);
            std::string text = node ? tree::Dump(*node) : "null";
            if (!force && text == l.last)
                continue;
            l.last = text;
            c.peer.send("{\"event\":\"value\",\"listener\":" + std::to_string(lid) +
                        ",\"exists\":" + (node ? "true" : "false") + ",\"value\":" + text + "}");
        }
    }
}

// ---- WebSocket connections --------------------------------------------------------------------------------

std::uint64_t ServerCore::Open(const std::string& peerAddress, Peer peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint64_t id = nextConnection_++;
    Connection c;
    c.peerAddress = peerAddress;
    c.peer = std::move(peer);
    connections_.emplace(id, std::move(c));
    return id;
}

void ServerCore::Close(std::uint64_t connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.erase(connection);
}

void ServerCore::Answer(Connection& c, std::int64_t id, const std::string& extra) {
    c.peer.send("{\"id\":" + std::to_string(id) + ",\"ok\":true" + extra + "}");
}

void ServerCore::Fail(Connection& c, std::int64_t id, std::string_view code, std::string_view message) {
    c.peer.send("{\"id\":" + std::to_string(id) + ",\"ok\":false,\"error\":" + ErrorJson(code, message) +
                "}");
}

void ServerCore::BadFrame(std::uint64_t connId, Connection& c, std::string_view code,
                          std::string_view message) {
    c.peer.send("{\"event\":\"error\",\"error\":" + ErrorJson(code, message) + "}");
    if (++c.badFrames >= p::kMaxBadFrames) {
        log_("db: closing connection " + std::to_string(connId) + " from " + c.peerAddress +
             " after bad frames");
        c.peer.close(1008, "too many bad frames");
    }
}

void ServerCore::SendNewestPush(Connection& c) {
    auto st = store_->Prepare(
        "SELECT title, link, at_ms FROM push_messages WHERE at_ms>? AND (uid='' OR uid=?) ORDER BY id DESC "
        "LIMIT 1");
    st.Bind(1, clock_() - p::kPushKeepMs).Bind(2, c.uid);
    if (st.Step())
        c.peer.send(
            Json({{"event", "push"}, {"title", st.Text(0)}, {"link", st.Text(1)}, {"sentAt", st.Int(2)}})
                .dump(-1, ' ', false, Json::error_handler_t::replace));
}

void ServerCore::OnFrame(std::uint64_t connId, std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = connections_.find(connId);
    if (it == connections_.end())
        return;
    Connection& c = it->second;
    Json msg = Json::parse(text.begin(), text.end(), nullptr, false);
    if (msg.is_discarded() || !msg.is_object())
        return BadFrame(connId, c, p::kErrInvalidJson, "the frame is not a JSON object");
    auto idIt = msg.find("id");
    if (idIt == msg.end() || !idIt->is_number_integer())
        return BadFrame(connId, c, p::kErrInvalidArgument, "the frame has no integer \"id\"");
    std::int64_t id = idIt->get<std::int64_t>();
    std::string op = msg.value("op", "");
    auto bad = [&](std::string_view code, std::string_view message) {
        Fail(c, id, code, message);
        if (++c.badFrames >= p::kMaxBadFrames)
            c.peer.close(1008, "too many bad frames");
    };
    auto pathOf = [&](const char* field, Path* path) {
        auto f = msg.find(field);
        if (f == msg.end() || !f->is_string()) {
            bad(p::kErrInvalidArgument, std::string("missing text field \"") + field + "\"");
            return false;
        }
        tree::Error err;
        if (!tree::ParsePath(f->get<std::string>(), path, &err)) {
            bad(err.code, err.message);
            return false;
        }
        return true;
    };

    try {
        if (op == "auth") {
            auto token = msg.find("token");
            std::optional<Auth::Session> s;
            if (token != msg.end() && token->is_string())
                s = auth_->Authenticate(token->get<std::string>());
            if (!s)
                return bad(p::kErrUnauthenticated, "unknown or expired token");
            if (c.authenticated && c.uid != s->uid) {
                // Another user on the same connection: what the first one listened to is not theirs.
                for (auto& [lid, l] : c.listeners)
                    c.peer.send("{\"event\":\"cancel\",\"listener\":" + std::to_string(lid) + ",\"error\":" +
                                ErrorJson(p::kErrPermissionDenied, "signed in as another user") + "}");
                c.listeners.clear();
            }
            c.badFrames = 0;
            c.authenticated = true;
            c.uid = s->uid;
            c.tokenHash = s->tokenHash;
            Answer(c, id, ",\"uid\":" + Json(s->uid).dump());
            SendNewestPush(c);
            return;
        }
        static const std::set<std::string> known = {"get",    "set",      "update", "remove",
                                                    "listen", "unlisten", "ping"};
        if (!known.count(op))
            return bad(p::kErrUnknownOp, "unknown op \"" + op.substr(0, 32) + "\"");
        // Nothing but "auth" before a session: a ping would keep an anonymous connection open for good.
        if (!c.authenticated)
            return bad(p::kErrUnauthenticated, "authenticate first");
        if (op == "ping") {
            c.badFrames = 0;
            return Answer(c, id, ",\"time\":" + std::to_string(clock_()));
        }
        Actor actor{c.uid, false};
        Path path;
        if (op == "unlisten") {
            auto l = msg.find("listener");
            if (l == msg.end() || !l->is_number_integer())
                return bad(p::kErrInvalidArgument, "missing \"listener\"");
            c.listeners.erase(l->get<std::int64_t>());
            c.badFrames = 0;
            return Answer(c, id, "");
        }
        if (!pathOf("path", &path))
            return;
        if (op == "get") {
            std::string json;
            bool exists = false;
            if (auto err = Read(actor, path, &json, &exists))
                return bad(err->code, err->message);
            c.badFrames = 0;
            return Answer(c, id,
                          std::string(",\"exists\":") + (exists ? "true" : "false") + ",\"value\":" + json);
        }
        if (op == "listen") {
            if (!CanRead(actor, path))
                return bad(p::kErrPermissionDenied, "no read access to /" + tree::JoinPath(path));
            if (c.listeners.count(id))
                return bad(p::kErrInvalidArgument, "a listener with this id exists");
            if (static_cast<int>(c.listeners.size()) >= p::kMaxListenersPerConnection)
                return bad(p::kErrLimitExceeded, "more than 1000 listeners on one connection");
            const Json* node = tree::Find(root_, path);
            std::string value = node ? tree::Dump(*node) : "null";
            c.listeners[id] = Listener{path, value};
            c.badFrames = 0;
            Answer(c, id, "");
            c.peer.send("{\"event\":\"value\",\"listener\":" + std::to_string(id) +
                        ",\"exists\":" + (node ? "true" : "false") + ",\"value\":" + value + "}");
            return;
        }
        std::vector<std::pair<Path, Json>> sets;
        if (op == "set") {
            auto v = msg.find("value");
            if (v == msg.end())
                return bad(p::kErrInvalidArgument, "missing \"value\"");
            sets.emplace_back(path, *v);
        } else if (op == "remove") {
            sets.emplace_back(path, Json());
        } else {
            auto ch = msg.find("children");
            if (ch == msg.end() || !ch->is_object())
                return bad(p::kErrInvalidArgument, "missing object \"children\"");
            for (auto kv = ch->begin(); kv != ch->end(); ++kv) {
                Path rel;
                tree::Error err;
                if (!tree::ParsePath(kv.key(), &rel, &err) || rel.empty())
                    return bad(err.code.empty() ? std::string(p::kErrInvalidPath) : err.code,
                               err.message.empty() ? "empty child key" : err.message);
                Path full = path;
                full.insert(full.end(), rel.begin(), rel.end());
                if (static_cast<int>(full.size()) > p::kMaxDepth)
                    return bad(p::kErrLimitExceeded, "path deeper than 32 keys");
                sets.emplace_back(std::move(full), kv.value());
            }
        }
        // Write may send value events to this connection; it must not be used after a close.
        if (auto err = Write(actor, sets, text.size()))
            return bad(err->code, err->message);
        auto again = connections_.find(connId);
        if (again == connections_.end())
            return;
        again->second.badFrames = 0;
        Answer(again->second, id, "");
    } catch (const std::exception& e) {
        log_(std::string("db: op failed: ") + e.what());
        Fail(c, id, p::kErrInternal, "the server failed");
    }
}

// ---- push and the global node -----------------------------------------------------------------------------

std::optional<std::string> ServerCore::SessionUid(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto s = auth_->Authenticate(token))
        return s->uid;
    return std::nullopt;
}

int ServerCore::Push(const std::string& title, const std::string& link, const std::string& uid) {
    std::lock_guard<std::mutex> lock(mutex_);
    return PushLocked(title, link, uid);
}

void ServerCore::FlushWorld() {
    std::lock_guard<std::mutex> lock(mutex_);
    FlushWorldLocked();
}

void ServerCore::FlushWorldIfDirty() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (worldDirty_)
        FlushWorldLocked();
}

int ServerCore::PushLocked(const std::string& title, const std::string& link, const std::string& uid) {
    std::int64_t now = clock_();
    store_->Prepare("INSERT INTO push_messages(title,link,uid,at_ms) VALUES(?,?,?,?)")
        .Bind(1, title)
        .Bind(2, link)
        .Bind(3, uid)
        .Bind(4, now)
        .Run();
    std::string frame = Json({{"event", "push"}, {"title", title}, {"link", link}, {"sentAt", now}})
                            .dump(-1, ' ', false, Json::error_handler_t::replace);
    int delivered = 0;
    for (auto& [id, c] : connections_) {
        if (!c.authenticated || (!uid.empty() && c.uid != uid))
            continue;
        c.peer.send(frame);
        ++delivered;
    }
    log_("push: \"" + title.substr(0, 80) + "\" delivered to " + std::to_string(delivered) +
         " connection(s)");
    return delivered;
}

void ServerCore::FlushWorldLocked() {
    worldDirty_ = false;
    struct Player {
        std::int64_t points;
        std::string uid, entry;
    };
    std::int64_t finished[6] = {};
    std::vector<std::int64_t> best;
    std::vector<Player> players;
    auto text = [](const Json* v) -> std::string {
        if (!v)
            return {};
        if (v->is_string())
            return v->get<std::string>();
        if (v->is_number())
            return v->dump();
        return {};
    };
    const Json* data = tree::Find(root_, {"data"});
    if (data && data->is_object()) {
        for (auto it = data->begin(); it != data->end(); ++it) {
            const Json& user = it.value();
            std::string done = text(tree::Find(user, {"o", "f"}));
            for (int g = 1; g <= 5; ++g)
                if (done.find(static_cast<char>('0' + g)) != std::string::npos)
                    ++finished[g];
            std::string score = text(tree::Find(user, {"o", "c"}));
            if (!score.empty() && score.size() < 12 &&
                score.find_first_not_of("0123456789") == std::string::npos)
                best.push_back(std::stoll(score));
            std::string rank = text(tree::Find(user, {"r"}));
            if (rank.empty())
                continue;
            std::string name = text(tree::Find(user, {"o", "u"}));
            // '-' and '#' separate the fields of an entry; a name may not carry them.
            name.erase(
                std::remove_if(name.begin(), name.end(), [](char ch) { return ch == '-' || ch == '#'; }),
                name.end());
            std::string pts = text(tree::Find(user, {"p"}));
            std::int64_t points = 0;
            if (!pts.empty() && pts.size() < 18 && pts.find_first_not_of("0123456789") == std::string::npos)
                points = std::stoll(pts);
            players.push_back({points, it.key(), rank + "-" + name});
        }
    }
    std::sort(players.begin(), players.end(), [](const Player& a, const Player& b) {
        return a.points != b.points ? a.points > b.points : a.uid < b.uid;
    });
    std::sort(best.rbegin(), best.rend());
    Json w = Json::object();
    for (int g = 1; g <= 5; ++g)
        w["k" + std::to_string(g)] = std::to_string(finished[g]);
    for (std::size_t i = 0; i < 3; ++i)
        w["b" + std::to_string(i + 1)] = i < best.size() ? std::to_string(best[i]) : "0";
    for (std::size_t i = 0; i < 6; ++i) {
        std::string a = 2 * i < players.size() ? players[2 * i].entry : "";
        std::string b = 2 * i + 1 < players.size() ? players[2 * i + 1].entry : "";
        w["t"][std::to_string(i)] = a + "#" + b;
    }
    const Json* current = tree::Find(root_, {"w"});
    if (current && tree::Dump(*current) == tree::Dump(w))
        return;
    Write(Actor{"", true}, {{Path{"w"}, w}}, 0);
}

// ---- HTTP -------------------------------------------------------------------------------------------------

std::optional<ServerCore::Actor> ServerCore::ActorFromBearer(const HttpReq& req) {
    std::string authz = req.Header("authorization");
    if (authz.rfind("Bearer ", 0) != 0)
        return std::nullopt;
    std::string token = authz.substr(7);
    if (crypto::ConstantTimeEquals(token, adminToken_))
        return Actor{"", true};
    if (auto s = auth_->Authenticate(token))
        return Actor{s->uid, false};
    return std::nullopt;
}

HttpResult ServerCore::Rest(const HttpReq& req, const std::string& target) {
    auto actor = ActorFromBearer(req);
    if (!actor)
        return ErrorResult(p::kErrUnauthenticated, "a bearer token is needed");
    std::string raw = target.substr(4);
    if (raw.size() < 5 || raw.compare(raw.size() - 5, 5, ".json") != 0)
        return ErrorResult(p::kErrNotFound, "database paths end in .json");
    raw.resize(raw.size() - 5);
    Path path;
    tree::Error err;
    if (!tree::ParsePath(UrlDecode(raw), &path, &err))
        return ErrorResult(err.code, err.message);
    if (req.method == "GET") {
        std::string json;
        bool exists = false;
        if (auto e = Read(*actor, path, &json, &exists))
            return ErrorResult(e->code, e->message);
        HttpResult r;
        r.body = json;
        r.headers.emplace_back("X-Exists", exists ? "1" : "0");
        return r;
    }
    std::vector<std::pair<Path, Json>> sets;
    if (req.method == "DELETE") {
        sets.emplace_back(path, Json());
    } else if (req.method == "PUT" || req.method == "PATCH") {
        Json body = Json::parse(req.body, nullptr, false);
        if (body.is_discarded())
            return ErrorResult(p::kErrInvalidJson, "the body is not JSON");
        if (req.method == "PUT") {
            sets.emplace_back(path, body);
        } else {
            if (!body.is_object())
                return ErrorResult(p::kErrInvalidJson, "PATCH takes an object of children");
            for (auto kv = body.begin(); kv != body.end(); ++kv) {
                Path rel;
                if (!tree::ParsePath(kv.key(), &rel, &err) || rel.empty())
                    return ErrorResult(p::kErrInvalidPath,
                                       err.message.empty() ? "empty child key" : err.message);
                Path full = path;
                full.insert(full.end(), rel.begin(), rel.end());
                sets.emplace_back(std::move(full), kv.value());
            }
        }
    } else {
        return ErrorResult(p::kErrNotFound, "no such method");
    }
    if (auto e = Write(*actor, sets, req.body.size()))
        return ErrorResult(e->code, e->message);
    return JsonResult(Json::object());
}

HttpResult ServerCore::OnHttp(const HttpReq& req) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string target = req.target;
    std::string queryText;
    if (auto q = target.find('?'); q != std::string::npos) {
        queryText = target.substr(q + 1);
        target.resize(q);
    }
    try {
        if (target == "/status" && req.method == "GET") {
            HttpResult r =
                HtmlResult(std::string(p::kStatusMarker), "<p>" + std::string(p::kStatusMarker) + "</p>");
            return r;
        }
        if (target == "/config" && req.method == "GET") {
            auto get = [&](const char* key, const char* fallback) {
                auto v = store_->GetConfig(key);
                return v ? *v : std::string(fallback);
            };
            nlohmann::ordered_json body;
            body["bonusword_thisweek"] = get("bonusword_thisweek", "18618");
            body["facebook_sharepage"] = get("facebook_sharepage", "");
            body["cur_app_version"] = get("cur_app_version", "2.4");
            HttpResult r;
            r.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            return r;
        }
        if (target.rfind("/db/", 0) == 0)
            return Rest(req, target);
        if (target.rfind("/admin/", 0) == 0) {
            auto actor = ActorFromBearer(req);
            if (!actor || !actor->admin)
                return ErrorResult(p::kErrPermissionDenied, "the admin token is needed");
            Json body = Json::parse(req.body.empty() ? std::string("{}") : req.body, nullptr, false);
            if (!body.is_object())
                return ErrorResult(p::kErrInvalidJson, "the body must be a JSON object");
            if (target == "/admin/push" && req.method == "POST") {
                std::string title = body.value("title", ""), link = body.value("link", ""),
                            uid = body.value("uid", "");
                return JsonResult({{"delivered", PushLocked(title, link, uid)}});
            }
            if (target == "/admin/world" && req.method == "POST") {
                FlushWorldLocked();
                return JsonResult(Json::object());
            }
            return ErrorResult(p::kErrNotFound, "no such route");
        }
        if (auto r = auth_->Handle(req, target, ParseForm(queryText)))
            return *r;
        return ErrorResult(p::kErrNotFound, "no such route");
    } catch (const std::exception& e) {
        store_->Rollback();
        log_(std::string("http: ") + req.method + " " + target + " failed: " + e.what());
        return ErrorResult(p::kErrInternal, "the server failed");
    }
}

}  // namespace mirelo
