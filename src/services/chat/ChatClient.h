#pragma once
// The client of a room's chat channel: its own connection to /rooms, signed in with the session token,
// subscribing to channels (a room's name; only members may) and publishing texts. Every message of a
// subscribed channel comes back through messagesReceived, the sender's own included; the sender is the
// actor number the server stamped. Callbacks run from Service(), called once a frame on the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/RoomsLink.h"

namespace services::chat {

struct ChatListener {
    std::function<void()> connected;
    std::function<void(LinkDrop, const ServiceError&)> disconnected;
    std::function<void(const std::string& channel)> subscribed;
    std::function<void(const std::string& channel, const ServiceError&)> subscribeFailed;
    // One delivery: senders[i] (actor numbers) wrote messages[i].
    std::function<void(const std::string& channel, const std::vector<int>& senders,
                       const std::vector<std::string>& messages)>
        messagesReceived;
    std::function<void(const ServiceError&)> publishFailed;
};

class ChatClient {
public:
    struct Options {
        Endpoint endpoint;
        std::function<std::int64_t()> clock;
        std::int64_t connectTimeoutMs = 10000;
    };

    ChatClient(Options options, ChatListener listener);

    // appVersion: the game version (only the rooms of that version are found).
    void Connect(const std::string& token, const std::string& appVersion);
    void Disconnect();
    bool IsConnected() const { return link_.IsReady(); }
    bool Subscribe(const std::string& channel);
    bool Publish(const std::string& channel, const std::string& text);
    void Service();

private:
    enum class Pending { Subscribe, Publish };
    RoomsLink link_;
    ChatListener listener_;
    std::vector<std::tuple<std::int64_t, Pending, std::string>> pending_;
    std::int64_t nextId_ = 1;
};

}  // namespace services::chat
