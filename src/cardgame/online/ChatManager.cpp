/*
 * Carries the match chat between the room's channel and the chat panel. Awake fetches the room
 * service, Init takes channel and user id from the current room, and Connect builds the chat
 * client, whose connected callback subscribes. Delivered batches pass through OnMessages, which
 * checks each text and sender before raising OnGetMessage. Update services the client every frame
 * once there is one.
 */
#include "cardgame/online/ChatManager.h"

#include "cardgame/online/RoomService.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

void ChatManager::Awake() {
    service_ = RoomService::Current();
}

std::size_t ChatManager::CodePoints(std::string_view text) {
    std::size_t n = 0;
    // NextCodepoint moves i past one character, so the loop's own step only counts.
    for (std::size_t i = 0; i < text.size(); ++n)
        engine::NextCodepoint(text, i);
    return n;
}

std::optional<std::string> ChatManager::Received(std::string_view text) {
    // The limit counts characters, not bytes: 50 kanji of three UTF-8 bytes each are 150 bytes and
    // still pass.
    if (CodePoints(text) > MAX_MESSAGE)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = engine::NextCodepoint(text, i);
        // Each control character is replaced by exactly one space, so "a", line break, "b" becomes
        // "a b" and the length checked above still holds.
        engine::AppendUtf8(out, cp < 0x20 || cp == 0x7f ? U' ' : cp);
    }
    return out;
}

void ChatManager::Init() {
    if (!service_ || !service_->Client().InRoom()) {
        engine::Log("chat: no room, no chat");
        return;
    }
    services::rooms::RoomClient& room = service_->Client();
    channel = room.RoomName();
    std::string nickname;
    if (auto me = room.FindPlayer(room.LocalActor()))
        nickname = me->avatar + "#" + me->name;
    // The actor number keeps two players with the same name and picture apart: avatar 7, name Ken,
    // actor 2 gives "7#Ken2".
    userId = nickname + std::to_string(room.LocalActor());
    Connect();
}

void ChatManager::Connect() {
    if (!service_)
        return;
    services::chat::ChatListener l;
    // Reads channel when the connection is up, not now, so channel must be set before Connect.
    l.connected = [this] { chatClient->Subscribe(channel); };
    l.messagesReceived = [this](const std::string&, const std::vector<int>& senders,
                                const std::vector<std::string>& messages) { OnMessages(senders, messages); };
    l.subscribeFailed = [](const std::string& c, const services::ServiceError& e) {
        engine::Log("chat: no subscription to " + c + ": " + e.code);
    };
    l.publishFailed = [](const services::ServiceError& e) { engine::Log("chat: not sent: " + e.code); };
    chatClient = service_->NewChatClient(std::move(l));
    chatClient->Connect(service_->Token(), GameManager::CUR_PUN_VERSION);
}

void ChatManager::OnMessages(const std::vector<int>& senders, const std::vector<std::string>& messages) {
    // Senders and messages are parallel lists; the shorter one bounds the loop.
    for (std::size_t i = 0; i < senders.size() && i < messages.size(); ++i) {
        std::optional<std::string> text = Received(messages[i]);
        if (!text) {
            engine::Log("chat: dropped a message of more than " + std::to_string(MAX_MESSAGE) +
                        " characters from actor " + std::to_string(senders[i]));
            continue;
        }
        OnGetMessage.Raise(GetPlayerID(senders[i]), std::move(*text));
    }
}

int ChatManager::GetPlayerID(int sender) const {
    if (!service_ || sender <= 0)
        return -1;
    return service_->Client().FindPlayer(sender) ? sender : -1;
}

bool ChatManager::SendChatMessage(const std::string& message) {
    const std::size_t n = CodePoints(message);
    // Also refuses everything until Connect has made a client.
    if (n == 0 || n > MAX_MESSAGE || !chatClient) {
        engine::Log("chat: refused a message of " + std::to_string(n) + " characters");
        return false;
    }
    return chatClient->Publish(channel, message);
}

void ChatManager::Update(float) {
    if (chatClient)
        chatClient->Service();
}

void ChatManager::Disconnect() {
    if (chatClient)
        chatClient->Disconnect();
}

void ChatManager::OnDestroy() {
    // The screen closes (or the app quits): the client itself chose to leave the channel.
    Disconnect();
}
