/*
 * Keeps a JSON tree in memory, mirrored leaf by leaf in a SQLite table, and serves it to WebSocket
 * connections and HTTP requests with live value events. Frames and most HTTP requests become jobs
 * for one writer thread, which runs whatever has queued up as one batch under the mutex and
 * commits it without the lock. Answers and events raised inside a batch are held until that commit
 * and then sent, replaced by a failure or dropped. Sign-in routes run on the caller's thread
 * between batches. Other threads must wait for the batch to end before they use the store.
 */
#include "server/ServerCore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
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
    // A first line under 32 characters, like a missing or unreadable file, counts as no secret: a
    // new one is made and replaces the file.
    std::ifstream in(file);
    std::string value;
    if (in && std::getline(in, value) && value.size() >= 32)
        return value;
    value = crypto::RandomHex(32);
    // The value is written beside the target and renamed over it, so the real name never holds a
    // half-written secret. A leftover .tmp from an interrupted start is truncated and reused.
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

// Turns each complete %XX escape into its byte and copies everything else as it stands. "a%20b"
// becomes "a b", while "50%" and "%zz" stay unchanged, and a '+' remains a plus. The isxdigit
// checks also keep std::stoi from throwing on a malformed escape.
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

// The children of data/<uid> that a user may read but not write; CanWrite refuses them. The server
// changes them through the admin actor or through the command processor, whose env.set goes to
// ApplyOne without passing CanWrite.
const std::set<std::string>& MaintainedKeys() {
    static const std::set<std::string> keys = {"g", "p", "r", "x", "ks"};
    return keys;
}

// A number a real user can reach, written as decimal digits (the options are texts).
bool Reachable(const std::string& digits, std::int64_t* out) {
    // The limit of nine digits keeps std::stoll within range, so it cannot throw here. A sign, a
    // space or a decimal point makes the text unusable: "42" passes this test, "-42" and "4.2" do
    // not.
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
        // The length of a UTF-8 character is read from its first byte: 0xC3 >> 5 is 6, so two
        // bytes. A byte of 0x80 or more that starts no character gets length 1 and is dropped
        // below.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A character cut off by the end of the text ends the loop, so no partial sequence is
        // copied.
        if (i + len > name.size())
            break;
        bool drop = c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'' ||
                    c == '-' || c == '#' || (c >= 0x80 && len == 1);
        // Dropped characters do not count towards the limit: "<b>Al" yields "bAl" and uses up
        // three characters, not five.
        if (!drop) {
            out.append(name, i, len);
            ++chars;
        }
        i += len;
    }
    return out;
}

// Builds the error object for frames that are otherwise joined as text. The replace handler
// matters because messages can contain parts of a client's path: with the default handler dump
// throws on invalid UTF-8.
std::string ErrorJson(std::string_view code, std::string_view message) {
    return Json({{"code", code}, {"message", message}}).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// The order of the steps counts: crypto starts before secrets are made, the folder lock is taken
// before the database is opened, and the tree is loaded before the writer thread exists, so
// loading needs no mutex. Each failed precondition throws instead of leaving a half-started
// server.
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
    // O_CLOEXEC keeps the descriptor out of programs started from this process, which would
    // otherwise hold the lock after the server has gone. LOCK_NB makes a second start fail at once
    // instead of waiting. A second server in the same process is refused too, as its own open gets
    // a separate lock.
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
    // Runs slow work with the mutex released. The caller must own the mutex and owns it again on
    // return, also when work throws, because the lock object further up the stack still believes
    // it holds it. That is why relock ends with release(): the local lock object must not unlock
    // on its way out. Relocking also waits for a running batch to end, so the caller finds the
    // store free again.
    ctx.unlocked = [this](const std::function<void()>& work) {
        // The writer never lets go inside a batch (its jobs do not hash passwords; this keeps it so).
        if (std::this_thread::get_id() == writer_.get_id())
            return work();
        mutex_.unlock();
        auto relock = [this] {
            std::unique_lock<std::mutex> lock(mutex_);
            AwaitStore(lock);
            lock.release();
        };
        try {
            work();
        } catch (...) {
            relock();
            throw;
        }
        relock();
    };
    auth_ = std::make_unique<Auth>(ctx);
    // Signing out a session reaches every connection that uses it. The connections stay open but
    // are no longer authenticated.
    auth_->onSessionRevoked = [this](const std::string& hash) {
        for (auto& [id, c] : connections_) {
            if (!c.authenticated || c.tokenHash != hash)
                continue;
            // The ids are copied first because CancelListener erases from the map being walked.
            // The cancelling comes before SignOutConnection, which would clear the listeners
            // without telling the client.
            std::vector<std::int64_t> ids;
            for (auto& [lid, l] : c.listeners)
                ids.push_back(lid);
            for (std::int64_t lid : ids)
                CancelListener(c, lid, p::kErrUnauthenticated, "signed out");
            SignOutConnection(c);
        }
    };
    LoadTree();
    writer_ = std::thread([this] { WriterLoop(); });
}

