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
#include "server/Frame.h"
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

// A number a real user can reach, written as decimal digits (the options are texts).
bool Reachable(const std::string& digits, std::int64_t* out) {
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *out = std::stoll(digits);
    return *out <= p::kMaxWorldNumber;
}

// A name as every user's top-player list shows it: markup and the entry separators '-' and '#' removed,
// control characters too, then cut to the app's own name limit in characters (never inside one).
std::string WorldName(const std::string& name) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size() && chars < p::kMaxWorldNameChars;) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > name.size())
            break;
        bool drop = c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'' ||
                    c == '-' || c == '#' || (c >= 0x80 && len == 1);
        if (!drop) {
            out.append(name, i, len);
            ++chars;
        }
        i += len;
    }
    return out;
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
    ctx.identityPages = options.identityPages;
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
            std::vector<std::int64_t> ids;
            for (auto& [lid, l] : c.listeners)
                ids.push_back(lid);
            for (std::int64_t lid : ids)
                CancelListener(c, lid, p::kErrUnauthenticated, "signed out");
            SignOutConnection(c);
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

std::optional<tree::Error> ServerCore::CheckOptions(const Path& path, const Json& value) const {
    // The options are flat texts; the global node copies some of them into what every user reads.
    auto check = [](const Json& option) -> std::optional<tree::Error> {
        if (option.is_object())
            return tree::Error{std::string(p::kErrInvalidArgument), "an option holds no children"};
        std::size_t bytes =
            option.is_string() ? option.get_ref<const std::string&>().size() : option.dump().size();
        if (bytes > p::kMaxOptionBytes)
            return tree::Error{std::string(p::kErrLimitExceeded), "an option value longer than 256 bytes"};
        return std::nullopt;
    };
    if (path.size() < 2 || path[0] != "data")
        return std::nullopt;
    // The node of the path that is the options object o of the user, then each option in it.
    const Json* options = nullptr;
    if (path.size() == 2) {
        if (value.is_object())
            if (auto it = value.find("o"); it != value.end())
                options = &*it;
    } else if (path[2] == "o") {
        if (path.size() == 3)
            options = &value;
        else if (path.size() == 4)
            return check(value);
        else
            return tree::Error{std::string(p::kErrInvalidArgument), "an option holds no children"};
    }
    if (!options || options->is_null())
        return std::nullopt;
    if (!options->is_object())
        return tree::Error{std::string(p::kErrInvalidArgument), "the options are an object of texts"};
    for (auto it = options->begin(); it != options->end(); ++it)
        if (auto e = check(it.value()))
            return e;
    return std::nullopt;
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
        if (!actor.admin)
            if (auto e = CheckOptions(path, value))
                return e;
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
    // One text per listened node, shared by every listener of it on every connection.
    struct Text {
        std::shared_ptr<const std::string> text;
        bool exists = false;
        std::size_t hash = 0;
    };
    std::map<Path, Text> texts;
    auto textOf = [&](const Path& path) -> const Text& {
        auto [it, fresh] = texts.try_emplace(path);
        if (fresh) {
            const Json* node = tree::Find(root_, path);
            it->second.exists = node != nullptr;
            it->second.text = std::make_shared<const std::string>(node ? tree::Dump(*node) : "null");
            it->second.hash = std::hash<std::string_view>{}(*it->second.text);
        }
        return it->second;
    };
    for (auto& [id, c] : connections_) {
        std::vector<std::int64_t> dropped;
        for (auto& [lid, l] : c.listeners) {
            bool force = std::any_of(forced.begin(), forced.end(),
                                     [&](const Path& f) { return tree::Related(f, l.path); });
            bool touched = force || std::any_of(changed.begin(), changed.end(),
                                                [&](const Path& ch) { return tree::Related(ch, l.path); });
            if (!touched)
                continue;
            const Text& t = textOf(l.path);
            if (!force && t.hash == l.lastHash && t.text->size() == l.lastSize)
                continue;
            OutFrame f;
            f.head = "{\"event\":\"value\",\"listener\":" + std::to_string(lid) +
                     ",\"exists\":" + (t.exists ? "true" : "false") + ",\"value\":";
            f.shared = t.text;
            f.tail = "}";
            if (!Send(c, std::move(f), Kind::Event)) {
                dropped.push_back(lid);
                continue;
            }
            l.lastHash = t.hash;
            l.lastSize = t.text->size();
        }
        for (std::int64_t lid : dropped)
            CancelListener(c, lid, p::kErrLimitExceeded,
                           "the connection does not read its events fast enough");
    }
}

