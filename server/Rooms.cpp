/*
 * Holds rooms, their lobby listing and their chat, and turns the JSON frames of clients into
 * answers and events. A connection enters through Open, feeds OnFrame and ends in Close or Drop,
 * while Tick has to be called regularly to clear silent connections and idle rooms. OnFrame
 * enforces rate, size and depth, Handle picks the operation, and a returned Failure becomes the
 * error answer. Connections, members and rooms refer to each other by number, so Seat, Vacate and
 * RemoveRoom must keep both ends in step. No lock is taken here, so the caller must run all calls
 * one at a time.
 */
#include "server/Rooms.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "server/Protocol.h"

namespace mirelo {

namespace p = mirelo::protocol;

namespace {

using Json = nlohmann::ordered_json;

// Nesting of brackets outside strings: checked before parsing, so a hostile frame cannot make the
// parser or the value's destructor work through thousands of levels.
int MaxDepth(std::string_view text) {
    // For {"props":{"k":[1]}} depth climbs to 3 and 3 is returned. Unbalanced text may drive depth
    // below zero, which does no harm because the JSON parser rejects it afterwards.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are still taken as text.
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return deepest;
}
constexpr int kMaxFrameDepth = 4;  // {"props":{"k":[...]}} is the deepest frame of the protocol
// The id of an answer to a frame that had no usable id: such failures go out as "error" events.
constexpr std::int64_t kNoId = std::numeric_limits<std::int64_t>::min();

// Counts UTF-8 characters by leaving out continuation bytes, those of the form 10xxxxxx. "é" is
// the two bytes C3 A9: C3 counts, A9 does not, so the result is 1.
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80)
            ++n;
    return n;
}

bool IsInt32(const Json& v) {
    // The unsigned case must come first: is_number_integer is also true for unsigned values, and a
    // huge one read as int64 would wrap to a negative number.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (v.is_number_integer()) {
        const auto x = v.get<std::int64_t>();
        return x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max();
    }
    return false;
}

// One value of a property or an argument: int32, bool, text, int32[] or text[].
bool IsValue(const Json& v) {
    if (IsInt32(v) || v.is_boolean() || v.is_string())
        return true;
    if (!v.is_array())
        return false;
    if (v.empty())
        return true;
    // The first element decides which type the whole array must have. ["a",1] fails the text test
    // and [1,"a"] the int32 test; nested arrays, bools and nulls inside an array fail as well.
    if (v.front().is_string())
        return std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_string(); });
    return std::all_of(v.begin(), v.end(), [](const Json& e) { return IsInt32(e); });
}

// The range 0x21..0x7e leaves out the space and all control characters, so the byte length checked
// here is also the number of characters.
bool IsKey(const std::string& k) {
    if (k.empty() || k.size() > p::kRoomMaxKeyBytes)
        return false;
    return std::all_of(k.begin(), k.end(), [](char ch) { return ch >= 0x21 && ch <= 0x7e; });
}

bool IsCallName(const std::string& k) {
    if (k.empty() || k.size() > p::kRoomMaxNameBytes)
        return false;
    return std::all_of(k.begin(), k.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    });
}

