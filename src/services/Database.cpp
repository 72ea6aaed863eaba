/*
 * Keeps a local copy of parts of the server's JSON tree and lays the user's unacknowledged writes
 * over it, so listeners can see a write before the server confirms it. Get, Write and Listen
 * record a request and, when connected, send it as a numbered op. OnFrame matches answers through
 * inFlight_ and passes values to ApplyServer, after which RefreshListeners recomputes what each
 * listener sees through Visible. Connection events are posted through post_ and the state has no
 * locks, so callers must use that same thread. Persistence has to be chosen before the first
 * request.
 */
#include "services/Database.h"

#include <algorithm>

#include "engine/Log.h"

namespace services {

using dbtree::Json;

// A placeholder, not a time: the server fills in its clock, and until then Visible resolves it
// with Now().
Json ServerTimestamp() {
    return Json{{".sv", "timestamp"}};
}

DatabaseReference DatabaseReference::Child(const std::string& relativePath) const {
    return DatabaseReference(db_, path_.empty() ? relativePath : path_ + "/" + relativePath);
}
void DatabaseReference::GetValue(Callback<DataSnapshot> done) const {
    db_->Get(path_, std::move(done));
}
// Writing null means deleting, so it goes out as "remove", an op that carries no value.
void DatabaseReference::SetValue(const Json& value, Callback<Unit> done) const {
    db_->Write(value.is_null() ? "remove" : "set", path_, value, std::move(done));
}
void DatabaseReference::UpdateChildren(const Json& children, Callback<Unit> done) const {
    db_->Write("update", path_, children, std::move(done));
}
void DatabaseReference::RemoveValue(Callback<Unit> done) const {
    db_->Write("remove", path_, Json(), std::move(done));
}
ListenerId DatabaseReference::AddValueListener(ValueHandler handler) const {
    return db_->Listen(path_, std::move(handler));
}
void DatabaseReference::RemoveValueListener(ListenerId id) const {
    db_->Unlisten(id);
}

namespace {

// Compact text on one line. Invalid UTF-8 is replaced, since dump would otherwise throw on it.
std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Starts from a general error and overrides only the fields the message has, so a reply without
// details still gives a usable code and text.
ServiceError ErrorOf(const Json& msg) {
    ServiceError e{"internal", "the server failed"};
    if (msg.contains("error") && msg["error"].is_object()) {
        e.code = msg["error"].value("code", e.code);
        e.message = msg["error"].value("message", e.message);
    }
    return e;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// The handlers only post, because they may run on the connection's thread while the state belongs
// to the main one. The authFailed handler touches no member and logs directly.
Database::Database(Endpoint endpoint, PostFn post, DatabaseOptions options)
    : endpoint_(std::move(endpoint)), post_(std::move(post)), options_(std::move(options)) {
    DbConnection::Handlers h;
    h.opened = [this](std::uint64_t g, std::string uid) {
        lifetime_.Post(post_, [this, g, uid] { OnOpened(g, uid); });
    };
    h.frame = [this](std::uint64_t g, std::string f) {
        lifetime_.Post(post_, [this, g, f = std::move(f)] { OnFrame(g, f); });
    };
    h.closed = [this](std::uint64_t g) { lifetime_.Post(post_, [this, g] { OnClosed(g); }); };
    h.authFailed = [](std::string, ServiceError e) {
        engine::LogError("database: the server refused the session: " + e.message);
    };
    h.tick = [this] { lifetime_.Post(post_, [this] { OnTick(); }); };
    // Created last, as its handlers use post_ and lifetime_.
    connection_ = std::make_unique<DbConnection>(endpoint_, options_.reconnect, std::move(h));
}

// The handlers capture this, so the connection goes before the members they reach.
Database::~Database() {
    connection_.reset();
}

std::int64_t Database::Now() const {
    if (options_.clock)
        return options_.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Database::SetPersistenceEnabled(bool on) {
    // Get, Write and Listen set used_. Switching later would mix a loaded cache and queue with
    // live state.
    if (used_) {
        engine::LogError("database: persistence must be set before the first use; ignored");
        return false;
    }
    if (on == persistence_)
        return true;
    persistence_ = on;
    store_.reset();
    if (!on || options_.storeFile.empty())
        return true;
    store_ = std::make_unique<OfflineStore>(options_.storeFile);
    if (!store_->Ok()) {
        store_.reset();
        return false;
    }
    // Seeds the local tree and marks each cached path as complete, which lets Visible answer
    // before any connection exists. Rows that no longer parse are skipped.
    for (const auto& e : store_->Cache()) {
        Keys keys;
        if (!dbtree::SplitPath(e.path, &keys, nullptr))
            continue;
        Json v = Json::parse(e.value, nullptr, false);
        if (v.is_discarded())
            continue;
        dbtree::SetAt(serverTree_, keys, v);
        complete_.insert(e.path);
    }
    ReloadPending();
    return true;
}

void Database::Use() {
    used_ = true;
}

// Called on sign-in, sign-out and token renewal. A new token for the same user drops the
// connection but keeps the queue; another uid also swaps the queue.
void Database::SetSession(const std::string& token, const std::string& uid) {
    const bool userChanged = uid != uid_;
    // Nothing more goes over a connection signed in with the old token.
    if (token != token_ && connected_)
        OnClosed(generation_);
    // Both are set before ReloadPending, which loads the rows of uid_.
    token_ = token;
    uid_ = uid;
    if (userChanged)
        ReloadPending();
    connection_->SetToken(token);
}

// The queue in memory is the signed-in user's: another user's writes wait in the store for their session.
// Writes of this run that were never stored cannot follow their user and end as cancelled.
void Database::ReloadPending() {
    std::deque<PendingWrite> old;
    // Emptied first, so the old entries no longer count in Visible while the new queue is built.
    old.swap(pending_);
    for (auto& w : old) {
        // Without this a late answer could still find an entry for a write that has left the
        // queue.
        if (w.opId)
            inFlight_.erase(w.opId);
        if (w.done) {
            auto done = w.done;
            lifetime_.Post(post_, [done] { done(Result<Unit>::Cancelled()); });
        }
    }
    if (store_ && !uid_.empty()) {
        for (const auto& row : store_->Pending(uid_)) {
            PendingWrite w;
            // seq identifies the write within this run and storeSeq its row in the store. Both are
            // needed: the first matches answers, the second removes the row after one.
            w.seq = nextSeq_++;
            w.storeSeq = row.seq;
            w.kind = row.kind;
            w.path = row.path;
            w.value = Json::parse(row.value, nullptr, false);
            if (w.value.is_discarded() || !dbtree::SplitPath(w.path, &w.keys, nullptr)) {
                // A row that cannot be read can never be sent, so it is deleted instead of failing
                // again at every load.
                store_->Remove(row.seq);
                continue;
            }
            pending_.push_back(std::move(w));
        }
    }
    // Applies when the queue is reloaded over an open connection. After a token change connected_
    // is false, and OnOpened sends the writes instead.
    if (connected_)
        for (auto& w : pending_)
            SendWrite(w);
    ScheduleRefresh();
}

// All kinds of op draw from one id sequence, so an answer's id alone identifies its request. The
// entry is recorded before the send, ready for the answer.
std::int64_t Database::SendOp(Json op, InFlight what) {
    const std::int64_t id = nextOp_++;
    op["id"] = id;
    inFlight_[id] = what;
    connection_->Send(generation_, Dump(op));
    return id;
}

// "set" carries value, "update" carries children and "remove" only the path.
void Database::SendWrite(PendingWrite& w) {
    Json op{{"op", w.kind}, {"path", w.path}};
    if (w.kind == "set")
        op["value"] = w.value;
    if (w.kind == "update")
        op["children"] = w.value;
    // The answer is tied to seq rather than to a pointer or index, which would not survive erasing
    // from the queue.
    w.opId = SendOp(std::move(op), {InFlight::Kind::Write, static_cast<std::uint64_t>(w.seq)});
}

void Database::SendRead(std::uint64_t id, Read& r) {
    r.opId = SendOp(Json{{"op", "get"}, {"path", r.path}}, {InFlight::Kind::Read, id});
}

// The op's id doubles as the listener's id on the server: sent as op 12, its events arrive with
// "listener" 12. A reconnect sends it again under a new id, while the caller's ListenerId stays
// the same.
void Database::SendListen(std::uint64_t id, Listener& l) {
    l.serverId = SendOp(Json{{"op", "listen"}, {"path", l.path}}, {InFlight::Kind::Listen, id});
}

// Connected, it asks the server even if a value is cached. Offline, it answers from the local view
// if that is known, and otherwise waits for a connection or the time-out.
void Database::Get(const std::string& path, Callback<DataSnapshot> done) {
    Use();
    Keys keys;
    std::string why;
    if (!dbtree::SplitPath(path, &keys, &why)) {
        lifetime_.Post(post_, [done, why] { done(Result<DataSnapshot>::Fail("invalid-path", why)); });
        return;
    }
    if (!connected_) {
        if (auto v = Visible(keys)) {
            DataSnapshot snap(path, *v);
            lifetime_.Post(post_, [done, snap] { done(Result<DataSnapshot>::Ok(snap)); });
            return;
        }
    }
    // Registered before sending, so that an offline read stays in reads_ for OnOpened to send.
    const std::uint64_t id = nextRead_++;
    Read& r = reads_[id];
    r.keys = std::move(keys);
    r.path = path;
    r.done = std::move(done);
    r.deadline = std::chrono::steady_clock::now() + options_.readTimeout;
    if (connected_)
        SendRead(id, r);
    UpdateTicking();
}

// Ends a read exactly once: an id that is no longer in reads_ is ignored, so a time-out and a late
// answer cannot both reach the caller.
void Database::AnswerRead(std::uint64_t id, std::optional<Result<DataSnapshot>> result) {
    auto it = reads_.find(id);
    if (it == reads_.end())
        return;
    // Taken out of the map before the callback runs, since that may call Get and change reads_.
    Read r = std::move(it->second);
    reads_.erase(it);
    if (r.opId)
        inFlight_.erase(r.opId);
    UpdateTicking();
    // No result given means answering from the local view, which includes pending writes. An
    // unknown path becomes a snapshot that does not exist.
    if (!result) {
        auto v = Visible(r.keys);
        result = Result<DataSnapshot>::Ok(DataSnapshot(r.path, v.value_or(Json())));
    }
    if (r.done)
        r.done(std::move(*result));
}

// Checks everything first, then stores, queues and sends. Failures are posted, so done is not
// called from inside Write.
void Database::Write(const std::string& kind, const std::string& path, const Json& value,
                     Callback<Unit> done) {
    Use();
    PendingWrite w;
    std::string why;
    if (!dbtree::SplitPath(path, &w.keys, &why)) {
        lifetime_.Post(post_, [done, why] {
            if (done)
                done(Result<Unit>::Fail("invalid-path", why));
        });
        return;
    }
    if (kind == "update") {
        if (!value.is_object()) {
            lifetime_.Post(post_, [done] {
                if (done)
                    done(Result<Unit>::Fail("invalid-argument", "update needs an object of children"));
            });
            return;
        }
        // Keys of an update may themselves be paths such as "a/b". All are checked before anything
        // is queued, so one bad key rejects the whole update.
        for (auto it = value.begin(); it != value.end(); ++it) {
            Keys child;
            if (!dbtree::SplitPath(it.key(), &child, &why)) {
                lifetime_.Post(post_, [done, why] {
                    if (done)
                        done(Result<Unit>::Fail("invalid-path", why));
                });
                return;
            }
        }
    }
    // Queued writes belong to a user; without a uid there is no session that could send them
    // later.
    if (uid_.empty()) {
        lifetime_.Post(post_, [done] {
            if (done)
                done(Result<Unit>::Fail("unauthenticated", "no user is signed in"));
        });
        return;
    }
    w.seq = nextSeq_++;
    w.kind = kind;
    w.path = path;
    w.value = kind == "remove" ? Json() : value;
    w.done = std::move(done);
    // Stored before it is sent, so a write whose answer never arrives is still there to load at
    // the next start.
    if (store_)
        w.storeSeq = store_->Append(uid_, kind, path, Dump(w.value));
    pending_.push_back(std::move(w));
    if (connected_)
        SendWrite(pending_.back());
    // Listeners see the new value without waiting for the server, but from a posted call, so no
    // handler runs inside Write.
    ScheduleRefresh();
}

// Returns an id even for a bad path. The handler then gets the error and nothing is registered, so
// a later Unlisten with that id does nothing.
ListenerId Database::Listen(const std::string& path, ValueHandler handler) {
    Use();
    const ListenerId id = nextListener_++;
    Listener l;
    std::string why;
    if (!dbtree::SplitPath(path, &l.keys, &why)) {
        lifetime_.Post(post_, [handler, why] { handler(Result<DataSnapshot>::Fail("invalid-path", why)); });
        return id;
    }
    l.path = path;
    l.handler = std::move(handler);
    // SendListen must get the element in the map, because it stores the server id there and l has
    // been moved from.
    auto& stored = listeners_[id] = std::move(l);
    if (connected_)
        SendListen(id, stored);
    ScheduleRefresh();
    return id;
}

void Database::Unlisten(ListenerId id) {
    auto it = listeners_.find(id);
    if (it == listeners_.end())
        return;
    // Offline, the server holds nothing to cancel. The reference is 0 because OnAnswer ignores the
    // reply.
    if (connected_ && it->second.serverId)
        SendOp(Json{{"op", "unlisten"}, {"listener", it->second.serverId}}, {InFlight::Kind::Unlisten, 0});
    listeners_.erase(it);
}

void Database::OnOpened(std::uint64_t generation, const std::string& uid) {
    // A connection made with the previous session's token (the session changed while it opened): the
    // queued writes of the current user must not go over it, or the server would refuse and drop them.
    // The connection thread replaces it with one for the new token.
    if (uid != uid_) {
        engine::LogError("database: a connection signed in as another user was not used");
        return;
    }
    generation_ = generation;
    connected_ = true;
    // Ids from the former connection will not be answered on this one; everything still open is
    // sent again below with new ids.
    inFlight_.clear();
    // Listeners go ahead of the queued writes: ApplyAcked counts on them having the stored value
    // before a write is acknowledged.
    for (auto& [id, l] : listeners_)
        SendListen(id, l);
    for (auto& w : pending_)
        SendWrite(w);
    for (auto& [id, r] : reads_)
        SendRead(id, r);
    ConnectionChanged.Raise(true);
}

void Database::OnClosed(std::uint64_t generation) {
    // SetSession may have closed this generation already, and a posted event can arrive after a
    // newer connection opened. Either way there is nothing left to undo.
    if (generation != generation_ || !connected_)
        return;
    connected_ = false;
    inFlight_.clear();
    for (auto& [id, l] : listeners_) {
        l.serverId = 0;
        // ApplyAcked must not lay a value from the old connection over a later write. What was
        // last delivered is kept, so reconnecting with the same value does not call the handler
        // again.
        l.lastServer.reset();
    }
    for (auto& w : pending_)
        w.opId = 0;
    // Reads the cache can answer end now; the others wait for the next connection or their time-out.
    std::vector<std::uint64_t> answerable;
    for (auto& [id, r] : reads_) {
        r.opId = 0;
        if (Visible(r.keys))
            answerable.push_back(id);
    }
    // Ids are collected first because a callback may add or remove reads, which would disturb the
    // loop over the map.
    for (auto id : answerable)
        AnswerRead(id, std::nullopt);
    ConnectionChanged.Raise(false);
}

// Also covers reads already sent: a server that stays silent on an open connection ends them the
// same way.
void Database::OnTick() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::uint64_t> expired;
    for (const auto& [id, r] : reads_)
        if (r.deadline <= now)
            expired.push_back(id);
    for (auto id : expired)
        AnswerRead(id,
                   Result<DataSnapshot>::Fail(kErrTimeout, "the database did not answer in time (offline?)"));
}

// Ticks serve only the deadlines of reads, so they run only while a read is waiting.
void Database::UpdateTicking() {
    connection_->SetTicking(!reads_.empty());
}

void Database::DropConnectionForTests() {
    connection_->DropForTests();
}

void Database::OnFrame(std::uint64_t generation, const std::string& text) {
    // Frames were posted and may be handled after their connection closed. Their ids and values
    // belong to a state that has been reset.
    if (generation != generation_ || !connected_)
        return;
    Json msg = Json::parse(text, nullptr, false);
    // A parse error gives a discarded value instead of throwing, and that is not an object either.
    if (!msg.is_object()) {
        engine::LogError("database: the server sent a frame that is not a JSON object");
        return;
    }
    if (msg.contains("event"))
        OnEvent(msg);
    else if (msg.contains("id"))
        OnAnswer(msg);
}

void Database::OnEvent(const Json& msg) {
    const std::string event = msg.value("event", std::string());
    if (event == "push") {
        PushReceived.Raise(msg.value("title", std::string()), msg.value("link", std::string()));
        return;
    }
    if (event == "error") {
        engine::LogError("database: the server reported: " + ErrorOf(msg).message);
        return;
    }
    if (!msg.contains("listener") || !msg["listener"].is_number_integer())
        return;
    const std::int64_t serverId = msg["listener"];
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const auto& p) { return p.second.serverId == serverId; });
    if (it == listeners_.end())
        return;
    if (event == "value") {
        // A missing value means that nothing is stored at the path, which is kept as null.
        it->second.lastServer = msg.contains("value") ? msg["value"] : Json();
        ApplyServer(it->second.keys, *it->second.lastServer);
        // Every listener is checked, since a change at "a/b" also alters what a listener on "a" or
        // "a/b/c" sees.
        RefreshListeners();
    } else if (event == "cancel") {
        // Moved out and erased before the call, so the handler may itself add or remove listeners.
        ValueHandler handler = std::move(it->second.handler);
        listeners_.erase(it);
        if (handler)
            handler(Result<DataSnapshot>::Fail({ErrorOf(msg)}));
    }
}

void Database::OnAnswer(const Json& msg) {
    if (!msg["id"].is_number_integer())
        return;
    auto it = inFlight_.find(msg["id"].get<std::int64_t>());
    if (it == inFlight_.end())
        return;
    // Copied, as the erase below would leave a reference dangling.
    const InFlight what = it->second;
    inFlight_.erase(it);
    const bool ok = msg.value("ok", false);
    switch (what.kind) {
        case InFlight::Kind::Read: {
            auto r = reads_.find(what.ref);
            if (r == reads_.end())
                return;
            r->second.opId = 0;
            if (!ok) {
                AnswerRead(what.ref, Result<DataSnapshot>::Fail({ErrorOf(msg)}));
                return;
            }
            // The keys are read here, before AnswerRead erases the entry.
            ApplyServer(r->second.keys, msg.value("exists", false) ? msg["value"] : Json());
            AnswerRead(what.ref, std::nullopt);
            RefreshListeners();
            return;
        }
        case InFlight::Kind::Write: {
            auto w = std::find_if(pending_.begin(), pending_.end(), [&](const PendingWrite& p) {
                return p.seq == static_cast<std::int64_t>(what.ref);
            });
            if (w == pending_.end())
                return;
            if (!ok && ErrorOf(msg).code == "unauthenticated") {
                w->opId = 0;  // kept for the next session
                return;
            }
            // Leaves the queue and the store before listeners refresh, or Visible would lay it
            // over the server's value again. For a refused write this is what takes listeners back
            // to the server's value.
            PendingWrite done = std::move(*w);
            pending_.erase(w);
            if (store_ && done.storeSeq)
                store_->Remove(done.storeSeq);
            if (ok)
                ApplyAcked(done);
            else
                engine::LogError("database: the server refused a write to " + done.path + ": " +
                                 ErrorOf(msg).message);
            RefreshListeners();
            if (done.done)
                done.done(ok ? Result<Unit>::Ok({}) : Result<Unit>::Fail({ErrorOf(msg)}));
            return;
        }
        case InFlight::Kind::Listen: {
            // Success needs no work: values arrive as separate events.
            if (ok)
                return;
            auto l = listeners_.find(what.ref);
            if (l == listeners_.end())
                return;
            ValueHandler handler = std::move(l->second.handler);
            listeners_.erase(l);
            if (handler)
                handler(Result<DataSnapshot>::Fail({ErrorOf(msg)}));
            return;
        }
        case InFlight::Kind::Unlisten:
            return;
    }
}

// A path is known if it or any ancestor was received whole. For "a/b" this tests "", "a" and
// "a/b", so a complete "a" also proves that a missing "a/b" does not exist.
bool Database::ServerKnows(const Keys& keys) const {
    if (complete_.empty())
        return false;
    std::string path;
    if (complete_.count(path))
        return true;
    for (const auto& k : keys) {
        path += path.empty() ? k : "/" + k;
        if (complete_.count(path))
            return true;
    }
    return false;
}

// The server's value with the writes still pending laid over it, in order: what the app should see.
std::optional<Json> Database::Visible(const Keys& keys) const {
    // Null alone cannot tell "absent" from "never loaded", so that is tracked separately.
    bool known = ServerKnows(keys);
    Json v = known ? dbtree::GetAt(serverTree_, keys) : Json();
    auto apply = [&](const Keys& at, const Json& value) {
        // The write covers the whole requested path: with {"b": 5} pending at "a", a view of "a/b"
        // becomes 5 and is known even if the server never sent it.
        if (dbtree::IsAncestorOrSame(at, keys)) {
            v = dbtree::GetAt(dbtree::Normalize(value),
                              Keys(keys.begin() + static_cast<long>(at.size()), keys.end()));
            known = true;
        } else if (dbtree::IsAncestorOrSame(keys, at)) {
            // The write lies below the requested path and changes only part of it. It does not
            // make the rest known: a pending "a/b" alone leaves "a" unknown.
            dbtree::SetAt(v, Keys(at.begin() + static_cast<long>(keys.size()), at.end()), value);
        }
    };
    for (const auto& w : pending_) {
        // An update replaces only the children it names, so each is applied as its own write at
        // the joined path.
        if (w.kind == "update") {
            for (auto it = w.value.begin(); it != w.value.end(); ++it) {
                Keys child;
                if (dbtree::SplitPath(it.key(), &child, nullptr))
                    apply(Concat(w.keys, child), it.value());
            }
        } else {
            apply(w.keys, w.value);
        }
    }
    if (!known)
        return std::nullopt;
    // Resolved on the way out only, so pending writes keep the placeholder for the server.
    return dbtree::ResolveServerValues(v, Now());
}

// Puts a value into the local tree and keeps complete_ minimal: no entry lies below another. The
// store follows the same division, one cached value per complete path.
void Database::ApplyServer(const Keys& keys, const Json& value) {
    dbtree::SetAt(serverTree_, keys, value);
    const std::string path = dbtree::JoinPath(keys);
    std::string covering;
    bool covered = false;
    {
        std::string p;
        // The root is an ancestor of every path but itself, and the loop below starts at the first
        // key.
        if (complete_.count(p) && !keys.empty())
            covered = true;
        // Stops before the last key, so only true ancestors count. For "a/b/c" with "a" complete,
        // covering becomes "a".
        for (std::size_t i = 0; i + 1 < keys.size() && !covered; ++i) {
            p += p.empty() ? keys[i] : "/" + keys[i];
            if (complete_.count(p)) {
                covered = true;
                covering = p;
            }
        }
    }
    if (covered) {
        if (store_) {
            Keys ck;
            dbtree::SplitPath(covering, &ck, nullptr);
            // Rewrites the ancestor's whole value, because the cache holds it under that path and
            // not under the changed one.
            store_->PutCache(covering, Dump(dbtree::GetAt(serverTree_, ck)));
        }
        return;
    }
    // The new value includes everything beneath it, so entries at or below this path are
    // redundant: receiving "a" removes "a/b".
    for (auto it = complete_.begin(); it != complete_.end();) {
        Keys k;
        dbtree::SplitPath(*it, &k, nullptr);
        if (dbtree::IsAncestorOrSame(keys, k))
            it = complete_.erase(it);
        else
            ++it;
    }
    complete_.insert(path);
    if (store_)
        store_->PutCache(path, Dump(dbtree::GetAt(serverTree_, keys)));
}

// An acknowledged write is part of the server's value now, also where no listener reported it back.
void Database::ApplyAcked(const PendingWrite& w) {
    // Read once, so that all children of one update get the same time.
    const std::int64_t now = Now();
    if (w.kind == "update") {
        for (auto it = w.value.begin(); it != w.value.end(); ++it) {
            Keys child;
            if (dbtree::SplitPath(it.key(), &child, nullptr))
                ApplyServer(Concat(w.keys, child), dbtree::ResolveServerValues(it.value(), now));
        }
    } else {
        ApplyServer(w.keys, dbtree::ResolveServerValues(w.value, now));
    }
    // The server may have stored something else (its clock, a bounded counter, a consumed command); a
    // listener at or near the path got the stored value before this answer, so that value wins.
    std::vector<const Listener*> overlapping;
    for (const auto& [id, l] : listeners_)
        if (l.lastServer &&
            (dbtree::IsAncestorOrSame(l.keys, w.keys) || dbtree::IsAncestorOrSame(w.keys, l.keys)))
            overlapping.push_back(&l);
    // Shorter paths first, so that where two listeners overlap the deeper one's value is applied
    // last and stays.
    std::sort(overlapping.begin(), overlapping.end(),
              [](const Listener* a, const Listener* b) { return a->keys.size() < b->keys.size(); });
    for (const Listener* l : overlapping)
        ApplyServer(l->keys, *l->lastServer);
}

// Several writes in a row share one posted refresh. The flag is cleared before the refresh, so a
// write made by a handler can schedule another.
void Database::ScheduleRefresh() {
    if (refreshScheduled_)
        return;
    refreshScheduled_ = true;
    lifetime_.Post(post_, [this] {
        refreshScheduled_ = false;
        RefreshListeners();
    });
}

void Database::RefreshListeners() {
    // Handlers may add or remove listeners, so the loop runs over a copy of the ids and looks each
    // one up again.
    std::vector<ListenerId> ids;
    for (const auto& [id, l] : listeners_)
        ids.push_back(id);
    for (auto id : ids) {
        auto it = listeners_.find(id);  // an earlier handler may have removed it
        if (it == listeners_.end())
            continue;
        auto v = Visible(it->second.keys);
        // With nothing known yet the handler is not called; reporting null would claim that the
        // path is empty.
        if (!v)
            continue;
        // Compared as text with the last delivery, so a handler hears only of changes. An
        // acknowledgement that confirms the value already shown stays silent.
        std::string dump = Dump(*v);
        if (it->second.delivered && dump == it->second.lastDump)
            continue;
        // Recorded before the call: a refresh started from inside the handler then finds this
        // value already delivered.
        it->second.delivered = true;
        it->second.lastDump = std::move(dump);
        // A copy, because the handler may remove its own listener while it runs.
        ValueHandler handler = it->second.handler;
        handler(Result<DataSnapshot>::Ok(DataSnapshot(it->second.path, *v)));
    }
}

}  // namespace services