// Stop joins the writer before anything it uses is destroyed. Auth holds a raw pointer to the
// store and goes first. The folder lock is given up last, so another server cannot open the
// database while this one is still closing it.
ServerCore::~ServerCore() {
    Stop();
    auth_.reset();
    store_.reset();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void ServerCore::SetBaseUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    auth_->SetBaseUrl(url);
}

// Rebuilds the whole tree from its rows, at start and after a failed write or commit. Inside a
// batch it reads through the same transaction, so earlier writes of that batch are still seen. A
// row that cannot be parsed, or one for the root itself, is logged and left out rather than
// stopping the server.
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
    // Past this point a uid is enough to read the global node w and everything below it. Otherwise
    // a user reads data/<own uid> and its children; the root and the bare "data" node stay
    // refused.
    if (actor.uid.empty())
        return false;
    if (!path.empty() && path[0] == "w")
        return true;
    return path.size() >= 2 && path[0] == "data" && path[1] == actor.uid;
}

bool ServerCore::CanWrite(const Actor& actor, const Path& path) const {
    if (actor.admin)
        return true;
    // At least three keys are required, so a user cannot replace or remove data/<uid> as a whole,
    // which would take the maintained keys with it.
    if (actor.uid.empty() || path.size() < 3 || path[0] != "data" || path[1] != actor.uid)
        return false;
    if (MaintainedKeys().count(path[2]))
        return false;
    // Writing j as a whole would also replace j/c, so both are refused, while other children such
    // as j/x remain writable.
    if (path[2] == "j" && (path.size() == 3 || path[3] == "c"))
        return false;
    return true;
}

// ---- database ---------------------------------------------------------------------------------------------

std::optional<tree::Error> ServerCore::Read(const Actor& actor, const Path& path, std::string* json,
                                            bool* exists) {
    // The right is checked before the lookup, so a refusal does not tell whether the node exists.
    // On a refusal *json and *exists are left as they were.
    if (!CanRead(actor, path))
        return tree::Error{std::string(p::kErrPermissionDenied),
                           "no read access to /" + tree::JoinPath(path)};
    // A missing node is no error: it reads as "null" with *exists false.
    const Json* node = tree::Find(root_, path);
    *exists = node != nullptr;
    *json = node ? tree::Dump(*node) : "null";
    return std::nullopt;
}

// Applies one normalized value to the rows and to root_, and records the path in *changed. It
// checks no rights and opens no transaction; Write provides both, also for the values the command
// processor sets. The old node must be examined before SetAt at the end, because it points into
// root_.
void ServerCore::ApplyOne(const Path& path, const Json& value, std::vector<Path>* changed) {
    std::string text = tree::JoinPath(path);
    if (text.empty()) {
        store_->Exec("DELETE FROM tree");
    } else {
        // The rows are the leaves of root_ (they were loaded into it and every write goes to both), so the
        // tree says which rows the write replaces: a leaf is overwritten by its own INSERT, the rows of an
        // object below it go as one range ('0' follows '/'), and an ancestor has a row only where it is a
        // leaf now (a child written under a text).
        const Json* old = tree::Find(root_, path);
        bool leafValue = !value.is_null() && !value.is_object();
        // A text replaced by an object or by null leaves a row that no later INSERT overwrites.
        // With a/b holding "x", writing {"c":1} to a/b deletes row a/b here and then inserts
        // a/b/c.
        if (old && !old->is_object() && !leafValue)
            store_->Prepare("DELETE FROM tree WHERE path=?").Bind(1, text).Run();
        if (old && old->is_object())
            store_->Prepare("DELETE FROM tree WHERE path>=? AND path<?")
                .Bind(1, text + "/")
                .Bind(2, text + "0")
                .Run();
        // Nothing was at this path, so an ancestor may be a leaf. With a holding "x", writing
        // a/b/c walks down to a, finds a text and deletes row a. The walk can stop there because a
        // leaf has nothing below it.
        if (!old) {
            const Json* node = &root_;
            std::string prefix;
            for (std::size_t i = 0; i + 1 < path.size() && node && node->is_object(); ++i) {
                prefix += (i ? "/" : "") + path[i];
                auto it = node->find(path[i]);
                node = it == node->end() ? nullptr : &*it;
                if (node && !node->is_object()) {
                    store_->Prepare("DELETE FROM tree WHERE path=?").Bind(1, prefix).Run();
                    break;
                }
            }
        }
    }
    // One prepared statement is bound again for each leaf. A null value is a removal: the deletes
    // above have done the work on the rows.
    auto insert = store_->Prepare("INSERT OR REPLACE INTO tree(path,value) VALUES(?,?)");
    tree::ForEachLeaf(value, text, [&](const std::string& leafPath, const Json& leaf) {
        insert.Bind(1, leafPath).Bind(2, leaf.dump(-1, ' ', false, Json::error_handler_t::replace));
        insert.Run();
    });
    tree::SetAt(root_, path, value);
    changed->push_back(path);
    bool underData = !path.empty() && path[0] == "data";
    // Marks the global node as outdated when something it is computed from may have changed: a
    // user's o, p or r, or a node above them. The size test comes first so that path[2] exists
    // when it is read. Writes below w do not count, otherwise each recomputation would ask for the
    // next one.
    if (path.empty() ||
        (underData && (path.size() <= 2 || path[2] == "o" || path[2] == "p" || path[2] == "r")))
        worldDirty_ = true;
}

