/*
 * Turns the callbacks of a RoomClient into events that several parts of the game can subscribe to,
 * and gives access to one shared service. The constructor fills the listener and hands it to the
 * client; Connect then starts the link, and its outcome arrives through the events. Current
 * returns the service set by SetCurrent, or else one built from the current backend.
 */
#include "cardgame/online/RoomService.h"

#include "services/Backend.h"

namespace {

RoomService* current = nullptr;

}  // namespace

RoomService::RoomService(Options options) : options_(std::move(options)) {
    // The callbacks capture this, so the service must stay at one address while the client can
    // call them. The client is built last because the finished listener is moved into it.
    services::rooms::RoomListener l;
    l.connectedToMaster = [this] { OnConnectedToMaster.Raise(); };
    l.joinedLobby = [this] { OnJoinedLobby.Raise(); };
    l.joinedRoom = [this] { OnJoinedRoom.Raise(); };
    l.joinRandomFailed = [this](const services::ServiceError& e) { OnJoinRandomFailed.Raise(e); };
    l.createRoomFailed = [this](const services::ServiceError& e) { OnCreateRoomFailed.Raise(e); };
    l.rejoinFailed = [this](const services::ServiceError& e) { OnRejoinFailed.Raise(e); };
    l.disconnected = [this](services::LinkDrop d, const services::ServiceError& e) {
        OnDisconnected.Raise(d, e);
    };
    l.playerEntered = [this](const services::rooms::Player& p) { OnPlayerEntered.Raise(p); };
    l.playerLeft = [this](const services::rooms::Player& p) { OnPlayerLeft.Raise(p); };
    l.leftRoom = [this] { OnLeftRoom.Raise(); };
    l.roomListUpdate = [this](const std::vector<services::rooms::RoomListEntry>& list) {
        OnRoomListUpdate.Raise(list);
    };
    l.masterSwitched = [this](const services::rooms::Player& p) { OnMasterSwitched.Raise(p); };
    l.rosterFixed = [this](const std::vector<int>& roster) { OnRosterFixed.Raise(roster); };
    l.error = [this](const services::ServiceError& e) { OnError.Raise(e); };
    client_ = std::make_unique<services::rooms::RoomClient>(
        services::rooms::RoomClient::Options{options_.endpoint, options_.clock, options_.connectTimeoutMs},
        std::move(l));
}

// The caller owns the chat client, which shares only the connection settings with the room client.
std::unique_ptr<services::chat::ChatClient> RoomService::NewChatClient(
    services::chat::ChatListener listener) const {
    return std::make_unique<services::chat::ChatClient>(
        services::chat::ChatClient::Options{options_.endpoint, options_.clock, options_.connectTimeoutMs},
        std::move(listener));
}

bool RoomService::Connect() {
    const std::string token = Token();
    // An empty token returns false without touching the client; true means only that the attempt
    // was started.
    if (token.empty())
        return false;
    client_->Connect(token);
    return true;
}

RoomService* RoomService::Current() {
    if (current)
        return current;
    // The app's own, for the rest of the run: the room it holds must survive every screen.
    static std::unique_ptr<RoomService> app;
    static services::Backend* owner = nullptr;
    static std::string ownerUrl;
    services::Backend* backend = services::Backend::Current();
    // Without a backend the result is null, even if a service was built earlier.
    if (!backend)
        return nullptr;
    // A new backend (a new run in the same process) has its own address and session.
    if (!app || owner != backend || ownerUrl != backend->GetEndpoint().BaseUrl()) {
        owner = backend;
        ownerUrl = backend->GetEndpoint().BaseUrl();
        app = std::make_unique<RoomService>(Options{
            backend->GetEndpoint(),
            [] {
                // The backend is looked up on each call, so the token is the one held at that
                // time.
                services::Backend* b = services::Backend::Current();
                return b ? b->GetAuth().Token() : std::string();
            },
            {},
        });
    }
    return app.get();
}

// The pointer is not owned: reset it to null before the service is destroyed, which also brings
// back the app's own.
void RoomService::SetCurrent(RoomService* service) {
    current = service;
}