// ---- WebSocket connections --------------------------------------------------------------------------------

Charge::Charge(std::shared_ptr<Budget> connection, std::shared_ptr<Budget> user, std::size_t bytes)
    : connection_(std::move(connection)), user_(std::move(user)), bytes_(bytes) {
    if (connection_)
        connection_->bytes += bytes_;
    if (user_)
        user_->bytes += bytes_;
}

Charge& Charge::operator=(Charge&& other) noexcept {
    if (this != &other) {
        Release();
        connection_ = std::move(other.connection_);
        user_ = std::move(other.user_);
        bytes_ = other.bytes_;
        other.bytes_ = 0;
    }
    return *this;
}

void Charge::Release() {
    if (connection_)
        connection_->bytes -= bytes_;
    if (user_)
        user_->bytes -= bytes_;
    connection_.reset();
    user_.reset();
    bytes_ = 0;
}

bool ServerCore::Send(Connection& c, OutFrame frame, Kind kind) {
    std::size_t size = frame.Size();
    if (kind != Kind::Control) {
        if (c.budget->bytes + size > p::kMaxQueuedBytesPerConnection)
            return false;
        if (c.userBudget && c.userBudget->bytes + size > p::kMaxQueuedBytesPerUser)
            return false;
    }
    frame.charge = Charge(c.budget, c.userBudget, size);
    c.peer.send(std::move(frame));
    return true;
}

void ServerCore::SendText(Connection& c, std::string text, Kind kind) {
    OutFrame f;
    f.head = std::move(text);
    if (Send(c, std::move(f), kind))
        return;
    // An answer that does not fit: the peer has stopped reading what it asked for.
    log_("db: closing a connection from " + c.peerAddress + " that does not read its answers");
    c.peer.abort();
}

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
    auto it = connections_.find(connection);
    if (it == connections_.end())
        return;
    SignOutConnection(it->second);
    connections_.erase(it);
}

void ServerCore::SignIn(Connection& c, const Auth::Session& s) {
    SignOutConnection(c);
    UserLoad& u = users_[s.uid];
    ++u.connections;
    c.authenticated = true;
    c.uid = s.uid;
    c.tokenHash = s.tokenHash;
    c.userBudget = u.budget;
}

void ServerCore::SignOutConnection(Connection& c) {
    if (c.authenticated) {
        auto u = users_.find(c.uid);
        if (u != users_.end()) {
            u->second.listeners -= static_cast<int>(c.listeners.size());
            if (--u->second.connections <= 0)
                users_.erase(u);
        }
    }
    c.listeners.clear();
    c.authenticated = false;
    c.uid.clear();
    c.tokenHash.clear();
    c.userBudget.reset();
}

void ServerCore::CancelListener(Connection& c, std::int64_t listener, std::string_view code,
                                std::string_view message) {
    if (c.listeners.erase(listener) == 0)
        return;
    if (auto u = users_.find(c.uid); u != users_.end())
        --u->second.listeners;
    SendText(c,
             "{\"event\":\"cancel\",\"listener\":" + std::to_string(listener) +
                 ",\"error\":" + ErrorJson(code, message) + "}",
             Kind::Control);
}

void ServerCore::Answer(Connection& c, std::int64_t id, const std::string& extra) {
    SendText(c, "{\"id\":" + std::to_string(id) + ",\"ok\":true" + extra + "}", Kind::Answer);
}

void ServerCore::Fail(Connection& c, std::int64_t id, std::string_view code, std::string_view message) {
    SendText(c, "{\"id\":" + std::to_string(id) + ",\"ok\":false,\"error\":" + ErrorJson(code, message) + "}",
             Kind::Control);
}

void ServerCore::BadFrame(std::uint64_t connId, Connection& c, std::string_view code,
                          std::string_view message) {
    SendText(c, "{\"event\":\"error\",\"error\":" + ErrorJson(code, message) + "}", Kind::Control);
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
        SendText(c,
                 Json({{"event", "push"}, {"title", st.Text(0)}, {"link", st.Text(1)}, {"sentAt", st.Int(2)}})
                     .dump(-1, ' ', false, Json::error_handler_t::replace),
                 Kind::Answer);
}

bool ServerCore::OnFrame(std::uint64_t connId, std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = connections_.find(connId);
    if (it == connections_.end())
        return false;
    // The one guard of a frame: whatever a handler throws ends that frame with "internal", never the
    // server.
    try {
        HandleFrame(connId, it->second, text);
    } catch (const std::exception& e) {
        log_(std::string("db: frame failed: ") + e.what());
    } catch (...) {
        log_("db: frame failed");
    }
    auto again = connections_.find(connId);
    return again != connections_.end() && again->second.authenticated;
}