std::optional<tree::Error> ServerCore::CheckOptions(const Path& path, const Json& value) const {
    // The options are flat texts; the global node copies some of them into what every user reads.
    auto check = [](const Json& option) -> std::optional<tree::Error> {
        if (option.is_object())
            return tree::Error{std::string(p::kErrInvalidArgument), "an option holds no children"};
        // A text is measured in bytes without its quotes, anything else by its JSON form: 12345
        // counts as 5 bytes. A removal passes, as null measures 4 bytes.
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

// Stores a list of sets as one unit: all of them take effect or none. Every set is checked and
// normalized before the first is applied, so a refusal of the third leaves the first two undone. A
// return without error means applied within the running batch, not yet synced; the caller must
// hold its answer back through Later or Send.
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
        // The value is dumped for measuring only when the whole request exceeds the limit of one
        // value. Callers pass the size of the raw request; the global node passes 0 and skips the
        // check.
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
    // changed lists the nodes written. forced lists the ones a command wants announced even when
    // their value is the same as before.
    std::vector<Path> changed, forced;
    auto failed = [&](const char* what) {
        log_(std::string("database: write failed: ") + what);
        return tree::Error{std::string(p::kErrInternal), "the write could not be stored"};
    };
    try {
        // The savepoint nests this write in the batch's transaction, so a failure undoes it
        // without touching the writes before it.
        EnsureBatch();
        store_->Prepare("SAVEPOINT w").Run();
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    try {
        for (const auto& [path, value] : normalized)
            ApplyOne(path, value, &changed);
        // Commands are answered in the same transaction, so an acknowledged command has its effect stored.
        std::vector<std::pair<std::string, std::string>> commands;
        // The commands are collected after all sets are applied, so a command sees its finished
        // node. Two sets below the same data/<uid>/<key> run it once.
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
            // What a command sets goes through the same savepoint and the same changed list as the
            // write that caused it. It is undone with that write and announced together with it.
            env.set = [this, &changed](const Path& path, Json value) { ApplyOne(path, value, &changed); };
            env.refresh = [&forced](const Path& path) { forced.push_back(path); };
            env.isAnonymous = [this](const std::string& uid) { return auth_->IsAnonymous(uid); };
            env.log = log_;
            env.nowMs = now;
            for (const auto& [uid, key] : commands)
                processor_.Process(*store_, env, uid, key, tree::Find(root_, Path{"data", uid, key}));
        }
        store_->Prepare("RELEASE w").Run();
    } catch (const std::exception& e) {
        // This write alone: the batch's earlier writes stay. After some errors SQLite has already dropped
        // the whole transaction; then the batch is lost and the writer answers all of it.
        try {
            store_->Prepare("ROLLBACK TO w").Run();
            store_->Prepare("RELEASE w").Run();
        } catch (const std::exception&) {
        }
        // Without a transaction the earlier writes of the batch are gone too. The flag makes
        // EnsureBatch refuse the later ones and the writer fail the whole batch.
        if (!store_->InTransaction())
            batchLost_ = true;
        // root_ was changed in place and has no undo, so it is read back from the rows that
        // remain.
        LoadTree();
        worldDirty_ = true;
        return failed(e.what());
    }
    // Kept until the commit: if that fails, the writer announces these paths again with the values
    // that are really stored.
    batchChanged_.insert(batchChanged_.end(), changed.begin(), changed.end());
    batchChanged_.insert(batchChanged_.end(), forced.begin(), forced.end());
    Notify(changed, forced);
    return std::nullopt;
}

// Sends the new value to each listener whose path is related to a changed or forced one. It must
// run after the tree has been updated, since it reads the values from root_. Within a batch the
// events are held by Send and dropped if the commit fails.
void ServerCore::Notify(const std::vector<Path>& changed, const std::vector<Path>& forced) {
    // One text per listened node, shared by every listener of it on every connection.
    struct Text {
        std::shared_ptr<const std::string> text;
        bool exists = false;
        std::size_t hash = 0;
    };
    std::map<Path, Text> texts;
    // A node is serialized when the first listener needs it. If 50 connections listen to w, one
    // Dump serves them all, and the frames share that string.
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
            // An unchanged value is not sent again. The listener keeps just the hash and size of
            // the last text, not the text itself. A forced path skips this test.
            if (!force && t.hash == l.lastHash && t.text->size() == l.lastSize)
                continue;
            OutFrame f;
            f.head = "{\"event\":\"value\",\"listener\":" + std::to_string(lid) +
                     ",\"exists\":" + (t.exists ? "true" : "false") + ",\"value\":";
            f.shared = t.text;
            f.tail = "}";
            // The listener's record is updated only when the event was accepted. Listeners that
            // got nothing are collected and cancelled after the loop, because cancelling erases
            // from the map being walked.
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
    // Counts the bytes of a queued frame against the connection and, when signed in, the user. The
    // charge shares ownership of both budgets, so it can still be given back after the connection
    // or the user's entry is gone.
    if (connection_)
        connection_->bytes += bytes_;
    if (user_)
        user_->bytes += bytes_;
}

// Gives back what this charge held before taking over the other one. Setting the other's bytes to
// 0 leaves it with nothing to give back, so no byte is released twice.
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

// Can be called repeatedly: the pointers are reset after the first time, so a second call
// subtracts nothing.
void Charge::Release() {
    if (connection_)
        connection_->bytes -= bytes_;
    if (user_)
        user_->bytes -= bytes_;
    connection_.reset();
    user_.reset();
    bytes_ = 0;
}

// Returns false when the frame does not fit the limits, and the caller decides what that means:
// Notify cancels the listener, SendText closes the connection. Control frames skip the limits, so
// errors and cancellations can still be queued for a peer that is full. The bytes count from here
// on, also while the frame is held for a batch.
bool ServerCore::Send(Connection& c, OutFrame frame, Kind kind, std::function<void()> lost) {
    std::size_t size = frame.Size();
    if (kind != Kind::Control) {
        if (c.budget->bytes + size > p::kMaxQueuedBytesPerConnection)
            return false;
        if (c.userBudget && c.userBudget->bytes + size > p::kMaxQueuedBytesPerUser)
            return false;
    }
    frame.charge = Charge(c.budget, c.userBudget, size);
    if (!holding_) {
        c.peer.send(std::move(frame));
        return true;
    }
    // Held until the batch's sync. When that fails, an event is dropped (its charge released with it), an
    // answer of a write turns into its failure (lost), and the other answers and errors go out as they are.
    auto held = std::make_shared<OutFrame>(std::move(frame));
    std::function<void()> sent = [send = c.peer.send, held] { send(std::move(*held)); };
    if (!lost && kind != Kind::Event)
        lost = sent;
    Later(std::move(sent), std::move(lost));
    return true;
}

// For frames the peer must not miss. Control frames always fit, so the abort below concerns
// answers. It is passed for both outcomes because the connection has to go whether or not the
// batch is stored.
void ServerCore::SendText(Connection& c, std::string text, Kind kind, std::function<void()> lost) {
    OutFrame f;
    f.head = std::move(text);
    if (Send(c, std::move(f), kind, std::move(lost)))
        return;
    // An answer that does not fit: the peer has stopped reading what it asked for.
    log_("db: closing a connection from " + c.peerAddress + " that does not read its answers");
    Later([abort = c.peer.abort] { abort(); }, [abort = c.peer.abort] { abort(); });
}

// Takes the mutex directly instead of queueing a job, as the caller needs the id at once. Ids
// count upwards and are not reused, so a late job for a closed connection finds nothing.
std::uint64_t ServerCore::Open(const std::string& peerAddress, Peer peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint64_t id = nextConnection_++;
    Connection c;
    c.id = id;
    c.peerAddress = peerAddress;
    c.peer = std::move(peer);
    connections_.emplace(id, std::move(c));
    return id;
}

void ServerCore::Close(std::uint64_t connection) {
    // After the frames already queued for this connection: they were read before it closed.
    Submit([this, connection] {
        auto it = connections_.find(connection);
        if (it == connections_.end())
            return;
        SignOutConnection(it->second);
        connections_.erase(it);
    });
}

// Signing out first takes the connection off its previous user's counts and clears its listeners.
// A caller that wants the client to hear of the lost listeners must cancel them beforehand.
void ServerCore::SignIn(Connection& c, const Auth::Session& s) {
    SignOutConnection(c);
    UserLoad& u = users_[s.uid];
    ++u.connections;
    c.authenticated = true;
    c.uid = s.uid;
    c.tokenHash = s.tokenHash;
    c.userBudget = u.budget;
}

// Gives the user's counts back and clears the session; it does nothing harmful on a connection
// that never signed in. The counts must be adjusted before the listeners and the uid are cleared,
// since both are needed for it. The user's entry goes with its last connection.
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

// Removes one listener and tells the client why. An unknown id is ignored, so the user's count
// drops once per listener. c.uid must still be set, because the count is found through it.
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

void ServerCore::Answer(Connection& c, std::int64_t id, const std::string& extra, Kind kind) {
    std::function<void()> lost;
    // A write is acknowledged before its batch is synced, so its answer needs a replacement in
    // case the commit fails. The connection is looked up again by id at that time, as it may have
    // been closed in between.
    if (kind == Kind::StoredAnswer)
        lost = [this, connId = c.id, id] {
            if (auto it = connections_.find(connId); it != connections_.end())
                Fail(it->second, id, p::kErrInternal, "the write could not be stored");
        };
    SendText(c, "{\"id\":" + std::to_string(id) + ",\"ok\":true" + extra + "}", kind, std::move(lost));
}

void ServerCore::Fail(Connection& c, std::int64_t id, std::string_view code, std::string_view message) {
    SendText(c, "{\"id\":" + std::to_string(id) + ",\"ok\":false,\"error\":" + ErrorJson(code, message) + "}",
             Kind::Control);
}

// For frames without a usable id: there is no request to answer, so the client gets an error
// event. The count is reset by successful requests, so the limit applies to failures in a row, not
// to the total over a connection's life.
void ServerCore::BadFrame(std::uint64_t connId, Connection& c, std::string_view code,
                          std::string_view message) {
    SendText(c, "{\"event\":\"error\",\"error\":" + ErrorJson(code, message) + "}", Kind::Control);
    if (++c.badFrames >= p::kMaxBadFrames) {
        log_("db: closing connection " + std::to_string(connId) + " from " + c.peerAddress +
             " after bad frames");
        CloseForBadFrames(c);
    }
}

// Goes through Later so that the close comes after the error frames already held. 1008 is the
// WebSocket code for a policy violation.
void ServerCore::CloseForBadFrames(Connection& c) {
    auto close = [close = c.peer.close] { close(1008, "too many bad frames"); };
    Later(close, close);
}

// Hands a newly signed-in client the latest message it may have missed, one at most. An empty uid
// in the table means a message for everyone.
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

// Parses the frame on the calling thread without the mutex and queues the rest. The parsed message
// is shared with the job, which may run after this call has returned.
void ServerCore::OnFrame(std::uint64_t connId, std::string text, std::function<void(bool)> done) {
    // The parse is the costly part of a small frame: it runs here, on the network thread, not on the writer.
    auto parsed = std::make_shared<Parsed>();
    parsed->bytes = text.size();
    parsed->ok =
        frame::ParseBounded(text, p::kMaxFrameNesting, p::kMaxFrameValues, &parsed->msg, &parsed->error);
    bool queued = Submit([this, connId, parsed, done = std::move(done)] {
        auto it = connections_.find(connId);
        if (it == connections_.end())
            return done(false);
        // The one guard of a frame: whatever a handler throws ends that frame with "internal", never the
        // server.
        try {
            HandleFrame(connId, it->second, *parsed);
        } catch (const std::exception& e) {
            log_(std::string("db: frame failed: ") + e.what());
        } catch (...) {
            log_("db: frame failed");
        }
        // The connection is looked up again because the handler may have ended it. The flag tells
        // the front whether it is signed in now.
        auto again = connections_.find(connId);
        done(again != connections_.end() && again->second.authenticated);
    });
    if (!queued)
        done(false);
}

// Runs one request on the writer thread with the mutex held. A refusal goes through bad, which
// answers and counts it; a success sets the count back to 0. The path operations share one route:
// get and listen answer from the tree, while set, remove and update are turned into a list of sets
// for Write.
void ServerCore::HandleFrame(std::uint64_t connId, Connection& c, const Parsed& parsed) {
    tree::Error err;
    if (!parsed.ok)
        return BadFrame(connId, c, parsed.error.code, parsed.error.message);
    const Json& msg = parsed.msg;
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
                CloseForBadFrames(c);
            return;
        case frame::Decoded::Ok:
            break;
    }
    const std::int64_t id = rq.id;
    auto bad = [&](std::string_view code, std::string_view message) {
        Fail(c, id, code, message);
        if (++c.badFrames >= p::kMaxBadFrames)
            CloseForBadFrames(c);
    };
    try {
        if (rq.op == frame::Op::Auth) {
            std::optional<Auth::Session> s = auth_->Authenticate(rq.token);
            if (!s)
                return bad(p::kErrUnauthenticated, "unknown or expired token");
            // The limit is checked only when the connection would be added to the user. Sending
            // auth again for the same user passes even at the limit, as that connection is already
            // counted.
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
            // The same user may have come with a newer token. Without this line a revocation of
            // that session would not find the connection.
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
            // An unknown listener is answered with ok as well: the server may have cancelled it
            // while the request was on its way.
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
            // The id of the listen request becomes the listener's id in its events, so it must be
            // free on this connection.
            if (c.listeners.count(id))
                return bad(p::kErrInvalidArgument, "a listener with this id exists");
            if (static_cast<int>(c.listeners.size()) >= p::kMaxListenersPerConnection)
                return bad(p::kErrLimitExceeded, "more than 1000 listeners on one connection");
            // The per-user count spans all of the user's connections, unlike c.listeners. The
            // entry exists because SignIn created it.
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
            // Answer and first event are checked together before anything is registered. The event
            // can then go out as Control, without a second check that might fail after the
            // listener exists. An answer such as {"id":7,"ok":true} takes 18 bytes.
            if (c.budget->bytes + f.Size() + answerBytes > p::kMaxQueuedBytesPerConnection ||
                c.userBudget->bytes + f.Size() + answerBytes > p::kMaxQueuedBytesPerUser)
                return bad(p::kErrLimitExceeded, "the connection does not read its events fast enough");
            // Remembering the value just sent keeps the next Notify from repeating it when nothing
            // has changed.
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
            // An update names children by paths relative to rq.path: {"o/c":"5"} on data/u1
            // becomes a set of data/u1/o/c. The siblings of the named children stay. A bad key
            // refuses the whole update, as nothing has been written yet.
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
        if (auto e = Write(actor, sets, parsed.bytes))
            return bad(e->code, e->message);
        auto again = connections_.find(connId);
        if (again == connections_.end())
            return;
        again->second.badFrames = 0;
        // A stored answer is held until the batch is synced, and turns into an error if that
        // fails.
        Answer(again->second, id, "", Kind::StoredAnswer);
    } catch (const std::exception& e) {
        log_(std::string("db: op failed: ") + e.what());
        Fail(c, id, p::kErrInternal, "the server failed");
    }
}

// ---- push and the global node -----------------------------------------------------------------------------

std::optional<std::string> ServerCore::SessionUid(const std::string& token) {
    // Called from outside the writer, so it waits until no batch is open before it reads the
    // store.
    std::unique_lock<std::mutex> lock(mutex_);
    AwaitStore(lock);
    if (auto s = auth_->Authenticate(token))
        return s->uid;
    return std::nullopt;
}

// Queues the push and blocks until its batch is finished, which is why the job may refer to local
// variables. It must not be called from a job: the writer would wait for itself. A lost batch or a
// stopping server gives 0.
int ServerCore::Push(const std::string& title, const std::string& link, const std::string& uid) {
    std::promise<int> delivered;
    auto answer = delivered.get_future();
    if (!Submit([&] {
            int n = PushLocked(title, link, uid);
            auto tell = [&delivered, n] { delivered.set_value(n); };
            Later(tell, [&delivered] { delivered.set_value(0); });
        }))
        return 0;
    return answer.get();
}

// Returns after the batch holding the new global node is finished, whether or not it could be
// stored. As with Push, a call from inside a job would block the writer.
void ServerCore::FlushWorld() {
    std::promise<void> flushed;
    auto done = flushed.get_future();
    if (!Submit([&] {
            FlushWorldLocked();
            auto tell = [&flushed] { flushed.set_value(); };
            Later(tell, tell);
        }))
        return;
    done.get();
}

// Does not wait. The flag is read inside the job because it belongs to the state under the mutex.
void ServerCore::FlushWorldIfDirty() {
    Submit([this] {
        if (worldDirty_)
            FlushWorldLocked();
    });
}

// ---- the writer -------------------------------------------------------------------------------------------

bool ServerCore::Submit(std::function<void()> job) {
    {
        // The mutex is not recursive: code that already holds it, such as a running job, must not
        // call Submit. A false return means the job will never run.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return false;
        jobs_.push_back(std::move(job));
    }
    jobsReady_.notify_one();
    return true;
}

// Refuses new jobs but lets the queued ones finish: the writer leaves its loop only when the queue
// is empty. A second call finds nothing to join.
void ServerCore::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    jobsReady_.notify_all();
    if (writer_.joinable() && writer_.get_id() != std::this_thread::get_id())
        writer_.join();
}

