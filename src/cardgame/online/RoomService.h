#pragma once
// The app's one connection to the rooms service. It outlives screens (every screen's matchmaking
// overlay and the match itself use the same room), owns the room client and hands each of the
// client's callbacks to every subscriber of the matching event. Main thread only: Service() runs
// once a frame, and every event is raised from it (a call to All also runs inside its send).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "services/chat/ChatClient.h"
#include "services/rooms/RoomClient.h"

class RoomService {
public:
    struct Options {
        services::Endpoint endpoint;
        std::function<std::string()> token;     // the session token now; empty when signed out
        std::function<std::int64_t()> clock;    // ms, monotonic; the steady clock when empty
        std::int64_t connectTimeoutMs = 10000;  // the connect and the sign-in together
    };

    explicit RoomService(Options options);
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    services::rooms::RoomClient& Client() { return *client_; }
    // Connects with the current session token; false (and nothing sent) when signed out.
    bool Connect();
    void Service() { client_->Service(); }
    // The session token now (empty when signed out).
    std::string Token() const { return options_.token ? options_.token() : std::string(); }
    // A chat client of the same server, clock and deadline (the chat has a connection of its own).
    std::unique_ptr<services::chat::ChatClient> NewChatClient(services::chat::ChatListener listener) const;

    // The room client's callbacks, one event each (see services/rooms/RoomClient.h).
    engine::Event<> OnConnectedToMaster;
    engine::Event<> OnJoinedLobby;
    engine::Event<> OnJoinedRoom;
    engine::Event<const services::ServiceError&> OnJoinRandomFailed;
    engine::Event<const services::ServiceError&> OnCreateRoomFailed;
    engine::Event<const services::ServiceError&> OnRejoinFailed;
    engine::Event<services::LinkDrop, const services::ServiceError&> OnDisconnected;
    engine::Event<const services::rooms::Player&> OnPlayerEntered;
    engine::Event<const services::rooms::Player&> OnPlayerLeft;
    engine::Event<> OnLeftRoom;
    engine::Event<const std::vector<services::rooms::RoomListEntry>&> OnRoomListUpdate;
    engine::Event<const services::rooms::Player&> OnMasterSwitched;
    engine::Event<const std::vector<int>&> OnRosterFixed;
    engine::Event<const services::ServiceError&> OnError;

    // The app's connection: made on first use from the running backend's address and session; null
    // without a backend. A service set with SetCurrent (tests, one per simulated client) wins.
    static RoomService* Current();
    static void SetCurrent(RoomService* service);

private:
    Options options_;
    std::unique_ptr<services::rooms::RoomClient> client_;
};
