/*
 * Keeps a local picture of one room in step with the server over a single link. Requests go out
 * with a rising id, and those that expect an answer are remembered in pending_. Service polls the
 * link and passes each frame to Handle, which matches replies by id and applies events by name.
 * Joined fills the room state and LeftRoomState empties it, before any callback that reports the
 * change. A rejoin that first needs a new connection waits in rejoinWhenReady_ until Service sees
 * the link ready.
 */
#include "services/rooms/RoomClient.h"

#include <algorithm>
#include <limits>

#include "server/Protocol.h"

namespace services::rooms {

namespace {

// Empty callbacks are skipped, so a listener need only fill in those it wants.
template <typename F, typename... A>
void Raise(const F& f, A&&... a) {
    if (f)
        f(std::forward<A>(a)...);
}

ServiceError ErrorOf(const Json& msg) {
    // These defaults stand in for whatever is absent: an error object holding only a code keeps
    // the message given here.
    ServiceError e{"internal", "the server gave no reason"};
    if (msg.contains("error") && msg["error"].is_object()) {
        e.code = msg["error"].value("code", e.code);
        e.message = msg["error"].value("message", e.message);
    }
    return e;
}

// Unlike value(), which throws on a string and cuts 2.7 to 2, this gives the fallback for anything
// that is not an integer.
int IntOr(const Json& msg, const char* key, int fallback) {
    auto it = msg.find(key);
    return it != msg.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

Json TableJson(const Table& t) {
    Json out = Json::object();
    for (const auto& [k, v] : t)
        out[k] = RoomClient::ToJson(v);
    return out;
}

// Entries that FromJson rejects, such as null or 1.5, are left out and the others kept. Anything
// but an object gives an empty table.
Table TableFrom(const Json& j) {
    Table out;
    if (!j.is_object())
        return out;
    for (const auto& [k, v] : j.items())
        if (auto value = RoomClient::FromJson(v))
            out[k] = std::move(*value);
    return out;
}

}  // namespace

Json RoomClient::ToJson(const Value& v) {
    return std::visit([](const auto& x) { return Json(x); }, v);
}

std::optional<Value> RoomClient::FromJson(const Json& j) {
    auto isInt = [](const Json& e) {
        if (!e.is_number_integer())
            return false;
        // Unsigned numbers are compared as unsigned first: read as int64, 18446744073709551615
        // would turn into -1 and pass the range check below.
        if (e.is_number_unsigned())
            return e.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        const auto x = e.get<std::int64_t>();
        return x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max();
    };
    if (j.is_boolean())
        return Value(j.get<bool>());
    if (isInt(j))
        return Value(j.get<std::int32_t>());
    if (j.is_string())
        return Value(j.get<std::string>());
    if (!j.is_array())
        return std::nullopt;
    // The first element chooses the array's type and the others must agree: ["a", 1] and [1, "a"]
    // both give nullopt. An empty array has no first element and falls through to the int32 case.
    if (!j.empty() && j.front().is_string()) {
        std::vector<std::string> out;
        for (const auto& e : j) {
            if (!e.is_string())
                return std::nullopt;
            out.push_back(e.get<std::string>());
        }
        return Value(std::move(out));
    }
    std::vector<std::int32_t> out;
    for (const auto& e : j) {
        if (!isInt(e))
            return std::nullopt;
        out.push_back(e.get<std::int32_t>());
    }
    return Value(std::move(out));
}

RoomClient::RoomClient(Options options, RoomListener listener)
    : link_(RoomsLink::Options{options.endpoint, options.clock, options.connectTimeoutMs}),
      listener_(std::move(listener)),
      version_(mirelo::protocol::kRoomsVersion) {}

// The names are sent only as part of connecting, so a change made while connected shows from the
// next connection on.
void RoomClient::SetNickname(std::string avatar, std::string name) {
    avatar_ = std::move(avatar);
    name_ = std::move(name);
}

void RoomClient::Connect(const std::string& token) {
    token_ = token;
    pending_.clear();
    // Membership ends here without a leftRoom callback; the caller asked for a new connection and
    // has to treat the room as gone.
    if (inRoom_)
        LeftRoomState();
    link_.Connect(Json{{"token", token}, {"version", version_}, {"avatar", avatar_}, {"name", name_}});
}

void RoomClient::Disconnect() {
    const bool wasUp = link_.IsReady() || link_.IsConnecting();
    link_.Close();
    rejoinWhenReady_ = false;
    pending_.clear();
    if (inRoom_)
        LeftRoomState();
    // Queued rather than raised, so the listener hears it from the next Service and not inside
    // this call. With no link up or coming up, nothing is queued.
    if (wasUp)
        disconnectPending_ = std::make_pair(DisconnectCause::ClientRequest, ServiceError{});
}

// Returns the id used, or 0 when the link did not take the message; ids start at 1, so 0 cannot be
// a real one. The refusal of a Write finds no entry in pending_, and Handle reports it through
// error.
std::int64_t RoomClient::Request(Json op, Pending kind) {
    const std::int64_t id = nextId_++;
    op["id"] = id;
    if (!link_.Send(op))
        return 0;
    // Writes and calls are answered only when refused: nothing to wait for.
    if (kind != Pending::Write)
        pending_[id] = kind;
    return id;
}

bool RoomClient::JoinLobby() {
    return Request(Json{{"op", "lobby"}}, Pending::Lobby) != 0;
}

bool RoomClient::JoinRandom(const Table& expected, int maxPlayers) {
    if (inRoom_)
        return false;
    return Request(Json{{"op", "joinRandom"}, {"expected", TableJson(expected)}, {"maxPlayers", maxPlayers}},
                   Pending::JoinRandom) != 0;
}

bool RoomClient::CreateRoom(const RoomSettings& s) {
    if (inRoom_)
        return false;
    return Request(Json{{"op", "create"},
                        {"maxPlayers", s.maxPlayers},
                        {"visible", s.visible},
                        {"open", s.open},
                        {"props", TableJson(s.props)},
                        {"lobbyProps", s.lobbyProps}},
                   Pending::Create) != 0;
}

bool RoomClient::LeaveRoom(bool becomeInactive) {
    if (!inRoom_)
        return false;
    // Leaving for good forgets the room, so ReconnectAndRejoin returns false until another room is
    // joined. The rest of the room state stays until the server's reply.
    if (!becomeInactive)
        lastRoom_.clear();
    return Request(Json{{"op", "leave"}, {"forGood", !becomeInactive}}, Pending::Leave) != 0;
}

// Acts by the state of the link: ready sends the rejoin now, connecting refuses, and down starts a
// connection and leaves the rejoin to Service. True means only that the attempt began; the outcome
// is joinedRoom, rejoinFailed or disconnected.
bool RoomClient::ReconnectAndRejoin() {
    if (lastRoom_.empty() || token_.empty() || inRoom_)
        return false;
    if (link_.IsReady())
        return Request(Json{{"op", "rejoin"}, {"room", lastRoom_}}, Pending::Rejoin) != 0;
    if (link_.IsConnecting())
        return false;
    rejoinWhenReady_ = true;
    link_.Connect(Json{{"token", token_}, {"version", version_}, {"avatar", avatar_}, {"name", name_}});
    return true;
}

bool RoomClient::SetRoomFlags(std::optional<bool> open, std::optional<bool> visible) {
    if (!inRoom_)
        return false;
    Json op{{"op", "setRoom"}};
    if (open)
        op["open"] = *open;
    if (visible)
        op["visible"] = *visible;
    if (Request(std::move(op), Pending::Flags) == 0)
        return false;
    // The master sees its own change at once, as the others do when it is relayed.
    if (IsMasterClient()) {
        if (open)
            open_ = *open;
        if (visible)
            visible_ = *visible;
    }
    return true;
}

bool RoomClient::SetCustomProperties(const Table& props) {
    if (!inRoom_ || Request(Json{{"op", "setProps"}, {"props", TableJson(props)}}, Pending::Write) == 0)
        return false;
    // Merges key by key: {a:1, b:2} given {b:3} becomes {a:1, b:3}.
    for (const auto& [k, v] : props)
        props_[k] = v;
    return true;
}

bool RoomClient::RaiseEvent(const std::string& name, Target target, const std::vector<Value>& args,
                            bool seal) {
    if (!inRoom_)
        return false;
    Json list = Json::array();
    for (const auto& a : args)
        list.push_back(ToJson(a));
    Json op{{"op", "call"},
            {"name", name},
            {"target", target == Target::All ? "all" : "others"},
            {"args", std::move(list)}};
    if (seal)
        op["seal"] = true;
    // A sealed call is tracked because its reply carries the roster. That reply is handled in a
    // later Service, so the local handler below runs before this call's roster is known.
    if (Request(std::move(op), seal ? Pending::Seal : Pending::Write) == 0)
        return false;
    // Sent first, so that calls the handler makes in turn reach the others after this one.
    if (target == Target::All) {
        auto it = handlers_.find(name);
        if (it != handlers_.end()) {
            Handler handler = it->second;  // the handler may replace itself
            handler(args, CallInfo{actor_, link_.ServerTimeMs()});
        }
    }
    return true;
}

void RoomClient::Service() {
    // Goes first, so that a Disconnect followed by a Connect reports the old link's end before
    // anything of the new one. The entry is emptied before the callback, which may therefore queue
    // another.
    if (disconnectPending_) {
        auto d = std::move(*disconnectPending_);
        disconnectPending_.reset();
        Raise(listener_.disconnected, d.first, d.second);
    }
    RoomsLink::Polled polled = link_.Poll();
    if (polled.ready) {
        uid_ = polled.uid;
        // The rejoin goes out before connectedToMaster is raised, so requests made by that
        // callback follow it.
        if (rejoinWhenReady_) {
            rejoinWhenReady_ = false;
            Request(Json{{"op", "rejoin"}, {"room", lastRoom_}}, Pending::Rejoin);
        }
        Raise(listener_.connectedToMaster);
    }
    for (const auto& frame : polled.frames) {
        try {
            Handle(frame);
        } catch (const Json::exception&) {
            // A field of an unexpected type: the frame is skipped, the room goes on.
        }
    }
    // Frames received ahead of the drop have been handled by now. State is cleared before the
    // callback, so a ReconnectAndRejoin made there sees inRoom_ false, and the rejoinWhenReady_ it
    // sets is not wiped afterwards.
    if (polled.dropped) {
        rejoinWhenReady_ = false;
        pending_.clear();
        if (inRoom_)
            LeftRoomState();
        Raise(listener_.disconnected, *polled.dropped, polled.error);
    }
}

// An integer id marks a reply; a frame without one is an event, told apart by its name.
void RoomClient::Handle(const Json& msg) {
    if (auto id = msg.find("id"); id != msg.end() && id->is_number_integer()) {
        auto p = pending_.find(id->get<std::int64_t>());
        // Only refusals matter for an unknown id: this is where a refused property write or plain
        // call surfaces.
        if (p == pending_.end()) {
            if (!msg.value("ok", false))
                Raise(listener_.error, ErrorOf(msg));
            return;
        }
        const Pending kind = p->second;
        pending_.erase(p);
        const bool ok = msg.value("ok", false);
        if (!ok) {
            const ServiceError e = ErrorOf(msg);
            switch (kind) {
                case Pending::JoinRandom:
                    return Raise(listener_.joinRandomFailed, e);
                case Pending::Create:
                    return Raise(listener_.createRoomFailed, e);
                case Pending::Rejoin:
                    return Raise(listener_.rejoinFailed, e);
                // Refused lobby, leave, flag and seal requests have no callback of their own.
                // After a refused leave the client still counts as in the room.
                default:
                    return Raise(listener_.error, e);
            }
        }
        switch (kind) {
            case Pending::Lobby:
                return Raise(listener_.joinedLobby);
            case Pending::JoinRandom:
            case Pending::Create:
            case Pending::Rejoin:
                return Joined(msg);
            case Pending::Leave:
                LeftRoomState();
                return Raise(listener_.leftRoom);
            case Pending::Seal:
                if (msg.contains("roster") && msg["roster"].is_array()) {
                    std::vector<int> roster;
                    for (const auto& a : msg["roster"])
                        if (a.is_number_integer())
                            roster.push_back(a.get<int>());
                    roster_ = roster;
                    Raise(listener_.rosterFixed, roster);
                }
                return;
            default:
                return;
        }
    }
    const std::string event = msg.value("event", std::string());
    if (event == "call") {
        if (!inRoom_)
            return;
        // The roster is stored before the handler runs, so the handler can already read it through
        // Roster(). One already known is kept.
        if (msg.contains("roster") && msg["roster"].is_array() && !roster_) {
            std::vector<int> roster;
            for (const auto& a : msg["roster"])
                if (a.is_number_integer())
                    roster.push_back(a.get<int>());
            roster_ = std::move(roster);
        }
        auto it = handlers_.find(msg.value("name", std::string()));
        if (it == handlers_.end() || !msg.contains("args") || !msg["args"].is_array())
            return;
        std::vector<Value> args;
        for (const auto& a : msg["args"]) {
            auto v = FromJson(a);
            // One argument that fits no Value type, such as 1.5, drops the whole call, so a
            // handler never gets a list with a gap closed up.
            if (!v)
                return;
            args.push_back(std::move(*v));
        }
        CallInfo info{IntOr(msg, "sender", 0), 0};
        if (msg.contains("time") && msg["time"].is_number_integer())
            info.timeMs = msg["time"].get<std::int64_t>();
        Handler handler = it->second;
        handler(args, info);
    } else if (event == "props") {
        if (!inRoom_)
            return;
        for (auto& [k, v] : TableFrom(msg.value("props", Json::object())))
            props_[k] = std::move(v);
    } else if (event == "entered") {
        if (!inRoom_ || !msg.contains("player"))
            return;
        Player player = PlayerFrom(msg["player"]);
        // A known actor, for instance one returning from inactive, is replaced in place. A new one
        // goes in before the first higher number: 2 entering 1, 3, 4 gives 1, 2, 3, 4.
        auto it = std::find_if(players_.begin(), players_.end(),
                               [&](const Player& x) { return x.actor == player.actor; });
        if (it != players_.end())
            *it = player;
        else
            players_.insert(
                std::upper_bound(players_.begin(), players_.end(), player,
                                 [](const Player& a, const Player& b) { return a.actor < b.actor; }),
                player);
        Raise(listener_.playerEntered, player);
    } else if (event == "left") {
        if (!inRoom_)
            return;
        const int actor = IntOr(msg, "actor", 0);
        auto it =
            std::find_if(players_.begin(), players_.end(), [&](const Player& x) { return x.actor == actor; });
        if (it == players_.end())
            return;
        // A copy, because the erase below would leave the listener with a dead entry.
        Player player = *it;
        player.inactive = msg.value("inactive", false);  // false: it left for good
        if (player.inactive)
            *it = player;
        else
            players_.erase(it);
        Raise(listener_.playerLeft, player);
    } else if (event == "master") {
        if (!inRoom_)
            return;
        master_ = IntOr(msg, "actor", 0);
        // The new master is recorded in any case, but the callback needs a Player and is raised
        // only if the actor is in the list.
        if (auto p = FindPlayer(master_))
            Raise(listener_.masterSwitched, *p);
    } else if (event == "room") {
        // A field that is absent keeps its present value, so the event may carry just one of the
        // two.
        open_ = msg.value("open", open_);
        visible_ = msg.value("visible", visible_);
    } else if (event == "rooms") {
        std::vector<RoomListEntry> list;
        if (msg.contains("rooms") && msg["rooms"].is_array())
            for (const auto& r : msg["rooms"]) {
                if (!r.is_object())
                    continue;
                RoomListEntry e;
                e.name = r.value("room", std::string());
                e.removed = r.value("removed", false);
                e.props = TableFrom(r.value("props", Json::object()));
                e.players = IntOr(r, "players", 0);
                e.maxPlayers = IntOr(r, "maxPlayers", 0);
                list.push_back(std::move(e));
            }
        Raise(listener_.roomListUpdate, list);
    } else if (event == "error") {
        Raise(listener_.error, ErrorOf(msg));
    }
}

// Shared by join, create and rejoin, whose replies have the same form. It replaces the earlier
// room state, and joinedRoom comes last so the listener can read all of it.
void RoomClient::Joined(const Json& msg) {
    inRoom_ = true;
    roomName_ = msg.value("room", std::string());
    lastRoom_ = roomName_;
    actor_ = IntOr(msg, "actor", 0);
    master_ = IntOr(msg, "master", 0);
    maxPlayers_ = IntOr(msg, "maxPlayers", 0);
    open_ = msg.value("open", true);
    visible_ = msg.value("visible", true);
    players_.clear();
    if (msg.contains("players") && msg["players"].is_array())
        for (const auto& p : msg["players"])
            players_.push_back(PlayerFrom(p));
    // The insertion on "entered" uses a binary search, which needs this order.
    std::sort(players_.begin(), players_.end(),
              [](const Player& a, const Player& b) { return a.actor < b.actor; });
    props_ = TableFrom(msg.value("props", Json::object()));
    roster_.reset();
    if (msg.contains("roster") && msg["roster"].is_array()) {
        std::vector<int> roster;
        for (const auto& a : msg["roster"])
            if (a.is_number_integer())
                roster.push_back(a.get<int>());
        roster_ = std::move(roster);
    }
    Raise(listener_.joinedRoom);
}

// lastRoom_, token_ and the handlers are left alone: the first two are what a rejoin needs, and
// handlers outlive any one room.
void RoomClient::LeftRoomState() {
    inRoom_ = false;
    roomName_.clear();
    actor_ = 0;
    master_ = 0;
    players_.clear();
    props_.clear();
    roster_.reset();
}

std::vector<Player> RoomClient::ActivePlayers() const {
    std::vector<Player> out;
    for (const auto& p : players_)
        if (!p.inactive)
            out.push_back(p);
    return out;
}

// Searches inactive members too, and returns a copy that stays valid when the list changes.
std::optional<Player> RoomClient::FindPlayer(int actor) const {
    for (const auto& p : players_)
        if (p.actor == actor)
            return p;
    return std::nullopt;
}

Player RoomClient::PlayerFrom(const Json& j) {
    Player p;
    // Anything but an object gives a default Player with actor 0. A name of the wrong type throws
    // instead, and Service catches it.
    if (!j.is_object())
        return p;
    p.actor = IntOr(j, "actor", 0);
    p.avatar = j.value("avatar", std::string());
    p.name = j.value("name", std::string());
    p.inactive = j.value("inactive", false);
    return p;
}

}  // namespace services::rooms