// Entry for threads other than the writer that need the store. It returns with the lock held and
// no batch open; the store is theirs until they release the lock. The waiter count makes the
// writer pause before its next batch, and the last waiter to get through wakes it again.
void ServerCore::AwaitStore(std::unique_lock<std::mutex>& lock) {
    ++storeWaiters_;
    storeFree_.wait(lock, [this] { return !holding_; });
    if (--storeWaiters_ == 0)
        writerTurn_.notify_all();
}

// The transaction starts with the first write, so a batch of reads opens none and needs no sync.
// Once the transaction is lost, later writes of the batch are refused, because their batch will be
// answered as failed anyway.
void ServerCore::EnsureBatch() {
    if (batchLost_)
        throw std::runtime_error("the batch's transaction was lost");
    if (!inBatch_) {
        store_->Begin();
        inBatch_ = true;
    }
}

// Cleans up after a request that threw. Requests arrive here both from the writer's batches and
// from sign-in threads that work between batches.
void ServerCore::RecoverStore() {
    // Inside a batch a failed request must not roll back the others' writes (a write has its savepoint).
    if (!inBatch_)
        store_->Rollback();
    else if (!store_->InTransaction())
        batchLost_ = true;
}

// Outside a batch sent runs at once and lost is not needed. Inside one both are kept, and the
// writer calls one of them after the commit. The list keeps its order, so a client gets its
// answers and events in the order they were made.
void ServerCore::Later(std::function<void()> sent, std::function<void()> lost) {
    if (!holding_)
        return sent();
    held_.push_back(Held{std::move(sent), std::move(lost)});
}