// Typed field readers: nullopt when the field is missing or of another type.
std::optional<std::string> Text(const Json& msg, const char* key) {
    auto it = msg.find(key);
    if (it == msg.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}
std::optional<bool> Bool(const Json& msg, const char* key) {
    auto it = msg.find(key);
    if (it == msg.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}
std::optional<int> Int(const Json& msg, const char* key) {
    auto it = msg.find(key);
    if (it == msg.end() || !IsInt32(*it))
        return std::nullopt;
    return it->get<int>();
}

std::string Dump(const Json& j) {
    // Compact output without indentation. The replace handler puts U+FFFD in place of invalid
    // UTF-8, where the default handler would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A property table or an expectation: an object of valid keys and values. Null and a message when not.
const char* CheckTable(const Json& t) {
    // The returned text is a literal, so callers may pass it on as a message without owning it.
    if (!t.is_object())
        return "props must be an object";
    for (const auto& [k, v] : t.items()) {
        if (!IsKey(k))
            return "a key is empty, too long or not printable ASCII";
        if (!IsValue(v))
            return "a value is not an int32, bool, text, int32 array or text array";
    }
    return nullptr;
}

}  // namespace

// Fills in a clock in milliseconds and a log that does nothing, so the other methods can call both
// without a test. sessionUid gets no default here, and Hello calls it for every sign-in that
// passes its checks.
RoomsCore::RoomsCore(Options options) : options_(std::move(options)) {
    if (!options_.clock)
        options_.clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    if (!options_.log)
        options_.log = [](std::string_view) {};
}

std::uint64_t RoomsCore::Open(Peer peer) {
    // An id must never be 0, because a member whose connection is 0 counts as inactive.
    const std::uint64_t id = nextConnection_++;
    Connection c;
    c.peer = std::move(peer);
    // Counts the opening as a sign of life; otherwise the next Tick could take a connection that
    // has not spoken yet for a silent one.
    c.lastHeard = options_.clock();
    c.windowStart = c.lastHeard;
    connections_.emplace(id, std::move(c));
    return id;
}

// Forgets a connection without telling its peer; Drop does that. An unknown id is ignored, so
// closing twice is harmless.
void RoomsCore::Close(std::uint64_t connection) {
    auto it = connections_.find(connection);
    if (it == connections_.end())
        return;
    // The seat is only marked inactive, so the same user can come back to it with Rejoin. This
    // runs before the erase because Vacate still reads the connection's room and actor.
    Vacate(it->second, false);
    for (std::uint64_t seq : it->second.channels)
        if (auto r = rooms_.find(seq); r != rooms_.end())
            r->second.chatSubscribers.erase(connection);
    connections_.erase(it);
}

void RoomsCore::Drop(std::uint64_t connId, int code, const std::string& reason) {
    auto it = connections_.find(connId);
    if (it == connections_.end())
        return;
    // The peer is copied because Close destroys the connection that holds it. It is called last,
    // when the tables no longer know the connection, so a further Close for the same id finds
    // nothing to do.
    auto peer = it->second.peer;
    Close(connId);
    peer.close(code, reason);
}

void RoomsCore::Tick() {
    const std::int64_t now = options_.clock();
    // The ids are gathered first because Drop erases from the map that is being walked. The same
    // holds for the rooms below.
    std::vector<std::uint64_t> silent;
    for (const auto& [id, c] : connections_)
        if (now - c.lastHeard >= p::kRoomSilenceMs)
            silent.push_back(id);
    for (std::uint64_t id : silent) {
        options_.log("rooms: connection " + std::to_string(id) + " silent, closed");
        Drop(id, 1001, "silent for too long");
    }
    // Seats emptied by the drops above start their room's idle time at the present clock, so such
    // a room is normally kept for the full idle period and goes in a later Tick.
    std::vector<std::uint64_t> idle;
    for (const auto& [seq, room] : rooms_)
        if (room.idleSince != 0 && now - room.idleSince >= p::kRoomIdleCloseMs)
            idle.push_back(seq);
    for (std::uint64_t seq : idle)
        RemoveRoom(seq);
}

void RoomsCore::OnFrame(std::uint64_t connId, std::string_view text) {
    auto it = connections_.find(connId);
    if (it == connections_.end())
        return;
    Connection& c = it->second;
    if (c.closing)
        return;
    const std::int64_t now = options_.clock();
    // Any frame counts as a sign of life, even one that is refused further down.
    c.lastHeard = now;
    // A new window also starts when the clock has stepped back; without that test the old window
    // would last until the clock caught up again.
    if (now - c.windowStart >= 1000 || now < c.windowStart) {
        c.windowStart = now;
        c.framesInWindow = 0;
    }
    ++c.framesInWindow;
    // There are two thresholds. With a limit of L, frames up to L are handled, those from L+1 to
    // 2L are parsed just far enough to answer with an error under their id, and the next one ends
    // the connection.
    if (c.framesInWindow > 2 * p::kRoomMaxFramesPerSecond) {
        c.closing = true;
        Drop(connId, 1008, "too many frames");
        return;
    }
    // Answers a malformed frame and closes the connection once too many have come without a
    // success between them. After Drop the reference c is dead, so callers must return at once and
    // touch nothing of it.
    auto bad = [&](std::int64_t id, std::string_view code, const std::string& message) {
        Fail(c, id, code, message);
        if (++c.badFrames >= p::kMaxBadFrames) {
            c.closing = true;
            Drop(connId, 1008, "too many bad frames");
        }
    };
    // Both checks work on the raw text and must stay ahead of the parser.
    if (text.size() > p::kRoomMaxFrameBytes || MaxDepth(text) > kMaxFrameDepth)
        return bad(kNoId, p::kErrLimitExceeded, "frame too large or too deeply nested");
    // With exceptions switched off, a syntax error yields a discarded value instead of a throw.
    Json msg = Json::parse(text, nullptr, false);
    if (msg.is_discarded() || !msg.is_object())
        return bad(kNoId, p::kErrInvalidJson, "a frame is one JSON object");
    auto id = msg.find("id");
    if (id == msg.end() || !id->is_number_integer())
        return bad(kNoId, p::kErrInvalidArgument, "id must be an integer");
    const std::int64_t reqId = id->get<std::int64_t>();
    if (c.framesInWindow > p::kRoomMaxFramesPerSecond) {
        Fail(c, reqId, p::kErrTooManyRequests, "more than 1000 frames in a second");
        return;
    }
    // An exception while handling becomes an internal error for this one request, and the detail
    // goes only to the log. Changes made before the throw are not rolled back.
    std::optional<Failure> failure;
    try {
        failure = Handle(connId, c, msg, reqId, text);
    } catch (const std::exception& e) {
        failure = Failure{p::kErrInternal, "the server failed"};
        options_.log(std::string("rooms: ") + e.what());
    }
    // The connection may be gone (a takeover closed it); look it up again.
    auto again = connections_.find(connId);
    if (again == connections_.end())
        return;
    if (failure) {
        // Only failures that point to a broken client count towards the limit of bad frames.
        // Refusals that a correct client can run into, such as a full room or a wrong state,
        // neither raise the count nor reset it.
        const bool malformed = failure->code == p::kErrInvalidArgument || failure->code == p::kErrUnknownOp ||
                               failure->code == p::kErrLimitExceeded;
        if (malformed)
            bad(reqId, failure->code, failure->message);
        else
            Fail(again->second, reqId, failure->code, failure->message);
    } else {
        // A success clears the count, so occasional bad frames do not add up over a long
        // connection.
        again->second.badFrames = 0;
    }
}

// Runs one operation. A returned Failure is answered by OnFrame, so an operation must not send an
// error itself; on success it sends its own answer, where there is one. setProps and a call
// without seal succeed silently.
std::optional<RoomsCore::Failure> RoomsCore::Handle(std::uint64_t connId, Connection& c, const Json& msg,
                                                    std::int64_t id, std::string_view raw) {
    auto op = Text(msg, "op");
    if (!op)
        return Failure{p::kErrInvalidArgument, "op must be a text"};
    // This must stand before the sign-in test, as it is the one operation open to a connection
    // that has not signed in.
    if (*op == "hello")
        return Hello(c, msg, id);
    if (!c.signedIn)
        return Failure{p::kErrUnauthenticated, "say hello with a session token first"};
    // Passes on whether the whole frame exceeds the payload limit, so that Call serialises the
    // arguments again only when they could be too large.
    if (*op == "call")
        return Call(c, msg, id, raw.size() > p::kRoomMaxPayloadBytes);
    if (*op == "setProps")
        return SetProps(c, msg);
    if (*op == "ping") {
        Answer(c, id, Json{{"time", options_.clock()}});
        return std::nullopt;
    }
    if (*op == "lobby") {
        if (c.room != 0)
            return Failure{p::kErrWrongState, "in a room"};
        // From here on UpdateLobby sends this connection the changes, so the full list below is
        // needed only once. Seat ends this state when the client enters a room.
        c.inLobby = true;
        Answer(c, id);
        Json list = Json::array();
        for (const auto& [seq, room] : rooms_)
            if (Listed(room) && room.version == c.version)
                list.push_back(LobbyEntry(room, false));
        Send(c, Json{{"event", "rooms"}, {"rooms", std::move(list)}});
        return std::nullopt;
    }
    if (*op == "joinRandom")
        return JoinRandom(connId, c, msg, id);
    if (*op == "create")
        return Create(connId, c, msg, id);
    if (*op == "rejoin")
        return Rejoin(connId, c, msg, id);
    if (*op == "leave") {
        auto forGood = Bool(msg, "forGood");
        if (!forGood)
            return Failure{p::kErrInvalidArgument, "forGood must be a bool"};
        if (c.room == 0)
            return Failure{p::kErrWrongState, "not in a room"};
        // Vacate clears the seat but keeps the connection, so c can still be answered afterwards.
        Vacate(c, *forGood);
        Answer(c, id);
        return std::nullopt;
    }
    if (*op == "setRoom")
        return SetRoom(c, msg, id);
    if (*op == "subscribe")
        return Subscribe(connId, c, msg, id);
    if (*op == "publish")
        return Publish(c, msg, id);
    return Failure{p::kErrUnknownOp, "unknown op"};
}

// All checks come before the first assignment, so a failed hello changes nothing and the client
// may try again. Version and avatar are measured in bytes, the name in characters.
std::optional<RoomsCore::Failure> RoomsCore::Hello(Connection& c, const Json& msg, std::int64_t id) {
    auto token = Text(msg, "token");
    auto version = Text(msg, "version");
    auto avatar = Text(msg, "avatar");
    auto name = Text(msg, "name");
    if (!token || !version || !avatar || !name)
        return Failure{p::kErrInvalidArgument, "hello needs token, version, avatar and name as texts"};
    if (version->empty() || version->size() > 32 || avatar->size() > 8 ||
        CodePoints(*name) > p::kRoomMaxNickCodePoints)
        return Failure{p::kErrLimitExceeded, "version 1..32 bytes, avatar 0..8 bytes, name 0..64 characters"};
    if (c.signedIn)
        return Failure{p::kErrWrongState, "already signed in"};
    auto uid = options_.sessionUid(*token);
    if (!uid)
        return Failure{p::kErrUnauthenticated, "unknown or expired session"};
    c.signedIn = true;
    c.uid = *uid;
    c.version = *version;
    c.avatar = *avatar;
    c.name = *name;
    Answer(c, id, Json{{"uid", c.uid}, {"time", options_.clock()}});
    return std::nullopt;
}

// Takes the first room that fits, in the order of the room table, and adds the user as a new
// member. Every property in expected must be present in the room with an equal value; an empty
// object therefore matches any room.
std::optional<RoomsCore::Failure> RoomsCore::JoinRandom(std::uint64_t connId, Connection& c, const Json& msg,
                                                        std::int64_t id) {
    auto expected = msg.find("expected");
    if (expected == msg.end())
        return Failure{p::kErrInvalidArgument, "expected must be an object"};
    if (const char* why = CheckTable(*expected))
        return Failure{p::kErrInvalidArgument, why};
    std::optional<int> maxPlayers;
    if (msg.contains("maxPlayers")) {
        maxPlayers = Int(msg, "maxPlayers");
        if (!maxPlayers)
            return Failure{p::kErrInvalidArgument, "maxPlayers must be an int"};
    }
    if (c.room != 0)
        return Failure{p::kErrWrongState, "already in a room"};
    for (auto& [seq, room] : rooms_) {
        if (!room.open || !room.visible || room.version != c.version)
            continue;
        if (maxPlayers && room.maxPlayers != *maxPlayers)
            continue;
        // Only active members fill slots. With maxPlayers 4, three active and one inactive, a
        // stranger still gets in, and the inactive member then finds the room full until someone
        // goes.
        const int active =
            static_cast<int>(std::count_if(room.members.begin(), room.members.end(),
                                           [](const auto& m) { return m.second.connection != 0; }));
        // Actor numbers only count up and are not given out again, so a room that has used up its
        // range takes no new members, even with free slots.
        if (active >= room.maxPlayers || room.nextActor > p::kRoomMaxActor)
            continue;
        // A user has at most one member entry per room. Someone who already has one must return
        // through Rejoin, or the lookups by uid would become ambiguous.
        bool member = std::any_of(room.members.begin(), room.members.end(),
                                  [&](const auto& m) { return m.second.uid == c.uid; });
        if (member)
            continue;
        bool matches = true;
        for (const auto& [k, v] : expected->items()) {
            auto have = room.props.find(k);
            if (have == room.props.end() || *have != v) {
                matches = false;
                break;
            }
        }
        if (!matches)
            continue;
        Member& m = room.members[room.nextActor];
        m.actor = room.nextActor++;
        m.uid = c.uid;
        Seat(connId, c, room, m, id);
        return std::nullopt;
    }
    return Failure{p::kErrNoMatchFound, "no open room matches"};
}

// Checks everything first and touches the tables only at the end, so a refused create leaves no
// half-made room behind.
std::optional<RoomsCore::Failure> RoomsCore::Create(std::uint64_t connId, Connection& c, const Json& msg,
                                                    std::int64_t id) {
    auto maxPlayers = Int(msg, "maxPlayers");
    auto visible = Bool(msg, "visible");
    auto open = Bool(msg, "open");
    auto props = msg.find("props");
    auto lobbyProps = msg.find("lobbyProps");
    if (!maxPlayers || !visible || !open || props == msg.end() || lobbyProps == msg.end() ||
        !lobbyProps->is_array())
        return Failure{p::kErrInvalidArgument,
                       "create needs maxPlayers, visible, open, props and lobbyProps"};
    if (*maxPlayers < 1 || *maxPlayers > p::kRoomMaxPlayers)
        return Failure{p::kErrLimitExceeded, "maxPlayers is 1..5"};
    if (const char* why = CheckTable(*props))
        return Failure{p::kErrInvalidArgument, why};
    if (lobbyProps->size() > p::kRoomMaxLobbyProps)
        return Failure{p::kErrLimitExceeded, "at most 8 lobby keys"};
    // A lobby key need not exist in props yet: LobbyEntry leaves it out until a later SetProps
    // supplies it.
    std::vector<std::string> keys;
    for (const auto& k : *lobbyProps) {
        if (!k.is_string() || !IsKey(k.get<std::string>()))
            return Failure{p::kErrInvalidArgument, "lobbyProps holds keys"};
        keys.push_back(k.get<std::string>());
    }
    std::size_t bytes = 0;
    std::map<std::string, std::size_t> sizes;
    for (const auto& [k, v] : props->items()) {
        // A property costs its key plus its serialised value: map with the value "de" is 3 + 4 = 7
        // bytes, quotes included. The sizes are kept per key so that SetProps can correct the
        // total without serialising the table again.
        sizes[k] = k.size() + Dump(v).size();
        bytes += sizes[k];
    }
    if (bytes > p::kRoomMaxPayloadBytes)
        return Failure{p::kErrLimitExceeded, "props larger than 64 kB"};
    if (c.room != 0)
        return Failure{p::kErrWrongState, "already in a room"};
    const std::uint64_t seq = nextRoom_++;
    Room& room = rooms_[seq];
    room.seq = seq;
    room.name = "r" + std::to_string(seq);
    room.version = c.version;
    room.maxPlayers = *maxPlayers;
    room.open = *open;
    room.visible = *visible;
    room.lobbyKeys = std::move(keys);
    room.props = *props;
    room.propBytes = std::move(sizes);
    room.tableBytes = bytes;
    // The name must be registered together with the room: Rejoin, Subscribe and Publish find a
    // room only through this index.
    roomsByName_[room.name] = seq;
    Member& m = room.members[room.nextActor];
    m.actor = room.nextActor++;
    m.uid = c.uid;
    Seat(connId, c, room, m, id);
    return std::nullopt;
}

// Puts a user back into an existing member entry, with the old actor number. The entry is found by
// uid, so a new connection works as well as the old one.
std::optional<RoomsCore::Failure> RoomsCore::Rejoin(std::uint64_t connId, Connection& c, const Json& msg,
                                                    std::int64_t id) {
    auto name = Text(msg, "room");
    if (!name)
        return Failure{p::kErrInvalidArgument, "room must be a text"};
    if (c.room != 0)
        return Failure{p::kErrWrongState, "already in a room"};
    auto byName = roomsByName_.find(*name);
    if (byName == roomsByName_.end())
        return Failure{p::kErrNotFound, "no such room"};
    Room& room = rooms_.at(byName->second);
    auto member = std::find_if(room.members.begin(), room.members.end(),
                               [&](const auto& m) { return m.second.uid == c.uid; });
    if (member == room.members.end() || room.version != c.version)
        return Failure{p::kErrNotFound, "not a member of that room"};
    Member& m = member->second;
    if (m.connection != 0) {
        // The user came back on a new connection before the old one was found dead: the new one takes
        // the seat, and the others see the member leave and enter as after any drop.
        std::uint64_t old = m.connection;
        // The old connection cannot be this one, since c.room was 0 above. Close only marks the
        // seat inactive, so room and m stay valid, and the seat is free before the active members
        // are counted.
        auto oc = connections_.find(old);
        if (oc != connections_.end()) {
            auto peer = oc->second.peer;
            oc->second.closing = true;
            Close(old);
            peer.close(1000, "signed in elsewhere");
        }
    }
    const int active = static_cast<int>(std::count_if(
        room.members.begin(), room.members.end(), [](const auto& e) { return e.second.connection != 0; }));
    if (active >= room.maxPlayers)
        return Failure{p::kErrRoomFull, "every slot is taken"};
    // Chat subscriptions belong to the connection, so a client returning on a new one has to
    // subscribe again.
    Seat(connId, c, room, m, id);
    return std::nullopt;
}

// The common last step of JoinRandom, Create and Rejoin. The caller supplies a member entry with
// actor and uid set, and has made sure that the connection is in no other room.
void RoomsCore::Seat(std::uint64_t connId, Connection& c, Room& room, Member& m, std::int64_t id) {
    m.connection = connId;
    m.avatar = c.avatar;
    m.name = c.name;
    c.inLobby = false;
    c.room = room.seq;
    c.actor = m.actor;
    // Takes the room off the idle list; otherwise Tick could remove it with a player inside.
    room.idleSince = 0;
    ToMembers(room, Dump(Json{{"event", "entered"}, {"player", PlayerJson(m)}}), m.actor);
    // Runs before the answer is built, so that the master in it is already the right one, also
    // when this is the only active member.
    UpdateMaster(room);
    Json players = Json::array();
    for (const auto& [actor, member] : room.members)
        players.push_back(PlayerJson(member));
    // Carries both id and event, so one frame is the answer to the request and the full state of
    // the room. The roster appears only once a sealed call has fixed it.
    Json joined{{"id", id},
                {"ok", true},
                {"event", "joined"},
                {"room", room.name},
                {"actor", m.actor},
                {"master", room.master},
                {"maxPlayers", room.maxPlayers},
                {"open", room.open},
                {"visible", room.visible},
                {"players", std::move(players)},
                {"props", room.props}};
    if (room.roster)
        joined["roster"] = *room.roster;
    Send(c, joined);
    UpdateLobby(room);
}

// Gives up the seat of a connection. With forGood the member entry is erased and Rejoin no longer
// finds it; otherwise it stays, inactive. A connection without a room passes through unharmed,
// which lets Close call this in every case.
void RoomsCore::Vacate(Connection& c, bool forGood) {
    Room* room = RoomOf(c);
    const int actor = c.actor;
    c.room = 0;
    c.actor = 0;
    if (!room)
        return;
    auto m = room->members.find(actor);
    if (m == room->members.end())
        return;
    if (forGood)
        room->members.erase(m);
    else
        m->second.connection = 0;
    ToMembers(*room, Dump(Json{{"event", "left"}, {"actor", actor}, {"inactive", !forGood}}));
    UpdateMaster(*room);
    const bool anyActive = std::any_of(room->members.begin(), room->members.end(),
                                       [](const auto& e) { return e.second.connection != 0; });
    if (!anyActive) {
        if (room->members.empty()) {
            // The room is destroyed here, so the pointer must not be used afterwards and the
            // method has to return.
            RemoveRoom(room->seq);
            return;
        }
        // Zero means "not idle", so a clock that reads 0 is stored as 1; otherwise Tick would
        // never collect the room.
        room->idleSince = std::max<std::int64_t>(options_.clock(), 1);
    }
    UpdateLobby(*room);
}

void RoomsCore::UpdateMaster(Room& room) {
    // The master stays while it is active: a member that comes back (a rejoin, a returning old
    // master) joins as an ordinary one, so the authority of a running match never moves back to a
    // client that has just rebuilt itself.
    if (const auto cur = room.members.find(room.master);
        cur != room.members.end() && cur->second.connection != 0)
        return;
    // Without an active member the master becomes 0, and the next one to be seated takes the role.
    // If master 1 drops, another active member takes over and keeps the role when 1 comes back.
    int master = 0;
    for (const auto& [actor, m] : room.members)
        if (m.connection != 0) {
            master = actor;
            break;
        }
    if (master == room.master)
        return;
    room.master = master;
    ToMembers(room, Dump(Json{{"event", "master"}, {"actor", master}}));
}

bool RoomsCore::Listed(const Room& room) const {
    return room.open && room.visible;
}

// Shows only the properties named as lobby keys, and counts active members, the same count that
// JoinRandom compares with maxPlayers.
RoomsCore::Json RoomsCore::LobbyEntry(const Room& room, bool removed) const {
    Json props = Json::object();
    for (const auto& k : room.lobbyKeys)
        if (auto it = room.props.find(k); it != room.props.end())
            props[k] = *it;
    const int active = static_cast<int>(std::count_if(
        room.members.begin(), room.members.end(), [](const auto& e) { return e.second.connection != 0; }));
    return Json{{"room", room.name},
                {"removed", removed},
                {"props", std::move(props)},
                {"players", active},
                {"maxPlayers", room.maxPlayers}};
}

// room.listed remembers what the lobby was last told. A listed room that closes is announced once
// with removed true; while it stays unlisted, further changes send nothing. With gone set, the
// room counts as unlisted whatever its flags say.
void RoomsCore::UpdateLobby(Room& room, bool gone) {
    const bool listed = !gone && Listed(room);
    if (!listed && !room.listed)
        return;
    room.listed = listed;
    const std::string frame =
        Dump(Json{{"event", "rooms"}, {"rooms", Json::array({LobbyEntry(room, !listed)})}});
    for (auto& [id, c] : connections_)
        if (c.inLobby && c.version == room.version)
            c.peer.send(frame);
}

// Removes a room and every link to it: the lobby entry, the channels of its subscribers, the seats
// of its members and its name. seq is taken by value because callers may pass a field of the very
// room that is destroyed.
void RoomsCore::RemoveRoom(std::uint64_t seq) {
    auto it = rooms_.find(seq);
    if (it == rooms_.end())
        return;
    // Needs the room intact, as the farewell entry is built from its name and properties.
    UpdateLobby(it->second, true);
    for (std::uint64_t sub : it->second.chatSubscribers)
        if (auto c = connections_.find(sub); c != connections_.end())
            c->second.channels.erase(seq);
    for (auto& [actor, m] : it->second.members)
        if (auto c = connections_.find(m.connection); c != connections_.end()) {
            c->second.room = 0;
            c->second.actor = 0;
        }
    roomsByName_.erase(it->second.name);
    rooms_.erase(it);
}

std::optional<RoomsCore::Failure> RoomsCore::SetRoom(Connection& c, const Json& msg, std::int64_t id) {
    std::optional<bool> open;
    std::optional<bool> visible;
    // The assignment inside the test stores the value and at the same time shows whether it was a
    // bool. Both fields are read before either is applied, so a bad visible cannot leave open half
    // changed. A missing field keeps its present value.
    if (msg.contains("open") && !(open = Bool(msg, "open")))
        return Failure{p::kErrInvalidArgument, "open must be a bool"};
    if (msg.contains("visible") && !(visible = Bool(msg, "visible")))
        return Failure{p::kErrInvalidArgument, "visible must be a bool"};
    Room* room = RoomOf(c);
    if (!room)
        return Failure{p::kErrWrongState, "not in a room"};
    if (room->master != c.actor)
        return Failure{p::kErrPermissionDenied, "only the master client changes the room"};
    if (open)
        room->open = *open;
    if (visible)
        room->visible = *visible;
    Answer(c, id);
    // The others receive both flags in their present state, even when only one was given.
    ToMembers(*room, Dump(Json{{"event", "room"}, {"open", room->open}, {"visible", room->visible}}),
              c.actor);
    UpdateLobby(*room);
    return std::nullopt;
}

// Merges the given keys into the room's table; keys that are not mentioned stay. Any member in the
// room may write, not just the master.
std::optional<RoomsCore::Failure> RoomsCore::SetProps(Connection& c, const Json& msg) {
    auto props = msg.find("props");
    if (props == msg.end())
        return Failure{p::kErrInvalidArgument, "props must be an object"};
    if (const char* why = CheckTable(*props))
        return Failure{p::kErrInvalidArgument, why};
    Room* room = RoomOf(c);
    if (!room)
        return Failure{p::kErrWrongState, "not in a room"};
    std::size_t bytes = 0;
    std::map<std::string, std::size_t> sizes;
    for (const auto& [k, v] : props->items()) {
        sizes[k] = k.size() + Dump(v).size();
        bytes += sizes[k];
    }
    if (bytes > p::kRoomMaxPayloadBytes)
        return Failure{p::kErrLimitExceeded, "props larger than 64 kB in one write"};
    // Works out the new total before anything is written, so a refused write changes nothing. With
    // a table of 100 bytes, replacing a 7-byte entry by one of 11 gives 100 - 7 + 11 = 104; a new
    // key has nothing to subtract.
    std::size_t table = room->tableBytes;
    for (const auto& [k, size] : sizes) {
        auto old = room->propBytes.find(k);
        table = table - (old == room->propBytes.end() ? 0 : old->second) + size;
    }
    if (table > p::kRoomMaxTableBytes)
        return Failure{p::kErrLimitExceeded, "the room's properties would pass 1 MB"};
    bool lobbyChanged = false;
    for (const auto& [k, v] : props->items()) {
        room->props[k] = v;
        room->propBytes[k] = sizes[k];
        if (std::find(room->lobbyKeys.begin(), room->lobbyKeys.end(), k) != room->lobbyKeys.end())
            lobbyChanged = true;
    }
    room->tableBytes = table;
    // The sender gets no copy and no answer, so silence means that the write was accepted.
    ToMembers(*room, Dump(Json{{"event", "props"}, {"props", *props}, {"sender", c.actor}}), c.actor);
    if (lobbyChanged)
        UpdateLobby(*room);
    return std::nullopt;
}

// Relays a named call to the other active members. "all" and "others" are sent out alike, as the
// caller never receives a copy. With seal, the call also fixes the roster.
std::optional<RoomsCore::Failure> RoomsCore::Call(Connection& c, const Json& msg, std::int64_t id,
                                                  bool mayBeLarge) {
    auto name = Text(msg, "name");
    auto target = Text(msg, "target");
    auto args = msg.find("args");
    if (!name || !IsCallName(*name))
        return Failure{p::kErrInvalidArgument, "name is 1..64 letters, digits or '_'"};
    if (!target || (*target != "all" && *target != "others"))
        return Failure{p::kErrInvalidArgument, "target is \"all\" or \"others\""};
    if (args == msg.end() || !args->is_array())
        return Failure{p::kErrInvalidArgument, "args must be an array"};
    if (args->size() > p::kRoomMaxArgs)
        return Failure{p::kErrLimitExceeded, "at most 32 arguments"};
    for (const auto& a : *args)
        if (!IsValue(a))
            return Failure{p::kErrInvalidArgument,
                           "an argument is not an int32, bool, text or array of them"};
    if (mayBeLarge && Dump(*args).size() > p::kRoomMaxPayloadBytes)
        return Failure{p::kErrLimitExceeded, "arguments larger than 64 kB"};
    bool seal = false;
    if (msg.contains("seal")) {
        auto s = Bool(msg, "seal");
        if (!s)
            return Failure{p::kErrInvalidArgument, "seal must be a bool"};
        seal = *s;
    }
    Room* room = RoomOf(c);
    if (!room)
        return Failure{p::kErrWrongState, "not in a room"};
    Json event{
        {"event", "call"}, {"name", *name}, {"args", *args}, {"sender", c.actor}, {"time", options_.clock()}};
    if (seal) {
        if (room->master != c.actor)
            return Failure{p::kErrPermissionDenied, "only the master client starts the match"};
        // A closed room admits no new members through JoinRandom, so nobody unknown can slip in
        // once the roster is drawn up.
        if (room->open)
            return Failure{p::kErrWrongState, "close the room first"};
        // The roster is fixed once. If 1 and 3 are active and 2 is not, it becomes [1,3]; a second
        // sealed call sends [1,3] again, even if 3 has dropped in the meantime.
        if (!room->roster) {
            std::vector<int> roster;
            for (const auto& [actor, m] : room->members)
                if (m.connection != 0)
                    roster.push_back(actor);
            room->roster = std::move(roster);
        }
        event["roster"] = *room->roster;
        Answer(c, id, Json{{"roster", *room->roster}});
    }
    ToMembers(*room, Dump(event), c.actor);
    return std::nullopt;
}

std::optional<RoomsCore::Failure> RoomsCore::Subscribe(std::uint64_t connId, Connection& c, const Json& msg,
                                                       std::int64_t id) {
    auto channel = Text(msg, "channel");
    if (!channel)
        return Failure{p::kErrInvalidArgument, "channel must be a text"};
    auto byName = roomsByName_.find(*channel);
    // An unknown room gets the same failure as one the user is no member of, so the answer does
    // not tell the two apart.
    if (byName == roomsByName_.end())
        return Failure{p::kErrPermissionDenied, "not a member of that room"};
    Room& room = rooms_.at(byName->second);
    bool member = std::any_of(room.members.begin(), room.members.end(),
                              [&](const auto& m) { return m.second.uid == c.uid; });
    if (!member)
        return Failure{p::kErrPermissionDenied, "not a member of that room"};
    // The subscription is stored on both sides: Close uses the connection's set to clean up the
    // room, and RemoveRoom uses the room's set to clean up the connections.
    c.channels.insert(room.seq);
    room.chatSubscribers.insert(connId);
    Answer(c, id);
    return std::nullopt;
}

std::optional<RoomsCore::Failure> RoomsCore::Publish(Connection& c, const Json& msg, std::int64_t id) {
    auto channel = Text(msg, "channel");
    auto text = Text(msg, "text");
    if (!channel || !text)
        return Failure{p::kErrInvalidArgument, "publish needs channel and text"};
    const std::size_t n = CodePoints(*text);
    if (n == 0 || n > p::kChatMaxCodePoints)
        return Failure{p::kErrLimitExceeded, "a message is 1..50 characters"};
    auto byName = roomsByName_.find(*channel);
    if (byName == roomsByName_.end() || !c.channels.count(byName->second))
        return Failure{p::kErrPermissionDenied, "subscribe to the channel of a room you are in first"};
    Room& room = rooms_.at(byName->second);
    // Checked again because leaving for good does not end the subscription. The key of the entry
    // found is the actor number that the others see as sender.
    auto sender = std::find_if(room.members.begin(), room.members.end(),
                               [&](const auto& m) { return m.second.uid == c.uid; });
    if (sender == room.members.end())
        return Failure{p::kErrPermissionDenied, "no longer a member of that room"};
    const std::int64_t now = options_.clock();
    // Chat has a window of its own besides the frame limit, and refused messages count in it too.
    if (now - c.chatWindowStart >= 1000 || now < c.chatWindowStart) {
        c.chatWindowStart = now;
        c.chatInWindow = 0;
    }
    if (++c.chatInWindow > p::kChatMaxPerSecond)
        return Failure{p::kErrTooManyRequests, "at most 5 messages a second"};
    Answer(c, id);
    const std::string frame =
        Dump(Json{{"event", "message"}, {"channel", room.name}, {"sender", sender->first}, {"text", *text}});
    for (std::uint64_t sub : room.chatSubscribers) {
        auto s = connections_.find(sub);
        if (s == connections_.end())
            continue;
        const std::string& uid = s->second.uid;
        // Skips subscribers who have left the room for good since subscribing. The sender is
        // subscribed too and so receives its own message.
        bool member = std::any_of(room.members.begin(), room.members.end(),
                                  [&](const auto& m) { return m.second.uid == uid; });
        if (member)
            s->second.peer.send(frame);
    }
    return std::nullopt;
}

RoomsCore::Json RoomsCore::PlayerJson(const Member& m) const {
    return Json{{"actor", m.actor}, {"avatar", m.avatar}, {"name", m.name}, {"inactive", m.connection == 0}};
}

// Turns the room number of a connection into a pointer, or null when it is in no room. The pointer
// holds only until RemoveRoom runs for that room.
RoomsCore::Room* RoomsCore::RoomOf(const Connection& c) {
    if (c.room == 0)
        return nullptr;
    auto it = rooms_.find(c.room);
    return it == rooms_.end() ? nullptr : &it->second;
}

// Sends one ready-made frame to every active member except the given actor, so the JSON is
// serialised once and not per receiver.
void RoomsCore::ToMembers(const Room& room, const std::string& frame, int except) {
    for (const auto& [actor, m] : room.members) {
        if (actor == except || m.connection == 0)
            continue;
        if (auto c = connections_.find(m.connection); c != connections_.end())
            c->second.peer.send(frame);
    }
}

void RoomsCore::Send(Connection& c, const Json& j) {
    c.peer.send(Dump(j));
}

void RoomsCore::Answer(Connection& c, std::int64_t id, Json extra) {
    // id and ok come first and the extra fields follow in their own order, since ordered_json
    // keeps the order of insertion.
    Json out{{"id", id}, {"ok", true}};
    for (auto& [k, v] : extra.items())
        out[k] = std::move(v);
    Send(c, out);
}

void RoomsCore::Fail(Connection& c, std::int64_t id, std::string_view code, const std::string& message) {
    Json error{{"code", code}, {"message", message}};
    // Without a usable id the client could not match an answer to a request, so the failure goes
    // out as an event.
    if (id == kNoId)
        Send(c, Json{{"event", "error"}, {"error", std::move(error)}});
    else
        Send(c, Json{{"id", id}, {"ok", false}, {"error", std::move(error)}});
}

}  // namespace mirelo
