// Rooms, the lobby and the room chat without their transport: connections are ids with a send callback,
// the front hands every text frame of /rooms to OnFrame and calls Tick a few times a second for the
// heartbeat and the idle rooms. The wire protocol is section 9 of Protocol.h.
//
// One thread at a time: the front calls it under one lock, from whichever of its rooms threads has a
// frame. The Peer callbacks are called with the core in the middle of an operation (lock held) and
// must not call back into it (the front posts).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mirelo {

class RoomsCore {
public:
    struct Peer {
        std::function<void(std::string frame)> send;
        std::function<void(int code, std::string reason)> close;
    };
    struct Options {
        // Milliseconds since the epoch (the server's clock, stepped by tests).
        std::function<std::int64_t()> clock;
        // The uid of a live session token, nullopt for an unknown, revoked or expired one.
        std::function<std::optional<std::string>(const std::string& token)> sessionUid;
        std::function<void(std::string_view)> log;
    };

    explicit RoomsCore(Options options);

    std::uint64_t Open(Peer peer);
    void Close(std::uint64_t connection);
    void OnFrame(std::uint64_t connection, std::string_view text);
    // Closes the connections silent for too long and removes the rooms idle for too long.
    void Tick();

    std::size_t RoomCount() const { return rooms_.size(); }

private:
    using Json = nlohmann::ordered_json;

    struct Member {
        int actor = 0;
        std::string uid;
        std::string avatar;
        std::string name;
        std::uint64_t connection = 0;  // 0 while inactive
    };
    struct Room {
        std::uint64_t seq = 0;
        std::string name;
        std::string version;
        int maxPlayers = 0;
        bool open = true;
        bool visible = true;
        std::vector<std::string> lobbyKeys;
        Json props = Json::object();
        std::map<std::string, std::size_t> propBytes;
        std::size_t tableBytes = 0;
        std::map<int, Member> members;  // by actor: the one player order of every client
        int nextActor = 1;
        int master = 0;
        std::optional<std::vector<int>> roster;
        std::int64_t idleSince = 0;  // when the last active member went; 0 while someone is active
        std::set<std::uint64_t> chatSubscribers;
        bool listed = false;  // what the lobby was last told
    };
    struct Connection {
        Peer peer;
        bool signedIn = false;
        std::string uid;
        std::string version;
        std::string avatar;
        std::string name;
        bool inLobby = false;
        std::uint64_t room = 0;  // seq of the room this connection plays in, 0 when none
        int actor = 0;
        std::set<std::uint64_t> channels;  // rooms whose chat it subscribed
        std::int64_t lastHeard = 0;
        std::int64_t windowStart = 0;
        int framesInWindow = 0;
        std::int64_t chatWindowStart = 0;
        int chatInWindow = 0;
        int badFrames = 0;
        bool closing = false;
    };
    struct Failure {
        std::string_view code;
        std::string message;
    };

    std::optional<Failure> Handle(std::uint64_t connId, Connection& c, const Json& msg, std::int64_t id,
                                  std::string_view raw);
    std::optional<Failure> Hello(Connection& c, const Json& msg, std::int64_t id);
    std::optional<Failure> JoinRandom(std::uint64_t connId, Connection& c, const Json& msg, std::int64_t id);
    std::optional<Failure> Create(std::uint64_t connId, Connection& c, const Json& msg, std::int64_t id);
    std::optional<Failure> Rejoin(std::uint64_t connId, Connection& c, const Json& msg, std::int64_t id);
    std::optional<Failure> SetRoom(Connection& c, const Json& msg, std::int64_t id);
    std::optional<Failure> SetProps(Connection& c, const Json& msg);
    std::optional<Failure> Call(Connection& c, const Json& msg, std::int64_t id, bool mayBeLarge);
    std::optional<Failure> Subscribe(std::uint64_t connId, Connection& c, const Json& msg, std::int64_t id);
    std::optional<Failure> Publish(Connection& c, const Json& msg, std::int64_t id);

    void Seat(std::uint64_t connId, Connection& c, Room& room, Member& member, std::int64_t id);
    // Takes the connection out of its room: the member turns inactive, or is removed when forGood.
    void Vacate(Connection& c, bool forGood);
    void Drop(std::uint64_t connId, int code, const std::string& reason);
    void UpdateMaster(Room& room);
    void UpdateLobby(Room& room, bool gone = false);
    void RemoveRoom(std::uint64_t seq);
    void ToMembers(const Room& room, const std::string& frame, int except = 0);
    Json PlayerJson(const Member& m) const;
    Json LobbyEntry(const Room& room, bool removed) const;
    bool Listed(const Room& room) const;
    Room* RoomOf(const Connection& c);
    void Send(Connection& c, const Json& j);
    void Answer(Connection& c, std::int64_t id, Json extra = Json::object());
    void Fail(Connection& c, std::int64_t id, std::string_view code, const std::string& message);

    Options options_;
    std::unordered_map<std::uint64_t, Connection> connections_;
    std::map<std::uint64_t, Room> rooms_;  // by seq: oldest first
    std::unordered_map<std::string, std::uint64_t> roomsByName_;
    std::uint64_t nextConnection_ = 1;
    std::uint64_t nextRoom_ = 1;
};

}  // namespace mirelo