// Each round takes all waiting jobs, runs them under the lock, commits once and then releases what
// was held. Ten writes that arrive during one sync share the next one. The lock is free only while
// the loop waits or commits.
void ServerCore::WriterLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // A sign-in waiting for the store goes first: a steady stream of writes must not starve it.
        writerTurn_.wait(lock, [this] { return storeWaiters_ == 0; });
        jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
            return;
        // The wait for jobs gives up the lock, so a sign-in may have queued since the check above.
        // It gets its turn before the batch starts.
        if (storeWaiters_ > 0)
            continue;
        std::deque<std::function<void()>> batch;
        batch.swap(jobs_);
        holding_ = true;
        for (auto& job : batch) {
            try {
                job();
            } catch (const std::exception& e) {
                log_(std::string("db: job failed: ") + e.what());
            } catch (...) {
                log_("db: job failed");
            }
            // A job may have caught its own error after SQLite had dropped the transaction, so the
            // state is checked after every job.
            if (inBatch_ && !store_->InTransaction())
                batchLost_ = true;
        }
        batch.clear();
        // A batch that is already lost skips the commit and goes straight to the recovery below.
        bool stored = !batchLost_;
        if (inBatch_) {
            // The sync runs without the lock: the network threads queue the next batch meanwhile, and
            // everyone else waits in AwaitStore (holding_ is still set).
            std::string failure;
            lock.unlock();
            try {
                if (stored)
                    store_->Commit();
            } catch (const std::exception& e) {
                stored = false;
                failure = e.what();
            }
            lock.lock();
            inBatch_ = false;
            if (!stored) {
                // The tree already contains the writes that were not stored. It is read again from
                // the database, and the global node is marked for recomputation.
                store_->Rollback();
                LoadTree();
                worldDirty_ = true;
                log_("database: a batch of writes could not be stored: " + failure.substr(0, 200));
            }
        }
        // Must be cleared before the held calls run: a lost answer calls Fail, which has to send
        // directly now instead of being held again.
        holding_ = false;
        batchLost_ = false;
        std::vector<Held> held;
        held.swap(held_);
        std::vector<Path> changed;
        changed.swap(batchChanged_);
        // One call that throws is logged and does not keep the others from going out. A held event
        // has no lost call and is simply dropped.
        for (auto& h : held) {
            try {
                if (stored)
                    h.sent();
                else if (h.lost)
                    h.lost();
            } catch (const std::exception& e) {
                log_(std::string("db: sending failed: ") + e.what());
            }
        }
        held.clear();
        // What the listeners were shown of a lost batch is taken back by the stored values.
        if (!stored && !changed.empty())
            Notify(changed, changed);
        storeFree_.notify_all();
    }
}

