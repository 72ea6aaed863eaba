#pragma once
// The client of the real-time rooms: matchmaking (lobby, join random, create), one room at a time with
// its players, master client and custom properties, remote calls by name, leaving, rejoining. Every
// callback and handler runs from Service(), which the app calls once a frame on the main thread; the
// one exception is a call to All, whose local handler runs inside RaiseEvent. The wire protocol is
// section 9 of server/Protocol.h.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "services/RoomsLink.h"

namespace services::rooms {

// A property value or a call argument. An empty array arrives as an int32 array.
using Value =
    std::variant<std::int32_t, bool, std::string, std::vector<std::int32_t>, std::vector<std::string>>;
using Table = std::map<std::string, Value>;

enum class Target { All, Others };
using DisconnectCause = LinkDrop;

struct Player {
    int actor = 0;  // 1..9999; computer seats are named 10000 + seat by the match, never here
    std::string avatar;
    std::string name;
    bool inactive = false;
};

struct CallInfo {
    int sender = 0;           // actor number, stamped by the server
    std::int64_t timeMs = 0;  // server clock when the server relayed it
    double SentTime() const { return static_cast<double>(timeMs) / 1000.0; }
};

struct RoomListEntry {
    std::string name;
    bool removed = false;
    Table props;  // the lobby-listed keys that have a value
    int players = 0;
    int maxPlayers = 0;
};

struct RoomSettings {
    int maxPlayers = 5;
    bool visible = true;
    bool open = true;
    Table props;
    std::vector<std::string> lobbyProps;
};

struct RoomListener {
    std::function<void()> connectedToMaster;
    std::function<void()> joinedLobby;
    std::function<void()> joinedRoom;  // also after creating and rejoining
    std::function<void(const ServiceError&)> joinRandomFailed;
    std::function<void(const ServiceError&)> createRoomFailed;
    std::function<void(const ServiceError&)> rejoinFailed;
    std::function<void(DisconnectCause, const ServiceError&)> disconnected;
    std::function<void(const Player&)> playerEntered;
    std::function<void(const Player&)> playerLeft;  // also when the player turns inactive
    std::function<void()> leftRoom;
    std::function<void(const std::vector<RoomListEntry>&)> roomListUpdate;
    std::function<void(const Player&)> masterSwitched;
    std::function<void(const std::vector<int>&)> rosterFixed;  // on the sender of a sealed call
    std::function<void(const ServiceError&)> error;            // a refused property write or call
};

using Handler = std::function<void(const std::vector<Value>& args, const CallInfo& info)>;

class RoomClient {
public:
    struct Options {
        Endpoint endpoint;
        std::function<std::int64_t()> clock;  // ms, monotonic; the steady clock when empty
        std::int64_t connectTimeoutMs = 10000;
    };

    RoomClient(Options options, RoomListener listener);

    void SetNickname(std::string avatar, std::string name);
    void SetGameVersion(std::string version) { version_ = std::move(version); }
    // Connects with the session token; connectedToMaster follows, or disconnected.
    void Connect(const std::string& token);
    // Closes the connection; a member of a room stays in it as inactive. disconnected(ClientRequest).
    void Disconnect();
    bool IsConnected() const { return link_.IsReady(); }
    bool IsConnecting() const { return link_.IsConnecting(); }

    // Each returns false when not connected (or, for the room ops, not in a room); the outcome comes as
    // a callback.
    bool JoinLobby();
    bool JoinRandom(const Table& expected, int maxPlayers);
    bool CreateRoom(const RoomSettings& settings);
    // becomeInactive: stay a member that may rejoin; otherwise leave for good.
    bool LeaveRoom(bool becomeInactive);
    // Reconnects with the last token when disconnected, then rejoins the last room.
    bool ReconnectAndRejoin();
    bool SetRoomFlags(std::optional<bool> open, std::optional<bool> visible);
    // Merges the given keys into the room's table, here at once and on the others when relayed.
    bool SetCustomProperties(const Table& props);

    void RegisterHandler(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }
    void RemoveHandler(const std::string& name) { handlers_.erase(name); }
    // To All: the local handler runs before this returns (after the call was sent). seal (master only,
    // room closed): the server fixes the roster and hands it to the receivers with the call.
    bool RaiseEvent(const std::string& name, Target target, const std::vector<Value>& args,
                    bool seal = false);

    // Sends queued work, delivers callbacks and handlers; call once a frame.
    void Service();

    bool InRoom() const { return inRoom_; }
    const std::string& RoomName() const { return roomName_; }
    int LocalActor() const { return actor_; }
    const std::vector<Player>& Players() const { return players_; }  // ascending actor number
    std::vector<Player> ActivePlayers() const;
    std::optional<Player> FindPlayer(int actor) const;
    int MasterActor() const { return master_; }
    bool IsMasterClient() const { return inRoom_ && master_ == actor_; }
    const Table& CustomProperties() const { return props_; }
    bool RoomOpen() const { return open_; }
    bool RoomVisible() const { return visible_; }
    int MaxPlayers() const { return maxPlayers_; }
    const std::optional<std::vector<int>>& Roster() const { return roster_; }
    std::int64_t RoundTripMs() const { return link_.RoundTripMs(); }
    int HeartbeatsAnswered() const { return link_.HeartbeatsAnswered(); }
    const std::string& Uid() const { return uid_; }

    void FreezeLinkForTests() { link_.FreezeForTests(); }

    static Json ToJson(const Value& v);
    static std::optional<Value> FromJson(const Json& j);

private:
    enum class Pending { Lobby, JoinRandom, Create, Rejoin, Leave, Flags, Seal, Write };
    std::int64_t Request(Json op, Pending kind);
    void Handle(const Json& msg);
    void Joined(const Json& msg);
    void LeftRoomState();
    static Player PlayerFrom(const Json& j);

    RoomsLink link_;
    RoomListener listener_;
    std::map<std::string, Handler> handlers_;
    std::map<std::int64_t, Pending> pending_;
    std::int64_t nextId_ = 1;
    std::string avatar_;
    std::string name_;
    std::string version_;
    std::string token_;
    std::string uid_;
    bool rejoinWhenReady_ = false;
    bool inRoom_ = false;
    std::string roomName_;
    std::string lastRoom_;
    int actor_ = 0;
    int master_ = 0;
    int maxPlayers_ = 0;
    bool open_ = false;
    bool visible_ = false;
    std::vector<Player> players_;
    Table props_;
    std::optional<std::vector<int>> roster_;
    std::optional<std::pair<DisconnectCause, ServiceError>> disconnectPending_;
};

}  // namespace services::rooms