void ServerCore::HandleFrame(std::uint64_t connId, Connection& c, std::string_view text) {
    Json msg;
    tree::Error err;
    if (!frame::ParseBounded(text, p::kMaxFrameNesting, p::kMaxFrameValues, &msg, &err))
        return BadFrame(connId, c, err.code, err.message);
    frame::Request rq;
    switch (frame::Decode(msg, &rq, &err)) {
        case frame::Decoded::NoId:
            return BadFrame(connId, c, err.code, err.message);
        case frame::Decoded::Refused:
            // A stranger learns nothing about the fields of ops it may not use yet.
            if (!c.authenticated && rq.opKnown && rq.op != frame::Op::Auth)
                err = {std::string(p::kErrUnauthenticated), "authenticate first"};
            Fail(c, rq.id, err.code, err.message);
            if (++c.badFrames >= p::kMaxBadFrames)
                c.peer.close(1008, "too many bad frames");
            return;
        case frame::Decoded::Ok:
            break;
    }
    const std::int64_t id = rq.id;
    auto bad = [&](std::string_view code, std::string_view message) {
        Fail(c, id, code, message);
        if (++c.badFrames >= p::kMaxBadFrames)
            c.peer.close(1008, "too many bad frames");
    };
    try {
        if (rq.op == frame::Op::Auth) {
            std::optional<Auth::Session> s = auth_->Authenticate(rq.token);
            if (!s)
                return bad(p::kErrUnauthenticated, "unknown or expired token");
            if (!c.authenticated || c.uid != s->uid) {
                auto u = users_.find(s->uid);
                if (u != users_.end() && u->second.connections >= p::kMaxConnectionsPerUser)
                    return bad(p::kErrLimitExceeded, "more than 10 connections of one user");
            }
            if (c.authenticated && c.uid != s->uid) {
                // Another user on the same connection: what the first one listened to is not theirs.
                std::vector<std::int64_t> ids;
                for (auto& [lid, l] : c.listeners)
                    ids.push_back(lid);
                for (std::int64_t lid : ids)
                    CancelListener(c, lid, p::kErrPermissionDenied, "signed in as another user");
            }
            if (!c.authenticated || c.uid != s->uid)
                SignIn(c, *s);
            c.tokenHash = s->tokenHash;
            c.badFrames = 0;
            Answer(c, id, ",\"uid\":" + Json(s->uid).dump());
            SendNewestPush(c);
            return;
        }
        // Nothing but "auth" before a session: a ping would keep an anonymous connection open for good.
        if (!c.authenticated)
            return bad(p::kErrUnauthenticated, "authenticate first");
        if (rq.op == frame::Op::Ping) {
            c.badFrames = 0;
            return Answer(c, id, ",\"time\":" + std::to_string(clock_()));
        }
        Actor actor{c.uid, false};
        if (rq.op == frame::Op::Unlisten) {
            auto l = c.listeners.find(rq.listener);
            if (l != c.listeners.end()) {
                c.listeners.erase(l);
                if (auto u = users_.find(c.uid); u != users_.end())
                    --u->second.listeners;
            }
            c.badFrames = 0;
            return Answer(c, id, "");
        }
        Path path;
        if (!tree::ParsePath(rq.path, &path, &err))
            return bad(err.code, err.message);
        if (rq.op == frame::Op::Get) {
            std::string json;
            bool exists = false;
            if (auto e = Read(actor, path, &json, &exists))
                return bad(e->code, e->message);
            c.badFrames = 0;
            return Answer(c, id,
                          std::string(",\"exists\":") + (exists ? "true" : "false") + ",\"value\":" + json);
        }
        if (rq.op == frame::Op::Listen) {
            if (!CanRead(actor, path))
                return bad(p::kErrPermissionDenied, "no read access to /" + tree::JoinPath(path));
            if (c.listeners.count(id))
                return bad(p::kErrInvalidArgument, "a listener with this id exists");
            if (static_cast<int>(c.listeners.size()) >= p::kMaxListenersPerConnection)
                return bad(p::kErrLimitExceeded, "more than 1000 listeners on one connection");
            UserLoad& u = users_[c.uid];
            if (u.listeners >= p::kMaxListenersPerUser)
                return bad(p::kErrLimitExceeded, "more than 2000 listeners of one user");
            const Json* node = tree::Find(root_, path);
            auto value = std::make_shared<const std::string>(node ? tree::Dump(*node) : "null");
            OutFrame f;
            f.head = "{\"event\":\"value\",\"listener\":" + std::to_string(id) +
                     ",\"exists\":" + (node ? "true" : "false") + ",\"value\":";
            f.shared = value;
            f.tail = "}";
            // The answer comes first, but the listener only exists when its first event fits.
            std::size_t answerBytes = 32;
            if (c.budget->bytes + f.Size() + answerBytes > p::kMaxQueuedBytesPerConnection ||
                c.userBudget->bytes + f.Size() + answerBytes > p::kMaxQueuedBytesPerUser)
                return bad(p::kErrLimitExceeded, "the connection does not read its events fast enough");
            c.listeners[id] = Listener{path, std::hash<std::string_view>{}(*value), value->size()};
            ++u.listeners;
            c.badFrames = 0;
            Answer(c, id, "");
            Send(c, std::move(f), Kind::Control);
            return;
        }
        std::vector<std::pair<Path, Json>> sets;
        if (rq.op == frame::Op::Set) {
            sets.emplace_back(path, *rq.value);
        } else if (rq.op == frame::Op::Remove) {
            sets.emplace_back(path, Json());
        } else {
            for (auto kv = rq.value->begin(); kv != rq.value->end(); ++kv) {
                Path rel;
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
        if (auto e = Write(actor, sets, text.size()))
            return bad(e->code, e->message);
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
        OutFrame f;
        f.head = frame;
        if (Send(c, std::move(f), Kind::Event))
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
            std::int64_t score = 0;
            if (Reachable(text(tree::Find(user, {"o", "c"})), &score))
                best.push_back(score);
            std::string rank = text(tree::Find(user, {"r"}));
            if (rank.size() != 2 || rank.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::int64_t points = 0;
            if (!Reachable(text(tree::Find(user, {"p"})), &points))
                continue;
            players.push_back({points, it.key(), rank + "-" + WorldName(text(tree::Find(user, {"o", "u"})))});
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
        Json body;
        tree::Error perr;
        if (!frame::ParseBounded(req.body, p::kMaxFrameNesting, p::kMaxFrameValues, &body, &perr))
            return ErrorResult(perr.code,
                               perr.code == p::kErrInvalidJson ? "the body is not JSON" : perr.message);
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

std::string ServerCore::ClientAddress(const std::string& peer,
                                      const std::map<std::string, std::string>& headers) const {
    if (options_.trustedProxy.empty() || peer != options_.trustedProxy)
        return peer;
    std::string name = options_.proxyHeader;
    for (char& ch : name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto it = headers.find(name);
    if (it == headers.end())
        return peer;
    // The proxy appends the address it saw: the last entry is the one it vouches for.
    std::string_view v = it->second;
    if (auto comma = v.rfind(','); comma != std::string_view::npos)
        v = v.substr(comma + 1);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    bool plausible = !v.empty() && v.size() <= 45 &&
                     v.find_first_not_of("0123456789abcdefABCDEF.:") == std::string_view::npos;
    return plausible ? std::string(v) : peer;
}

HttpResult ServerCore::OnHttp(HttpReq req) {
    std::lock_guard<std::mutex> lock(mutex_);
    req.peer = ClientAddress(req.peer, req.headers);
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
            Json body;
            tree::Error perr;
            if (!frame::ParseBounded(req.body.empty() ? std::string_view("{}") : std::string_view(req.body),
                                     p::kMaxFrameNesting, p::kMaxFrameValues, &body, &perr) ||
                !body.is_object())
                return ErrorResult(p::kErrInvalidJson, "the body must be a JSON object");
            if (target == "/admin/push" && req.method == "POST") {
                auto text = [&](const char* key) {
                    auto it = body.find(key);
                    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
                };
                for (const char* key : {"title", "link", "uid"})
                    if (body.contains(key) && !body[key].is_string())
                        return ErrorResult(p::kErrInvalidArgument,
                                           std::string("\"") + key + "\" must be a text");
                std::string title = text("title"), link = text("link"), uid = text("uid");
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
        log_(std::string("http: ") + req.method + " " + target.substr(0, 100) + " failed: " + e.what());
        return ErrorResult(p::kErrInternal, "the server failed");
    } catch (...) {
        store_->Rollback();
        log_(std::string("http: ") + req.method + " " + target.substr(0, 100) + " failed");
        return ErrorResult(p::kErrInternal, "the server failed");
    }
}

}  // namespace mirelo