// Stores the message and queues it for the connections that match; an empty uid matches every
// signed-in one. The result counts frames accepted for sending, not messages read. The row lets
// SendNewestPush deliver it to clients that connect later.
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

// Computes node w from all users: how many have each of the digits 1 to 5 in o/f, the three best
// scores, and the twelve leading players. It walks every user, so it runs in batches of changes
// rather than per write. The dirty flag is cleared first, so that a failing Write can set it again
// for another try.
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
            // Each digit counts once per user: "135" adds one to groups 1, 3 and 5, and "11" adds
            // one to group 1.
            for (int g = 1; g <= 5; ++g)
                if (done.find(static_cast<char>('0' + g)) != std::string::npos)
                    ++finished[g];
            std::int64_t score = 0;
            if (Reachable(text(tree::Find(user, {"o", "c"})), &score))
                best.push_back(score);
            // A player needs a rank of exactly two digits and usable points to be listed. Users
            // without them still count in the figures above.
            std::string rank = text(tree::Find(user, {"r"}));
            if (rank.size() != 2 || rank.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::int64_t points = 0;
            if (!Reachable(text(tree::Find(user, {"p"})), &points))
                continue;
            players.push_back({points, it.key(), rank + "-" + WorldName(text(tree::Find(user, {"o", "u"})))});
        }
    }
    // Equal points are ordered by uid. Without a fixed order the text of w could differ between
    // runs with the same data and cause needless writes and events.
    std::sort(players.begin(), players.end(), [](const Player& a, const Player& b) {
        return a.points != b.points ? a.points > b.points : a.uid < b.uid;
    });
    std::sort(best.rbegin(), best.rend());
    Json w = Json::object();
    for (int g = 1; g <= 5; ++g)
        w["k" + std::to_string(g)] = std::to_string(finished[g]);
    for (std::size_t i = 0; i < 3; ++i)
        w["b" + std::to_string(i + 1)] = i < best.size() ? std::to_string(best[i]) : "0";
    // Two players share one entry, so six entries hold places 1 to 12. Ranks 07 and 12 with the
    // names Ann and Bob give "07-Ann#12-Bob"; with three players, entry 1 ends in a bare '#'.
    // WorldName has removed '-' and '#' from names, so the separators stay unambiguous.
    for (std::size_t i = 0; i < 6; ++i) {
        std::string a = 2 * i < players.size() ? players[2 * i].entry : "";
        std::string b = 2 * i + 1 < players.size() ? players[2 * i + 1].entry : "";
        w["t"][std::to_string(i)] = a + "#" + b;
    }
    const Json* current = tree::Find(root_, {"w"});
    // An unchanged result is not written, which spares a transaction and a round of listener
    // checks.
    if (current && tree::Dump(*current) == tree::Dump(w))
        return;
    Write(Actor{"", true}, {{Path{"w"}, w}}, 0);
}

