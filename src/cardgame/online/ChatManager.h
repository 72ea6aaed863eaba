#pragma once
// The match chat: connects the local player to the room's channel on the chat service, publishes
// the player's messages there and raises every message the channel delivers with its sender's actor
// number. A component of the match screen, initialised when an online match has loaded; the chat
// panel is its only user. Messages are plain text: nothing is filtered or stored.
//
// Wire (chat ops of server/Protocol.h section 9, a connection of its own):
//   channel   the room's name; every client of the room uses it and no other is subscribed.
//   message   1..MAX_MESSAGE code points of plain text, published as typed.
//   sender    the actor number the server stamped on the message, never a field of the text. It names
//             a player of the room or it is reported as -1 (the panel shows "???").
//   received  text longer than MAX_MESSAGE code points is dropped and logged; control characters
//             (line breaks included) arrive as spaces, so a message keeps to its line. The text is
//             raised as it stands: it is never markup (the panel shows it with markup off).
// The local player's own message is shown when the channel delivers it back, like any other.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "services/chat/ChatClient.h"

class RoomService;

class ChatManager : public engine::Component {
public:
    static constexpr std::size_t MAX_MESSAGE = 50;  // code points of one message

    std::unique_ptr<services::chat::ChatClient> chatClient;  // none until Connect()
    std::string channel;
    std::string userId;                            // nickname (avatar#name) and actor number, for the log
    engine::Event<int, std::string> OnGetMessage;  // sender actor (-1: not in the room), text

    // The current room's channel and the local player's id, then Connect(). Needs a room.
    void Init();
    void Connect();
    // Publishes a message of 1..MAX_MESSAGE code points; anything else is refused (false).
    bool SendChatMessage(const std::string& message);
    // The actor number of the room player that sent a message, or -1.
    int GetPlayerID(int sender) const;
    void Disconnect();

    // Received text as it is raised: nullopt when too long; control characters as spaces.
    static std::optional<std::string> Received(std::string_view text);
    static std::size_t CodePoints(std::string_view text);

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;
    std::string_view Kind() const override { return "ChatManager"; }

private:
    void OnMessages(const std::vector<int>& senders, const std::vector<std::string>& messages);
    RoomService* service_ = nullptr;
};