// ---- HTTP -------------------------------------------------------------------------------------------------

std::optional<ServerCore::Actor> ServerCore::ActorFromBearer(const HttpReq& req) {
    // The admin token is compared first and in constant time, so the duration does not show how
    // much of a guess was right. Anything else must be a live session token. A missing or
    // different scheme gives no actor.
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

// Serves the database over HTTP under the same rules as the WebSocket operations, since both use
// Read and Write. PUT replaces a node, PATCH sets the named children, DELETE stores null. It is
// called from the writer's batch, and OnHttp holds the result until the commit.
HttpResult ServerCore::Rest(const HttpReq& req, const std::string& target) {
    auto actor = ActorFromBearer(req);
    if (!actor)
        return ErrorResult(p::kErrUnauthenticated, "a bearer token is needed");
    // Drops "/db/", then the ending: "/db/data/u1.json" leads to data/u1. The caller has checked
    // the prefix.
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
        // A missing node and a stored null look alike in the body, so the header tells whether the
        // node exists.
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

// Decides whose address a request counts for. The header is believed only when the direct peer is
// the configured proxy, since any other client could write what it likes into it. A missing or
// implausible entry falls back to the peer.
std::string ServerCore::ClientAddress(const std::string& peer,
                                      const std::map<std::string, std::string>& headers) const {
    if (options_.trustedProxy.empty() || peer != options_.trustedProxy)
        return peer;
    // The header map is searched by lower-case name, while the option may be written as
    // "X-Forwarded-For".
    std::string name = options_.proxyHeader;
    for (char& ch : name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto it = headers.find(name);
    if (it == headers.end())
        return peer;
    // The proxy appends the address it saw: the last entry is the one it vouches for.
    std::string_view v = it->second;
    // For "first, second" this keeps " second", and the loops below remove the blank.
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

// The query is cut off first, as in HandleHttp, so both judge the same path. Everything not
// matched here runs as a writer job.
bool ServerCore::IsAuthRoute(std::string_view target) {
    target = target.substr(0, target.find('?'));
    return target.rfind("/auth/", 0) == 0 || target.rfind("/idp/", 0) == 0;
}

void ServerCore::OnHttp(HttpReq req, std::function<void(HttpResult)> done) {
    if (IsAuthRoute(req.target)) {
        // Password hashing lets go of the lock (Auth::Context::unlocked): between batches, never in one.
        HttpResult result;
        {
            // Runs on the caller's thread and not on the writer, so a slow password hash does not
            // hold up the writes. The result is handed over after the lock is released.
            std::unique_lock<std::mutex> lock(mutex_);
            AwaitStore(lock);
            result = HandleHttp(req);
        }
        return done(std::move(result));
    }
    auto shared = std::make_shared<HttpReq>(std::move(req));
    bool queued = Submit([this, shared, done] {
        auto result = std::make_shared<HttpResult>(HandleHttp(*shared));
        // When the commit fails, a GET still gets its answer, while any other method reports a
        // failure, because its effect was not kept.
        std::function<void()> lost = [done, result] { done(*result); };
        if (shared->method != "GET")
            lost = [done] { done(ErrorResult(p::kErrInternal, "the write could not be stored")); };
        Later([done, result] { done(std::move(*result)); }, std::move(lost));
    });
    if (!queued)
        done(ErrorResult(p::kErrInternal, "the server is stopping"));
}

// Routes one request; the caller holds the mutex, either as a writer job or between batches. The
// peer is replaced by the client's address first, so everything after it sees the same one.
// Exceptions end here as an internal error after the store has been put in order.
HttpResult ServerCore::HandleHttp(HttpReq& req) {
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
            // A value missing in the config table gets the default given here, so the app receives
            // all three fields in any case.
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
            // A valid user session is not enough here: the actor must come from the admin token.
            auto actor = ActorFromBearer(req);
            if (!actor || !actor->admin)
                return ErrorResult(p::kErrPermissionDenied, "the admin token is needed");
            Json body;
            tree::Error perr;
            // An empty body is read as an empty object, so a route without parameters can be
            // called without one.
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
                // Calls PushLocked directly, because this already runs on the writer; Push would
                // wait for the thread it is on.
                return JsonResult({{"delivered", PushLocked(title, link, uid)}});
            }
            if (target == "/admin/world" && req.method == "POST") {
                FlushWorldLocked();
                return JsonResult(Json::object());
            }
            return ErrorResult(p::kErrNotFound, "no such route");
        }
        // The auth service comes last and returns nothing for a route it does not know, which then
        // ends as not found.
        if (auto r = auth_->Handle(req, target, ParseForm(queryText)))
            return *r;
        return ErrorResult(p::kErrNotFound, "no such route");
    } catch (const std::exception& e) {
        RecoverStore();
        log_(std::string("http: ") + req.method + " " + target.substr(0, 100) + " failed: " + e.what());
        return ErrorResult(p::kErrInternal, "the server failed");
    } catch (...) {
        RecoverStore();
        log_(std::string("http: ") + req.method + " " + target.substr(0, 100) + " failed");
        return ErrorResult(p::kErrInternal, "the server failed");
    }
}

}  // namespace mirelo
